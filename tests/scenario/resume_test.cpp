// Going on with the kept desktop: the set-up screen's offer, R, --resume and the
// page's restore, and a kept desktop that cannot be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/desktop_file.h"
#include "desktop/file_commands.h"
#include "desktop/model.h"
#include "equations/editor_window.h"
#include "equations/language.h"
#include "platform/screen.h"
#include "support/scenario.h"

namespace quorvantix {
namespace {

using testing::TextRow;

// Two rows below the prompt that the first test expects on row 25.
constexpr int kOfferRow = 27;
// Compared with a whole text row, so the leading spaces count.
const std::string kOffer = "    Press R to go on with the last desktop.";
const std::string kHint = "          Press Esc key to enter and plot equations.";

// Must stay exactly as FormatDesktopFile writes it, since the tests capture the opened desktop and
// compare the text. Its origin of 300 and Y=2*X differ from the start-up desktop's 100 and Y=X,
// which tells the two apart.
const std::string kKept =
    "Quorvantix desktop 1\n"
    "window left=100 top=250 right=500 bottom=340\n"
    "desktop currentGraph=0 textItemCount=1\n"
    "graph 0 originX=300 originY=200 xNegEnd=0 yNegEnd=0 zNegEnd=0 xPosEnd=300 yPosEnd=150 zPosEnd=0 xMinValue=0 "
    "yMinValue=0 zMinValue=0 xMaxValue=10 yMaxValue=10 zMaxValue=0 xScale=1 yScale=-1 zScale=0\n"
    "text 1 left=20 top=20 right=107 bottom=27 text=\"Kept work\"\n"
    "equations lines=1\n"
    "Y=2*X\n";

// Returns a copy, so one run's picture outlives the next run's drawing on the shared screen.
std::vector<std::uint8_t> Pixels() { return {screen.pixels.begin(), screen.pixels.end()}; }

class ResumeTest : public testing::ProgramTest {
 protected:
  // Lets one test run the program several times. The new host drops the keys, files and kept
  // desktop of the case before, so a case must script its host after this call.
  void Restart() {
    TearDown();
    host = HeadlessHost();
    SetUp();
  }
};

// No key is scripted, so the run ends at the prompt with the set-up screen still showing.
TEST_F(ResumeTest, TheSetUpScreenOffersAKeptDesktopWhenNoOtherIsToBeOpened) {
  struct Case {
    const char* name;
    bool kept;
    std::string startupFile;
    ResumeKept resume;
    // Empty where the row must be blank.
    std::string row;
  } const cases[] = {
      {"nothing kept", false, "", ResumeKept::No, ""},
      {"a desktop kept", true, "", ResumeKept::No, kOffer},
      {"a file named on the command line", true, "desk.qvx", ResumeKept::No, ""},
      {"--resume", true, "", ResumeKept::Yes, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    if (c.kept) host.SetKeptDesktop(kKept);
    fileCommands.startupFile = c.startupFile;
    fileCommands.resume = c.resume;
    RunProgram();
    EXPECT_EQ(TextRow(kOfferRow), c.row) << SaveScreen(std::string("-") + c.name);
    EXPECT_EQ(TextRow(25), "    Press any key to begin.");
  }
}

// R, --resume and the page's restore open the kept desktop as a file named on the
// command line is opened: the same desktop, pixel for pixel.
TEST_F(ResumeTest, TheKeptDesktopOpensAsAFileNamedAtStartUp) {
  fileCommands.startupFile = "desk.qvx";
  host.SetFile("desk.qvx", kKept);
  host.Key("a");
  RunProgram();
  const auto opened = Pixels();
  // Asserted, because the cases below prove nothing if this reference run did not open the kept
  // text.
  ASSERT_EQ(FormatDesktopFile(CaptureDesktop(equationWindow, language.equationLines)), kKept);
  struct Case {
    const char* name;
    // Any key passes the prompt; only R or r asks for the kept desktop by itself.
    std::string key;
    ResumeKept resume;
  } const cases[] = {
      {"R", "R", ResumeKept::No},
      {"r", "r", ResumeKept::No},
      {"--resume", "a", ResumeKept::Yes},
      {"the page", "a", ResumeKept::IfKept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    host.SetKeptDesktop(kKept);
    fileCommands.resume = c.resume;
    host.Key(c.key);
    RunProgram();
    // Compared inside EXPECT_TRUE so that a failure names a saved screen instead of printing the
    // pixel values.
    EXPECT_TRUE(Pixels() == opened) << SaveScreen(std::string("-") + c.name);
    EXPECT_EQ(FormatDesktopFile(CaptureDesktop(equationWindow, language.equationLines)), kKept);
    // F2 offers its usual name, not the kept desktop's place.
    EXPECT_EQ(fileCommands.lastName, "");
  }
}

TEST_F(ResumeTest, AnyOtherKeyOrAKeptDesktopThatCannotBeReadGivesTheUsualDesktop) {
  struct Case {
    const char* name;
    bool kept;
    std::string text;
    // With nothing kept, Yes is reported as an error while IfKept starts the usual desktop
    // silently.
    ResumeKept resume;
    std::string key;
    // The whole of stderr, so an empty text demands silence.
    std::string report;
  } const cases[] = {
      {"another key", true, kKept, ResumeKept::No, "a", ""},
      {"damaged", true, "Quorvantix desktop 1\nwindow left=0\n", ResumeKept::No, "R",
       "quorvantix: cannot open kept.qvx: line 2: field top is missing\n"},
      {"from a newer program", true, "Quorvantix desktop 2\n", ResumeKept::IfKept, "a",
       "quorvantix: cannot open kept.qvx: line 1: written by a newer Quorvantix (format '2')\n"},
      {"--resume with nothing kept", false, "", ResumeKept::Yes, "a",
       "quorvantix: cannot open kept.qvx: nothing is kept\n"},
      {"the page with nothing kept", false, "", ResumeKept::IfKept, "a", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    if (c.kept) host.SetKeptDesktop(c.text);
    fileCommands.resume = c.resume;
    host.Key(c.key);
    ::testing::internal::CaptureStderr();
    RunProgram();
    // Fetching the text also ends the capture, which lets the next case begin its own.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.report);
    // The hint shows that the program went on to the desktop after the failure.
    EXPECT_EQ(TextRow(40), kHint);
    EXPECT_EQ(language.equationLines, "Y=X");
    EXPECT_EQ(desktop.graphs[0].originX, 100);
  }
}

}  // namespace
}  // namespace quorvantix
