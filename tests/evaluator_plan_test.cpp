// The evaluator's compiled plan against the token walk that defines it: generated
// texts and raw token lists, run pass after pass from the same state both ways,
// must leave every variable, the evaluator's shared state, the plot state, the
// screen, the tones and bells and the errors bit for bit the same.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/error_trap.h"
#include "desktop/model.h"
#include "equations/evaluator.h"
#include "equations/language.h"
#include "equations/plot_run.h"
#include "platform/errors.h"
#include "platform/mouse.h"
#include "platform/screen.h"
#include "support/scenario.h"
#include "ui/menu_bar.h"

namespace quorvantix {
namespace {

// Everything an evaluation pass can read or change.
struct World {
  LanguageState language;
  EvaluatorState evaluator;
  PlotRunState plotRun;
  DesktopModel desktop;
  Screen screen;
  MenuState menus;
  MouseDriverState mouse;
  ErrorTrapState errorTrap;
  int lastError = 0;
  HeadlessHost host;
  std::string ending;  // how the pass ended: "returned" or the exception
};

World Capture(const HeadlessHost& host) {
  return World{language,    evaluator, plotRun,           desktop, screen, menus,
               mouseDriver, errorTrap, LastErrorRaised(), host,    ""};
}

void Restore(const World& world, HeadlessHost& host) {
  language = world.language;
  evaluator = world.evaluator;
  plotRun = world.plotRun;
  desktop = world.desktop;
  screen = world.screen;
  menus = world.menus;
  mouseDriver = world.mouse;
  errorTrap = world.errorTrap;
  ClearLastErrorRaised();  // every pass starts with none
  host = world.host;
}

std::string RunPass(void (*evaluate)()) {
  try {
    evaluate();
  } catch (const MainLoopRestart&) {
    return "restart";
  } catch (const ScriptEnded&) {
    return "script ended";
  } catch (const ProgramEnded&) {
    return "program ended";
  }
  return "returned";
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

template <std::size_t N>
int FirstDifference(const std::array<float, N>& a, const std::array<float, N>& b) {
  for (std::size_t i = 0; i < N; ++i) {
    if (!SameBits(a[i], b[i])) return static_cast<int>(i);
  }
  return -1;
}

// The differences between two worlds, empty when there are none.
std::string Differences(const World& a, const World& b) {
  std::string found;
  const auto check = [&](bool same, const std::string& what) {
    if (!same) found += what + "; ";
  };
  check(a.ending == b.ending, "ending " + a.ending + " / " + b.ending);
  const int slot = FirstDifference(a.language.variableValues, b.language.variableValues);
  check(slot < 0, "variable slot " + std::to_string(slot));
  check(a.evaluator.lineCounter == b.evaluator.lineCounter, "line counter");
  check(a.evaluator.tokenIndex == b.evaluator.tokenIndex, "token index");
  check(a.evaluator.evaluating == b.evaluator.evaluating, "evaluating");
  check(a.evaluator.lineGraph == b.evaluator.lineGraph, "line graph");
  check(SameBits(a.evaluator.valueStack[1], b.evaluator.valueStack[1]), "value at index 1");
  check(a.language.angleFactor == b.language.angleFactor, "angle factor");
  check(SameBits(a.plotRun.timeOrigin, b.plotRun.timeOrigin), "time origin");
  check(a.plotRun.lastClockReading == b.plotRun.lastClockReading, "last clock reading");
  check(FirstDifference(a.plotRun.previousX, b.plotRun.previousX) < 0, "previous x");
  check(FirstDifference(a.plotRun.previousY, b.plotRun.previousY) < 0, "previous y");
  check(FirstDifference(a.plotRun.ballImage, b.plotRun.ballImage) < 0, "ball image");
  check(a.screen.pixels == b.screen.pixels, "pixels");
  check(a.screen.cursorRow == b.screen.cursorRow && a.screen.cursorColumn == b.screen.cursorColumn, "text cursor");
  check(a.errorTrap.errorNumber == b.errorTrap.errorNumber, "error number");
  check(a.lastError == b.lastError, "last error");
  check(a.host.Bells() == b.host.Bells(), "bells");
  check(a.host.Now() == b.host.Now(), "clock");
  check(a.host.PendingKeys() == b.host.PendingKeys(), "pending keys");
  bool sameTones = a.host.Tones().size() == b.host.Tones().size();
  for (std::size_t i = 0; sameTones && i < a.host.Tones().size(); ++i) {
    const auto& x = a.host.Tones()[i];
    const auto& y = b.host.Tones()[i];
    sameTones =
        x.frequencyHz == y.frequencyHz && x.startSeconds == y.startSeconds && x.durationSeconds == y.durationSeconds;
  }
  check(sameTones, "tones");
  return found;
}

// ---- Generated programs -------------------------------------------------------------

const std::vector<std::string> kNames = {"X", "Y", "Z", "T", "X1", "Y1", "Z1", "X3", "DRAW", "SOUND", "A", "B", "K"};
const std::vector<std::string> kNumbers = {"0",  "1",   "2",     "3",     ".5",    "10",   "37",
                                           "90", "200", "10005", "1.2.3", "99999", "1000", "99999999999999999999"};
const std::vector<std::string> kOperators = {"+", "-", "*", "/", "^", "<", ">"};

std::string Pick(std::mt19937& random, const std::vector<std::string>& list) { return list[random() % list.size()]; }

std::string Expression(std::mt19937& random, int depth) {
  const auto choice = random() % (depth > 0 ? 10 : 4);
  switch (choice) {
    case 0:
    case 1: return Pick(random, kNames);
    case 2:
    case 3: return Pick(random, kNumbers);
    case 4:
    case 5:
    case 6: return Expression(random, depth - 1) + Pick(random, kOperators) + Expression(random, depth - 1);
    case 7: return "-" + Expression(random, depth - 1);
    case 8: return std::string(1, "([{"[random() % 3]) + Expression(random, depth - 1) + ")]}"[random() % 3];
    default: return "SIN(" + Expression(random, depth - 1) + ")";
  }
}

// Lines of statements: assignments, IFFs, bare expressions and empty statements.
std::string StructuredText(std::mt19937& random) {
  std::string text;
  const auto lines = 1 + random() % 4;
  for (unsigned long line = 0; line < lines; ++line) {
    if (line > 0) text += '\r';
    const auto statements = 1 + random() % 4;
    for (unsigned long s = 0; s < statements; ++s) {
      if (s > 0) text += " : ";
      const auto kind = random() % 10;
      if (kind < 6) {
        text += Pick(random, kNames) + "=" + Expression(random, 3);
      } else if (kind < 8) {
        text += "iff(" + Expression(random, 2) + ")";
      } else if (kind < 9) {
        text += Expression(random, 2);
      } else {
        text += Pick(random, kNames) + "=";
      }
    }
  }
  return text;
}

// Characters of the language in any order, brackets and separators included.
std::string SoupText(std::mt19937& random) {
  static const std::string alphabet = "XYZT13 DRAWSOUNDIFIN()[]{}+-*/^<>:=.0123456789\r";
  std::string text;
  const auto length = random() % 30;
  for (unsigned long i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
  return text;
}

// Token lists the parser never makes: any kind, level, value and count.
void RawTokens(std::mt19937& random) {
  TokenList& tokens = language.tokens;
  tokens = TokenList{};
  const int count = 1 + static_cast<int>(random() % 30);
  for (int i = 1; i <= count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    tokens.kind[at] = static_cast<TokenKind>(random() % 15);
    tokens.level[at] = static_cast<std::int16_t>(static_cast<int>(random() % 5) * 100 - 100);
    const float values[] = {0, 1, 2, 10, 15, 30, 33, 44, 0.5f, -1, 200, 3e38f};
    tokens.value[at] = values[random() % std::size(values)];
  }
  const auto end = random() % 4;
  tokens.count = static_cast<std::int16_t>(end == 0 ? 200 : (end == 1 ? -2 : count));
}

void SetVariables(std::mt19937& random) {
  const float values[] = {0, 1, -1, 2.5f, 100, 37, 250, -3, 3e38f, -3e38f, 1e-30f, 1e20f, 0.25f};
  for (std::size_t slot : {0u, 1u, 3u, 10u, 11u, 20u, 21u, 30u, 31u, 32u, 33u, 34u, 44u}) {
    language.variableValues[slot] = random() % 3 == 0
                                        ? values[random() % std::size(values)]
                                        : static_cast<float>(static_cast<int>(random() % 2001) - 1000) / 8;
  }
  if (random() % 4 != 0) language.variableValues[kSlotSound] = 0;
}

class EvaluatorPlanTest : public test_support::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    host.Key("a");
    RunProgram();
    host.SetSettlePolls(1L << 40);
    // The ball faces and digits of the plot are drawn where they can be seen.
    desktop.graphs[1].originX = 400;
    desktop.graphs[1].originY = 200;
  }

  // Runs passes of the current token list from the same state with both
  // evaluators and checks that they end in the same state.
  void Compare(std::mt19937& random, const std::string& label, int passes) {
    for (int pass = 0; pass < passes; ++pass) {
      SetVariables(random);
      plotRun.animating = static_cast<std::int16_t>(pass > 0 ? 1 : 0);
      if (random() % 5 == 0) language.angleFactor = 1.0f;
      evaluator.lineGraph = 0;
      if (host.PendingKeys() == 0) host.Key(" ");  // answers the trap, should it wait
      if (screen.cursorRow > 38) LocateCursor(30, 1);
      ClearLastErrorRaised();
      const World before = Capture(host);
      const std::string walkEnding = RunPass(EvaluateTokensByWalking);
      World walk = Capture(host);
      walk.ending = walkEnding;
      Restore(before, host);
      const std::string ending = RunPass(EvaluateTokens);
      World ours = Capture(host);
      ours.ending = ending;
      const std::string differences = Differences(walk, ours);
      ASSERT_TRUE(differences.empty()) << label << ", pass " << pass << ": " << differences;
    }
  }
};

TEST_F(EvaluatorPlanTest, GeneratedTextsGiveTheSameResultsBothWays) {
  std::mt19937 random(11u);
  for (int round = 0; round < 6000; ++round) {
    const std::string text = round % 3 == 2 ? SoupText(random) : StructuredText(random);
    LocateCursor(30, 1);
    try {
      ParseEquations(text + "\r");
    } catch (const MainLoopRestart&) {
      continue;
    }
    if (language.tokens.count == 0) continue;
    if (round % 7 == 0) InstallErrorTrap(nullptr);  // errors recorded, nothing moves
    Compare(random, text, 4);
    if (round % 7 == 0) InstallErrorTrap(HandleError);
    if (HasFatalFailure()) return;
  }
}

TEST_F(EvaluatorPlanTest, RawTokenListsGiveTheSameResultsBothWays) {
  checkStateAtEnd = false;  // raw token lists break what the parser guarantees, on purpose
  std::mt19937 random(12u);
  for (int round = 0; round < 3000; ++round) {
    RawTokens(random);
    Compare(random, "raw round " + std::to_string(round), 2);
    if (HasFatalFailure()) return;
  }
}

// The plan squares with a product where that rounds as the power function does;
// over all floats it is so wherever the exact square lies clear of halfway
// between two floats. Values close to halfway (where the power function rounds
// the other way), squares too small to be normal, and random values of every
// magnitude must give what the walk gives, the power function's result.
TEST_F(EvaluatorPlanTest, SquaresAsThePowerFunctionDoes) {
  ParseEquations("Y=X^2\r");
  ASSERT_GT(language.tokens.count, 0);
  std::vector<float> values = {0x1.00d13ap+0f,
                               0x1.015d72p+0f,
                               0x1.01fd3ep+0f,
                               -0x1.fed81cp+63f,
                               -0x1.ff64ep+63f,
                               0x1.8p-74f,
                               0x1.4p-73f,
                               0x1.84f7c6p-71f,
                               1.0f,
                               -3.0f,
                               0.1f,
                               1e-30f,
                               0.0f,
                               -0.0f,
                               1e19f};
  std::mt19937 random(13u);
  for (int i = 0; i < 200000; ++i) {
    // Any sign and mantissa, exponents whose squares stay finite.
    const std::uint32_t bits = (random() & 0x807FFFFFu) | ((64u + static_cast<std::uint32_t>(random() % 127)) << 23);
    values.push_back(std::bit_cast<float>(bits));
  }
  volatile float two = 2.0f;  // a constant exponent would let the compiler multiply instead
  for (const float x : values) {
    const auto square = [&](void (*evaluate)()) {
      language.variableValues[kSlotX] = x;
      evaluator.lineGraph = 0;
      evaluate();
      return std::bit_cast<std::uint32_t>(language.variableValues[kSlotY]);
    };
    const std::uint32_t walked = square(EvaluateTokensByWalking);
    ASSERT_EQ(square(EvaluateTokens), walked) << std::hexfloat << x;
    if (std::isfinite(std::pow(x, two))) {
      ASSERT_EQ(walked, std::bit_cast<std::uint32_t>(std::pow(x, two)));
    }
  }
}

}  // namespace
}  // namespace quorvantix
