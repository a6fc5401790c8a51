// The undo history: steps recorded, undone and redone in order, its bound, and the
// present amended without a step.
#include "desktop/undo_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvantix {
namespace {

// The texts a run of moves restores, "-" for a move with nothing to restore.
std::vector<std::string> Walk(UndoHistory& history, const std::string& moves) {
  std::vector<std::string> restored;
  for (const char move : moves) {
    // Any letter other than 'u' counts as a redo.
    const UndoHistory::Move m = move == 'u' ? history.Undo() : history.Redo();
    // The name in brackets is that of the step crossed, in either direction: between "a" and "b",
    // undo gives "a(b)" and redo gives "b(b)".
    restored.push_back(m.text == nullptr ? "-" : *m.text + "(" + m.what + ")");
  }
  return restored;
}

TEST(UndoHistoryTest, UndoAndRedoWalkTheStepsInOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> steps;  // texts recorded after "a", each named by its text
    std::string moves;               // u: undo, r: redo
    std::vector<std::string> restored;
    std::string present;
  } const cases[] = {
      {"nothing to undo or redo", {}, "ur", {"-", "-"}, "a"},
      {"one step undone and redone", {"b"}, "uur", {"a(b)", "-", "b(b)"}, "b"},
      {"steps undone last first", {"b", "c"}, "uuu", {"b(c)", "a(b)", "-"}, "a"},
      {"redo goes forward again", {"b", "c"}, "uurrr", {"b(c)", "a(b)", "b(b)", "c(c)", "-"}, "c"},
      {"a text equal to the present is no step", {"a", "b", "b"}, "uu", {"a(b)", "-"}, "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UndoHistory history;
    history.Start("a");
    // Each text doubles as its step's name, so the expected strings show both which text came back
    // and which step was crossed.
    for (const std::string& text : c.steps) history.Record(text, text);
    EXPECT_EQ(Walk(history, c.moves), c.restored);
    EXPECT_EQ(history.Present(), c.present);
  }
}

TEST(UndoHistoryTest, AStepAfterUndoForgetsWhatCouldBeRedone) {
  UndoHistory history;
  history.Start("a");
  history.Record("b", "b");
  history.Record("c", "c");
  history.Undo();
  // The present is "b" here, so "d" takes the place of "c": the redo finds nothing, and the undos
  // go back to "b" and then "a".
  EXPECT_TRUE(history.Record("d", "d"));
  EXPECT_EQ(history.RedoSteps(), 0u);
  EXPECT_EQ(Walk(history, "ruu"), (std::vector<std::string>{"-", "b(d)", "a(b)"}));
}

TEST(UndoHistoryTest, KeepsAHundredStepsAndForgetsTheOldestFirst) {
  UndoHistory history;
  history.Start("0");
  for (int i = 1; i <= 150; ++i) history.Record(std::to_string(i), "step " + std::to_string(i));
  EXPECT_EQ(history.UndoSteps(), kUndoSteps);
  EXPECT_GE(kUndoSteps, 100u);
  UndoHistory::Move last;
  // From "150", a hundred undos end at "50", and the last step crossed is the one that made "51".
  // The literals below fit a bound of exactly 100, so they must change with kUndoSteps.
  for (std::size_t i = 0; i < kUndoSteps; ++i) last = history.Undo();
  // Stops the test here on null, since the next line dereferences the text.
  ASSERT_NE(last.text, nullptr);
  EXPECT_EQ(*last.text, "50");
  EXPECT_EQ(last.what, "step 51");
  // An undo with nothing left must not disturb the redo steps counted next.
  EXPECT_EQ(history.Undo().text, nullptr);
  EXPECT_EQ(history.RedoSteps(), kUndoSteps);
}

TEST(UndoHistoryTest, StartForgetsEveryStep) {
  UndoHistory history(3);
  history.Start("a");
  history.Record("b", "b");
  // Starting again drops the step to "b" along with the old present, so there is no way back to
  // "a".
  history.Start("z");
  EXPECT_EQ(history.Present(), "z");
  EXPECT_EQ(history.Undo().text, nullptr);
}

TEST(UndoHistoryTest, AnAmendedPresentIsWhatRedoComesBackTo) {
  UndoHistory history;
  history.Start("a");
  history.Record("b", "b");
  history.Amend("b+");
  // The present is already "b+", so recording it again adds no step and returns false.
  EXPECT_FALSE(history.Record("b+", "same"));
  // The amended text keeps the name of its step, hence "b+(b)".
  EXPECT_EQ(Walk(history, "ur"), (std::vector<std::string>{"a(b)", "b+(b)"}));
}

}  // namespace
}  // namespace quorvantix
