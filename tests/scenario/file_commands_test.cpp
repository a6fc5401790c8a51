// F2, F3 and F4 in the equation editor and the file named at start-up, through the
// whole program on the headless host with its files in memory.
#include "desktop/file_commands.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "core/menu_commands.h"
#include "desktop/desktop_file.h"
#include "desktop/model.h"
#include "equations/editor_window.h"
#include "equations/language.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/screen_picture.h"
#include "support/desktop_script.h"
#include "support/picture.h"
#include "support/scenario.h"

namespace quorvantix {
namespace {

using testing::ChooseMenuItem;
using testing::TextRow;

constexpr char kScanF10 = 68;  // a key the editor ignores: it only takes a report away
const std::string kDefaultName = kDefaultDesktopFileName;

std::vector<std::uint8_t> Pixels() { return {screen.pixels.begin(), screen.pixels.end()}; }

DesktopFile Current() { return CaptureDesktop(equationWindow, language.equationLines); }

class FileCommandsTest : public testing::ProgramTest {
 protected:
  // Through the set-up screen and a key on the desktop into the editor.
  void OpenEditor() { host.Key("a").Key("a"); }
  void Erase(int characters) {
    for (int i = 0; i < characters; ++i) host.Key("\b");
  }

  // Starts a fresh program for a further run in the same test, with or without the
  // files saved so far.
  enum class Files { Kept, Dropped };
  void Restart(Files files = Files::Kept) {
    const auto saved = host.Files();
    TearDown();
    host = HeadlessHost();
    SetUp();
    if (files == Files::Dropped) return;
    for (const auto& [name, bytes] : saved) host.SetFile(name, bytes);
  }

  // The screen of the editor just opened over the start-up desktop.
  std::vector<std::uint8_t> EditorScreen() {
    Restart();
    OpenEditor();
    RunProgram();
    const auto pixels = Pixels();
    Restart();
    return pixels;
  }

