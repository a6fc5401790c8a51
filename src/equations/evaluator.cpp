// The evaluator: runs the token list once from first token to last with a value
// stack and an operator stack, by the rules of equations/stack_rules.h. This token
// walk defines the evaluation; EvaluateTokens (equations/evaluation_plan.cpp) runs
// the compiled plan as far as it goes first and leaves the rest to the walk.
#include "equations/evaluator.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "equations/evaluation_rules.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "platform/scope_exit.h"
#include "platform/sound.h"

namespace quorvantix {

EvaluatorState evaluator;

void EndEvaluationPass() { evaluator.tokenIndex = language.tokens.count; }

namespace {

constexpr int kToneModulus = 10000;
constexpr double kToneTicks = 0.5;

enum class Outcome { Done, Overflow, IffTrue, IffFalse };

std::size_t Index(int i) { return static_cast<std::size_t>(i); }

void EmptyStacks() {
  evaluator.valuePointer = 0;
  evaluator.valueStack[0] = 0.0f;
  evaluator.operatorPointer = 0;
  evaluator.operatorKind[0] = TokenKind::Invalid;
  evaluator.operatorLevel[0] = 0;
}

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
// none; a failed step leaves result alone. Dividing by zero only beeps: the
// dividend stands as the result.
int Compute(TokenKind kind, float left, float right, float& result) {
  switch (BinaryOf(kind, left, right, result)) {
    case OperationResult::Value:
    case OperationResult::NoOperation: return 0;
    case OperationResult::ZeroDivide:
      Beep();
      if (Checked(left, result) == OperationResult::Value) return 0;
      break;
    case OperationResult::IllegalCall: RaiseError(kIllegalFunctionCall); return kIllegalFunctionCall;
    case OperationResult::Overflow: break;
  }
  RaiseError(kOverflow);
  return kOverflow;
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
    if (left == kSinCode && SineOf(right * language.angleFactor, stack[Index(leftIndex)]) != OperationResult::Value) {
      RaiseError(kIllegalFunctionCall);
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
  if (slot == kSlotT) CallTimeAssignedHook(result);
  language.variableValues[Index(slot)] = result;
}

void EndLine(float targetValue, bool assign) {
  ++evaluator.lineCounter;
  if (assign) Assign(targetValue);
  CallLineEndHook(evaluator.lineCounter, evaluator.lineGraph);
  EmptyStacks();
}

// Whether the error trap has ended the pass during the step at token i: it moves
// the token index to the last token after an overflow, so an overflow at the last
// token ends the pass as well.
bool PassEnded(int i, bool overflowed) {
  return evaluator.tokenIndex != i || (overflowed && i >= language.tokens.count);
}

// Applies the top operator as the operator or separator token at index i
// completes it. False when token i has nothing more to do: the pass has ended, or
// an IFF has decided the way on.
bool ApplyCompleted(int i, int count) {
  const TokenList& tokens = language.tokens;
  const Outcome outcome = ApplyTopOperator();
  if (PassEnded(i, outcome == Outcome::Overflow)) return false;
  if (outcome == Outcome::IffFalse) {
    // The rest of the line is skipped; its line number is used up all the same.
    ++evaluator.lineCounter;
    EmptyStacks();
    int next = i;
    while (next < count && tokens.kind[Index(next)] != TokenKind::LineEnd) ++next;
    evaluator.tokenIndex = static_cast<std::int16_t>(next);
    return false;
  }
  if (outcome == Outcome::IffTrue) {
    // The token that closed the IFF is not pushed and makes no assignment. An IFF
    // closed by its line's end still ends the line, so that the line plots and
    // the lines after it keep their numbers.
    EmptyStacks();
    language.variableValues[kSlotDraw] = kBlankImage;
    if (tokens.kind[Index(i)] == TokenKind::LineEnd) EndLine(tokens.value[Index(i)], false);
    return false;
  }
  return true;
}

// An operator or separator token at index i: reduce, push, then act on it.
void EvaluateOperatorToken(int i, int count) {
  const TokenList& tokens = language.tokens;
  const TokenKind kind = tokens.kind[Index(i)];
  const std::int16_t level = tokens.level[Index(i)];
  const float value = tokens.value[Index(i)];
  if (!ReducePending(kind, level, evaluator.operatorKind, evaluator.operatorLevel, evaluator.operatorPointer,
                     [&] { return ApplyCompleted(i, count); })) {
    return;
  }
  if (!PushOperator(kind, level)) {
    EndEvaluationPass();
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
      if (!PushValue(value)) EndEvaluationPass();
      break;
    case TokenKind::Variable: {
      const int slot = SlotOf(value);
      if (!PushValue(slot >= 0 ? language.variableValues[Index(slot)] : 0.0f)) EndEvaluationPass();
      break;
    }
    case TokenKind::Function:
      // The function's code goes below its argument on the value stack.
      if (evaluator.valuePointer >= kStackEntries || evaluator.operatorPointer >= kStackEntries) {
        EndEvaluationPass();
        break;
      }
      PushOperator(TokenKind::Function, tokens.level[Index(i)]);
      PushValue(value);
      break;
    default: EvaluateOperatorToken(i, count);
  }
}

}  // namespace

int StartEvaluationPass() {
  EmptyStacks();
  evaluator.lineCounter = 0;
  evaluator.evaluating = 1;
  evaluator.tokenIndex = 0;
  return std::clamp(static_cast<int>(language.tokens.count), 0, kMaxTokens);
}

void WalkRestOfPass(int count) {
  for (++evaluator.tokenIndex; evaluator.tokenIndex <= count; ++evaluator.tokenIndex) {
    EvaluateToken(evaluator.tokenIndex, count);
  }
}

void InstallEvaluatorHooks(const EvaluatorHooks& installed) { evaluator.hooks = installed; }

void EvaluateTokensByWalking() {
  const int count = StartEvaluationPass();
  const ScopeExit endEvaluating([] { evaluator.evaluating = 0; });
  WalkRestOfPass(count);
}

}  // namespace quorvantix
