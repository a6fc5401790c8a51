// The evaluator as it was before its compiled plan, for differential tests.
#pragma once

namespace quorvantix::testing {

// Evaluates the current token list exactly as EvaluateTokens did before.
void ReferenceEvaluateTokens();

}  // namespace quorvantix::testing
