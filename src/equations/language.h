// The equation language: the equation text, the variable table, the token list
// and the parser that turns one text into tokens with bracket levels.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quorvantix {

inline constexpr int kVariableSlots = 101;  // slots 0..100
inline constexpr int kMaxTokens = 100;      // tokens 1..100; index 0 reads as no token

// Slots with a fixed meaning. Graph g owns slots g (X), 10 + g (Y) and 20 + g (Z).
inline constexpr int kSlotX = 0;
inline constexpr int kSlotY = 10;
inline constexpr int kSlotZ = 20;
inline constexpr int kSlotT = 30;
inline constexpr int kSlotDraw = 33;
inline constexpr int kSlotSound = 44;
inline constexpr int kSlotAngleMode = 46;  // value 1 at the end of a parse: SIN in radians

inline constexpr float kDegreesFactor = 0.01745328f;

// Token kinds; an operator's code is also its priority within one bracket level.
enum class TokenKind : std::int16_t {
  Invalid = 0,       // an unrecognised character
  LineEnd = 1,       // carriage return; value: the assignment target slot
  StatementEnd = 2,  // ":"; value: the assignment target slot
  Function = 3,      // "SIN(" or "IFF(" ; value 1 (SIN) or 15 (IFF)
  Number = 4,        // value: the number
  Less = 5,
  Greater = 6,
  Add = 7,
  Subtract = 8,  // "-" directly after a value
  Multiply = 9,
  Divide = 10,
  Negate = 11,  // "-" anywhere else
  Power = 12,
  Variable = 14,  // value: the variable's slot
};

struct TokenList {
  std::array<TokenKind, kMaxTokens + 1> kind{};
  std::array<float, kMaxTokens + 1> value{};
  std::array<std::int16_t, kMaxTokens + 1> level{};  // bracket level, a multiple of 100
  std::int16_t count = 0;                            // tokens 1..count; 0 after a failed parse
  // The evaluator's compiled plan made from these tokens, 0 for none. Whatever
  // changes the tokens sets it back to 0, as a fresh TokenList and the parser do.
  std::uint32_t planStamp = 0;
};

struct LanguageState {
  std::string equationLines;                              // the whole equation text, lines separated by code 13
  std::array<std::string, kVariableSlots> variableNames;  // upper case; empty = free
  std::array<float, kVariableSlots> variableValues{};
  TokenList tokens;
  std::int16_t bracketLevel = 0;
  std::int16_t assignTarget = 0;  // the latest assignment target of any parse
  float angleFactor = kDegreesFactor;
  bool parseFailed = false;  // the latest parse was refused; a count of 0 alone may be a text without statements
};

extern LanguageState language;

// Parses one equation text into the token list, entering new names into the
// variable table. Prints "Syntax Error" and leaves the count 0 when it fails; a
// text without statements also gives a count of 0, without a message.
void ParseEquations(const std::string& text);

// The slot of a name, entering it as a new variable (value 0) when unknown.
std::int16_t FindVariable(const std::string& name);

}  // namespace quorvantix
