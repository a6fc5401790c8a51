// The evaluator: stored results of texts, IFF and line numbers, SOUND and T, the
// errors it raises through the trap, and token lists of any shape.
#include "equations/evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/program_state.h"
#include "desktop/model.h"
#include "equations/language.h"
#include "equations/plot_run.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "support/scenario.h"

namespace quorvantix {
namespace {

using test_support::TextRow;

float& Variable(const std::string& name) {
  const std::int16_t slot = FindVariable(name);
  return language.variableValues[static_cast<std::size_t>(slot)];
}

// A program started up to the desktop, with its error trap installed. Reports
// begin on row 31, clear of the desktop's drawing.
class EvaluatorTest : public test_support::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    host.Key("a");
    RunProgram();
    host.SetSettlePolls(1000000);  // room for tones to finish sounding
    LocateCursor(30, 1);
  }

  // Parses and runs a text once, as the plot run's first pass does.
  void Run(const std::string& text) {
    ParseEquations(text);
    ASSERT_GT(language.tokens.count, 0) << text;
    evaluator.lineGraph = 0;
    EvaluateTokens();
  }

  float xPastMaximum() const { return desktop.graphs[0].xMaxValue + 1.0f; }
};

struct ResultCase {
  const char* text;
  float x;  // the value of X before the run
  const char* name;
  float expected;
};

const ResultCase kResultCases[] = {
    {"Y=X", 5, "Y", 5},
    {"y=a*x^2+b*x+c", 3, "Y", 0},
    {"A=2:B=1:C=4:Y=A*X^2+B*X+C", 3, "Y", 25},
    // Powers group from the left; unary minus binds looser than "^", tighter than "*".
    {"Y=2^3^2", 0, "Y", 64},
    {"Y=-X^2", 3, "Y", -9},
    {"Y=-X*2", 3, "Y", -6},
    {"Y=2^-X", 1, "Y", 0.5f},
    {"Y=2+--X", 3, "Y", 5},
    {"Y=(-2)^3", 0, "Y", -8},
    {"Y=-8^(1/3)", 0, "Y", -2},
    {"Y=10-4+3", 0, "Y", 9},
    {"Y=10-4-3", 0, "Y", 3},
    {"Y=10+4-3", 0, "Y", 11},
    {"Y=8/4*2", 0, "Y", 4},
    {"Y=8/4/2", 0, "Y", 1},
    {"Y=2+3*4", 0, "Y", 14},
    {"Y=(2+3)*4", 0, "Y", 20},
    {"Y=2*[3+4]^2", 0, "Y", 98},
    // Comparisons yield 1 and 0, below every arithmetic operator.
    {"Y=X<5", 3, "Y", 1},
    {"Y=X>5", 3, "Y", 0},
    {"Y=1+1<3", 0, "Y", 1},
    {"Y=-1<0", 0, "Y", 1},
    // SIN takes degrees unless slot 46 holds 1.
    {"Y=SIN(30)", 0, "Y", 0.4999996f},  // the degree factor is a little under pi/180
    {"Y=SIN(X+60)", 30, "Y", 1},
    {"Y=75*sin(50*t+90)", 0, "Y", 75},
    // Malformed statements: the value at index 1 is the result.
    {"Y=2 X", 7, "Y", 2},
    {"Y=5/0", 0, "Y", 5},
    {"Y=1:X+4", 1, "Y", 5},
    {"A=2:B=A*3", 0, "B", 6},
    {"X1=X:Y1=X1", 4, "Y1", 4},
    // IFF: the rest of the line runs only when the condition is above 0.
    {"Y=1:IFF(X>2):Y=DRAW", 3, "Y", 32},
    {"Y=1:IFF(X>2):Y=DRAW", 1, "Y", 1},
    {"Y=1:iff(Y<0):Y=7", 0, "Y", 1},
    {"IFF(X):Y=7\rZ=4", -1, "Z", 4},
};

class ResultTest : public EvaluatorTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ResultTest, StoresTheStatementsResult) {
  const ResultCase& c = GetParam();
  Variable("X") = c.x;
  Run(c.text);
  EXPECT_FLOAT_EQ(Variable(c.name), c.expected);
  EXPECT_EQ(evaluator.evaluating, 0);
  EXPECT_EQ(LastErrorRaised(), 0);
}

