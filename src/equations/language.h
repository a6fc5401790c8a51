// The equation language: the equation text, the variable table, the token list
// and the parser that turns one text into tokens with bracket levels.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "equations/tokens.h"

namespace quorvantix {

inline constexpr int kVariableSlots = 101;  // slots 0..100

// Slots with a fixed meaning. Graph g owns slots g (X), 10 + g (Y) and 20 + g (Z).
inline constexpr int kSlotX = 0;
inline constexpr int kSlotY = 10;
inline constexpr int kSlotZ = 20;
inline constexpr int kSlotT = 30;
inline constexpr int kSlotDraw = 33;
inline constexpr int kSlotSound = 44;
inline constexpr int kSlotAngleMode = 46;  // value 1 at the end of a parse: SIN in radians

inline constexpr float kDegreesFactor = 0.01745328f;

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

// The variable names of a text (upper case), each once, in the order in which they
// first appear, as the parser reads them: assigned and read names alike, not the
// functions' words. Changes nothing.
std::vector<std::string> NamesInText(const std::string& text);

// The slot of a name, entering it as a new variable (value 0) when unknown.
std::int16_t FindVariable(const std::string& name);

}  // namespace quorvantix
