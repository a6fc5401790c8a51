// The error trap: the report at the text cursor, resume-next and the restart.
#include "core/error_trap.h"

#include <gtest/gtest.h>

#include "core/main_loop.h"
#include "desktop/model.h"
#include "equations/evaluator.h"
#include "equations/language.h"
#include "platform/errors.h"
#include "platform/screen.h"
#include "support/scenario.h"

namespace quorvantix {
namespace {

using test_support::TextRow;

class ErrorTrapTest : public test_support::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    host.Key("a");
    RunProgram();   // start-up to the desktop; the trap is installed
    ClearScreen();  // so the reports read alone, without graph O's axes under them
  }
};

TEST_F(ErrorTrapTest, MessagesByNumber) {
  struct Case {
    int number;
    const char* message;
  };
  for (const Case& c : {Case{5, "Illegal function call"}, Case{6, "Overflow"}, Case{7, "Out of memory"},
                        Case{9, "Subscript out of range"}, Case{11, "Division by zero"},
                        Case{14, "Out of string space"}, Case{1, "Unprintable error"}, Case{0, "Unprintable error"}}) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(ErrorMessage(c.number), c.message);
  }
}

TEST_F(ErrorTrapTest, IllegalFunctionCallReportsAndResumes) {
  LocateCursor(10, 5);
  const int bells = host.Bells();
  RaiseError(kIllegalFunctionCall);  // returns: resume-next
  EXPECT_EQ(host.Bells(), bells + 1);
  EXPECT_EQ(TextRow(11), "Error Detected");
  EXPECT_EQ(TextRow(12), "Error number: 5  Error  line =  0");
  EXPECT_EQ(TextRow(13), "Illegal function call");
  EXPECT_EQ(TextRow(14), "");
  EXPECT_EQ(language.variableValues[kSlotX], desktop.graphs[0].xMaxValue + 1);
  EXPECT_EQ(errorTrap.errorNumber, 5);
}

TEST_F(ErrorTrapTest, OverflowWhileEvaluatingEndsThePass) {
  checkStateAtEnd = false;  // a made-up token count
  language.tokens.count = 7;
  evaluator.evaluating = 1;
  evaluator.tokenIndex = 2;
  LocateCursor(20, 1);
  RaiseError(kOverflow);
  EXPECT_EQ(TextRow(21), "Error Detected");
  EXPECT_EQ(TextRow(23), "OverFlow error");
  EXPECT_EQ(TextRow(24), "");
  EXPECT_EQ(evaluator.tokenIndex, 7);
  EXPECT_EQ(language.variableValues[kSlotX], 101);
}

TEST_F(ErrorTrapTest, OtherErrorsWaitForAKeyRepaintAndRestart) {
  evaluator.evaluating = 0;
  LocateCursor(5, 1);
  host.Wait(0.5).Key(" ");
  bool restarted = false;
  std::vector<std::string> report;
  try {
    RaiseError(kOverflow);
  } catch (const MainLoopRestart&) {
    restarted = true;
  }
  EXPECT_TRUE(restarted);
  EXPECT_GE(host.Now(), 12 * 3600.0 + 0.5);  // it waited for the key
  EXPECT_EQ(host.PendingKeys(), 0);
  // The repaint replaced the report with the desktop.
  EXPECT_EQ(test_support::CountPixels(0, 40, 90, 79, 15), 0);
  EXPECT_EQ(TextRow(1).substr(0, 5), " File");
  EXPECT_EQ(ReadPixel(100, 225), 15);
  EXPECT_EQ(language.variableValues[kSlotX], 0);
}

TEST_F(ErrorTrapTest, ReportOnTheLastRowsIsRepaintedAwayAfterTheKey) {
  LocateCursor(42, 1);
  evaluator.evaluating = 0;
  host.Key(" ");
  bool restarted = false;
  try {
    RaiseError(kOutOfMemory);
  } catch (const MainLoopRestart&) {
    restarted = true;
  }
  EXPECT_TRUE(restarted);
  // The menu bar's closing line break leaves the cursor on row 2 of the fresh desktop.
  EXPECT_EQ(screen.cursorRow, 2);
  EXPECT_EQ(test_support::CountPixels(0, 296, 639, 343, 15), 0);
  EXPECT_EQ(ReadPixel(450, 225), 15);
}

TEST_F(ErrorTrapTest, ReportIsReadableBeforeTheKey) {
  LocateCursor(42, 1);
  evaluator.evaluating = 0;
  // No key comes: the script ends while the trap waits, leaving its report on screen.
  try {
    RaiseError(kOutOfMemory);
  } catch (const ScriptEnded&) {
  }
  // The line break after the prompt scrolls once more, leaving the cursor on row 43.
  EXPECT_EQ(TextRow(43), "");
  EXPECT_EQ(TextRow(42), "Press space bar to continue.");
  EXPECT_EQ(TextRow(41), "Please save data and restart program.");
  EXPECT_EQ(TextRow(40), "Out of memory");
  EXPECT_EQ(TextRow(38), "Error Detected");
}

}  // namespace
}  // namespace quorvantix
