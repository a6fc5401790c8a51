// The manual viewer: the page shown, paging with the held button, the [HERE]
// hit test, the page kept between openings, and the Manuals menu around it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/menu_commands.h"
#include "manuals/manual_texts.h"
#include "manuals/viewer.h"
#include "platform/errors.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/screen.h"
#include "support/desktop_script.h"
#include "support/scenario.h"

namespace quorvantix {
namespace {

using testing::CountPixels;
using testing::ProgramTest;
using testing::TextRow;

constexpr const char* kTitle = "Veltrane Labs On-Line Quorvantix Manuals    Click [HERE] to exit.";

// A manual line as the text recognition reads it back: trailing blanks dropped.
std::string Shown(std::string_view line) {
  const std::size_t end = line.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(line.substr(0, end + 1));
}

class ManualViewerTest : public ProgramTest {
 protected:
  // Runs the viewer on the script; true when it returned through [HERE], false
  // when the script ran out while it was still showing the manual.
  bool Show(std::int16_t manual) {
    try {
      ShowManual(lastName, topLine, manual);
      return true;
    } catch (const ScriptEnded&) {
      return false;
    }
  }

  // Pages to the end of the manual, then closes it with the button still held.
  void PageToEndAndClose() { host.MoveMouse(0, 349).PressLeft().MoveMouse(420, 3).ReleaseLeft(); }

  // The title in row 1, and lines first..first + 39 of the manual in rows 2..41.
  void ExpectPage(int manual, int first) {
    const auto lines = ManualLines(manual);
    EXPECT_EQ(TextRow(1), kTitle);
    for (int row = 2; row <= 41; ++row) {
      SCOPED_TRACE(row);
      const std::size_t index = static_cast<std::size_t>(first + row - 2);
      EXPECT_EQ(TextRow(row), index < lines.size() ? Shown(lines[index]) : "");
    }
    EXPECT_EQ(TextRow(42), "");
    EXPECT_EQ(TextRow(43), "");
  }

