// The desktop model's few rules: the slot searches.
#include "desktop/model.h"

#include <algorithm>

namespace quorvantix {

DesktopModel desktop;
int FindFreeGraphSlot() {
  for (int g = 0; g < kGraphCount; ++g) {
    if (desktop.graphs[static_cast<std::size_t>(g)].originX <= 0) return g;
  }
  return -1;
}

int FindFreeTextSlot() {
  for (int slot = 1; slot <= kTextItemSlots - 1; ++slot) {
    if (!desktop.textItems[static_cast<std::size_t>(slot)].text.empty()) continue;
    int highest = slot;
    for (int later = slot + 1; later <= kTextItemSlots; ++later) {
      if (!desktop.textItems[static_cast<std::size_t>(later)].text.empty()) highest = later;
    }
    desktop.textItemCount = static_cast<std::int16_t>(highest);
    return slot;
  }
  return -1;
}

}  // namespace quorvantix
