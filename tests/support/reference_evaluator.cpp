// A frozen copy of the evaluator as it was before its compiled plan, kept only
// to test the new evaluator against over generated texts; it works on the same
// tables as the real one.
#include "support/reference_evaluator.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "equations/evaluator.h"
#include "equations/language.h"
#include "equations/plot_run.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "platform/sound.h"

namespace quorvantix::testing {

namespace {

constexpr float kSinCode = 1.0f;
constexpr float kIffCode = 15.0f;
constexpr float kSinArgumentLimit = 2147483648.0f;  // 2^31: larger arguments are refused
constexpr float kBlankImage = 32.0f;                // DRAW after a true IFF
constexpr float kLowestTone = 37.0f;                // SOUND values from here sound a tone
constexpr int kToneModulus = 10000;
constexpr double kToneTicks = 0.5;

enum class Outcome { Done, Overflow, IffTrue, IffFalse };

std::size_t Index(int i) { return static_cast<std::size_t>(i); }

int Priority(TokenKind kind, int level) { return level + static_cast<int>(kind); }

// Operators that combine the value below the top with the top, so that applying
// them drops the value pointer by one. Unary minus works in place; separators and
// the sentinel compute nothing.
bool TakesLeftOperand(TokenKind kind) {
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

// The variable slot a token's value names, or -1 when it names none.
int SlotOf(float value) {
  if (!(value >= 0.0f && value < static_cast<float>(kVariableSlots))) return -1;
  const int slot = static_cast<int>(value);
  return static_cast<float>(slot) == value ? slot : -1;
}

void EmptyStacks() {
  evaluator.valuePointer = 0;
  evaluator.valueStack[0] = 0.0f;
  evaluator.operatorPointer = 0;
  evaluator.operatorKind[0] = TokenKind::Invalid;
  evaluator.operatorLevel[0] = 0;
}

// Moves the token index to the last token, so that the pass ends after this step.
void EndPass() { evaluator.tokenIndex = language.tokens.count; }

bool PushValue(float value) {
  if (evaluator.valuePointer >= kStackEntries) return false;
  ++evaluator.valuePointer;
  evaluator.valueStack[Index(evaluator.valuePointer)] = value;
  return true;
}

bool PushOperator(TokenKind kind, std::int16_t level) {
  if (evaluator.operatorPointer >= kStackEntries) return false;
  ++evaluator.operatorPointer;
  evaluator.operatorKind[Index(evaluator.operatorPointer)] = kind;
  evaluator.operatorLevel[Index(evaluator.operatorPointer)] = level;
  return true;
}

// Computes left (kind) right into result. Returns the error the step raised, 0 for
// none; a failed step leaves result alone. A result that single precision cannot
// hold is an overflow.
int Compute(TokenKind kind, float left, float right, float& result) {
  float value = 0.0f;
  switch (kind) {
    case TokenKind::Less: value = left < right ? 1.0f : 0.0f; break;
    case TokenKind::Greater: value = left > right ? 1.0f : 0.0f; break;
    case TokenKind::Add: value = left + right; break;
    case TokenKind::Subtract: value = left - right; break;
    case TokenKind::Multiply: value = left * right; break;
    case TokenKind::Divide:
      if (right == 0.0f) {
        // Dividing by zero only beeps; the dividend stands as the result.
        Beep();
        value = left;
      } else {
        value = left / right;
      }
      break;
    case TokenKind::Power:
      if (left < 0.0f && std::trunc(right) != right) {
        RaiseError(kIllegalFunctionCall);
        return kIllegalFunctionCall;
      }
      value = std::pow(left, right);
      break;
    default: return 0;
  }
  if (!std::isfinite(value)) {
    RaiseError(kOverflow);
    return kOverflow;
  }
  result = value;
  return 0;
}

// Applies the operator on top of the operator stack and pops it. A value missing
// below the bottom of the value stack reads as 0, and the pointer stays at 0.
Outcome ApplyTopOperator() {
  const TokenKind kind = evaluator.operatorKind[Index(evaluator.operatorPointer)];
  --evaluator.operatorPointer;
  auto& stack = evaluator.valueStack;
  const int top = evaluator.valuePointer;
  if (kind == TokenKind::Negate) {
    stack[Index(top)] = -stack[Index(top)];
    return Outcome::Done;
  }
  if (!TakesLeftOperand(kind)) return Outcome::Done;
  const int leftIndex = std::max(top - 1, 0);
  const float left = top > 0 ? stack[Index(leftIndex)] : 0.0f;
  const float right = stack[Index(top)];
  evaluator.valuePointer = static_cast<std::int16_t>(leftIndex);
  if (kind == TokenKind::Function) {
    // The value below the argument is the function's code.
    if (left == kIffCode) return right > 0.0f ? Outcome::IffTrue : Outcome::IffFalse;
    if (left == kSinCode) {
      const float argument = right * language.angleFactor;
      if (!(std::fabs(argument) < kSinArgumentLimit)) {
        RaiseError(kIllegalFunctionCall);
        return Outcome::Done;
      }
      stack[Index(leftIndex)] = std::sin(argument);
    }
    return Outcome::Done;
  }
  return Compute(kind, left, right, stack[Index(leftIndex)]) == kOverflow ? Outcome::Overflow : Outcome::Done;
}

// Sounds the tone that SOUND asks for, once: SOUND returns to 0 afterwards. False
// when SOUND did not fit a 16-bit number (an overflow).
bool CheckSound() {
  float& sound = language.variableValues[kSlotSound];
  if (!(sound >= kLowestTone)) return true;
  std::int16_t whole = 0;
  const bool fits = ToInteger16(sound, whole);
  if (fits) PlayTone(std::abs(whole % kToneModulus), kToneTicks);
  sound = 0.0f;
  return fits;
}

// Stores the statement's result, the value at index 1, into the target slot.
void Assign(float targetValue) {
  const int slot = SlotOf(targetValue);
  if (slot < 0) return;
  const float result = evaluator.valueStack[1];
  if (slot < kSlotT) evaluator.lineGraph = static_cast<std::int16_t>(slot % 10);
  // T goes on counting from the value assigned to it.
  if (slot == kSlotT) plotRun.timeOrigin = static_cast<float>(TimerSeconds()) - result;
  language.variableValues[Index(slot)] = result;
}

void EndLine(float targetValue, bool assign) {
  ++evaluator.lineCounter;
  if (assign) Assign(targetValue);
  PlotLineEnd(evaluator.lineCounter, evaluator.lineGraph);
  EmptyStacks();
}

// Whether the error trap has ended the pass during the step at token i: it moves
// the token index to the last token after an overflow, so an overflow at the last
// token ends the pass as well.
bool PassEnded(int i, bool overflowed) {
  return evaluator.tokenIndex != i || (overflowed && i >= language.tokens.count);
}

// An operator or separator token at index i: reduce, push, then act on it.
void EvaluateOperatorToken(int i, int count) {
  const TokenList& tokens = language.tokens;
  const TokenKind kind = tokens.kind[Index(i)];
  const std::int16_t level = tokens.level[Index(i)];
  const float value = tokens.value[Index(i)];
  const int priority = Priority(kind, level);
  // A unary minus starts an operand, so it completes nothing before it: reducing
  // would apply the pending operator without its right operand (2^-1 would be -1).
  const bool reduces = kind != TokenKind::Negate;
  while (reduces && evaluator.operatorPointer > 0 &&
         priority <= Priority(evaluator.operatorKind[Index(evaluator.operatorPointer)],
                              evaluator.operatorLevel[Index(evaluator.operatorPointer)])) {
    const Outcome outcome = ApplyTopOperator();
    if (PassEnded(i, outcome == Outcome::Overflow)) return;
    if (outcome == Outcome::IffFalse) {
      // The rest of the line is skipped; its line number is used up all the same.
      ++evaluator.lineCounter;
      EmptyStacks();
      int next = i;
      while (next < count && tokens.kind[Index(next)] != TokenKind::LineEnd) ++next;
      evaluator.tokenIndex = static_cast<std::int16_t>(next);
      return;
    }
    if (outcome == Outcome::IffTrue) {
      // The token that closed the IFF is not pushed and makes no assignment. An IFF
      // closed by its line's end still ends the line, so that the line plots and
      // the lines after it keep their numbers.
      EmptyStacks();
      language.variableValues[kSlotDraw] = kBlankImage;
      if (kind == TokenKind::LineEnd) EndLine(value, false);
      return;
    }
  }
  if (!PushOperator(kind, level)) {
    EndPass();
    return;
  }
  if (PassEnded(i, !CheckSound())) return;
  if (kind == TokenKind::StatementEnd) {
    Assign(value);
    EmptyStacks();
  } else if (kind == TokenKind::LineEnd) {
    EndLine(value, true);
  }
}

void EvaluateToken(int i, int count) {
  const TokenList& tokens = language.tokens;
  const float value = tokens.value[Index(i)];
  switch (tokens.kind[Index(i)]) {
    case TokenKind::Number:
      if (!PushValue(value)) EndPass();
      break;
    case TokenKind::Variable: {
      const int slot = SlotOf(value);
      if (!PushValue(slot >= 0 ? language.variableValues[Index(slot)] : 0.0f)) EndPass();
      break;
    }
    case TokenKind::Function:
      // The function's code goes below its argument on the value stack.
      if (evaluator.valuePointer >= kStackEntries || evaluator.operatorPointer >= kStackEntries) {
        EndPass();
        break;
      }
      PushOperator(TokenKind::Function, tokens.level[Index(i)]);
      PushValue(value);
      break;
    default: EvaluateOperatorToken(i, count);
  }
}

}  // namespace

void ReferenceEvaluateTokens() {
  EmptyStacks();
  evaluator.lineCounter = 0;
  evaluator.evaluating = 1;
  const int count = std::clamp(static_cast<int>(language.tokens.count), 0, kMaxTokens);
  try {
    // The index is shared: the error trap moves it to the last token to end the pass.
    for (evaluator.tokenIndex = 1; evaluator.tokenIndex <= count; ++evaluator.tokenIndex) {
      EvaluateToken(evaluator.tokenIndex, count);
    }
  } catch (...) {
    evaluator.evaluating = 0;
    throw;
  }
  evaluator.evaluating = 0;
}

}  // namespace quorvantix::testing
