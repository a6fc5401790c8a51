// Not built yet: placeholder so the program links.
#include "ui/menu_bar.h"

namespace quorvantix {

MenuState menus;
void DrawMenuBar() {}
void PollMenuBar(std::int16_t&, std::int16_t&, std::int16_t&, std::int16_t&, std::int16_t&, std::int16_t&) {}

}  // namespace quorvantix
