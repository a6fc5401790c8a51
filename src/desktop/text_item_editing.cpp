// Not built yet: placeholder so the program links.
#include "desktop/text_item_editing.h"

namespace quorvantix {

void ScanTextItems() {}
void MoveTextItem(std::int16_t) {}
void ResizeTextItem(std::int16_t) {}

}  // namespace quorvantix
