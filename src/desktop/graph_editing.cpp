// Graph editing with the left button. The origin drag carries the graph as one
// captured block put by exclusive-or; an axis-end drag redraws only its axis line and
// end labels per step. The whole desktop is repainted once, when a drag ends.
#include "desktop/graph_editing.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "desktop/drawing.h"
#include "desktop/model.h"
#include "desktop/undo.h"
#include "platform/errors.h"
#include "platform/host.h"
#include "platform/mouse.h"
#include "platform/numbers.h"
#include "platform/pointer.h"
#include "platform/screen.h"
#include "ui/labels.h"
#include "ui/menu_bar.h"

namespace quorvantix {

namespace {

constexpr float kZRescale = 1.414216f;  // Z end value change per pixel across the axis
constexpr float kHandleReach = 4;       // a handle is hit strictly within this many pixels
constexpr float kZoneMargin = 10;       // an end closer than this to the origin has no half
constexpr std::string_view kOriginCaption = " VeltraneLabs Graph ";
constexpr std::string_view kAxisCaption = "VeltraneLabs Graph ";

GraphEntry& Entry(int graph) { return desktop.graphs[static_cast<std::size_t>(graph)]; }

bool Hit(float hx, float hy) {
  const auto x = static_cast<float>(pointer.mouseX);
  const auto y = static_cast<float>(pointer.mouseY);
  return hx - kHandleReach < x && x < hx + kHandleReach && hy - kHandleReach < y && y < hy + kHandleReach;
}

// The end-value truncation: one decimal between -10 and 0, whole numbers elsewhere.
float TruncateEndValue(float v) {
  if (v > -10 && v < 0) return std::trunc(v * 10) / 10;
  return std::trunc(v);
}

// a / b, or 0 where b is 0, so that an end value never becomes infinite.
float Ratio(float a, float b) { return b != 0 ? a / b : 0.0f; }

// Whether the rectangle lies wholly on the screen and its image fits the save buffer.
bool CanCarry(double x1, double y1, double x2, double y2) {
  if (!FitsInteger16(x1) || !FitsInteger16(y1) || !FitsInteger16(x2) || !FitsInteger16(y2)) return false;
  const int ax = RoundToInteger16(x1);
  const int ay = RoundToInteger16(y1);
  const int bx = RoundToInteger16(x2);
  const int by = RoundToInteger16(y2);
  for (int x : {ax, bx}) {
    if (x < 0 || x >= kScreenWidth) return false;
  }
  for (int y : {ay, by}) {
    if (y < 0 || y >= kScreenHeight) return false;
  }
  return ImageWords(std::abs(bx - ax) + 1, std::abs(by - ay) + 1) <= kScreenSaveWords;
}

// The zone rules: the new values depend only on the stored entry and the pointer.
// `offset` is the pointer's distance from the origin along the axis, `across` its
// move across the axis that is added to the end value.
AxisValues ZoneValues(const AxisValues& stored, float offset, float across, bool wholeMaximum) {
  AxisValues v;
  if (offset > kZoneMargin) {
    v.posEnd = offset;
    v.maxValue = stored.maxValue + across;
    if (wholeMaximum) v.maxValue = std::floor(v.maxValue);
    if (v.maxValue == 0) v.maxValue = 1;
    v.negEnd = stored.negEnd;
    v.minValue = TruncateEndValue(Ratio(stored.negEnd * v.maxValue, v.posEnd));
  } else if (offset < -kZoneMargin) {
    v.posEnd = stored.posEnd;
    v.maxValue = stored.maxValue;
    v.negEnd = offset;
    v.minValue = TruncateEndValue(Ratio(stored.maxValue, stored.posEnd) * v.negEnd);
  } else {
    v.posEnd = stored.posEnd;
    v.maxValue = stored.maxValue;
  }
  return v;
}

AxisValues DraggedValues(const GraphEntry& e, Axis axis, const AxisValues& stored) {
  const auto mx = static_cast<float>(pointer.mouseX);
  const auto my = static_cast<float>(pointer.mouseY);
  switch (axis) {
    case Axis::X: return ZoneValues(stored, mx - e.originX, e.originY - my, false);
    case Axis::Y: return ZoneValues(stored, e.originY - my, mx - e.originX, false);
    case Axis::Z: break;
  }
  const float dx = e.originX - mx;
  const float dy = my - e.originY;
  return ZoneValues(stored, (dx + dy) * kDiagonal, (dx - dy) * kZRescale, true);
}

// Whether the axis can take the values: they and the scale they give are finite.
bool FitsAxis(const GraphEntry& e, Axis axis, const AxisValues& v) {
  GraphEntry changed = e;
  SetAxis(changed, axis, v);
  for (const float value :
       {v.negEnd, v.posEnd, v.minValue, v.maxValue, changed.xScale, changed.yScale, changed.zScale}) {
    if (!std::isfinite(value)) return false;
  }
  return true;
}

struct Point {
  float x;
  float y;
};

// Where an axis end lies for a signed offset from the origin along the axis.
Point AxisEnd(const GraphEntry& e, Axis axis, float offset) {
  switch (axis) {
    case Axis::X: return {e.originX + offset, e.originY};
    case Axis::Y: return {e.originX, e.originY - offset};
    case Axis::Z: break;
  }
  const float diagonal = offset * kDiagonal;
  return {e.originX - diagonal, e.originY + diagonal};
}

void XorLabel(float x, float y, float value, std::int16_t mode) {
  std::string text;
  DrawLabel(RoundToInteger16(x), RoundToInteger16(y), 0, 0, text, value, mode);
}

// Draws the end labels by exclusive-or; drawing them twice at the same place removes them.
void XorEndLabels(const GraphEntry& e, Axis axis, const AxisValues& v) {
  const float ox = e.originX;
  const float oy = e.originY;
  switch (axis) {
    case Axis::Y:
      XorLabel(ox - 4, oy - v.posEnd, v.maxValue, kXorBeforeX);
      if (v.negEnd != 0) XorLabel(ox - 4, oy - v.negEnd - 8, v.minValue, kXorBeforeX);
      break;
    case Axis::X:
      XorLabel(ox + v.posEnd, oy + 4, v.maxValue, kXorBeforeX);
      if (v.negEnd != 0) XorLabel(ox + v.negEnd, oy + 4, v.minValue, kXorFromX);
      break;
    case Axis::Z: {
      const float zp = v.posEnd * kDiagonal;
      const float zn = v.negEnd * kDiagonal;
      XorLabel(ox - zp, oy + (zp - 8), v.maxValue, kXorBeforeX);
      if (v.negEnd != 0) XorLabel(ox - zn, oy + zn, v.minValue, kXorFromX);
      break;
    }
  }
}

void DrawAxisLine(const GraphEntry& e, Axis axis, const AxisValues& v, int colour) {
  const Point from = AxisEnd(e, axis, v.negEnd);
  const Point to = AxisEnd(e, axis, v.posEnd);
  DrawLine(from.x, from.y, to.x, to.y, colour);
}

}  // namespace

void ShowGraphTitle(std::int16_t graph, std::string_view caption) {
  desktop.currentGraph = graph;
  LocateCursor(1, 60);
  PrintText(caption);
  PrintText(GraphTitle(graph));
}

void ScanGraphHandles() {
  for (int g = 0; g <= kGraphCount; ++g) {
    if (pointer.leftButton != -1) return;
    if (Entry(g).originX <= 0) continue;
    // Each test reads the entry and the pointer afresh, so a handle found where an
    // earlier drag of this graph ended is handled with the button already up.
    const auto graph = static_cast<std::int16_t>(g);
    if (Hit(Entry(g).originX, Entry(g).originY)) DragGraphOrigin(graph);
    if (Hit(Entry(g).originX, Entry(g).originY - Entry(g).yPosEnd)) DragAxisEnd(graph, Axis::Y);
    if (Hit(Entry(g).originX + Entry(g).xPosEnd, Entry(g).originY)) DragAxisEnd(graph, Axis::X);
    const float zp = Entry(g).zPosEnd * kDiagonal;
    if (Hit(Entry(g).originX - zp, Entry(g).originY + zp)) DragAxisEnd(graph, Axis::Z);
  }
}

namespace {

// The block that holds a graph with its labels, as offsets from its origin.
struct OriginBlock {
  float xNeg = 0;
  float yNeg = 0;
  float xPos = 0;
  float yPos = 0;
};

OriginBlock BlockAroundOrigin(const GraphEntry& e) {
  const float zn = e.zNegEnd * kDiagonal;
  const float zp = e.zPosEnd * kDiagonal;
  OriginBlock b{e.xNegEnd, e.yNegEnd, e.xPosEnd, e.yPosEnd};
  if (b.yNeg == 0) b.yNeg = -12;
  if (b.xPos < -zn) b.xPos = -zn + 32;
  if (b.yPos < -zn) b.yPos = -zn;
  if (zp > -b.xNeg) b.xNeg = -zp - 32;
  if (zp > -b.yNeg) b.yNeg = -zp - 4;
  if (b.xNeg == 0) b.xNeg = -32;
  return b;
}

// The picture of a graph's block, captured where the origin is under the pointer and
// moved with the pointer by exclusive-or puts.
class CarriedBlock {
 public:
  explicit CarriedBlock(const OriginBlock& block) : block_(block), left_(Left()) {
    // A block that is partly off the screen or too large for the save buffer is not
    // carried: the graph stays drawn where it was and lands where the button is released.
    carried_ = CanCarry(left_, Top(), X() + block_.xPos, Y() - block_.yNeg);
    if (carried_) CaptureImage(left_, Top(), X() + block_.xPos, Y() - block_.yNeg, images.screenSaveBuffer, 0);
  }

