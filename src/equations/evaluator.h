// The evaluator: runs the token list once with a value stack and an operator stack.
#pragma once

#include <cstdint>

#include "equations/evaluator_state.h"
#include "equations/language.h"

namespace quorvantix {

// Sets the hooks of the evaluations to come, until the program state is reset.
void InstallEvaluatorHooks(const EvaluatorHooks& hooks);

// Evaluates the current token list against the variable table, calling the
// line-end hook at the end of every line: the compiled plan as far as it goes, then
// the walk (defined with the plan, in equations/evaluation_plan.cpp).
void EvaluateTokens();

// Evaluates as EvaluateTokens does, by walking the tokens alone, without the plan
// compiled from them: the definition the plan keeps to, for tests.
void EvaluateTokensByWalking();

// The two ends of a pass, between which EvaluateTokens runs the plan. The start
// empties the stacks, marks the evaluation, sets the counters and returns the number
// of tokens to run; the rest walks the tokens after the token index up to count.
// The token index is shared: the error trap ends a pass by moving it to the last.
int StartEvaluationPass();
void WalkRestOfPass(int count);

// Moves the token index to the last token, so that the current pass ends after the
// step being evaluated.
void EndEvaluationPass();

}  // namespace quorvantix
