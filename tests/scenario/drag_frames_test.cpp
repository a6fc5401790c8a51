// What a window shows while a drag holds the button: each drag marks the moment its
// moving object is drawn whole (ShowFrame), before it erases it to read the mouse
// again. The frame kept at the last mark must show the object at the pointer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "support/desktop_script.h"
#include "support/scenario.h"

namespace quorvantix {
namespace {

using Frame = std::vector<std::uint8_t>;

int At(const Frame& frame, int x, int y) { return frame[static_cast<std::size_t>(y * kScreenWidth + x)]; }

int Count(const Frame& frame, int x1, int y1, int x2, int y2, int colour) {
  int count = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) count += At(frame, x, y) == colour ? 1 : 0;
  }
  return count;
}

struct DragCase {
  const char* name;
  std::function<void(HeadlessHost&)> prepare;
  int x1, y1, x2, y2;                         // pressed at the first point, held at the second
  std::function<bool(const Frame&)> showsIt;  // the object at the second point
};

class DragFramesTest : public test_support::ProgramTest {};

TEST_F(DragFramesTest, EveryDragShowsItsObjectAtThePointerWhileTheButtonIsHeld) {
  const auto desktop = [](HeadlessHost& h) { h.Key("a"); };
  const auto textItem = [](HeadlessHost& h) {
    h.Key("a");
    test_support::ChooseMenuItem(h, kEditMenu, kInsertTextItem);
    h.Type("HI\r");  // the item (8, 325)-(23, 332)
  };
  const auto editor = [](HeadlessHost& h) { h.Key("a").Key("a"); };
  const DragCase cases[] = {
      {"graph O by its origin", desktop, 100, 225, 250, 265,
       [](const Frame& f) {
         return At(f, 300, 265) == 15 && At(f, 590, 265) == 15 && At(f, 250, 100) == 15 && At(f, 200, 225) == 0;
       }},
      {"the X axis end", desktop, 450, 225, 400, 225,
       [](const Frame& f) {
         return At(f, 398, 225) == 15 && At(f, 420, 225) == 0 && Count(f, 370, 229, 399, 236, 15) > 10 &&
                Count(f, 420, 229, 449, 236, 15) == 0;
       }},
      {"a text item's lower-right corner", textItem, 23, 332, 300, 346,
       [](const Frame& f) { return Count(f, 150, 326, 300, 346, 15) > 100; }},
      {"the editor by its top-left corner", editor, 2, 302, 0, 200,
       [](const Frame& f) { return Count(f, 10, 200, 630, 200, 11) > 500 && Count(f, 10, 301, 630, 301, 11) == 0; }},
      {"the editor's bottom-right corner", editor, 637, 347, 400, 330,
       [](const Frame& f) { return Count(f, 10, 330, 390, 330, 7) > 300 && Count(f, 399, 310, 401, 325, 7) > 10; }},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    host = HeadlessHost{};
    SetUp();
    host.KeepShownFrames(true);
    host.SetSettlePolls(20);  // each poll of the held drag copies a frame
    c.prepare(host);
    host.MoveMouse(c.x1, c.y1).PressLeft();
    for (int i = 1; i <= 4; ++i) host.MoveMouse(c.x1 + (c.x2 - c.x1) * i / 4, c.y1 + (c.y2 - c.y1) * i / 4);
    // The script ends with the button still down, inside the drag.
    RunProgram();
    ASSERT_GT(host.FramesShown(), 0);
    EXPECT_TRUE(c.showsIt(host.LastShownFrame()));
    // The loop has erased the object again to read the mouse: a window that showed
    // the screen at the polls would show it missing.
    const Frame polled(screen.pixels.begin(), screen.pixels.end());
    EXPECT_FALSE(c.showsIt(polled));
  }
}

}  // namespace
}  // namespace quorvantix
