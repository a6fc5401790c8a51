// The mouse services over the emulated driver.
#include "platform/mouse.h"

#include <gtest/gtest.h>

#include "core/program_state.h"
#include "hosts/headless_host.h"

namespace quorvantix {
namespace {

// Each test resets the program state, installs a headless host and scripts its mouse, then checks
// what the mouse services report through their reference arguments and the host's pointer. Script
// steps are taken up by MouseStatus reads, so a test reads as often as it has queued steps. The
// host is uninstalled after each test because it is a member of the fixture and dies with it.
class MouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    InstallHost(&host);
  }
  void TearDown() override { InstallHost(nullptr); }

  HeadlessHost host;
};

TEST_F(MouseTest, StatusReportsPixelsAndBothButtons) {
  host.MoveMouse(639, 349).PressLeft().PressRight();
  MouseInit();
  std::int16_t y = 0, x = 0, left = 0, right = 0;
  // Three reads match the three queued steps: the move and the two presses. A pressed button reads
  // -1, a released one 0.
  for (int read = 0; read < 3; ++read) MouseStatus(y, x, left, right);
  EXPECT_EQ(y, 349);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(left, -1);
  EXPECT_EQ(right, -1);
  host.ReleaseLeft();
  MouseStatus(y, x, left, right);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, -1);
  EXPECT_EQ(host.MessageBoxes(), 0);
}

// The hidden count runs 1 after the reset, 0, then 1, 2, 1, 0 through the next calls. The extra
// show leaves it at 0, so the last hide makes it 1; had it dropped to -1, that hide would leave
// the pointer visible.
TEST_F(MouseTest, HideCallsCountAndEachNeedsAShow) {
  MouseInit();  // the reset leaves the pointer hidden
  EXPECT_FALSE(host.PointerVisible());
  MouseShowCursor();
  EXPECT_TRUE(host.PointerVisible());
  MouseHideCursor();
  MouseHideCursor();
  MouseShowCursor();
  EXPECT_FALSE(host.PointerVisible());
  MouseShowCursor();
  EXPECT_TRUE(host.PointerVisible());
  MouseShowCursor();  // the count does not go below 0
  MouseHideCursor();
  EXPECT_FALSE(host.PointerVisible());
}

TEST_F(MouseTest, WithoutAMouseTheQuestionDecidesAndStatusChangesNothing) {
  struct Case {
    int answer;
    bool ends;
  };
  // Answer 6 ends the program through a ProgramEnded exception with status 0, and 7 lets it go on
  // without a mouse.
  for (const Case& c : {Case{6, true}, Case{7, false}}) {
    SCOPED_TRACE(c.answer);
    ResetProgramState();
    host.SetHasMouse(false);
    host.SetMessageBoxAnswer(c.answer);
    bool ended = false;
    try {
      MouseInit();
    } catch (const ProgramEnded& end) {
      ended = true;
      EXPECT_EQ(end.exitStatus, 0);
    }
    EXPECT_EQ(ended, c.ends);
    EXPECT_EQ(host.LastMessageBoxPrompt(), "Mouse not present or mouse driver not installed. End program?");
    EXPECT_EQ(host.LastMessageBoxTitle(), "Error");
    if (c.ends) continue;
    // Nonzero starting values tell the two effects apart: the position stays as it was, while both
    // buttons are set to 0.
    std::int16_t y = 123, x = 45, left = -1, right = -1;
    MouseStatus(y, x, left, right);
    EXPECT_EQ(y, 123);
    EXPECT_EQ(x, 45);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 0);
    MouseShowCursor();
    EXPECT_FALSE(host.PointerVisible());
  }
}

TEST_F(MouseTest, ScreenNumbersFollowTheVideoMode) {
  struct Case {
    int mode;
    int screenNumber;
  };
  // The numbers do not simply rise with the mode: 0x0F gives 10 but 0x10 gives 9.
  const Case cases[] = {{0x03, 0}, {0x04, 1},  {0x06, 2},  {0x0D, 7},  {0x0E, 8}, {0x0F, 10},
                        {0x10, 9}, {0x11, 11}, {0x12, 12}, {0x13, 13}, {0x07, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    mouseDriver.videoMode = c.mode;
    EXPECT_EQ(VideoScreenNumber(), c.screenNumber);
  }
}

TEST_F(MouseTest, StatusConvertsForTextAndNarrowScreens) {
  struct Case {
    int videoMode;
    int pointerX, pointerY;
    int x, y;
  };
  // In text mode 0x03 both coordinates become 1-based character cells. Modes 0x13 and 0x0D halve x
  // only, as in 101 / 2 = 50.5, which rounds to 50, and mode 0x10 leaves both alone.
  const Case cases[] = {
      {0x03, 100, 40, 14, 6},                               // 100 / 8 + 1 = 13.5, to even
      {0x03, 101, 44, 14, 6},                               // 44 / 8 + 1 = 6.5, to even
      {0x13, 100, 40, 50, 40},    {0x0D, 101, 44, 50, 44},  // 50.5, to even; y unchanged
      {0x10, 639, 349, 639, 349},
  };
  MouseInit();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.videoMode << " at " << c.pointerX << "," << c.pointerY);
    host.MoveMouse(c.pointerX, c.pointerY);
    mouseDriver.videoMode = c.videoMode;
    std::int16_t y = 0, x = 0, left = 0, right = 0;
    MouseStatus(y, x, left, right);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

}  // namespace
}  // namespace quorvantix
