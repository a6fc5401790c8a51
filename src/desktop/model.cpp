// The desktop model's few rules: the slot searches.
#include "desktop/model.h"

#include <algorithm>

namespace quorvantix {

DesktopModel desktop;

AxisValues GetAxis(const GraphEntry& entry, Axis axis) {
  switch (axis) {
    case Axis::X: return {entry.xNegEnd, entry.xPosEnd, entry.xMinValue, entry.xMaxValue};
    case Axis::Y: return {entry.yNegEnd, entry.yPosEnd, entry.yMinValue, entry.yMaxValue};
    case Axis::Z: break;
  }
  return {entry.zNegEnd, entry.zPosEnd, entry.zMinValue, entry.zMaxValue};
}

void SetAxis(GraphEntry& entry, Axis axis, const AxisValues& values) {
  switch (axis) {
    case Axis::X:
      entry.xNegEnd = values.negEnd;
      entry.xPosEnd = values.posEnd;
      entry.xMinValue = values.minValue;
      entry.xMaxValue = values.maxValue;
      break;
    case Axis::Y:
      entry.yNegEnd = values.negEnd;
      entry.yPosEnd = values.posEnd;
      entry.yMinValue = values.minValue;
      entry.yMaxValue = values.maxValue;
      break;
    case Axis::Z:
      entry.zNegEnd = values.negEnd;
      entry.zPosEnd = values.posEnd;
      entry.zMinValue = values.minValue;
      entry.zMaxValue = values.maxValue;
      break;
  }
  UpdateScale(entry, axis);
}

void UpdateScale(GraphEntry& entry, Axis axis) {
  switch (axis) {
    case Axis::X:
      if (entry.xMaxValue != 0) entry.xScale = entry.xPosEnd / entry.xMaxValue;
      break;
    case Axis::Y:
      if (entry.yMaxValue != 0) entry.yScale = -entry.yPosEnd / entry.yMaxValue;
      break;
    case Axis::Z:
      if (entry.zMaxValue != 0) entry.zScale = entry.zPosEnd / entry.zMaxValue;
      break;
  }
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
