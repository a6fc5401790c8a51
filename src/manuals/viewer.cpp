// Not built yet: placeholder so the program links.
#include "manuals/viewer.h"

namespace quorvantix {

void ShowManual(std::string&, std::int16_t&, std::int16_t) {}

}  // namespace quorvantix
