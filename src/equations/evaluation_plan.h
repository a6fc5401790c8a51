// The compiled plan of a token list: what the token walk decides from the tokens
// alone, decided once, and the arithmetic left as a list of steps. The plan hands
// over to the walk wherever the walk would do more than compute and store.
#pragma once

#include "equations/evaluator_state.h"

namespace quorvantix {

// The plan for the current token list of count tokens, made when the tokens have
// changed and kept in the evaluator's state. Null for token lists the walk alone
// handles: counts outside 1..100, or more constants than a plan holds.
const Plan* CurrentPlan(int count);

// Runs the plan. The token index is left at the last token it has finished; where
// the plan hands over, the stacks are as the walk would have them there.
void RunPlan(const Plan& plan);

}  // namespace quorvantix
