// Not built yet: placeholder so the program links.
#include "equations/evaluator.h"

namespace quorvantix {

EvaluatorState evaluator;
void EvaluateTokens() {}

}  // namespace quorvantix
