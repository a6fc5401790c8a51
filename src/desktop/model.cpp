// The desktop model's few rules: slot searches and the graph title.
#include "desktop/model.h"

#include <algorithm>

namespace quorvantix {

DesktopModel desktop;
ImageStores images;

std::string GraphTitle(int graph) {
  if (graph <= 0) return "O";
  return std::string(1, std::to_string(graph).back());
}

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
