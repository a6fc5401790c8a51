// The equation parser and the variable table: token kinds, values and bracket
// levels, the texts it refuses, and where new names go.
#include "equations/language.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/error_trap.h"
#include "equations/evaluator.h"
#include "platform/errors.h"
#include "platform/screen.h"
#include "support/scenario.h"

namespace quorvantix {
namespace {

using testing::TextRow;
using K = TokenKind;

struct Token {
  TokenKind kind;
  float value;
  int level;
};

std::vector<Token> ParsedTokens() {
  std::vector<Token> parsed;
  const TokenList& t = language.tokens;
  for (std::size_t i = 1; i <= static_cast<std::size_t>(t.count); ++i) {
    parsed.push_back({t.kind[i], t.value[i], t.level[i]});
  }
  return parsed;
}

std::string Describe(const std::vector<Token>& tokens) {
  std::string text;
  for (const Token& t : tokens) {
    text += "(" + std::to_string(static_cast<int>(t.kind)) + " " + std::to_string(t.value) + " " +
            std::to_string(t.level) + ")";
  }
  return text;
}

// A program started up to the desktop: the predefined names are in place and the
// text cursor is put on row 33, clear of the desktop, where a "Syntax Error" would show.
class LanguageTest : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    host.Key("a");
    RunProgram();
    InstallErrorTrap(nullptr);  // errors are only recorded here
    LocateCursor(33, 1);
  }

  bool SyntaxErrorShown() { return TextRow(33) == "Syntax Error"; }
};

struct ParseCase {
  const char* text;
  std::vector<Token> tokens;  // empty: refused with "Syntax Error"
};