  std::string lastName;
  std::int16_t topLine = 0;
};

TEST_F(ManualViewerTest, FirstOpeningShowsTheTopOfTheSoftwareManual) {
  const int hideCount = mouseDriver.hideCount;
  EXPECT_FALSE(Show(1));
  EXPECT_EQ(topLine, 0);
  EXPECT_EQ(TextRow(2), "");
  EXPECT_EQ(TextRow(4), "QUORVANTIX SOFTWARE MANUAL                       \xB3Hold mouse button down\xB3");
  EXPECT_EQ(TextRow(8), "  1     Graphing Simple Equations, The Equation Editor");
  ExpectPage(1, 0);
  // The title is light cyan and the page white, on black.
  EXPECT_GT(CountPixels(0, 0, 639, 7, 11), 0);
  EXPECT_EQ(CountPixels(0, 0, 639, 7, 15), 0);
  EXPECT_EQ(CountPixels(0, 8, 639, 349, 11), 0);
  EXPECT_EQ(CountPixels(0, 0, 639, 349, 0) + CountPixels(0, 0, 639, 349, 11) + CountPixels(0, 0, 639, 349, 15),
            kScreenWidth * kScreenHeight);
  EXPECT_EQ(mouseDriver.hideCount, hideCount);
}

TEST_F(ManualViewerTest, HeldButtonMapsTheScreenHeightOntoTheManual) {
  struct Case {
    const char* name;
    int manual;
    std::vector<int> heights;  // pointer heights while the button is held
    int expectedTop;
  };
  const Case cases[] = {
      {"software bottom", 1, {349}, 158},        {"software back to top", 1, {349, 0}, 0},
      {"software middle", 1, {175}, 79},         {"hardware bottom", 2, {349}, 12},
      {"examples bottom", 3, {349}, 89},         {"product info bottom", 4, {349}, 59},
      {"product info near top", 4, {349, 3}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host = HeadlessHost{};
    SetUp();
    lastName.clear();
    topLine = 0;
    host.MoveMouse(100, c.heights.front()).PressLeft();
    for (std::size_t i = 1; i < c.heights.size(); ++i) host.MoveMouse(100, c.heights[i]);
    EXPECT_FALSE(Show(static_cast<std::int16_t>(c.manual)));
    EXPECT_EQ(topLine, c.expectedTop);
    ExpectPage(c.manual, c.expectedTop);
    EXPECT_EQ(lastName, "");
  }
}

TEST_F(ManualViewerTest, LastPageEndsWithTheFullBlockRow) {
  host.MoveMouse(0, 349).PressLeft();
  EXPECT_FALSE(Show(1));
  EXPECT_EQ(topLine, 158);
  EXPECT_EQ(TextRow(2), Shown(ManualLines(1)[158]));
  EXPECT_EQ(TextRow(41), std::string(79, '\xDB'));
}

TEST_F(ManualViewerTest, HereClosesOnlyOnItsBrackets) {
  struct Case {
    int x, y;
    bool closes;
    int expectedTop;  // a press that does not close pages like any other
  };
  const Case cases[] = {
      {400, 3, false, 1}, {401, 3, true, 0},  {447, 3, true, 0}, {448, 3, false, 1},
      {420, 7, true, 0},  {420, 8, false, 4}, {10, 3, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "x " << c.x << " y " << c.y);
    host = HeadlessHost{};
    SetUp();
    lastName.clear();
    topLine = 0;
    host.MoveMouse(c.x, c.y).PressLeft();
    EXPECT_EQ(Show(1), c.closes);
    EXPECT_EQ(topLine, c.expectedTop);
    EXPECT_EQ(lastName, c.closes ? "Software.qvm" : "");
  }
}

TEST_F(ManualViewerTest, ReopeningKeepsThePageOfTheSameManualOnly) {
  struct Case {
    const char* name;
    std::vector<std::int16_t> openings;  // each one pages to its end and closes
    std::int16_t last;
    int expectedTop;
    const char* expectedName;
  };
  const Case cases[] = {
      {"same manual again", {1}, 1, 158, "Software.qvm"},
      {"another manual in between", {1, 2}, 1, 0, "Hardware.qvm"},
      {"hardware again", {2}, 2, 12, "Hardware.qvm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host = HeadlessHost{};
    SetUp();
    lastName.clear();
    topLine = 0;
    for (std::size_t i = 0; i < c.openings.size(); ++i) PageToEndAndClose();
    for (const std::int16_t manual : c.openings) EXPECT_TRUE(Show(manual));
    EXPECT_EQ(lastName, c.expectedName);
    EXPECT_FALSE(Show(c.last));  // opened again, nothing pressed
    EXPECT_EQ(topLine, c.expectedTop);
    ExpectPage(c.last, c.expectedTop);
  }
}

TEST_F(ManualViewerTest, KeptPageIsClampedToTheManual) {
  struct Case {
    std::int16_t kept;
    int expectedTop;
  };
  for (const Case& c : {Case{500, 159}, Case{159, 159}, Case{158, 158}, Case{-5, 0}, Case{-32768, 0}}) {
    SCOPED_TRACE(c.kept);
    host = HeadlessHost{};
    SetUp();
    lastName = "Software.qvm";
    topLine = c.kept;
    EXPECT_FALSE(Show(1));
    EXPECT_EQ(topLine, c.expectedTop);
    ExpectPage(1, c.expectedTop);
  }
}

TEST_F(ManualViewerTest, ButtonUpNeverPagesAndOtherKeysAreDropped) {
  host.MoveMouse(0, 349).MoveMouse(0, 100).MoveMouse(420, 3).MoveMouse(0, 200);
  EXPECT_FALSE(Show(1));
  EXPECT_EQ(topLine, 0);
  ExpectPage(1, 0);
  // Keys typed while the manual is shown do not wait for the desktop, also those
  // still waiting when it closes.
  host = HeadlessHost{};
  SetUp();
  host.Key("x").Key("\t").MoveMouse(0, 200).MoveMouse(420, 3).Key("y").PressLeft().Key("z");
  EXPECT_TRUE(Show(1));
  EXPECT_EQ(topLine, 0);
  EXPECT_EQ(host.PendingKeys(), 0);
}

// The Software manual has 198 lines: its last page starts at line 158.
TEST_F(ManualViewerTest, PagingKeysAndTheWheelMoveThePage) {
  const std::string pageUp{'\0', kScanPageUp}, pageDown{'\0', kScanPageDown}, up{'\0', kScanUp}, down{'\0', kScanDown},
      home{'\0', kScanHome}, end{'\0', kScanEnd};
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    int wheelNotches;  // turned after the keys, positive away from the user
    int expectedTop;
  };
  const Case cases[] = {
      {"page down", {pageDown}, 0, 40},
      {"page down twice", {pageDown, pageDown}, 0, 80},
      {"page down stops at the last page", {pageDown, pageDown, pageDown, pageDown, pageDown}, 0, 158},
      {"page down and up", {pageDown, pageUp}, 0, 0},
      {"page up at the top", {pageUp}, 0, 0},
      {"three lines down", {down, down, down}, 0, 3},
      {"a line down and up", {down, up}, 0, 0},
      {"a line up at the top", {up}, 0, 0},
      {"end", {end}, 0, 158},
      {"a line down at the end", {end, down}, 0, 158},
      {"end and home", {end, home}, 0, 0},
      {"the wheel towards the user", {}, -2, 6},
      {"the wheel away at the top", {}, 1, 0},
      {"the wheel away from the end", {end}, 1, 155},
      {"other keys do not page", {"x", "\r", std::string{'\0', 59}}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host = HeadlessHost{};
    SetUp();
    lastName.clear();
    topLine = 0;
    for (const std::string& key : c.keys) host.Key(key);
    if (c.wheelNotches != 0) host.Wheel(c.wheelNotches);
    EXPECT_FALSE(Show(1));
    EXPECT_EQ(topLine, c.expectedTop);
    ExpectPage(1, c.expectedTop);
  }
}

// Esc leaves as [HERE] does: the page is kept for the next opening, and keys typed
// after it are dropped with the manual.
TEST_F(ManualViewerTest, EscClosesTheManualAndKeepsItsPage) {
  host.ExtendedKey(kScanPageDown).Key("\x1b").Key("a");
  EXPECT_TRUE(Show(1));
  EXPECT_EQ(lastName, "Software.qvm");
  EXPECT_EQ(topLine, 40);
  EXPECT_EQ(host.PendingKeys(), 0);
  EXPECT_FALSE(Show(1));  // opened again: the same page
  ExpectPage(1, 40);
}

// Esc typed in a manual is dropped with the other keys: it does not wait in the
// keyboard buffer to open the equation editor once [HERE] has been clicked.
TEST_F(ManualViewerTest, EscInAManualDoesNotOpenTheEditorAfterwards) {
  host.Key("a");
  testing::ChooseMenuItem(host, kManualsMenu, kFirstManualItem);
  host.Key("\x1b").Wait(0.1).Click(420, 3).Wait(0.5);
  RunProgram();
  EXPECT_EQ(manualMemory.lastManualName, "Software.qvm");
  EXPECT_TRUE(TextRow(1).starts_with(" File        Edit")) << TextRow(1);
  EXPECT_EQ(CountPixels(0, 301, 639, 349, 11), 0);  // no editor frame
}

TEST_F(ManualViewerTest, NumberWithoutManualIsSubscriptOutOfRange) {
  for (const std::int16_t manual : {std::int16_t{0}, std::int16_t{5}, std::int16_t{-1}}) {
    SCOPED_TRACE(manual);
    SetUp();
    LocateCursor(10, 10);
    PrintText("desk");
    lastName = "Software.qvm";
    topLine = 30;
    EXPECT_TRUE(Show(manual));
    EXPECT_EQ(LastErrorRaised(), kSubscriptOutOfRange);
    EXPECT_EQ(TextRow(10), "         desk");
    EXPECT_EQ(lastName, "Software.qvm");
    EXPECT_EQ(topLine, 30);
  }
}

// Through the Manuals menu: each item opens its manual, [HERE] returns to the
// repainted desktop, and the manual is remembered for the next opening.
TEST_F(ManualViewerTest, ManualsMenuOpensEachManual) {
  struct Case {
    int item;
    const char* name;
    const char* secondRow;  // the first line under the empty line 0
  };
  const Case cases[] = {
      {1, "Software.qvm", nullptr},
      {2, "Hardware.qvm", "QUORVANTIX HARDWARE REFERENCE MANUAL"},
      {3, "Examples.qvm", "QUORVANTIX EXAMPLES MANUAL"},
      {4, "ProdInfo.qvm", "PRODUCT INFORMATION MANUAL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host = HeadlessHost{};
    SetUp();
    host.Key("a");
    testing::ChooseMenuItem(host, kManualsMenu, c.item);
    RunProgram();  // the script ends inside the viewer
    ExpectPage(c.item, 0);
    EXPECT_TRUE(host.PointerVisible());
    if (c.secondRow != nullptr) {
      EXPECT_EQ(TextRow(3), c.secondRow);
    }

    host = HeadlessHost{};
    SetUp();
    host.Key("a");
    testing::ChooseMenuItem(host, kManualsMenu, c.item);
    host.MoveMouse(0, 349).PressLeft().MoveMouse(430, 2).ReleaseLeft();
    RunProgram();
    EXPECT_EQ(manualMemory.lastManualName, c.name);
    EXPECT_EQ(manualMemory.topLine, static_cast<int>(ManualLines(c.item).size()) - 40);
    EXPECT_TRUE(TextRow(1).starts_with(" File        Edit")) << TextRow(1);
    EXPECT_TRUE(host.PointerVisible());
  }
}

}  // namespace
}  // namespace quorvantix
