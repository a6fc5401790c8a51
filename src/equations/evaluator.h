// The evaluator: runs the token list once with a value stack and an operator stack.
#pragma once

#include <cstdint>

#include "equations/evaluator_state.h"
#include "equations/language.h"

namespace quorvantix {

// Sets the hooks of the evaluations to come, until the program state is reset.
void InstallEvaluatorHooks(const EvaluatorHooks& hooks);

// Evaluates the current token list against the variable table, calling the
// line-end hook at the end of every line.
void EvaluateTokens();

// Evaluates as EvaluateTokens does, by walking the tokens alone, without the plan
// compiled from them: the definition the plan keeps to, for tests.
void EvaluateTokensByWalking();

// Moves the token index to the last token, so that the current pass ends after the
// step being evaluated.
void EndEvaluationPass();

}  // namespace quorvantix