// New names take slots 31, 32, 34, ... in the order they are met.
const ParseCase kParseCases[] = {
    {"Y=X", {{K::Variable, 0, 0}, {K::LineEnd, 10, 0}}},
    {"  y = x ", {{K::Variable, 0, 0}, {K::LineEnd, 10, 0}}},
    {"Y=X:\rZ=1\r", {{K::Variable, 0, 0}, {K::StatementEnd, 10, 0}, {K::Number, 1, 0}, {K::LineEnd, 20, 0}}},
    {"Y=X\r\rZ=X\r", {{K::Variable, 0, 0}, {K::LineEnd, 10, 0}, {K::Variable, 0, 0}, {K::LineEnd, 20, 0}}},
    {"\rY=X", {{K::Variable, 0, 0}, {K::LineEnd, 10, 0}}},
    {"X=75*SIN(50*t)",
     {{K::Number, 75, 0},
      {K::Multiply, 0, 0},
      {K::Function, 1, 100},
      {K::Number, 50, 100},
      {K::Multiply, 0, 100},
      {K::Variable, 30, 100},
      {K::LineEnd, 0, 0}}},
    {"X=75*SIN (50*t)",
     {{K::Number, 75, 0},
      {K::Multiply, 0, 0},
      {K::Variable, 31, 0},
      {K::Number, 50, 100},
      {K::Multiply, 0, 100},
      {K::Variable, 30, 100},
      {K::LineEnd, 0, 0}}},
    {"Y=iff{X<0}",
     {{K::Function, 15, 100}, {K::Variable, 0, 100}, {K::Less, 0, 100}, {K::Number, 0, 100}, {K::LineEnd, 10, 0}}},
    {"ASIN(X)", {{K::Variable, 31, 0}, {K::Variable, 0, 100}, {K::LineEnd, 0, 0}}},
    {"Y=((X+1)*2)",
     {{K::Variable, 0, 200},
      {K::Add, 0, 200},
      {K::Number, 1, 200},
      {K::Multiply, 0, 100},
      {K::Number, 2, 100},
      {K::LineEnd, 10, 0}}},
    {"Y=(X", {{K::Variable, 0, 100}, {K::LineEnd, 10, 100}}},
    {"Y=(X\rZ=X", {{K::Variable, 0, 100}, {K::LineEnd, 10, 0}, {K::Variable, 0, 0}, {K::LineEnd, 20, 0}}},
    {"Y=(X:\r", {{K::Variable, 0, 100}, {K::StatementEnd, 10, 0}, {K::LineEnd, 10, 0}}},
    // A minus after a value is a subtraction; anywhere else it negates.
    {"y=20:draw=-x",
     {{K::Number, 20, 0}, {K::StatementEnd, 10, 0}, {K::Negate, 0, 0}, {K::Variable, 0, 0}, {K::LineEnd, 33, 0}}},
    {"Y=X-1", {{K::Variable, 0, 0}, {K::Subtract, 0, 0}, {K::Number, 1, 0}, {K::LineEnd, 10, 0}}},
    {"Y=3-X", {{K::Number, 3, 0}, {K::Subtract, 0, 0}, {K::Variable, 0, 0}, {K::LineEnd, 10, 0}}},
    {"Y=2^-X", {{K::Number, 2, 0}, {K::Power, 0, 0}, {K::Negate, 0, 0}, {K::Variable, 0, 0}, {K::LineEnd, 10, 0}}},
    {"Y=2*-X", {{K::Number, 2, 0}, {K::Multiply, 0, 0}, {K::Negate, 0, 0}, {K::Variable, 0, 0}, {K::LineEnd, 10, 0}}},
    {"Y=(-X)", {{K::Negate, 0, 100}, {K::Variable, 0, 100}, {K::LineEnd, 10, 0}}},
    {"Y=SIN(-X)", {{K::Function, 1, 100}, {K::Negate, 0, 100}, {K::Variable, 0, 100}, {K::LineEnd, 10, 0}}},
    {"Y=(X)-1", {{K::Variable, 0, 100}, {K::Subtract, 0, 0}, {K::Number, 1, 0}, {K::LineEnd, 10, 0}}},
    // Literals: a second point ends the value, and there is no exponent form.
    {"Y=1.2.3", {{K::Number, 1.2f, 0}, {K::LineEnd, 10, 0}}},
    {"Y=.5+5.", {{K::Number, 0.5f, 0}, {K::Add, 0, 0}, {K::Number, 5, 0}, {K::LineEnd, 10, 0}}},
    {"Y=1E5", {{K::Number, 1, 0}, {K::Variable, 31, 0}, {K::LineEnd, 10, 0}}},
    {"Y=.", {{K::Number, 0, 0}, {K::LineEnd, 10, 0}}},
    {"Y=0.000000000000000000000000000000000000000000000001", {{K::Number, 0, 0}, {K::LineEnd, 10, 0}}},
    {"Vx=<>/", {{K::Less, 0, 0}, {K::Greater, 0, 0}, {K::Divide, 0, 0}, {K::LineEnd, 31, 0}}},
    // Refused: characters outside the language, "=" after anything but a
    // statement's first name, a closing bracket without its opening one.
    {"Y=X,1", {}},
    {"Y=X'", {}},
    {"Y=X=3", {}},
    {"Y+1=X", {}},
    {"2=Y", {}},
    {"(Y)=3", {}},
    {"!K=1", {}},
    {"Y=X)", {}},
    {"Y=(X))+(1", {}},
    {"Y=(X)\rZ=X)", {}},
};

class ParseTest : public LanguageTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(ParseTest, TokensKindsValuesAndLevels) {
  const ParseCase& c = GetParam();
  ParseEquations(c.text);
  const std::vector<Token> parsed = ParsedTokens();
  ASSERT_EQ(parsed.size(), c.tokens.size()) << Describe(parsed);
  for (std::size_t i = 0; i < parsed.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(parsed[i].kind, c.tokens[i].kind);
    EXPECT_FLOAT_EQ(parsed[i].value, c.tokens[i].value);
    EXPECT_EQ(parsed[i].level, c.tokens[i].level);
  }
  EXPECT_EQ(SyntaxErrorShown(), c.tokens.empty());
  EXPECT_EQ(language.parseFailed, c.tokens.empty());
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseTest, ::testing::ValuesIn(kParseCases));

