// The parser's check that a token list fits the evaluator's stacks, by the
// evaluator's own rules.
#include "equations/stack_rules.h"

#include <algorithm>

namespace quorvantix {

bool TokensFitStacks(const TokenList& tokens) {
  const auto index = [](int i) { return static_cast<std::size_t>(i); };
  const int count = std::clamp(static_cast<int>(tokens.count), 0, kMaxTokens);
  // Follows every path the evaluator can take, counting only stack depths. Each
  // path starts at a token with empty stacks: the first at token 1, and one after
  // every token that applies a function, since that may be a true IFF. A false IFF
  // resumes after its line end, where the path that reached the IFF resumes too.
  std::array<bool, kMaxTokens + 2> followed{};
  std::array<int, kMaxTokens + 2> starts{};
  int pending = 0;
  const auto follow = [&](int start) {
    if (start > count || followed[index(start)]) return;
    followed[index(start)] = true;
    starts[index(pending++)] = start;
  };
  follow(1);
  while (pending > 0) {
    int values = 0;
    int operators = 0;
    std::array<TokenKind, kStackEntries + 1> kinds{};
    std::array<std::int16_t, kStackEntries + 1> levels{};
    for (int i = starts[index(--pending)]; i <= count; ++i) {
      const TokenKind kind = tokens.kind[index(i)];
      const std::int16_t level = tokens.level[index(i)];
      if (kind == TokenKind::Number || kind == TokenKind::Variable) {
        if (values >= kStackEntries) return false;
        ++values;
        continue;
      }
      if (kind != TokenKind::Function) {
        ReducePending(kind, level, kinds, levels, operators, [&] {
          const TokenKind applied = kinds[index(operators--)];
          if (applied == TokenKind::Function) follow(i + 1);
          if (TakesLeftOperand(applied)) values = std::max(values - 1, 0);
          return true;
        });
      } else if (values >= kStackEntries) {
        return false;
      } else {
        ++values;
      }
      if (operators >= kStackEntries) return false;
      ++operators;
      kinds[index(operators)] = kind;
      levels[index(operators)] = level;
      if (kind == TokenKind::StatementEnd || kind == TokenKind::LineEnd) {
        values = 0;
        operators = 0;
      }
    }
  }
  return true;
}

}  // namespace quorvantix
