// The token list the parser makes and the evaluator runs.
#pragma once

#include <array>
#include <cstdint>

namespace quorvantix {

inline constexpr int kMaxTokens = 100;  // tokens 1..100; index 0 reads as no token

// Token kinds; an operator's code is also its priority within one bracket level.
enum class TokenKind : std::int16_t {
  Invalid = 0,       // an unrecognised character
  LineEnd = 1,       // carriage return; value: the assignment target slot
  StatementEnd = 2,  // ":"; value: the assignment target slot
  Function = 3,      // "SIN(" or "IFF(" ; value kSinCode or kIffCode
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

// The codes a Function token carries; the evaluator keeps the code below the
// function's argument on the value stack.
inline constexpr float kSinCode = 1.0f;
inline constexpr float kIffCode = 15.0f;

struct TokenList {
  std::array<TokenKind, kMaxTokens + 1> kind{};
  std::array<float, kMaxTokens + 1> value{};
  std::array<std::int16_t, kMaxTokens + 1> level{};  // bracket level, a multiple of 100
  std::int16_t count = 0;                            // tokens 1..count; 0 after a failed parse
  // The evaluator's compiled plan made from these tokens, 0 for none. Whatever
  // changes the tokens sets it back to 0, as a fresh TokenList and the parser do.
  std::uint32_t planStamp = 0;
};

}  // namespace quorvantix