  // The start-up desktop, as a fresh program has it.
  DesktopFile StartUpDesktop() {
    Restart();
    host.Key("a");
    RunProgram();
    const DesktopFile file = Current();
    Restart();
    return file;
  }
};

TEST_F(FileCommandsTest, SaveWritesTheDesktopUnderTheOfferedName) {
  OpenEditor();
  host.ExtendedKey(kScanF2);
  RunProgram();
  EXPECT_EQ(TextRow(kFilePromptRow), "Save desktop as: quorvantix.qvx_");
  Restart();
  OpenEditor();
  host.ExtendedKey(kScanF2).Key("\r");
  RunProgram();
  ASSERT_NE(host.File(kDefaultName), nullptr);
  EXPECT_EQ(*host.File(kDefaultName), FormatDesktopFile(Current()));
  EXPECT_EQ(TextRow(kFilePromptRow), "Saved quorvantix.qvx");
  EXPECT_EQ(fileCommands.lastName, kDefaultName);
}

TEST_F(FileCommandsTest, AKeyThatKeepsWorkPressedOnTheDesktopOpensTheEditorAndActs) {
  const std::string saved = FormatDesktopFile(StartUpDesktop());
  struct Case {
    const char* name;
    char scanCode;
    const char* then;    // keys after it
    const char* report;  // how the prompt line begins afterwards
    std::size_t files;   // files there afterwards, the saved desktop among them
    const char* equations;
  } const cases[] = {
      {"F2 saves (over the file there)", kScanF2, "\rY", "Saved quorvantix.qvx", 1, "Y=X"},
      {"F3 opens", kScanF3, "\r", "Opened quorvantix.qvx", 1, "Y=X"},
      {"F4 saves a picture", kScanF4, "", "Saved quorvantix-", 2, "Y=X"},
      {"F10 only opens the editor", kScanF10, "\r", "", 1, "\rY=X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart(Files::Dropped);
    host.SetFile(kDefaultName, saved);
    host.Key("a").ExtendedKey(c.scanCode).Type(c.then);
    RunProgram();
    EXPECT_EQ(host.Files().size(), c.files);
    EXPECT_TRUE(TextRow(kFilePromptRow).starts_with(c.report)) << TextRow(kFilePromptRow);
    EXPECT_EQ(language.equationLines, c.equations);
    EXPECT_EQ(keyboard.pendingKey, "");
  }
}

TEST_F(FileCommandsTest, TheScreenComesBackAfterThePromptOrItsReport) {
  const auto editor = EditorScreen();
  struct Case {
    const char* name;
    bool fileExists;
    std::vector<std::string> keys;  // after F2
  } const cases[] = {
      {"saved, then a key", false, {"\r", std::string{'\0', kScanF10}}},
      {"cancelled with Esc", false, {"\x1B"}},
      {"replacing cancelled with Esc", true, {"\r", "\r", "\x1B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart(Files::Dropped);
    if (c.fileExists) host.SetFile(kDefaultName, "old");
    OpenEditor();
    host.ExtendedKey(kScanF2);
    for (const std::string& key : c.keys) host.Key(key);
    RunProgram();
    EXPECT_TRUE(Pixels() == editor) << SaveScreen(std::string("-") + c.name);
    EXPECT_FALSE(fileCommands.lineSaved);
  }
}

TEST_F(FileCommandsTest, AClickWhileThePromptIsUpDoesNothing) {
  const auto editor = EditorScreen();
  OpenEditor();
  host.ExtendedKey(kScanF2).Wait(0.1).Click(300, 100).Wait(0.1).Key("\x1B");
  RunProgram();
  // No plot was started: the editor is as it was, and the text unchanged.
  EXPECT_TRUE(Pixels() == editor) << SaveScreen();
  EXPECT_EQ(language.equationLines, "Y=X");
}

TEST_F(FileCommandsTest, ATypedNameIsUsedAndOfferedTheNextTime) {
  OpenEditor();
  host.ExtendedKey(kScanF2);
  Erase(static_cast<int>(kDefaultName.size()) + 3);  // Backspace on an empty name does nothing
  host.Type("work\x01,.qvx").Key(std::string{'\0', kScanF10}).Key("\r");
  host.ExtendedKey(kScanF10).ExtendedKey(kScanF2);
  RunProgram();
  // Control codes and extended keys are not part of names; a comma is.
  ASSERT_NE(host.File("work,.qvx"), nullptr);
  EXPECT_EQ(host.File(kDefaultName), nullptr);
  EXPECT_EQ(TextRow(kFilePromptRow), "Save desktop as: work,.qvx_");
}

TEST_F(FileCommandsTest, EnterWithNoNameOnlyBeeps) {
  OpenEditor();
  host.ExtendedKey(kScanF2);
  Erase(static_cast<int>(kDefaultName.size()));
  host.Key("\r");
  RunProgram();
  EXPECT_EQ(host.Bells(), 1);
  EXPECT_EQ(TextRow(kFilePromptRow), "Save desktop as: _");
  EXPECT_TRUE(host.Files().empty());
}

TEST_F(FileCommandsTest, AnExistingFileIsReplacedOnlyAfterYes) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;  // after F2 and Enter
    bool replaced;
    std::string row;
  } const cases[] = {
      {"the question", {}, false, "Replace quorvantix.qvx? (Y/N)_"},
      {"other keys are not an answer", {"q", "\r"}, false, "Replace quorvantix.qvx? (Y/N)_"},
      {"yes", {"y"}, true, "Saved quorvantix.qvx"},
      {"capital yes", {"Y"}, true, "Saved quorvantix.qvx"},
      {"no goes back to the name", {"n"}, false, "Save desktop as: quorvantix.qvx_"},
      {"Esc cancels", {"\x1B"}, false, ""},  // the screen comes back, as tested above
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    host.SetFile(kDefaultName, "old");
    OpenEditor();
    host.ExtendedKey(kScanF2).Key("\r");
    for (const std::string& key : c.keys) host.Key(key);
    RunProgram();
    EXPECT_EQ(*host.File(kDefaultName) == "old", !c.replaced);
    EXPECT_EQ(TextRow(kFilePromptRow).substr(0, c.row.size()), c.row);
  }
}

TEST_F(FileCommandsTest, AFailedSaveIsReported) {
  host.SetFileFailure("permission denied");
  OpenEditor();
  host.ExtendedKey(kScanF2).Key("\r");
  RunProgram();
  EXPECT_EQ(TextRow(kFilePromptRow), "Cannot save quorvantix.qvx: permission denied");
}

// A name longer than the row leaves its start and end on the report line, around
// "...", so that the outcome and its reason always show.
TEST_F(FileCommandsTest, ALongNameIsShortenedInTheMiddle) {
  const std::string name = std::string(75, 'a') + std::string(75, 'b') + ".qvx";
  struct Case {
    const char* name;
    char command;
    const char* failure;  // for the host's files, "" for none
    bool exists;
    std::string lead;
    std::string tail;
  } const cases[] = {
      {"saved", kScanF2, "", false, "Saved ", ""},
      {"not saved", kScanF2, "permission denied", false, "Cannot save ", ": permission denied"},
      {"the question", kScanF2, "", true, "Replace ", "? (Y/N)_"},
      {"not opened", kScanF3, "", false, "Cannot open ", ": no such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart(Files::Dropped);
    host.SetFileFailure(c.failure);
    if (c.exists) host.SetFile(name, "old");
    OpenEditor();
    host.ExtendedKey(c.command);
    Erase(static_cast<int>(kDefaultName.size()));
    host.Type(name).Key("\r");
    RunProgram();
    const std::string row = TextRow(kFilePromptRow);
    const std::size_t kept = 80 - c.lead.size() - c.tail.size() - 3;
    EXPECT_EQ(row, c.lead + name.substr(0, (kept + 1) / 2) + "..." + name.substr(name.size() - kept / 2) + c.tail);
  }
}

TEST_F(FileCommandsTest, OpenReplacesTheDesktopAndTheEditorOpensOverIt) {
  const std::string throwing = testing::ExampleFile("throwing.qvx");
  ASSERT_FALSE(throwing.empty());
  host.SetFile("throw.qvx", throwing);
  language.variableValues[60] = 3;
  manualMemory.lastManualName = "Software.qvm";
  OpenEditor();
  host.ExtendedKey(kScanF3);
  Erase(static_cast<int>(kDefaultName.size()));
  host.Type("throw.qvx\r");
  RunProgram();
  DesktopFile expected;
  std::string message;
  ASSERT_TRUE(ParseDesktopFile(throwing, expected, message)) << message;
  EXPECT_TRUE(Current() == expected);
  EXPECT_EQ(equationWindow.windowLeft, 150);
  // The editor is open again, with the file's window and text.
  EXPECT_EQ(testing::TextAt(0, 0, 12), " Equations");
  EXPECT_EQ(ReadPixel(150, 300), 11);
  EXPECT_EQ(testing::TextAt(160, 302, 4), "=5*t");  // behind the cursor block
  EXPECT_EQ(TextRow(kFilePromptRow), "Opened throw.qvx");
  EXPECT_EQ(fileCommands.lastName, "throw.qvx");
  // Variables and the last manual are not part of a desktop.
  EXPECT_EQ(language.variableValues[60], 3);
  EXPECT_EQ(manualMemory.lastManualName, "Software.qvm");
}

TEST_F(FileCommandsTest, AnOpenedDesktopLooksAsTheMenuLoadsIt) {
  ChooseMenuItem(host.Key("a"), kFileMenu, kThrowingItem);
  host.Key("a").Key("\x1B");
  RunProgram();
  const auto loaded = Pixels();
  Restart();
  host.SetFile(kDefaultName, testing::ExampleFile("throwing.qvx"));
  OpenEditor();
  host.ExtendedKey(kScanF3).Key("\r").Key("\x1B");
  RunProgram();
  EXPECT_TRUE(Pixels() == loaded) << SaveScreen();
}

TEST_F(FileCommandsTest, AFileThatCannotBeOpenedChangesNothing) {
  std::string damaged = testing::ExampleFile("throwing.qvx");
  damaged.replace(damaged.find("xPosEnd=550"), 11, "xPosEnd=5000");
  const auto editor = EditorScreen();
  const DesktopFile startUp = StartUpDesktop();
  struct Case {
    const char* name;
    std::string file;  // under the offered name; "" for none
    std::string report;
  } const cases[] = {
      {"damaged", damaged, "Cannot open quorvantix.qvx: line 4: xPosEnd=5000 is out of range 1..1000"},
      {"missing", "", "Cannot open quorvantix.qvx: no such file"},
      {"larger than 1 MB", std::string(kDesktopFileMaxBytes + 1, ' '),
       "Cannot open quorvantix.qvx: the file is larger than 1 MB"},
      {"newer", "Quorvantix desktop 2\nwindow depth=3\n",
       "Cannot open quorvantix.qvx: line 1: written by a newer Quorvantix (format '2')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart(Files::Dropped);
    if (!c.file.empty()) host.SetFile(kDefaultName, c.file);
    OpenEditor();
    host.ExtendedKey(kScanF3).Key("\r");
    RunProgram();
    EXPECT_EQ(TextRow(kFilePromptRow), c.report);
    EXPECT_TRUE(Current() == startUp);
    // The next key takes the report away: the editor is as it was.
    Restart(Files::Dropped);
    if (!c.file.empty()) host.SetFile(kDefaultName, c.file);
    OpenEditor();
    host.ExtendedKey(kScanF3).Key("\r").ExtendedKey(kScanF10);
    RunProgram();
    EXPECT_TRUE(Pixels() == editor) << SaveScreen(std::string("-") + c.name);
  }
}

TEST_F(FileCommandsTest, PictureShowsTheScreenAndGetsAFreshName) {
  const auto editor = EditorScreen();
  OpenEditor();
  host.ExtendedKey(kScanF4).ExtendedKey(kScanF4);
  RunProgram();
  ASSERT_EQ(host.Files().size(), 2u);
  std::string first;
  for (const auto& [name, bytes] : host.Files()) {
    if (!name.ends_with("-2.png")) first = name;
  }
  EXPECT_TRUE(std::regex_match(first, std::regex("quorvantix-20000101-1200[0-5][0-9]\\.png"))) << first;
  const std::string second = first.substr(0, first.size() - 4) + "-2.png";
  EXPECT_NE(host.File(second), nullptr);
  EXPECT_EQ(TextRow(kFilePromptRow), "Saved " + second);

  // The first picture shows the open editor; the second also the report of the first.
  testing::DecodedPicture picture;
  ASSERT_TRUE(testing::DecodePng(*host.File(first), picture));
  ASSERT_EQ(picture.width, kPictureWidth);
  ASSERT_EQ(picture.height, kPictureHeight);
  int wrong = 0;
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      const std::uint8_t colour =
          editor[static_cast<std::size_t>(ScreenRowOfPictureRow(y) * kScreenWidth + ScreenColumnOfPictureColumn(x))];
      wrong += picture.At(x, y) != kPalette[colour] ? 1 : 0;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(FileCommandsTest, AFileNamedAtStartUpIsShownAsSaved) {
  // What the File menu's example shows, before any key.
  ChooseMenuItem(host.Key("a"), kFileMenu, kThrowingItem);
  RunProgram();
  const auto loaded = Pixels();
  Restart();
  host.SetFile("desk.qvx", testing::ExampleFile("throwing.qvx"));
  fileCommands.startupFile = "desk.qvx";
  host.Key("a");
  RunProgram();
  EXPECT_EQ(equationWindow.windowLeft, 150);
  EXPECT_EQ(desktop.graphs[0].originX, 50);
  EXPECT_TRUE(Pixels() == loaded) << SaveScreen();
  EXPECT_EQ(fileCommands.lastName, "desk.qvx");
}

TEST_F(FileCommandsTest, AStartUpFileThatCannotBeReadIsReportedAndTheUsualDesktopShown) {
  struct Case {
    const char* name;
    std::string file;
    std::string error;
  } const cases[] = {
      {"missing", "", "quorvantix: cannot open desk.qvx: no such file\n"},
      {"damaged", "Quorvantix desktop 1\nwindow left=0\n",
       "quorvantix: cannot open desk.qvx: line 2: field top is missing\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart(Files::Dropped);
    fileCommands.startupFile = "desk.qvx";
    if (!c.file.empty()) host.SetFile("desk.qvx", c.file);
    host.Key("a");
    ::testing::internal::CaptureStderr();
    RunProgram();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.error);
    EXPECT_EQ(TextRow(40), "          Press Esc key to enter and plot equations.");
    // The same report on the screen, on the report line, until the user acts.
    EXPECT_EQ(TextRow(kFilePromptRow), c.error.substr(12, c.error.size() - 13).replace(0, 1, "C"));
    EXPECT_EQ(language.equationLines, "Y=X");
    EXPECT_EQ(desktop.graphs[0].originX, 100);
    EXPECT_EQ(fileCommands.lastName, "");
  }
}

// The start-up report goes at the next key or click, and the screen is then as it
// would be without it.
TEST_F(FileCommandsTest, TheStartUpReportGoesAtTheNextKeyOrClick) {
  const auto act = [this](bool key) {
    if (key) {
      host.Key("a");
    } else {
      host.Click(320, 150);
    }
  };
  for (const bool key : {true, false}) {
    SCOPED_TRACE(key ? "a key" : "a click");
    Restart(Files::Dropped);
    host.Key("a");
    act(key);
    RunProgram();
    const auto plain = Pixels();
    Restart(Files::Dropped);
    fileCommands.startupFile = "none.qvx";
    host.Key("a");
    act(key);
    ::testing::internal::CaptureStderr();
    RunProgram();
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Pixels() == plain) << SaveScreen();
  }
}

// A desktop arranged with the mouse and saved with F2 comes back, pixel for pixel,
// when the program is started again with the file.
TEST_F(FileCommandsTest, ARearrangedDesktopSavedAndOpenedAtStartUpLooksTheSame) {
  host.Key("a");
  ChooseMenuItem(host, kEditMenu, kAddGraphItem);
  host.Drag(20, 30, 500, 150);
  ChooseMenuItem(host, kEditMenu, kToggle3DItem);
  ChooseMenuItem(host, kEditMenu, kInsertTextItem);
  host.Type("Kept\r");
  host.Drag(8, 325, 300, 60);
  host.Drag(450, 225, 420, 210);  // graph O's X end: shorter, and rescaled
  host.Key("a").Type("y=x/2\r").ExtendedKey(kScanF2).Key("\r").Key("\x1B");
  RunProgram();
  const auto arranged = Pixels();
  ASSERT_NE(host.File(kDefaultName), nullptr);
  EXPECT_NE(host.File(kDefaultName)->find("text=\"Kept\""), std::string::npos);
  Restart();
  fileCommands.startupFile = kDefaultName;
  host.Key("a");
  RunProgram();
  EXPECT_TRUE(Pixels() == arranged) << SaveScreen();
  EXPECT_EQ(language.equationLines.substr(0, 6), "y=x/2\r");
}

}  // namespace
}  // namespace quorvantix
