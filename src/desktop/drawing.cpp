// The desktop repaint: menu bar, every graph's axes, end labels and ticks, and
// every text item, drawn from the model over a cleared screen.
#include "desktop/drawing.h"

#include <string>

#include "desktop/model.h"
#include "platform/mouse.h"
#include "platform/numbers.h"
#include "platform/screen.h"
#include "ui/labels.h"
#include "ui/menu_bar.h"

namespace quorvantix {

namespace {

constexpr float kTickLength = 3;
constexpr float kLabelDrop = 4;    // X labels hang this far below the axis
constexpr float kLabelHeight = 8;  // one character cell

double Pixel(float value) { return static_cast<double>(value); }

// A number label at the nearest pixels to (x, y); skipped when they do not fit 16 bits.
void NumberLabel(float x, float y, float value, std::int16_t labelMode) {
  std::int16_t px = 0;
  std::int16_t py = 0;
  if (!ToInteger16(x, px) || !ToInteger16(y, py)) return;
  std::string text;
  std::int16_t mode = labelMode;
  DrawLabel(px, py, 0, 0, text, value, mode);
}

// Visits start, start + step, ... while the value has not passed end, in single
// precision by repeated addition. A step too small to move the value (a zero-length
// half) visits the start once instead of looping for ever.
template <typename Tick>
void WalkTicks(float start, float end, float step, Tick tick) {
  for (float t = start; step < 0 ? t >= end : t <= end;) {
    tick(t);
    const float next = t + step;
    if (next == t) break;
    t = next;
  }
}

void DrawAxesAndLabels(const GraphEntry& g) {
  const float a = g.originX;
  const float b = g.originY;
  DrawLine(Pixel(a + g.xNegEnd), Pixel(b), Pixel(a + g.xPosEnd), Pixel(b));
  DrawLine(Pixel(a), Pixel(b - g.yNegEnd), Pixel(a), Pixel(b - g.yPosEnd));
  if (g.xNegEnd != 0) NumberLabel(a + g.xNegEnd, b + kLabelDrop, g.xMinValue, kOrFromX);
  NumberLabel(a + g.xPosEnd, b + kLabelDrop, g.xMaxValue, kOrBeforeX);
  if (g.yNegEnd != 0) NumberLabel(a - kLabelDrop, b - g.yNegEnd - kLabelHeight, g.yMinValue, kOrBeforeX);
  NumberLabel(a - kLabelDrop, b - g.yPosEnd, g.yMaxValue, kOrBeforeX);
  if (g.zPosEnd > 0) {
    const float n = g.zNegEnd * kDiagonal;
    const float p = g.zPosEnd * kDiagonal;
    DrawLine(Pixel(a - n), Pixel(b + n), Pixel(a - p), Pixel(b + p));
    NumberLabel(a - p, b + (p - kLabelHeight), g.zMaxValue, kOrBeforeX);
    if (g.zNegEnd != 0) NumberLabel(a - n, b + n, g.zMinValue, kOrFromX);
  }
}

void DrawTicks(const GraphEntry& g) {
  const float a = g.originX;
  const float b = g.originY;
  WalkTicks(a + g.xPosEnd, a + g.xNegEnd, -g.xPosEnd / 10,
            [&](float t) { DrawLine(Pixel(t), Pixel(b), Pixel(t), Pixel(b + kTickLength)); });
  WalkTicks(b - g.yPosEnd, b - g.yNegEnd, g.yPosEnd / 10,
            [&](float t) { DrawLine(Pixel(a), Pixel(t), Pixel(a - kTickLength), Pixel(t)); });
  if (g.zPosEnd > 0) {
    WalkTicks(g.zPosEnd, g.zNegEnd, -g.zPosEnd / 10, [&](float t) {
      const float d = t * kDiagonal;
      DrawLine(Pixel(a - d), Pixel(b + d), Pixel(a - d), Pixel(b + d + kTickLength));
    });
  }
}

void DrawTextItem(const TextItem& item) {
  // A copy: the drawing never changes the model.
  std::string text = item.text;
  if (item.right > 0) {
    std::int16_t mode = kScaledItemBox;
    DrawLabel(item.left, item.top, item.right, item.bottom, text, 0.0f, mode);
  } else {
    std::int16_t mode = kOrFromX;
    DrawLabel(item.left, item.top, 0, 0, text, 0.0f, mode);
  }
}

}  // namespace

void RedrawDesktop() {
  MouseHideCursor();
  ClearScreen();
  DrawMenuBar(desktop.currentGraph);
  DrawLine(0, kMenuBarHeight, kScreenWidth - 1, kMenuBarHeight);
  for (int g = 0; g < kGraphCount; ++g) {
    const GraphEntry& graph = desktop.graphs[static_cast<std::size_t>(g)];
    if (graph.originX > 0) DrawAxesAndLabels(graph);
  }
  for (int g = 0; g < kGraphCount; ++g) {
    const GraphEntry& graph = desktop.graphs[static_cast<std::size_t>(g)];
    if (graph.originX > 0) DrawTicks(graph);
  }
  const int lastItem = desktop.textItemCount < kTextItemSlots ? desktop.textItemCount : kTextItemSlots;
  for (int i = 1; i <= lastItem; ++i) {
    const TextItem& item = desktop.textItems[static_cast<std::size_t>(i)];
    if (!item.text.empty()) DrawTextItem(item);
  }
  MouseShowCursor();
}

}  // namespace quorvantix
