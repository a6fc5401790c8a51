// Not built yet: placeholder so the program links.
#include "desktop/examples.h"

namespace quorvantix {

void LoadThrowingExample() {}
void LoadMultiGraphExample() {}

}  // namespace quorvantix
