// Work that leaves the program other ways than F2: Ctrl+V and Ctrl+C through the
// clipboard, F8's link, a file dropped on the window, and the file a picker chose
// in place of the prompt's, through the whole program on the headless host.
#include <gtest/gtest.h>

#include <string>

#include "desktop/desktop_file.h"
#include "desktop/file_commands.h"
#include "desktop/model.h"
#include "equations/editor_window.h"
#include "equations/language.h"
#include "platform/keyboard.h"
#include "support/desktop_script.h"
#include "support/picture.h"
#include "support/scenario.h"
#include "ui/menu_bar.h"

namespace quorvantix {
namespace {

using test_support::TextRow;

constexpr char kCtrlC[] = "\x03";
constexpr char kCtrlV[] = "\x16";
const std::string kDefaultName = kDefaultDesktopFileName;

class SharingTest : public test_support::ProgramTest {
 protected:
  // Through the set-up screen and a key on the desktop into the editor.
  void OpenEditor() { host.Key("a").Key("a"); }
  void Restart() {
    TearDown();
    host = HeadlessHost();
    SetUp();
  }
  DesktopFile Current() const { return CaptureDesktop(equationWindow, language.equationLines); }
  static DesktopFile Throwing() {
    DesktopFile file;
    std::string message;
    EXPECT_TRUE(ParseDesktopFile(test_support::ExampleFile("throwing.qvx"), file, message)) << message;
    return file;
  }
};

TEST(PastedTextTest, LineBreaksBecomeEnterAndWhatTheEditorCannotHoldIsDropped) {
  struct Case {
    const char* name;
    std::string clipboard;  // UTF-8
    std::string pasted;     // code page 437
  } const cases[] = {
      {"CR LF, LF and CR", "a\r\nb\nc\rd", "a\rb\rc\rd"},
      {"a break at the end", "Y=X\n", "Y=X\r"},
      {"control codes",
       "a\tb\x1b"
       "c\x7f",
       "abc"},
      {"characters of code page 437", "\xC3\xA9\xCF\x80", "\x82\xE3"},  // é, π
      {"characters code page 437 lacks",
       "1\xE2\x82\xAC"
       "2",
       "12"},  // the euro sign
      // U+266A is code 13 in code page 437: a carriage return to the editor.
      {"pictures of control codes",
       "\xE2\x99\xAA"
       "a\xE2\x86\x92",
       "a"},
      {"malformed UTF-8",
       "a\xC3"
       "b\x80",
       "ab"},
      {"nothing", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PastedText(c.clipboard), c.pasted);
  }
}

TEST_F(SharingTest, CtrlVPastesAtTheCursorAndCtrlCCopiesTheEquations) {
  host.SetClipboard("Y=2*X\xE2\x82\xAC\r\nZ\t=1\n");
  OpenEditor();
  host.ExtendedKey(kScanEnd).Key(kCtrlV).Type("+1").Key(kCtrlC);
  RunProgram();
  EXPECT_EQ(language.equationLines, "Y=XY=2*X\rZ=1\r+1");
  EXPECT_EQ(host.Clipboard(), "Y=XY=2*X\nZ=1\n+1");
  EXPECT_EQ(TextRow(kFilePromptRow), "Equations copied (15 characters)");
  EXPECT_EQ(test_support::TextAt(2, 311, 3), "Z=1");
}

TEST_F(SharingTest, APasteStopsAtTheEditorsLimitAndAFailedCopyIsReported) {
  host.SetClipboard(std::string(40000, '1'));
  OpenEditor();
  host.Key(kCtrlV);
  RunProgram();
  EXPECT_EQ(language.equationLines.size(), 32766u);
  EXPECT_EQ(language.equationLines.substr(32760), "111Y=X");
  Restart();
  host.SetClipboardFailure(true);
  OpenEditor();
  host.Key(kCtrlV).Key(kCtrlC);
  RunProgram();
  EXPECT_EQ(language.equationLines, "Y=X");
  EXPECT_EQ(TextRow(kFilePromptRow), "Cannot copy the equations: the clipboard cannot be written");
}

TEST_F(SharingTest, F8CopiesALinkToTheDesktopAndSaysHowLongItIs) {
  const std::string longLine(9000, '1');
  struct Case {
    const char* name;
    std::string equations;
    bool fails;
    std::string report;  // with N for the link's length
  } const cases[] = {
      {"short", "Y=X", false, "Link copied (N characters)"},
      {"over 8,000 characters", longLine, false, "Link copied (N characters; some places cut links over 8,000)"},
      {"no clipboard", "Y=X", true, "Cannot copy a link: the clipboard cannot be written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    host.SetClipboardFailure(c.fails);
    OpenEditor();
    host.Key("\b").Key("\b").Key("\b");
    for (const char k : c.equations) host.Key(std::string(1, k));
    host.ExtendedKey(kScanCopyLink);
    RunProgram();
    const std::string expected = std::string(HeadlessHost::kLinkStart) + FormatDesktopFile(Current());
    std::string report = c.report;
    if (const auto n = report.find('N'); n != std::string::npos && !c.fails) {
      report.replace(n, 1, std::to_string(expected.size()));
      EXPECT_EQ(host.Clipboard(), expected);
    }
    EXPECT_EQ(TextRow(kFilePromptRow), report);
  }
}

TEST_F(SharingTest, ADroppedFileOpensAsF3OpensItWhereverTheProgramIs) {
  struct Case {
    const char* name;
    void (*before)(HeadlessHost&);  // the steps up to the drop
  } const cases[] = {
      {"in the editor", [](HeadlessHost& h) { h.Key("a").Key("a"); }},
      {"on the desktop", [](HeadlessHost& h) { h.Key("a"); }},
      {"during a plot", [](HeadlessHost& h) { h.Key("a").Key("a").Key("\t").Wait(0.5); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    host.SetFile("/home/me/throw.qvx", test_support::ExampleFile("throwing.qvx"));
    c.before(host);
    host.Drop("/home/me/throw.qvx");
    RunProgram();
    EXPECT_TRUE(Current() == Throwing());
    EXPECT_EQ(TextRow(kFilePromptRow), "Opened /home/me/throw.qvx");
    EXPECT_EQ(test_support::TextAt(160, 302, 4), "=5*t");  // the editor is open over it
    EXPECT_EQ(fileCommands.lastName, "/home/me/throw.qvx");
  }
}

// The manual viewer drops the keys typed while it shows: the drop's too. The file is
// forgotten at the next key, and never opens by surprise later.
TEST_F(SharingTest, AFileDroppedOnAManualIsForgotten) {
  host.SetFile("throw.qvx", test_support::ExampleFile("throwing.qvx"));
  test_support::ChooseMenuItem(host.Key("a"), kManualsMenu, 1).Wait(0.5);
  host.Drop("throw.qvx").Wait(0.5).Key("\x1B").Wait(0.5).Key("a");
  RunProgram();
  EXPECT_EQ(desktop.graphs[0].originX, 100);
  EXPECT_EQ(test_support::TextAt(10, 303, 2), "=X");  // behind the cursor block: Y
  EXPECT_EQ(TextRow(kFilePromptRow).find("Open"), std::string::npos);
}

TEST_F(SharingTest, ADroppedFileThatCannotBeOpenedIsReportedByItsName) {
  host.SetFile("notes.txt", "shopping: milk\n");
  OpenEditor();
  host.Drop("notes.txt");
  RunProgram();
  EXPECT_EQ(TextRow(kFilePromptRow), "Cannot open notes.txt: line 1: not a Quorvantix desktop file");
  EXPECT_EQ(language.equationLines, "Y=X");
  EXPECT_EQ(desktop.graphs[0].originX, 100);
}

// The browser's picker may choose another file than the prompt names: the report,
// good or bad, names the chosen one, and so does the next prompt.
TEST_F(SharingTest, TheReportNamesTheFileThePickerChose) {
  std::string damaged = test_support::ExampleFile("throwing.qvx");
  damaged.replace(damaged.find("xPosEnd=550"), 11, "xPosEnd=5000");
  struct Case {
    const char* name;
    std::string file;
    std::string report;
  } const cases[] = {
      {"a desktop", test_support::ExampleFile("throwing.qvx"), "Opened picked.qvx"},
      {"damaged", damaged, "Cannot open picked.qvx: line 4: xPosEnd=5000 is out of range 1..1000"},
      {"larger than 1 MB", std::string(kDesktopFileMaxBytes + 1, ' '),
       "Cannot open picked.qvx: the file is larger than 1 MB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    host.SetFile("picked.qvx", c.file);
    host.SetPickedFile("picked.qvx");
    OpenEditor();
    host.ExtendedKey(kScanF3).Key("\r");
    RunProgram();
    EXPECT_EQ(TextRow(kFilePromptRow), c.report);
    EXPECT_EQ(fileCommands.lastName, "picked.qvx");
  }
}

}  // namespace
}  // namespace quorvantix