TEST_F(LanguageTest, BareExpressionsAssignToTheLatestTargetOfAnyParse) {
  ParseEquations("X+1");
  EXPECT_EQ(language.tokens.value[4], kSlotX);  // before any assignment: X
  ParseEquations("Z3=1");
  ParseEquations("X+1:Y=2:3");
  const TokenList& t = language.tokens;
  ASSERT_EQ(t.count, 8);
  EXPECT_EQ(t.value[4], 23);  // the target of the previous parse
  EXPECT_EQ(t.value[6], kSlotY);
  EXPECT_EQ(t.value[8], kSlotY);
}

// Without a statement there is nothing to store or plot: no tokens at all, not even
// a line end, and no message. A bare target still becomes the latest target.
TEST_F(LanguageTest, TextsWithoutAStatementGiveNoTokens) {
  for (const char* text : {"", "\r", "   ", "\r \r\r", "Y=", "Y= \r", "X=\rZ3=\r"}) {
    SCOPED_TRACE(::testing::PrintToString(text));
    language.tokens.count = 5;
    ParseEquations(text);
    EXPECT_EQ(language.tokens.count, 0);
    EXPECT_FALSE(language.parseFailed);
    EXPECT_FALSE(SyntaxErrorShown());
  }
  EXPECT_EQ(language.assignTarget, 23);
}

TEST_F(LanguageTest, NamesMetBeforeABadCharacterAreKept) {
  ParseEquations("NEWA=OLDB+1;NEWC");
  EXPECT_TRUE(SyntaxErrorShown());
  EXPECT_EQ(language.tokens.count, 0);
  EXPECT_EQ(language.variableNames[31], "NEWA");
  EXPECT_EQ(language.variableNames[32], "OLDB");
  EXPECT_EQ(language.variableNames[34], "");
}

