// Not built yet: placeholder so the program links.
#include "manuals/manual_texts.h"

namespace quorvantix {

std::span<const std::string_view> ManualLines(int) { return {}; }

}  // namespace quorvantix
