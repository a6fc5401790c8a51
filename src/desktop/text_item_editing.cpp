// Text item editing with the left button: the upper-left corner moves an item as
// one captured image put by exclusive-or, the lower-right corner scales its box.
#include "desktop/text_item_editing.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "desktop/drawing.h"
#include "desktop/model.h"
#include "desktop/undo.h"
#include "platform/host.h"
#include "platform/mouse.h"
#include "platform/pointer.h"
#include "platform/screen.h"
#include "ui/labels.h"

namespace quorvantix {

namespace {

constexpr int kHandleReach = 8;  // a corner is hit strictly within this many pixels

TextItem& Item(int slot) { return desktop.textItems[static_cast<std::size_t>(slot)]; }

bool Hit(int hx, int hy) {
  const int x = pointer.mouseX;
  const int y = pointer.mouseY;
  return hx - kHandleReach < x && x < hx + kHandleReach && hy - kHandleReach < y && y < hy + kHandleReach;
}

int TextLength(const TextItem& item) { return static_cast<int>(item.text.size()); }

// Whether the box can be carried as one image: on the screen, corners in order, and
// small enough for the save buffer.
bool CanCarry(const TextItem& item) {
  if (item.left < 0 || item.top < 0 || item.right < item.left || item.bottom < item.top) return false;
  if (item.right >= kScreenWidth || item.bottom >= kScreenHeight) return false;
  return ImageWords(item.right - item.left + 1, item.bottom - item.top + 1) <= kScreenSaveWords;
}

}  // namespace

void ScanTextItems() {
  const int count = std::min<int>(desktop.textItemCount, kTextItemSlots);
  for (int i = 1; i <= count; ++i) {
    if (pointer.leftButton != -1) return;
    // The tests do not look at the text: a free slot with coordinates is grabbed too.
    const auto slot = static_cast<std::int16_t>(i);
    if (Hit(Item(i).left, Item(i).top)) MoveTextItem(slot);
    if (Hit(Item(i).right, Item(i).bottom)) ResizeTextItem(slot);
  }
}

void MoveTextItem(std::int16_t slot) {
  TextItem& item = Item(slot);
  MouseHideCursor();
  pointer.mouseX = item.left;
  pointer.mouseY = item.top;
  if (item.right == 0) {
    item.right = static_cast<std::int16_t>(item.left + 8 * TextLength(item));
    item.bottom = static_cast<std::int16_t>(item.top + 7);
  }
  // An image that cannot be captured whole is not carried: the item stays drawn
  // where it was and the desktop is repainted once it has landed.
  const bool carried = CanCarry(item);
  if (carried) CaptureImage(item.left, item.top, item.right, item.bottom, images.screenSaveBuffer, 0);
  bool shown = true;  // whether the carried image is on the screen at (left, top)
  const int w = item.right - item.left;
  const int h = item.bottom - item.top;
  // The item follows the pointer only where it is drawn again, and so can be seen
  // and grabbed by its corner below the menu bar; a drop anywhere else deletes it.
  auto fits = [&] {
    const int x = pointer.mouseX;
    const int y = pointer.mouseY;
    return w + x < kScreenWidth && h + y < kScreenHeight &&
           LabelShown(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int16_t>(x + w),
                      static_cast<std::int16_t>(y + h), item.text, kScaledItemBox);
  };

  for (;;) {
    if (pointer.leftButton != -1) {
      if (fits()) {
        item.right = static_cast<std::int16_t>(item.right - item.left + pointer.mouseX);
        item.bottom = static_cast<std::int16_t>(item.bottom - item.top + pointer.mouseY);
        item.left = pointer.mouseX;
        item.top = pointer.mouseY;
        // A carried item is already shown at its new place; the screen keeps the
        // exclusive-or trail until the next repaint.
        if (!carried) RedrawDesktop();
        MouseShowCursor();
        RecordStep("text item moved");
        return;
      }
      // Dropped where its box would leave the screen or it would not be drawn:
      // the item is deleted.
      item = TextItem{};
      RedrawDesktop();
      MouseShowCursor();
      RecordStep("text item deleted");
      return;
    }
    ReadPointer();
    if (fits()) {
      // Held still, the item is already shown where it is: nothing to draw.
      const bool moved = pointer.mouseX != item.left || pointer.mouseY != item.top;
      if (carried && (moved || !shown)) {
        if (shown) PutImage(item.left, item.top, images.screenSaveBuffer, 0, PutMode::PutXor);
        PutImage(pointer.mouseX, pointer.mouseY, images.screenSaveBuffer, 0, PutMode::PutXor);
        shown = true;
      }
      item.left = pointer.mouseX;
      item.top = pointer.mouseY;
      item.right = static_cast<std::int16_t>(w + pointer.mouseX);
      item.bottom = static_cast<std::int16_t>(h + pointer.mouseY);
    } else if (carried && shown) {
      // Held where a drop deletes it: shown removed, as the release would leave it.
      PutImage(item.left, item.top, images.screenSaveBuffer, 0, PutMode::PutXor);
      shown = false;
    }
  }
}

void ResizeTextItem(std::int16_t slot) {
  TextItem& item = Item(slot);
  MouseHideCursor();
  std::string text = item.text;
  const int length = TextLength(item);
  pointer.mouseX = item.right;
  pointer.mouseY = item.bottom;
  while (pointer.leftButton == -1) {
    FillBox(item.left, item.top, pointer.mouseX, pointer.mouseY, 0);
    ReadPointer();
    // Below the minimum, or where the box could not be filled, the item shows the
    // corner it had when the drag began.
    if (pointer.mouseX < item.left + 8 * length || pointer.mouseY < item.top + 8 ||
        !LabelShown(item.left, item.top, pointer.mouseX, pointer.mouseY, text, kScaledBox)) {
      pointer.mouseX = item.right;
      pointer.mouseY = item.bottom;
    }
    std::int16_t mode = kScaledBox;
    DrawLabel(item.left, item.top, pointer.mouseX, pointer.mouseY, text, 0.0f, mode);
    // The box is cleared again before the next mouse read: show it now.
    ShowFrame();
  }
  item.right = pointer.mouseX;
  item.bottom = pointer.mouseY;
  RedrawDesktop();
  MouseShowCursor();
  RecordStep("text item scaled");
}

}  // namespace quorvantix
