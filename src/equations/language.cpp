// The equation language: the parser that turns one equation text into the token
// list, and the variable table's name lookup.
#include "equations/language.h"

#include <cstddef>
#include <string_view>

#include "equations/decimal.h"
#include "equations/stack_rules.h"
#include "platform/errors.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace quorvantix {

LanguageState language;

namespace {

constexpr int kLevelStep = 100;
// Deeper nesting is refused, so that a level plus a kind code always fits 16 bits.
constexpr int kMaxBracketLevel = 32700;

enum class ScanResult { Complete, SyntaxError, LiteralOverflow };

bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsOpening(char c) { return c == '(' || c == '[' || c == '{'; }
bool IsClosing(char c) { return c == ')' || c == ']' || c == '}'; }
bool IsValueKind(TokenKind kind) { return kind == TokenKind::Number || kind == TokenKind::Variable; }

// Only a to z change; the code page's other letters stay as typed.
std::string UpperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Reads a run of digits and points. A second point ends the value but not the run,
// so "1.2.3" is the number 1.2. False when the value does not fit single precision.
bool ReadLiteral(std::string_view run, float& value) {
  const std::size_t secondPoint = run.find('.', run.find('.') + 1);
  return FloatFromDecimal(run.substr(0, secondPoint), value);
}

// The scanner's position in the text and its token output.
struct Scanner {
  const std::string& text;
  TokenList& tokens;
  std::size_t position = 0;
  int bracketLevel = 0;
  bool statementStart = true;  // nothing but spaces since the last separator

  char At(std::size_t index) const { return index < text.size() ? text[index] : ' '; }
  TokenKind Previous() const { return tokens.kind[static_cast<std::size_t>(tokens.count)]; }

