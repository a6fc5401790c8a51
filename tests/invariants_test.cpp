// The invariant checks that the tests and the fuzzers share: a program on its desktop
// keeps them all, and each kind of damage is reported.
#include "support/invariants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/main_loop.h"
#include "desktop/desktop_file.h"
#include "desktop/model.h"
#include "equations/evaluator.h"
#include "equations/language.h"
#include "equations/plot_run.h"
#include "platform/mouse.h"
#include "platform/screen.h"
#include "support/scenario.h"
#include "ui/menu_bar.h"

namespace quorvantix {
namespace {

class InvariantsTest : public testing::ProgramTest {
 protected:
  // The equations are parsed last, on a running desktop, so the token table holds real entries for
  // the damage cases to spoil. The text ends in a line end, which the case that shortens the count
  // to 3 cuts off.
  void SetUp() override {
    ProgramTest::SetUp();
    host.Key("a");
    RunProgram();
    ParseEquations("Y=X:Z=SIN(X)\r");
  }
};

TEST_F(InvariantsTest, AProgramOnItsDesktopKeepsThemAll) {
  EXPECT_EQ(testing::BrokenInvariants(), std::vector<std::string>{});
  EXPECT_EQ(testing::BrokenMainLoopInvariants(), std::vector<std::string>{});
  // Without this the next check could pass for nothing: a host that had never met a main-loop pass
  // would have no broken invariants to list either.
  EXPECT_GT(host.MainLoopPasses(), 0);
  EXPECT_EQ(host.Broken(), std::vector<std::string>{});
}

TEST_F(InvariantsTest, EachKindOfDamageIsReported) {
  struct Case {
    const char* name;
    std::function<void()> damage;
    // True for states that break just the main loop's rules, such as a hidden pointer; the general
    // check must then stay silent.
    bool onlyInTheMainLoop;
  };
  // Several values lie just past a limit: colour 16 where four bits hold 0 to 15, set in the last
  // pixel so that the check has to scan the whole screen.
  const Case cases[] = {
      {"a colour past 4 bits", [] { screen.At(639, 349) = 16; }, false},
      {"a text cursor off the grid", [] { screen.cursorRow = 44; }, false},
      {"graph 10 current", [] { desktop.currentGraph = 10; }, false},
      {"graph entry 10 in use", [] { desktop.graphs[10].originX = 5; }, false},
      {"51 text items", [] { desktop.textItemCount = 51; }, false},
      {"101 tokens", [] { language.tokens.count = 101; }, false},
      {"a negative level", [] { language.tokens.level[2] = -100; }, false},
      {"a level between steps", [] { language.tokens.level[2] = 50; }, false},
      {"an invalid token", [] { language.tokens.kind[3] = TokenKind::Invalid; }, false},
      {"a slot that is no whole number", [] { language.tokens.value[1] = 2.5f; }, false},
      {"no line end last", [] { language.tokens.count = 3; }, false},
      {"a target past the table", [] { language.assignTarget = 101; }, false},
      {"a renamed predefined variable", [] { language.variableNames[13][0] = 'Q'; }, false},
      {"a value stack past its top", [] { evaluator.valuePointer = 11; }, false},
      {"a face number that is no face", [] { plotRun.ballImage[3] = 127; }, false},
      {"the pointer hidden", [] { MouseHideCursor(); }, true},
      {"an evaluation under way", [] { evaluator.evaluating = 1; }, true},
      {"a menu choice left over", [] { menus.selectedMenu = 2; }, true},
      {"the editor's menus on the bar", [] { menus.menuTable[1][0] = " Equations  "; }, true},
      {"an end value that does not save", [] { desktop.graphs[0].xMinValue = -HUGE_VALF; }, true},
      {"a text box below the screen",
       [] {
         // Left, top, right and bottom come first. The screen's rows end at 349, so the bottom of
         // 351 is outside while the other three edges fit.
         desktop.textItems[1] = TextItem{300, 300, 400, 351, "abc"};
       },
       true},
      {"a text that plotting cannot close", [] { language.equationLines = std::string(kEquationTextMaxLength, 'Y'); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh program, so a report can't come from the damage before it. The
    // first round undoes the SetUp that the test framework has already run.
    TearDown();
    SetUp();
    c.damage();
    EXPECT_EQ(testing::BrokenInvariants().empty(), c.onlyInTheMainLoop);
    // Expected for every case: the main-loop check has to report the general damage as well as its
    // own.
    EXPECT_FALSE(testing::BrokenMainLoopInvariants().empty());
    // The damage is still in place, so the check at the end must be off before the next TearDown,
    // whether that is the next round's or the framework's after the last case.
    checkStateAtEnd = false;
  }
}

// The host checks at every pass of the main loop: damage done while the program runs
// is reported with the pass that met it.
TEST_F(InvariantsTest, TheHostChecksEveryPassOfTheMainLoop) {
  // SetUp has already run the main loop, so the pass number in the report counts on from here.
  const long passesBefore = host.MainLoopPasses();
  // Two hides less the one show leave a hide count of 1, the "found 1" expected below. A single
  // hide would be back at 0 and nothing would be reported.
  MouseHideCursor();  // twice: the main loop shows the pointer once as it starts
  MouseHideCursor();
  host.Key("\x1b");  // the next pass reads it; the one after opens the editor
  try {
    MainLoop();
  } catch (const ScriptEnded&) {
  }
  const std::vector<std::string> broken = host.TakeBroken();
  ASSERT_FALSE(broken.empty());
  const std::string pass = "main-loop pass " + std::to_string(passesBefore + 1) + ": ";
  EXPECT_EQ(broken[0], pass + "pointer shown in the main loop (hide count 0) (found 1)");
  EXPECT_EQ(host.KeysReadByMainLoopAfterScript(), 1);
}

}  // namespace
}  // namespace quorvantix
