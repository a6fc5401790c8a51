// The evaluator: runs the token list once with a value stack and an operator stack.
#pragma once

#include <array>
#include <cstdint>

#include "equations/language.h"
#include "equations/stack_rules.h"

namespace quorvantix {

struct EvaluatorState {
  std::array<float, kStackEntries + 1> valueStack{};
  std::int16_t valuePointer = 0;
  std::array<TokenKind, kStackEntries + 1> operatorKind{};
  std::array<std::int16_t, kStackEntries + 1> operatorLevel{};
  std::int16_t operatorPointer = 0;
  std::int16_t lineCounter = 0;  // the equation line being evaluated, from 1
  std::int16_t tokenIndex = 0;   // the token being processed
  std::int16_t evaluating = 0;   // 1 while EvaluateTokens runs
  std::int16_t lineGraph = 0;    // the graph the current line plots on
};

extern EvaluatorState evaluator;

// What the evaluator hands on: the end of each line, to plot the line's point on
// its graph, and each assignment to T, so that T counts on from the value
// assigned. The plot run installs both; a hook left empty does nothing.
struct EvaluatorHooks {
  void (*lineEnd)(std::int16_t line, std::int16_t graph) = nullptr;
  void (*timeAssigned)(float value) = nullptr;
};

void InstallEvaluatorHooks(const EvaluatorHooks& hooks);

// Evaluates the current token list against the variable table, calling the
// line-end hook at the end of every line.
void EvaluateTokens();

// Evaluates as EvaluateTokens does, by walking the tokens alone, without the plan
// compiled from them: the definition the plan keeps to, for tests.
void EvaluateTokensByWalking();

// Moves the token index to the last token, so that the current pass ends after the
// step being evaluated.
void EndEvaluationPass();

}  // namespace quorvantix