  // Appends a token; false when the token list is full.
  bool Add(TokenKind kind, float value, int level) {
    if (tokens.count >= kMaxTokens) return false;
    ++tokens.count;
    const auto index = static_cast<std::size_t>(tokens.count);
    tokens.kind[index] = kind;
    tokens.value[index] = value;
    tokens.level[index] = static_cast<std::int16_t>(level);
    return true;
  }
};

bool ScanName(Scanner& scanner) {
  const std::string& text = scanner.text;
  std::size_t end = scanner.position;
  while (end < text.size() && (IsLetter(text[end]) || IsDigit(text[end]))) ++end;
  const std::int16_t slot = FindVariable(text.substr(scanner.position, end - scanner.position));
  const bool startsStatement = scanner.statementStart;
  scanner.position = end;
  scanner.statementStart = false;
  std::size_t next = end;
  while (next < text.size() && text[next] == ' ') ++next;
  if (startsStatement && scanner.At(next) == '=') {
    // The target of an assignment produces no token; the separators carry it.
    language.assignTarget = slot;
    scanner.position = next + 1;
    return true;
  }
  return scanner.Add(TokenKind::Variable, static_cast<float>(slot), scanner.bracketLevel);
}

TokenKind OperatorKind(char c) {
  switch (c) {
    case '<': return TokenKind::Less;
    case '>': return TokenKind::Greater;
    case '+': return TokenKind::Add;
    case '*': return TokenKind::Multiply;
    case '/': return TokenKind::Divide;
    case '^': return TokenKind::Power;
    default: return TokenKind::Invalid;
  }
}

// A function's name and its own bracket: the bracket opens a level, and the
// function sits on the new level.
bool ScanFunction(Scanner& scanner, std::string_view name) {
  scanner.bracketLevel += kLevelStep;
  if (scanner.bracketLevel > kMaxBracketLevel) return false;
  if (!scanner.Add(TokenKind::Function, name == "SIN" ? 1.0f : 15.0f, scanner.bracketLevel)) return false;
  scanner.position += name.size() + 1;
  scanner.statementStart = false;
  return true;
}

ScanResult ScanNumber(Scanner& scanner) {
  const std::string& text = scanner.text;
  const std::size_t start = scanner.position;
  std::size_t end = start;
  while (end < text.size() && (IsDigit(text[end]) || text[end] == '.')) ++end;
  float value = 0.0f;
  if (!ReadLiteral(std::string_view(text).substr(start, end - start), value)) return ScanResult::LiteralOverflow;
  if (!scanner.Add(TokenKind::Number, value, scanner.bracketLevel)) return ScanResult::SyntaxError;
  scanner.position = end;
  return ScanResult::Complete;
}

// A carriage return ends the line with a LineEnd token carrying the target.
bool ScanLineEnd(Scanner& scanner) {
  const TokenKind previous = scanner.Previous();
  if (previous == TokenKind::LineEnd || previous == TokenKind::StatementEnd || scanner.tokens.count == 0) {
    // Empty lines vanish, and a line ending in ":" runs on into the next one;
    // the separator standing last then belongs to no bracket.
    scanner.tokens.level[static_cast<std::size_t>(scanner.tokens.count)] = 0;
  } else if (!scanner.Add(TokenKind::LineEnd, static_cast<float>(language.assignTarget), 0)) {
    return false;
  }
  scanner.bracketLevel = 0;
  scanner.statementStart = true;
  return true;
}

// A character that is neither blank, letter nor digit, already passed over: a
// bracket, a separator or an operator. False for any other.
bool ScanMark(Scanner& scanner, char c) {
  if (IsOpening(c)) {
    scanner.bracketLevel += kLevelStep;
    return scanner.bracketLevel <= kMaxBracketLevel;
  }
  if (IsClosing(c)) {
    // A closing bracket without its opening one would put the line below level 0.
    scanner.bracketLevel -= kLevelStep;
    return scanner.bracketLevel >= 0;
  }
  if (c == ':') {
    scanner.statementStart = true;
    return scanner.Add(TokenKind::StatementEnd, static_cast<float>(language.assignTarget), scanner.bracketLevel);
  }
  if (c == kCarriageReturn) return ScanLineEnd(scanner);
  TokenKind kind = OperatorKind(c);
  if (c == '-') {
    // Brackets make no tokens, so a minus after any opening bracket negates.
    kind = IsValueKind(scanner.Previous()) ? TokenKind::Subtract : TokenKind::Negate;
  }
  return kind != TokenKind::Invalid && scanner.Add(kind, 0.0f, scanner.bracketLevel);
}

// Scans the whole (upper-case) text into the token list, ending it with a LineEnd.
// The text it accepts, blanks being allowed anywhere between tokens:
//
//   text      = { line CR } [ line ]
//   line      = [ statement ] { ":" [ statement ] }
//   statement = [ name "=" ] { token }
//   token     = name | number | function | bracket | operator
//   name      = letter { letter | digit }
//   number    = ( digit | "." ) { digit | "." }    a second point ends the value
//   function  = ( "SIN" | "IFF" ) opening
//   bracket   = opening | ")" | "]" | "}"
//   opening   = "(" | "[" | "{"
//   operator  = "<" | ">" | "+" | "-" | "*" | "/" | "^"
//
// Brackets make no tokens: they set the level of the tokens between them, at most
// 327 deep and never below the line's own. A minus after a name or number
// subtracts; anywhere else it negates. Any other character is a syntax error, and
// so is a 101st token; a number past single precision is an overflow.
ScanResult ScanTokens(Scanner& scanner) {
  const std::string& text = scanner.text;
  while (scanner.position < text.size()) {
    const std::size_t i = scanner.position;
    const char c = text[i];
    if (c == ' ') {
      ++scanner.position;
      continue;
    }
    if (IsLetter(c)) {
      const std::string_view three = std::string_view(text).substr(i, 3);
      const bool function = IsOpening(scanner.At(i + 3)) && (three == "SIN" || three == "IFF");
      if (!(function ? ScanFunction(scanner, three) : ScanName(scanner))) return ScanResult::SyntaxError;
      continue;
    }
    scanner.statementStart = false;
    if (IsDigit(c) || c == '.') {
      const ScanResult result = ScanNumber(scanner);
      if (result != ScanResult::Complete) return result;
      continue;
    }
    ++scanner.position;
    if (!ScanMark(scanner, c)) return ScanResult::SyntaxError;
  }
  // A text without any token (empty, blanks, bare assignment targets) holds no
  // statement: it stays empty rather than getting a line end that would store and
  // plot whatever the value stack last held.
  if (scanner.tokens.count > 0 && scanner.Previous() != TokenKind::LineEnd &&
      !scanner.Add(TokenKind::LineEnd, static_cast<float>(language.assignTarget), scanner.bracketLevel)) {
    return ScanResult::SyntaxError;
  }
  return ScanResult::Complete;
}

}  // namespace