INSTANTIATE_TEST_SUITE_P(Texts, ResultTest, ::testing::ValuesIn(kResultCases));

TEST_F(EvaluatorTest, SinTakesRadiansWhenSlot46HoldsOne) {
  for (int i = 1; i <= 13; ++i) FindVariable("V" + std::to_string(i));
  ASSERT_EQ(FindVariable("RAD"), kSlotAngleMode);
  Variable("RAD") = 1;
  Variable("X") = 3.14159265f / 2;
  Run("Y=SIN(X)");
  EXPECT_FLOAT_EQ(Variable("Y"), 1);
}

// Targets below slot 30 choose the line's graph; T, DRAW, SOUND and user
// variables leave it alone. Every line end counts, skipped lines included.
TEST_F(EvaluatorTest, LineGraphAndLineCounter) {
  struct Case {
    const char* text;
    float x;
    int lineGraph;
    int lines;
  };
  const Case cases[] = {
      {"X1=X:Y1=X1", 0, 1, 1},
      {"X3=1:T=0:DRAW=5:SOUND=0:K=1", 0, 3, 1},
      {"Z7=1\rY=2", 0, 0, 2},
      {"Y=1\rZ=2\rIFF(X>5):Y3=3\rK=4", 1, 0, 4},
      {"Y=1\rZ=2\rIFF(X>5):Y3=3\rK=4", 9, 3, 4},
      // An IFF closed by its line's end: the line still counts.
      {"Y=X:IFF(X>2)\rZ=4", 3, 0, 2},
      {"Y=X:IFF(X>2)\rZ=4", 1, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SCOPED_TRACE(c.x);
    Variable("X") = c.x;
    Run(c.text);
    EXPECT_EQ(evaluator.lineGraph, c.lineGraph);
    EXPECT_EQ(evaluator.lineCounter, c.lines);
  }
}

// Each line end plots on the graph its targets chose, or else the one chosen before.
TEST_F(EvaluatorTest, EachLinePlotsOnTheGraphItsTargetsChose) {
  GraphEntry& g3 = desktop.graphs[3];
  g3.originX = 200;
  g3.originY = 100;
  g3.xScale = 1;
  g3.yScale = -1;
  Run("X3=5:Y3=7\rK=2\rY=1\rX3=6:K=3");
  const GraphEntry& o = desktop.graphs[0];
  struct Point {
    float x, y;
  };
  const Point points[] = {{205, 93}, {205, 93}, {o.originX, o.originY + o.yScale}, {206, 93}};
  for (std::size_t line = 1; line <= 4; ++line) {
    SCOPED_TRACE(line);
    EXPECT_FLOAT_EQ(plotRun.previousX[line], points[line - 1].x);
    EXPECT_FLOAT_EQ(plotRun.previousY[line], points[line - 1].y);
  }
}

TEST_F(EvaluatorTest, TrueIffAtLineEndMakesNoAssignment) {
  Variable("X") = 3;
  Run("Y=X:IFF(X>2)\rZ=4");
  EXPECT_EQ(Variable("Y"), 3);  // not the IFF's leftovers
  EXPECT_EQ(Variable("Z"), 4);
}

TEST_F(EvaluatorTest, FalseIffSkipsTheRestOfItsLineOnly) {
  Variable("X") = 1;
  Variable("Y") = 9;
  Run("Y=2:IFF(X>2):Y=7:Z=8\rZ3=4");
  EXPECT_EQ(Variable("Y"), 2);
  EXPECT_EQ(Variable("Z"), 0);
  EXPECT_EQ(Variable("Z3"), 4);
}

TEST_F(EvaluatorTest, DivisionByZeroBeepsAndKeepsTheDividend) {
  const int bells = host.Bells();
  Variable("X") = 6;
  Run("Y=X/0+1:Z=X/(X-6)");
  EXPECT_EQ(Variable("Y"), 7);
  EXPECT_EQ(Variable("Z"), 6);
  EXPECT_EQ(host.Bells(), bells + 2);
  EXPECT_EQ(LastErrorRaised(), 0);
}

// The tone sounds at the first operator or separator after SOUND is given a value
// of 37 or more, for half a clock tick, and SOUND returns to 0.
TEST_F(EvaluatorTest, SoundPlaysItsToneOnce) {
  struct Case {
    float x;
    std::vector<int> tones;
  };
  const Case cases[] = {
      {50, {250}}, {10050, {250}}, {-163, {37}}, {-164, {}}, {-200, {}}, {9800, {0}}, {-10200, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    const std::size_t before = host.Tones().size();
    Variable("X") = c.x;
    Run("sound=x+200 : draw=-1");
    std::vector<int> tones;
    for (std::size_t i = before; i < host.Tones().size(); ++i) {
      tones.push_back(host.Tones()[i].frequencyHz);
      EXPECT_DOUBLE_EQ(host.Tones()[i].durationSeconds, 0.5 / kClockTicksPerSecond);
    }
    EXPECT_EQ(tones, c.tones);
    EXPECT_EQ(Variable("SOUND"), c.tones.empty() ? c.x + 200 : 0);
  }
}

TEST_F(EvaluatorTest, AssigningTMovesTheTimeOrigin) {
  host.SetClock(1000.0);
  plotRun.timeOrigin = 0;
  Run("T=5");
  EXPECT_EQ(Variable("T"), 5);
  EXPECT_FLOAT_EQ(plotRun.timeOrigin, static_cast<float>(TimerSeconds()) - 5.0f);
}

// An overflow while evaluating ends the pass where it arose and the plot run
// with it, without waiting for a key.
TEST_F(EvaluatorTest, OverflowEndsThePass) {
  const char* texts[] = {
      "Y=X+X:Z=1",   "Y=-X-X:Z=1", "Y=X*10:Z=1",      "Y=X/.1:Z=1",
      "Y=10^40:Z=1", "Y=0^-1:Z=1", "SOUND=40000:Z=1", "Y=1:Z=X*X\rZ3=1",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    LocateCursor(30, 1);
    Variable("X") = 3e38f;
    Variable("Y") = 7;
    Variable("Z") = 0;
    Variable("Z3") = 0;
    ClearLastErrorRaised();
    Run(text);
    EXPECT_EQ(LastErrorRaised(), kOverflow);
    EXPECT_EQ(TextRow(33), "OverFlow error");
    EXPECT_EQ(Variable("Z"), 0);
    EXPECT_EQ(Variable("Z3"), 0);
    EXPECT_EQ(Variable("X"), xPastMaximum());
    EXPECT_EQ(evaluator.evaluating, 0);
    EXPECT_EQ(host.PendingKeys(), 0);
  }
}

// An illegal function call ends the plot run, but the pass goes on.
TEST_F(EvaluatorTest, IllegalFunctionCallLetsThePassGoOn) {
  struct Case {
    const char* text;
    float x;
  };
  const Case cases[] = {
      {"Y=(-8)^.5:Z=1", 0},
      {"Y=SIN(X):Z=1", 2e11f},
      {"SOUND=10005:Z=1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LocateCursor(30, 1);
    Variable("X") = c.x;
    Variable("Z") = 0;
    ClearLastErrorRaised();
    Run(c.text);
    EXPECT_EQ(LastErrorRaised(), kIllegalFunctionCall);
    EXPECT_EQ(TextRow(33), "Illegal function call");
    EXPECT_EQ(Variable("Z"), 1);
    EXPECT_EQ(Variable("SOUND"), 0);
    EXPECT_EQ(Variable("X"), xPastMaximum());
  }
}

TEST_F(EvaluatorTest, SinAcceptsArgumentsBelowTwoToThe31) {
  Variable("X") = 1e11f;  // 1.7e9 after the degree factor
  Run("Y=SIN(X)");
  EXPECT_EQ(LastErrorRaised(), 0);
  EXPECT_LE(std::fabs(Variable("Y")), 1.0f);
}

struct RawToken {
  TokenKind kind;
  float value;
  int level;
};

void Load(const std::vector<RawToken>& raw, int count) {
  TokenList& t = language.tokens;
  t = TokenList{};
  for (std::size_t i = 0; i < raw.size(); ++i) {
    t.kind[i + 1] = raw[i].kind;
    t.value[i + 1] = raw[i].value;
    t.level[i + 1] = static_cast<std::int16_t>(raw[i].level);
  }
  t.count = static_cast<std::int16_t>(count);
}

// The hooks and the compiled plan are the evaluator's state: on a reset program,
// without the start-up, an evaluation calls the hooks it is given, both ways, and
// the next reset takes them away with the plan.
struct Recorded {
  std::vector<std::pair<int, int>> lineEnds;  // (line, graph)
  std::vector<float> times;
};
Recorded recorded;

TEST(EvaluatorStateTest, HooksAndPlanAreResetWithTheProgram) {
  using K = TokenKind;
  // Y1=5 : T=2 (line 1, graph 1), X3=7 (line 2, graph 3).
  const std::vector<RawToken> tokens = {{K::Number, 5, 0}, {K::StatementEnd, kSlotY + 1, 0},
                                        {K::Number, 2, 0}, {K::LineEnd, kSlotT, 0},
                                        {K::Number, 7, 0}, {K::LineEnd, kSlotX + 3, 0}};
  for (void (*evaluate)() : {EvaluateTokens, EvaluateTokensByWalking}) {
    ResetProgramState();
    recorded = {};
    InstallEvaluatorHooks({[](std::int16_t line, std::int16_t graph) { recorded.lineEnds.emplace_back(line, graph); },
                           [](float value) { recorded.times.push_back(value); }});
    Load(tokens, static_cast<int>(tokens.size()));
    evaluate();
    evaluate();
    EXPECT_EQ(recorded.lineEnds, (std::vector<std::pair<int, int>>{{1, 1}, {2, 3}, {1, 1}, {2, 3}}));
    EXPECT_EQ(recorded.times, (std::vector<float>{2, 2}));
    EXPECT_EQ(language.variableValues[kSlotX + 3], 7);

    ResetProgramState();
    EXPECT_TRUE(evaluator.plan.steps.empty());
    recorded = {};
    Load(tokens, static_cast<int>(tokens.size()));
    evaluate();
    EXPECT_TRUE(recorded.lineEnds.empty());
    EXPECT_TRUE(recorded.times.empty());
  }
}

// Token lists that the parser never makes: the stacks are never left, the
// reduction never passes the sentinel, and slots that name nothing are ignored.
TEST_F(EvaluatorTest, TokenListsOfAnyShapeStayInsideTheStacks) {
  checkStateAtEnd = false;  // token lists of any shape
  using K = TokenKind;
  struct Case {
    const char* name;
    std::vector<RawToken> tokens;
    int count;
    float y;  // Y afterwards; Y starts at -1
  };
  std::vector<RawToken> values(12, RawToken{K::Number, 1, 0});
  values.push_back({K::LineEnd, 10, 0});
  std::vector<RawToken> negations;
  for (int i = 0; i < 12; ++i) negations.push_back({K::Negate, 0, i * 100});
  negations.push_back({K::Number, 2, 1200});
  negations.push_back({K::LineEnd, 10, 0});
  const Case cases[] = {
      {"eleven values", values, 13, -1},
      {"eleven operators", negations, 14, -1},
      {"negative levels", {{K::Number, 2, 0}, {K::Add, 0, -100}, {K::Number, 3, -100}, {K::LineEnd, 10, -100}}, 4, 5},
      {"missing operands",
       {{K::Multiply, 0, 0},
        {K::Multiply, 0, 0},
        {K::Number, 3, 0},
        {K::Add, 0, 0},
        {K::Function, 1, 100},
        {K::LineEnd, 10, 0}},
       6,
       1},
      {"bad slots",
       {{K::Variable, 500, 0},
        {K::Variable, -1, 0},
        {K::Variable, 2.5f, 0},
        {K::LineEnd, 1000, 0},
        {K::Invalid, 0, 0},
        {K::Invalid, 0, 0},
        {K::Number, 4, 0},
        {K::StatementEnd, 10.5f, 0}},
       8,
       -1},
      {"count beyond the list", {{K::Number, 8, 0}, {K::LineEnd, 10, 0}}, 500, 8},
      {"negative count", {{K::Number, 8, 0}, {K::LineEnd, 10, 0}}, -3, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Variable("Y") = -1;
    Load(c.tokens, c.count);
    EvaluateTokens();
    EXPECT_EQ(Variable("Y"), c.y);
    EXPECT_GE(evaluator.valuePointer, 0);
    EXPECT_LE(evaluator.valuePointer, kStackEntries);
    EXPECT_GE(evaluator.operatorPointer, 0);
    EXPECT_LE(evaluator.operatorPointer, kStackEntries);
    EXPECT_EQ(evaluator.evaluating, 0);
  }
}

// A text built from the language's pieces with brackets mostly balanced, so that
// most texts parse; with `foreign`, stray bytes and an oversized literal as well.
std::string GeneratedText(std::mt19937& random, bool foreign) {
  static const std::vector<std::string> targets = {"Y=", "x=", "Z3 =", "T=", "DRAW=", "sound=", "K=", "B7="};
  static const std::vector<std::string> openings = {"(", "[", "{", "SIN(", "iff(", "sin ["};
  static const std::vector<std::string> pieces = {"X", "Y",  "Z3", "T",     "DRAW", "SOUND", "K",    "B7",   "+",
                                                  "-", "*",  "/",  "^",     "<",    ">",     " ",    "0",    "1",
                                                  "2", "37", ".5", "1.2.3", "999",  "1E5",   "1e30", "10005"};
  std::string text;
  int open = 0;
  bool statementStart = true;
  const auto length = random() % 40;
  for (unsigned long i = 0; i < length; ++i) {
    const auto pick = random() % 100;
    if (foreign && pick < 3) {
      text += pick == 0 ? std::string(40, '9') : std::string(1, static_cast<char>(random() % 256));
    } else if (statementStart && pick < 60) {
      text += targets[random() % targets.size()];
    } else if (pick < 12 && open > 0) {
      text += ")]}"[random() % 3];
      --open;
    } else if (pick < 22) {
      text += openings[random() % openings.size()];
      ++open;
    } else if (pick < 30) {
      const bool lineEnd = pick < 26;
      text += lineEnd ? "\r" : ":";
      if (lineEnd) open = 0;
      statementStart = true;
      continue;
    } else {
      text += pieces[random() % pieces.size()];
    }
    statementStart = false;
  }
  return text;
}

// Generated texts, parsed and run as a plot run would, through the error trap:
// nothing may leave the tables, and every variable stays a finite number.
TEST_F(EvaluatorTest, GeneratedTextsLeaveTheTablesIntact) {
  checkStateAtEnd = false;  // the plot-run flag is stepped past 1 by hand
  std::mt19937 random(20240607u);
  for (int round = 0; round < 4000; ++round) {
    const std::string text = GeneratedText(random, round % 2 == 1);
    SCOPED_TRACE(text);
    if (host.PendingKeys() == 0) host.Key(" ");  // answers the trap, should it wait
    LocateCursor(30, 1);
    try {
      ParseEquations(text + "\r");
      if (language.tokens.count > 0) {
        for (plotRun.animating = 0; plotRun.animating <= 1; ++plotRun.animating) {
          evaluator.lineGraph = 0;
          EvaluateTokens();
        }
      }
    } catch (const MainLoopRestart&) {
    }
    ASSERT_GE(language.tokens.count, 0);
    ASSERT_LE(language.tokens.count, kMaxTokens);
    ASSERT_EQ(evaluator.evaluating, 0);
    ASSERT_LE(evaluator.valuePointer, kStackEntries);
    ASSERT_LE(evaluator.operatorPointer, kStackEntries);
    for (std::size_t slot = 0; slot < kVariableSlots; ++slot) {
      ASSERT_TRUE(std::isfinite(language.variableValues[slot])) << slot;
    }
    for (int i = 1; i <= language.tokens.count; ++i) ASSERT_GE(language.tokens.level[static_cast<std::size_t>(i)], 0);
  }
}

}  // namespace
}  // namespace quorvantix
