// The rules of the evaluator's two stacks, one statement for the evaluator that
// runs the tokens and for the parser's check that a token list fits the stacks. An
// operator's priority is its bracket level plus its kind code; a token other than
// unary minus first applies every pending operator of equal or higher priority.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "equations/tokens.h"

namespace quorvantix {

inline constexpr int kStackEntries = 10;  // entries above the sentinel at index 0

constexpr int Priority(TokenKind kind, int level) { return level + static_cast<int>(kind); }

// Whether the token (kind, level) applies the pending operator (pendingKind,
// pendingLevel) before it is pushed. A unary minus starts an operand, so it
// completes nothing before it: reducing would apply the pending operator without
// its right operand (2^-1 would be -1).
constexpr bool Completes(TokenKind kind, int level, TokenKind pendingKind, int pendingLevel) {
  return kind != TokenKind::Negate && Priority(kind, level) <= Priority(pendingKind, pendingLevel);
}

// Operators that combine the value below the top with the top, so that applying
// them drops the value pointer by one. Unary minus works in place; separators and
// the sentinel compute nothing.
constexpr bool TakesLeftOperand(TokenKind kind) {
  switch (kind) {
    case TokenKind::Less:
    case TokenKind::Greater:
    case TokenKind::Add:
    case TokenKind::Subtract:
    case TokenKind::Multiply:
    case TokenKind::Divide:
    case TokenKind::Power:
    case TokenKind::Function: return true;
    default: return false;
  }
}

// The reduce step before the token (kind, level) is pushed: applies the pending
// operators it completes, top first. The operator stack is kinds and levels with
// entries 1..pointer; applyTop applies and pops the top entry and returns false to
// stop. False when applyTop stopped the step.
template <typename Level, typename Pointer, typename ApplyTop>
bool ReducePending(TokenKind kind, int level, const std::array<TokenKind, kStackEntries + 1>& kinds,
                   const std::array<Level, kStackEntries + 1>& levels, const Pointer& pointer, ApplyTop applyTop) {
  while (pointer > 0) {
    const auto top = static_cast<std::size_t>(pointer);
    if (!Completes(kind, level, kinds[top], levels[top])) break;
    if (!applyTop()) return false;
  }
  return true;
}

// Whether every statement of a token list stays within both stacks, whatever
// values its variables hold and whichever way its IFFs go.
bool TokensFitStacks(const TokenList& tokens);

}  // namespace quorvantix
