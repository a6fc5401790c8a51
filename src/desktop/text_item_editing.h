// Text item editing with the left mouse button: move, resize, delete.
#pragma once

#include <cstdint>

namespace quorvantix {

// One text item scan of the main loop: items 1..textItemCount, corners.
void ScanTextItems();
// Moves item i by its upper-left corner; deletes it when dropped off the screen.
void MoveTextItem(std::int16_t item);
// Scales item i by its lower-right corner.
void ResizeTextItem(std::int16_t item);

}  // namespace quorvantix
