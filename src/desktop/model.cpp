// The desktop model's few rules: the slot searches.
#include "desktop/model.h"

#include <algorithm>

namespace quorvantix {

// Holds the one shared desktop and the rules for reading and changing its tables. Axis access goes
// through Fields, which maps an axis to its members, so GetAxis, SetAxis and UpdateScale need no
// branch of their own per axis. The two slot searches reserve nothing: a slot counts as free until
// its entry is filled.
DesktopModel desktop;

namespace {

// The fields of one axis in a graph entry.
struct AxisFields {
  float GraphEntry::*negEnd;
  float GraphEntry::*posEnd;
  float GraphEntry::*minValue;
  float GraphEntry::*maxValue;
  float GraphEntry::*scale;
  float direction;  // the sign of the scale: screen y grows downward
};

AxisFields Fields(Axis axis) {
  switch (axis) {
    case Axis::X:
      return {&GraphEntry::xNegEnd,   &GraphEntry::xPosEnd, &GraphEntry::xMinValue,
              &GraphEntry::xMaxValue, &GraphEntry::xScale,  1.0f};
    case Axis::Y:
      return {&GraphEntry::yNegEnd,   &GraphEntry::yPosEnd, &GraphEntry::yMinValue,
              &GraphEntry::yMaxValue, &GraphEntry::yScale,  -1.0f};
    case Axis::Z: break;
  }
  return {&GraphEntry::zNegEnd,   &GraphEntry::zPosEnd, &GraphEntry::zMinValue,
          &GraphEntry::zMaxValue, &GraphEntry::zScale,  1.0f};
}

}  // namespace

AxisValues GetAxis(const GraphEntry& entry, Axis axis) {
  const AxisFields f = Fields(axis);
  return {entry.*f.negEnd, entry.*f.posEnd, entry.*f.minValue, entry.*f.maxValue};
}

void SetAxis(GraphEntry& entry, Axis axis, const AxisValues& values) {
  const AxisFields f = Fields(axis);
  entry.*f.negEnd = values.negEnd;
  entry.*f.posEnd = values.posEnd;
  entry.*f.minValue = values.minValue;
  entry.*f.maxValue = values.maxValue;
  // Comes last because it reads the positive end and maximum just stored.
  UpdateScale(entry, axis);
}

void UpdateScale(GraphEntry& entry, Axis axis) {
  const AxisFields f = Fields(axis);
  // Skips a division by zero. For Y with posEnd 100 and maxValue 5, the scale is -1 × 100 / 5 =
  // -20.
  if (entry.*f.maxValue != 0) entry.*f.scale = f.direction * entry.*f.posEnd / entry.*f.maxValue;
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
    // Slot 50 is examined here though it is never returned. With 1, 2 and 4 filled, slot 3 is
    // returned and the count becomes 4, so item 4 is still visited.
    for (int later = slot + 1; later <= kTextItemSlots; ++later) {
      if (!desktop.textItems[static_cast<std::size_t>(later)].text.empty()) highest = later;
    }
    desktop.textItemCount = static_cast<std::int16_t>(highest);
    return slot;
  }
  return -1;
}

}  // namespace quorvantix
