// Ctrl+Z and Ctrl+Y over every kind of step, on the desktop and in the equation
// editor, and the desktop each step hands the host to keep.
#include "desktop/undo.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/menu_commands.h"
#include "desktop/desktop_file.h"
#include "desktop/file_commands.h"
#include "desktop/model.h"
#include "equations/editor_window.h"
#include "equations/language.h"
#include "equations/undo_commands.h"
#include "platform/keyboard.h"
#include "support/desktop_script.h"
#include "support/scenario.h"

namespace quorvantix {
namespace {

using testing::ChooseMenuItem;
using testing::TextRow;

using Script = std::function<void(HeadlessHost&)>;

const std::string kUndo(1, kUndoKey);
const std::string kRedo(1, kRedoKey);

std::string CurrentText() { return FormatDesktopFile(CaptureDesktop(equationWindow, language.equationLines)); }

// A desktop file that F3 opens in the cases below: graph O elsewhere, other equations.
const std::string kOtherDesktop =
    "Quorvantix desktop 1\n"
    "window left=0 top=280 right=639 bottom=349\n"
    "desktop currentGraph=0 textItemCount=1\n"
    "graph 0 originX=300 originY=200 xNegEnd=0 xPosEnd=300 xMinValue=0 xMaxValue=10 yNegEnd=0 yPosEnd=150 "
    "yMinValue=0 yMaxValue=10 zNegEnd=0 zPosEnd=0 zMinValue=0 zMaxValue=0 xScale=1 yScale=-1 zScale=0\n"
    "equations lines=1\n"
    "Y=2*X\n";

// Keys reach the program at once and mouse steps at its next mouse reads: each
// script waits until its keys have been read.
void ToDesktop(HeadlessHost& h) { h.Key("a").Wait(0.1); }
void ToEditor(HeadlessHost& h) { h.Key("a").Key("a").Wait(0.1); }
void ToThrowingExample(HeadlessHost& h) { ChooseMenuItem(h.Key("a"), kFileMenu, kThrowingItem).Wait(0.1); }
// A plot adds a closing line end to the equations, which is no step of its own.
void AfterAPlot(HeadlessHost& h) {
  ToEditor(h);
  h.Key("\t").Wait(5).Key("\x1B").Wait(0.1);
}

class UndoTest : public testing::ProgramTest {
 protected:
  // The text the host was last given to keep as a step's.
  std::string LastKeptStep() const {
    const auto& kept = host.KeptDesktops();
    for (auto k = kept.rbegin(); k != kept.rend(); ++k) {
      if (k->moment == KeepMoment::Step) return k->text;
    }
    return "(none)";
  }