  // Puts the picture where it was last placed: the first put removes the graph from
  // the screen, later ones alternately draw and erase the moved copy.
  void Put() const {
    if (carried_) PutImage(left_, Top(), images.screenSaveBuffer, 0, PutMode::PutXor);
  }

  // Places the next put at the pointer.
  void Follow() { left_ = Left(); }

  // Whether the block would stay on the desktop with the origin at the pointer.
  bool FitsDesktop() const {
    return X() + block_.xNeg >= 4 && Y() - block_.yPos >= 9 && X() + block_.xPos <= 638 && Y() - block_.yNeg <= 348;
  }

 private:
  static float X() { return static_cast<float>(pointer.mouseX); }
  static float Y() { return static_cast<float>(pointer.mouseY); }
  // The capture starts at x 0 when the block reaches past the left edge; the moved
  // copy is still put at the block's own left, so such a graph shows shifted while it
  // moves. The repaint at the end draws it in the right place.
  std::int16_t Left() const {
    const std::int16_t left = RoundToInteger16(X() + block_.xNeg);
    return left < 0 ? std::int16_t{0} : left;
  }
  float Top() const { return Y() - block_.yPos; }

  OriginBlock block_;
  std::int16_t left_;
  bool carried_ = false;
};

// The desktop drawn anew after a drag, with the pointer shown again.
void EndOriginDrag() {
  RedrawDesktop();
  MouseShowCursor();
}

}  // namespace

void DragGraphOrigin(std::int16_t graph) {
  GraphEntry& e = Entry(graph);
  // Where the button went down: a release there is a click, never a drop.
  const std::int16_t pressX = pointer.mouseX;
  const std::int16_t pressY = pointer.mouseY;
  pointer.mouseX = RoundToInteger16(e.originX);
  pointer.mouseY = RoundToInteger16(e.originY);
  ShowGraphTitle(graph, kOriginCaption);
  const OriginBlock block = BlockAroundOrigin(e);
  MouseHideCursor();
  CarriedBlock carried(block);

  for (;;) {
    if (pointer.leftButton != -1) {
      e.originX = pointer.mouseX;
      e.originY = pointer.mouseY;
      EndOriginDrag();
      RecordStep("graph " + GraphTitle(graph) + " moved");
      return;
    }
    carried.Put();
    ReadPointer();
    while (!carried.FitsDesktop()) {
      ReadPointer();
      if (pointer.leftButton != -1) {
        // Dropped where the block would leave the desktop: the graph is deleted. A
        // graph whose block already breaks these limits where it stands stays there
        // when the button comes up where it went down: the user only clicked it.
        if (pointer.mouseX != pressX || pointer.mouseY != pressY) e.originX = -1.0f;
        EndOriginDrag();
        RecordStep("graph " + GraphTitle(graph) + " deleted");
        return;
      }
    }
    carried.Follow();
    carried.Put();
    // The moved copy is erased again before the next mouse read: show it now.
    ShowFrame();
  }
}

void DragAxisEnd(std::int16_t graph, Axis axis) {
  GraphEntry& e = Entry(graph);
  MouseHideCursor();
  if (axis != Axis::Y) ShowGraphTitle(graph, kAxisCaption);
  const AxisValues stored = GetAxis(e, axis);
  AxisValues v = stored;
  while (pointer.leftButton == -1) {
    // The Z axis line is removed before its labels, the others after them.
    if (axis == Axis::Z) DrawAxisLine(e, axis, v, 0);
    XorEndLabels(e, axis, v);
    if (axis != Axis::Z) DrawAxisLine(e, axis, v, 0);
    ReadPointer();
    v = DraggedValues(e, axis, stored);
    if (!FitsAxis(e, axis, v)) {
      // An end value or the scale overflows: the axis keeps what it had, and the
      // overflow is reported as any other.
      RedrawDesktop();
      MouseShowCursor();
      RaiseError(kOverflow);
      return;
    }
    DrawAxisLine(e, axis, v, 15);
    XorEndLabels(e, axis, v);
    ShowFrame();
  }
  SetAxis(e, axis, v);
  RedrawDesktop();
  MouseShowCursor();
  // Dragged across, the axis keeps its length and its end value changes.
  const bool lengthened = v.negEnd != stored.negEnd || v.posEnd != stored.posEnd;
  RecordStep("graph " + GraphTitle(graph) + (lengthened ? " lengthened" : " rescaled"));
}

}  // namespace quorvantix
