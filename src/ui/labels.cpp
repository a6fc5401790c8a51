// Not built yet: placeholder so the program links.
#include "ui/labels.h"

namespace quorvantix {

std::string NumberForm(float) { return ""; }
void DrawLabel(std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::string&, float, std::int16_t&) {}
void DrawScaledText(std::int16_t, std::int16_t, std::int16_t, std::int16_t, const std::string&) {}

}  // namespace quorvantix
