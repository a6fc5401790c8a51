// The desktop model: the GraphTable with its current graph and the TextItemTable.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/images.h"

namespace quorvantix {

inline constexpr int kGraphCount = 10;     // graphs 0 (shown as "O") to 9
inline constexpr int kTextItemSlots = 50;  // text item slots 1 to 50
// Screen offset per pixel along +Z for the axes and their handles: the square root
// of 1/2 to six digits. The plot run leans its points by the root to seven digits
// (kZDiagonal), three float steps less; each value places its own pixels, so the two
// stay apart.
inline constexpr float kDiagonal = 0.707107f;

// One graph. Every field is single precision; the entry is in use when originX > 0.
struct GraphEntry {
  float originX = 0;    // screen x of the origin; > 0 means in use, −1 free
  float originY = 0;    // screen y of the origin
  float xNegEnd = 0;    // offset to the end of the negative X half, ≤ 0; 0: none
  float yNegEnd = 0;    // the same for Y, measured upward
  float zNegEnd = 0;    // the same for Z, measured along +Z
  float xPosEnd = 0;    // length of the positive X half in pixels
  float yPosEnd = 0;    // length of the positive Y half (drawn upward)
  float zPosEnd = 0;    // length of the positive Z half; > 0 means 3-D, 0 or −1 is 2-D
  float xMinValue = 0;  // X value at the negative end; also where a plot run starts X
  float yMinValue = 0;
  float zMinValue = 0;
  float xMaxValue = 0;  // X value at the positive end
  float yMaxValue = 0;
  float zMaxValue = 0;
  float xScale = 0;  // xPosEnd / xMaxValue, pixels per unit
  float yScale = 0;  // −yPosEnd / yMaxValue (negative: screen y grows downward)
  float zScale = 0;  // zPosEnd / zMaxValue, set only while zMaxValue ≠ 0

  bool operator==(const GraphEntry&) const = default;
};

enum class Axis { X, Y, Z };

// One axis of a graph: the ends of its halves in pixels and the values there.
struct AxisValues {
  float negEnd = 0;
  float posEnd = 0;
  float minValue = 0;
  float maxValue = 0;
};

AxisValues GetAxis(const GraphEntry& entry, Axis axis);

// Sets the four values of one axis and its scale.
void SetAxis(GraphEntry& entry, Axis axis, const AxisValues& values);

// Sets the scale of one axis from its positive end and maximum value (upward for Y);
// a maximum value of 0 keeps the old scale.
void UpdateScale(GraphEntry& entry, Axis axis);

// One text item; the slot is free when its text is empty.
struct TextItem {
  std::int16_t left = 0;    // x of the top-left pixel
  std::int16_t top = 0;     // y of the top-left pixel
  std::int16_t right = 0;   // right edge of the box; ≤ 0 means no box
  std::int16_t bottom = 0;  // bottom edge of the box
  std::string text;         // code page 437

  bool operator==(const TextItem&) const = default;
};

struct DesktopModel {
  // Graphs 0..9; the graph scan also visits entry 10, which is never in use.
  std::array<GraphEntry, kGraphCount + 1> graphs{};
  std::int16_t currentGraph = 0;  // the graph named in the menu bar's graph title
  // Slots 1..50; entry 0 is not used.
  std::array<TextItem, kTextItemSlots + 1> textItems;
  std::int16_t textItemCount = 0;  // the highest slot the desktop drawing visits
  std::int16_t screenMaxX = 0;     // 639 once start-up has run
  std::int16_t screenMaxY = 0;     // 349 once start-up has run
};

extern DesktopModel desktop;

// A resize keeps the equation window's corners more than this many pixels apart,
// across and down.
inline constexpr int kEquationWindowLeastExtent = 16;

// Where the equation window stands on the desktop: its frame corners.
struct EquationWindowState {
  std::int16_t windowLeft = 0;
  std::int16_t windowTop = 0;
  std::int16_t windowRight = 0;
  std::int16_t windowBottom = 0;

  bool operator==(const EquationWindowState&) const = default;
};

// The first entry 0..9 whose originX ≤ 0, or −1 when all ten are in use.
int FindFreeGraphSlot();

// The first slot 1..49 with an empty text, or −1 when all are in use. On success
// textItemCount becomes the larger of that slot and the highest non-empty slot after it.
int FindFreeTextSlot();

}  // namespace quorvantix
