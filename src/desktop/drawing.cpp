// Not built yet: placeholder so the program links.
#include "desktop/drawing.h"

namespace quorvantix {

void RedrawDesktop() {}

}  // namespace quorvantix