  // The desktop file's text after running the script on a fresh program.
  std::string TextAfter(const Script& first, const Script& second = nullptr, const Script& third = nullptr) {
    TearDown();
    host = HeadlessHost();
    SetUp();
    host.SetFile(kDefaultDesktopFileName, kOtherDesktop);
    for (const Script* script : {&first, &second, &third}) {
      if (*script) (*script)(host);
    }
    RunProgram();
    return CurrentText();
  }
};

// Every kind of step: done, undone (the desktop file's text is the one before) and
// redone (the one after), and kept for the next session once done.
TEST_F(UndoTest, EveryStepIsUndoneAndRedone) {
  struct Case {
    const char* name;
    Script before;  // reaches the state before the step; the desktop or the editor
    Script step;
  } const cases[] = {
      {"graph moved", ToDesktop, [](HeadlessHost& h) { h.Drag(100, 225, 200, 200); }},
      {"graph moved after a plot", AfterAPlot, [](HeadlessHost& h) { h.Drag(100, 225, 200, 200); }},
      {"graph deleted by a drop", ToDesktop, [](HeadlessHost& h) { h.Drag(100, 225, 100, 208); }},
      {"axis lengthened", ToDesktop, [](HeadlessHost& h) { h.Drag(450, 225, 400, 225); }},
      {"axis rescaled", ToDesktop, [](HeadlessHost& h) { h.Drag(450, 225, 450, 200); }},
      {"text item moved", ToThrowingExample, [](HeadlessHost& h) { h.Drag(20, 20, 40, 60); }},
      {"text item deleted", ToThrowingExample, [](HeadlessHost& h) { h.Drag(20, 20, 20, 2); }},
      {"text item scaled", ToThrowingExample, [](HeadlessHost& h) { h.Drag(499, 27, 560, 60); }},
      {"text item inserted", ToDesktop,
       [](HeadlessHost& h) { ChooseMenuItem(h, kEditMenu, kInsertTextItem).Type("Hill\r"); }},
      {"graph added", ToDesktop, [](HeadlessHost& h) { ChooseMenuItem(h, kEditMenu, kAddGraphItem); }},
      {"2D <> 3D", ToDesktop, [](HeadlessHost& h) { ChooseMenuItem(h, kEditMenu, kToggle3DItem); }},
      {"example loaded", ToDesktop, [](HeadlessHost& h) { ChooseMenuItem(h, kFileMenu, kMultiGraphItem); }},
      {"equations erased", ToEditor,
       [](HeadlessHost& h) { ChooseMenuItem(h, kEditorEquationsMenu, kEditorEraseItem); }},
      {"desktop opened", ToEditor, [](HeadlessHost& h) { h.ExtendedKey(kScanF3).Key("\r"); }},
      {"equation window moved", ToEditor, [](HeadlessHost& h) { h.Drag(0, 301, 0, 250); }},
      {"equation window resized", ToEditor, [](HeadlessHost& h) { h.Drag(639, 349, 500, 340); }},
      {"typing", ToEditor, [](HeadlessHost& h) { h.Type("Z=1:").ExtendedKey(kScanDelete); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = TextAfter(c.before);
    const std::string after = TextAfter(c.before, c.step);
    ASSERT_NE(after, before) << "the step changed nothing";
    // Once the step is over, the host holds its desktop to keep (a run of typing is
    // over at the next key that is no typing).
    TextAfter(c.before, c.step, [](HeadlessHost& h) { h.ExtendedKey(kScanLeft); });
    EXPECT_EQ(LastKeptStep(), after);

    EXPECT_EQ(TextAfter(c.before, c.step, [](HeadlessHost& h) { h.Key(kUndo); }), before);
    EXPECT_EQ(host.Bells(), 0);
    EXPECT_EQ(LastKeptStep(), before);
    EXPECT_EQ(TextAfter(c.before, c.step, [](HeadlessHost& h) { h.Key(kUndo).Key(kRedo); }), after);
    EXPECT_EQ(host.Bells(), 0);
  }
}

// What is no step: undo then has nothing to take back, beeps, and changes nothing.
TEST_F(UndoTest, WithNothingToUndoOrRedoTheKeyBeepsAndChangesNothing) {
  struct Case {
    const char* name;
    Script script;
    std::string key;
  } const cases[] = {
      {"undo on a fresh desktop", ToDesktop, kUndo},
      {"redo on a fresh desktop", ToDesktop, kRedo},
      {"undo in a fresh editor", ToEditor, kUndo},
      {"CleanScreen", [](HeadlessHost& h) { ChooseMenuItem(h.Key("a"), kEditMenu, kCleanScreenItem); }, kUndo},
      {"a click on an origin", [](HeadlessHost& h) { h.Key("a").Click(100, 225); }, kUndo},
      {"redo after a new step",
       [](HeadlessHost& h) { h.Key("a").Drag(100, 225, 200, 200).Key(kUndo).Drag(450, 225, 400, 225); }, kRedo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = TextAfter(c.script);
    const int bells = host.Bells();
    EXPECT_EQ(TextAfter(c.script, [&](HeadlessHost& h) { h.Key(c.key); }), before);
    EXPECT_EQ(host.Bells(), bells + 1);
  }
}

// On the desktop the chords only redraw; in the editor they report on the prompt
// line, and neither opens the editor nor types a control code.
TEST_F(UndoTest, TheDesktopRedrawsAndTheEditorReports) {
  TextAfter([](HeadlessHost& h) { h.Key("a").Drag(100, 225, 100, 208).Key(kUndo); });
  EXPECT_EQ(desktop.graphs[0].originX, 100);
  EXPECT_EQ(TextRow(1).find("Equations"), std::string::npos) << "the editor opened";

  TextAfter([](HeadlessHost& h) { h.Key("a").Drag(100, 225, 100, 208).Key("a").Type("Z=1").Key(kUndo).Key(kUndo); });
  EXPECT_EQ(TextRow(kFilePromptRow), "Undone: graph O deleted");
  EXPECT_EQ(language.equationLines, "Y=X");
  EXPECT_EQ(desktop.graphs[0].originX, 100);

  TextAfter([](HeadlessHost& h) {
    ToEditor(h);
    h.Type("Z=1").Key(kUndo).Key(kRedo);
  });
  EXPECT_EQ(TextRow(kFilePromptRow), "Redone: typing");
  EXPECT_EQ(language.equationLines, "Z=1Y=X");
}

// A run of typing ends at a pause of a second: each run is undone on its own. Each
// key that changes the text is handed over to be kept meanwhile.
TEST_F(UndoTest, APauseInTypingBeginsANewStep) {
  TextAfter([](HeadlessHost& h) {
    ToEditor(h);
    h.Type("A").Wait(0.5).Type("B").Wait(1.5).Type("C").Key(kUndo);
  });
  EXPECT_EQ(language.equationLines, "ABY=X");
  int typed = 0;
  for (const HeadlessHost::Kept& kept : host.KeptDesktops()) typed += kept.moment == KeepMoment::Typing ? 1 : 0;
  EXPECT_EQ(typed, 3);
}

// The session's first desktop and a desktop saved with F2 are in files: the host
// learns it, so that leaving the page would not ask.
TEST_F(UndoTest, TheFirstDesktopAndASavedOneAreMarkedSaved) {
  const std::string first = TextAfter(ToDesktop);
  ASSERT_FALSE(host.KeptDesktops().empty());
  EXPECT_EQ(host.KeptDesktops().front().text, first);
  EXPECT_EQ(host.KeptDesktops().front().moment, KeepMoment::Saved);
  const std::string saved = TextAfter([](HeadlessHost& h) {
    ToEditor(h);
    h.Type("Z=1:").ExtendedKey(kScanF2).Key("\r").Key("y");
  });
  EXPECT_EQ(host.KeptDesktops().back().text, saved);
  EXPECT_EQ(host.KeptDesktops().back().moment, KeepMoment::Saved);
}

// At the end the desktop is kept unless it is the one kept last; a session that ends
// on the set-up screen keeps nothing.
TEST_F(UndoTest, TheEndKeepsADesktopThatChangedSinceItWasLastKept) {
  struct Case {
    const char* name;
    Script script;
    bool kept;
  } const cases[] = {
      {"on the set-up screen", [](HeadlessHost&) {}, false},
      {"an untouched desktop", ToDesktop, false},
      {"after a step", [](HeadlessHost& h) { h.Key("a").Drag(100, 225, 200, 200); }, false},
      {"within a run of typing",
       [](HeadlessHost& h) {
         ToEditor(h);
         h.Type("Z=1:");
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = TextAfter(c.script);
    const std::size_t keptBefore = host.KeptDesktops().size();
    KeepAtEnd();
    ASSERT_EQ(host.KeptDesktops().size(), keptBefore + (c.kept ? 1 : 0));
    if (c.kept) {
      EXPECT_EQ(host.KeptDesktops().back().text, text);
      EXPECT_EQ(host.KeptDesktops().back().moment, KeepMoment::Step);
    }
  }
}

}  // namespace
}  // namespace quorvantix
