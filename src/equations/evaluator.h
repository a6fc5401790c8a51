// The evaluator: runs the token list once with a value stack and an operator stack.
#pragma once

#include <array>
#include <cstdint>

#include "equations/language.h"

namespace quorvantix {

inline constexpr int kStackEntries = 10;  // entries above the sentinel at index 0

struct EvaluatorState {
  std::array<float, kStackEntries + 1> valueStack{};
  std::int16_t valuePointer = 0;
  std::array<TokenKind, kStackEntries + 1> operatorKind{};
  std::array<std::int16_t, kStackEntries + 1> operatorLevel{};
  std::int16_t operatorPointer = 0;
  std::int16_t lineCounter = 0;  // the equation line being evaluated, from 1
  std::int16_t tokenIndex = 0;   // the token being processed; the error trap moves it
  std::int16_t evaluating = 0;   // 1 while EvaluateTokens runs
  std::int16_t lineGraph = 0;    // the graph the current line plots on
};

extern EvaluatorState evaluator;

// Evaluates the current token list against the variable table, calling
// PlotLineEnd at the end of every line.
void EvaluateTokens();

// Evaluates as EvaluateTokens does, by walking the tokens alone, without the plan
// compiled from them: the definition the plan keeps to, for tests.
void EvaluateTokensByWalking();

// Whether every statement of a token list stays within both stacks, whatever
// values its variables hold and whichever way its IFFs go.
bool TokensFitStacks(const TokenList& tokens);

}  // namespace quorvantix