// The token list holds 100 tokens, the appended line end included; the stacks hold
// 10 values and 10 operators of one statement.
TEST_F(LanguageTest, TextsBeyondTheTablesAreRefused) {
  struct Case {
    std::string text;
    bool accepted;
  };
  std::string sum = "Y=X";
  for (int i = 0; i < 49; ++i) sum += "+X";  // 99 tokens and the line end
  std::string nested = "Y=1";
  for (int i = 0; i < 9; ++i) nested += "+(1";  // ten values pending before the line end
  std::string negations = "Y=";
  for (int i = 0; i < 10; ++i) negations += "-(";  // ten operators pending
  std::string deep = "Y=";
  for (int i = 0; i < 400; ++i) deep += "(";
  const Case cases[] = {
      {sum, true},
      {sum + "+X", false},
      {sum + ":", false},
      {nested + "\r", true},
      {nested + "+(1\r", false},
      {"Y=1 2 3 4 5 6 7 8 9 10", true},
      {"Y=1 2 3 4 5 6 7 8 9 10 11", false},
      {negations + "X\r", true},
      {negations + "-(X\r", false},
      {"Y=IFF(X):1 2 3 4 5 6 7 8 9 10", true},
      {deep + "X", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LocateCursor(33, 1);
    PrintText(std::string(20, ' '));  // clears the previous case's message
    LocateCursor(33, 1);
    ParseEquations(c.text);
    EXPECT_EQ(language.tokens.count > 0, c.accepted);
    EXPECT_EQ(SyntaxErrorShown(), !c.accepted);
  }
}

TEST_F(LanguageTest, LiteralBeyondSinglePrecisionIsAnOverflow) {
  ParseEquations("Y=" + std::string(40, '9'));
  EXPECT_EQ(language.tokens.count, 0);
  EXPECT_EQ(LastErrorRaised(), kOverflow);
  EXPECT_FALSE(SyntaxErrorShown());
}

TEST_F(LanguageTest, LiteralOverflowTakesTheTrapsRestart) {
  InstallErrorTrap(HandleError);
  host.Key(" ");  // answers the trap's prompt
  EXPECT_THROW(ParseEquations("Y=" + std::string(40, '9') + "\r"), MainLoopRestart);
  EXPECT_EQ(language.tokens.count, 0);
}

// With slots 31 to 45 filled, the fourteenth new name lands in slot 46, whose value
// decides at the end of every parse whether SIN takes radians.
TEST_F(LanguageTest, SlotFortySixSwitchesSinToRadians) {
  for (int i = 1; i <= 13; ++i) FindVariable("V" + std::to_string(i));
  ParseEquations("RAD=1");
  ASSERT_EQ(language.variableNames[kSlotAngleMode], "RAD");
  EXPECT_EQ(language.angleFactor, kDegreesFactor);
  struct Case {
    float value;
    float factor;
  };
  for (const Case& c : {Case{1, 1}, Case{0.5f, kDegreesFactor}, Case{-1, kDegreesFactor}, Case{1, 1}}) {
    SCOPED_TRACE(c.value);
    language.variableValues[kSlotAngleMode] = c.value;
    ParseEquations("Y=SIN(X)");
    EXPECT_EQ(language.angleFactor, c.factor);
  }
}

TEST_F(LanguageTest, NewNamesFillTheFreeSlotsThenReplaceSlot100) {
  std::vector<int> slots;
  for (int i = 1; i <= 70; ++i) slots.push_back(FindVariable("N" + std::to_string(i)));
  std::vector<int> expected = {31, 32};
  for (int s = 34; s <= 43; ++s) expected.push_back(s);
  for (int s = 45; s <= 100; ++s) expected.push_back(s);
  expected.push_back(100);
  expected.push_back(100);
  EXPECT_EQ(slots, expected);
  EXPECT_EQ(language.variableNames[100], "N70");
  EXPECT_EQ(language.variableNames[99], "N67");

  // Known names keep their slots and values; slot 100 keeps its name until a
  // new one arrives, and the newcomer starts from 0.
  language.variableValues[100] = 7;
  language.variableValues[40] = 3;
  EXPECT_EQ(FindVariable("N70"), 100);
  EXPECT_EQ(language.variableValues[100], 7);
  EXPECT_EQ(FindVariable("N9"), 40);
  EXPECT_EQ(language.variableValues[40], 3);
  EXPECT_EQ(FindVariable("DRAW"), kSlotDraw);
  EXPECT_EQ(FindVariable("SOUND"), kSlotSound);
  EXPECT_EQ(FindVariable("FRESH"), 100);
  EXPECT_EQ(language.variableNames[100], "FRESH");
  EXPECT_EQ(language.variableValues[100], 0);
}

TEST_F(LanguageTest, DrawAndSoundAreFoundWhileEarlierSlotsAreFree) {
  EXPECT_EQ(FindVariable("SOUND"), kSlotSound);
  EXPECT_EQ(FindVariable("DRAW"), kSlotDraw);
  EXPECT_EQ(FindVariable("Y3"), 13);
  EXPECT_EQ(FindVariable("T"), kSlotT);
  EXPECT_EQ(language.variableNames[31], "");
}

// The names a text uses, for the recorded table's columns: each once, as the parser
// reads them, assigned or read, never a function's word, and nothing entered.
TEST(NamesInTextTest, NamesInTheOrderOfTheirFirstAppearance) {
  struct Case {
    const char* text;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"Y=X", {"Y", "X"}},
      {"x=5*t : y=50*t-.5*32*t^2 : draw=-1", {"X", "T", "Y", "DRAW"}},
      {"!g=32\ry1=sin(g*x)+iff(x>2)", {"G", "Y1", "X"}},
      {"sinx=sin (2): iff3=1.5e2", {"SINX", "SIN", "IFF3", "E2"}},
      {"2x3=x3.5", {"X3"}},
      {"", {}},
  };
  const auto namesBefore = language.variableNames;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NamesInText(c.text), c.names);
  }
  EXPECT_EQ(language.variableNames, namesBefore);
}

}  // namespace
}  // namespace quorvantix