std::vector<std::string> NamesInText(const std::string& text) {
  const std::string upper = UpperCase(text);
  std::vector<std::string> names;
  std::size_t i = 0;
  while (i < upper.size()) {
    const char c = upper[i];
    if (IsDigit(c) || c == '.') {
      // A number's digits and points are never part of a name.
      while (i < upper.size() && (IsDigit(upper[i]) || upper[i] == '.')) ++i;
      continue;
    }
    if (!IsLetter(c)) {
      ++i;
      continue;
    }
    const std::string_view three = std::string_view(upper).substr(i, 3);
    if (i + 3 < upper.size() && IsOpening(upper[i + 3]) && (three == "SIN" || three == "IFF")) {
      i += 4;
      continue;
    }
    std::size_t end = i;
    while (end < upper.size() && (IsLetter(upper[end]) || IsDigit(upper[end]))) ++end;
    std::string name = upper.substr(i, end - i);
    bool known = false;
    for (const std::string& seen : names) known = known || seen == name;
    if (!known) names.push_back(std::move(name));
    i = end;
  }
  return names;
}

void ParseEquations(const std::string& text) {
  TokenList& tokens = language.tokens;
  tokens.count = 0;
  tokens.planStamp = 0;
  tokens.kind[0] = TokenKind::Invalid;
  tokens.value[0] = 0.0f;
  tokens.level[0] = 0;
  language.bracketLevel = 0;

  const std::string upper = UpperCase(text);
  Scanner scanner{upper, tokens};
  const ScanResult result = ScanTokens(scanner);
  language.bracketLevel = static_cast<std::int16_t>(scanner.bracketLevel);
  language.angleFactor = language.variableValues[kSlotAngleMode] == 1.0f ? 1.0f : kDegreesFactor;

  language.parseFailed = result != ScanResult::Complete || !TokensFitStacks(tokens);
  if (result == ScanResult::LiteralOverflow) {
    tokens.count = 0;
    RaiseError(kOverflow);
    return;
  }
  if (language.parseFailed) {
    PrintLine("Syntax Error");
    tokens.count = 0;
  }
}

std::int16_t FindVariable(const std::string& name) {
  auto& names = language.variableNames;
  std::size_t slot = 0;
  for (; slot < kVariableSlots - 1; ++slot) {
    if (names[slot].empty()) break;
    if (names[slot] == name) return static_cast<std::int16_t>(slot);
  }
  // Slot 100 takes every name that finds no room; a name already there keeps its
  // value rather than being entered afresh at each parse.
  if (slot == kVariableSlots - 1 && names[slot] == name) return static_cast<std::int16_t>(slot);
  // The search stops at the first free slot, which lies before DRAW and SOUND
  // until slots 31 to 43 are taken.
  if (name == names[kSlotDraw]) return kSlotDraw;
  if (name == names[kSlotSound]) return kSlotSound;
  names[slot] = name;
  language.variableValues[slot] = 0.0f;
  return static_cast<std::int16_t>(slot);
}

}  // namespace quorvantix
