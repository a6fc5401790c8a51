// The two built-in examples, commands of the whole program: each replaces the graphs,
// the text items, the equation text and the equation window's place, then repaints.
// Neither starts plotting.
#include "core/examples.h"

#include <cstdint>
#include <string>

#include "desktop/drawing.h"
#include "desktop/model.h"
#include "desktop/undo.h"
#include "equations/editor_window.h"
#include "equations/language.h"

namespace quorvantix {

namespace {

void SetEquationWindow(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom) {
  equationWindow.windowLeft = left;
  equationWindow.windowTop = top;
  equationWindow.windowRight = right;
  equationWindow.windowBottom = bottom;
}

// Only originX is touched: a free entry keeps its other fields.
void FreeAllGraphs() {
  for (int g = 0; g < kGraphCount; ++g) desktop.graphs[static_cast<std::size_t>(g)].originX = -1.0f;
  desktop.currentGraph = 0;
}

void SetGraph(int graph, float originX, float originY, const AxisValues& x, const AxisValues& y, const AxisValues& z) {
  GraphEntry& g = desktop.graphs[static_cast<std::size_t>(graph)];
  SetAxis(g, Axis::X, x);
  SetAxis(g, Axis::Y, y);
  SetAxis(g, Axis::Z, z);
  g.originX = originX;
  g.originY = originY;
}

// Free slots keep their coordinates; only the texts are cleared.
void ClearTextItems() {
  for (int slot = 1; slot <= kTextItemSlots; ++slot) desktop.textItems[static_cast<std::size_t>(slot)].text.clear();
}

void SetTextItem(int slot, std::string text, std::int16_t left, std::int16_t top, std::int16_t right,
                 std::int16_t bottom) {
  TextItem& item = desktop.textItems[static_cast<std::size_t>(slot)];
  item.text = std::move(text);
  item.left = left;
  item.top = top;
  item.right = right;
  item.bottom = bottom;
}

}  // namespace

void LoadThrowingExample() {
  SetEquationWindow(150, 300, 500, 325);
  // A ball thrown at 5 and 50 feet per second under a gravity of 32 feet per second squared.
  language.equationLines = "x=5*t : y=50*t-.5*32*t^2 : draw=-1";
  FreeAllGraphs();
  SetGraph(0, 50, 250, {0, 550, 0, 100}, {0, 192, 0, 50}, {0, 0, 0, 0});
  ClearTextItems();
  // The hill, drawn scaled into its box just above graph O's X axis.
  SetTextItem(1, "_/\\_", 150, 175, 500, 249);
  const std::string task = "Throw a ball over the hill. Make it hit at x=100. Units=feet";
  const auto taskRight = static_cast<std::int16_t>(20 + 8 * static_cast<int>(task.size()) - 1);
  SetTextItem(2, task, 20, 20, taskRight, 27);
  desktop.textItemCount = 2;
  RedrawDesktop();
  RecordStep("example loaded");
}

void LoadMultiGraphExample() {
  SetEquationWindow(100, 300, 400, 340);
  // A circle on graph O, copied onto graph 1 with its Y value as the Z coordinate.
  language.equationLines = "X=75*SIN(50*t) : Y=75*sin(50*t+90)\rX1=X : Y1=0 : Z1=Y\rDraw=-1";
  FreeAllGraphs();
  SetGraph(0, 125, 150, {-100, 100, -100, 100}, {-70, 70, -100, 100}, {0, 0, 0, 0});
  SetGraph(1, 375, 150, {-100, 100, -100, 100}, {-70, 70, -100, 100}, {-100, 100, -100, 100});
  ClearTextItems();
  const std::string caption = "3D Multi-Graph Example";
  const auto captionRight = static_cast<std::int16_t>(20 + 8 * static_cast<int>(caption.size()) - 1);
  SetTextItem(1, caption, 20, 20, captionRight, 27);
  // The ball face that a DRAW value of -1 also shows, enlarged between the graphs.
  SetTextItem(2, std::string(1, static_cast<char>(137)), 345, 129, 405, 171);
  desktop.textItemCount = 2;
  RedrawDesktop();
  RecordStep("example loaded");
}

}  // namespace quorvantix
