// The evaluator: runs the token list once from first token to last with a value
// stack and an operator stack, by the rules of equations/stack_rules.h.
#include "equations/evaluator.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "platform/errors.h"
#include "platform/numbers.h"
#include "platform/scope_exit.h"
#include "platform/sound.h"

namespace quorvantix {

EvaluatorState evaluator;

void EndEvaluationPass() { evaluator.tokenIndex = language.tokens.count; }

namespace {

EvaluatorHooks hooks;

constexpr float kSinCode = 1.0f;
constexpr float kIffCode = 15.0f;
constexpr float kSinArgumentLimit = 2147483648.0f;  // 2^31: larger arguments are refused
constexpr float kBlankImage = 32.0f;                // DRAW after a true IFF
constexpr float kLowestTone = 37.0f;                // SOUND values from here sound a tone
constexpr int kToneModulus = 10000;
constexpr double kToneTicks = 0.5;

enum class Outcome { Done, Overflow, IffTrue, IffFalse };

std::size_t Index(int i) { return static_cast<std::size_t>(i); }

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

void LineEnd(std::int16_t line, std::int16_t graph) {
  if (hooks.lineEnd != nullptr) hooks.lineEnd(line, graph);
}

void TimeAssigned(float value) {
  if (hooks.timeAssigned != nullptr) hooks.timeAssigned(value);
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
  if (slot == kSlotT) TimeAssigned(result);
  language.variableValues[Index(slot)] = result;
}

void EndLine(float targetValue, bool assign) {
  ++evaluator.lineCounter;
  if (assign) Assign(targetValue);
  LineEnd(evaluator.lineCounter, evaluator.lineGraph);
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

// ---- The compiled plan -------------------------------------------------------------
//
// Everything the walk above decides from the token kinds and levels alone (which
// operator applies when, where each value lies on the stacks, which line a line
// end closes) is decided once per token list: the walk's own rules are run over
// descriptions of the stack entries, and what remains is a list of steps with the
// arithmetic, the assignments, the line ends and the IFF branches. Wherever the
// walk would do more than that (a result out of range, a division by zero, a tone
// to sound, a token list of an odd shape), the plan writes the stacks as the walk
// would have them at that token and hands over to it.

constexpr int kPlanConstants = 4 * kMaxTokens + 8;

enum class StepKind : std::uint8_t {
  Less,
  Greater,
  Add,
  Subtract,
  Multiply,
  Divide,
  Power,
  Square,  // a power with the constant exponent 2
  Negate,
  Sin,
  Iff,
  SoundCheck,  // hands over when SOUND asks for a tone
  Assign,
  AssignGraph,  // an assignment to an X, Y or Z: also chooses the line's graph
  AssignTime,   // an assignment to T: also moves the time origin
  LineEnd,
  HandOver,
  Finish,  // the last token done, the stacks empty
};

// One step. Operands are addresses: of a constant of the plan, of a variable, or
// of a stack entry where an earlier step left a result.
struct Step {
  StepKind kind = StepKind::HandOver;
  std::int16_t token = 0;  // the token the step belongs to
  std::int16_t line = 0;   // LineEnd and Iff: the line counter afterwards
  std::int16_t graph = 0;  // AssignGraph: the graph chosen
  bool atLineEnd = false;  // Iff: closed by its line's end, which a true condition still ends
  int next = 0;            // HandOver, and a hand-over on failure: the snapshot; Iff: the step for false
  const float* left = nullptr;
  const float* right = nullptr;
  float* result = nullptr;
};

// The walk's state at a token, for handing over: stack pointers, operator entries,
// and the values that are not yet where the walk keeps them.
struct Snapshot {
  std::int16_t token = 0;  // the walk resumes at this token
  std::int16_t valuePointer = 0;
  std::int16_t operatorPointer = 0;
  std::array<TokenKind, kStackEntries + 1> operatorKind{};
  std::array<std::int16_t, kStackEntries + 1> operatorLevel{};
  int pendingCount = 0;
  std::array<std::int16_t, kStackEntries + 1> pendingIndex{};
  std::array<const float*, kStackEntries + 1> pendingSource{};
};

struct Plan {
  std::uint32_t stamp = 0;  // matches the planStamp of the tokens it was made from
  std::int16_t count = 0;
  bool usable = false;
  TokenList tokens;  // the tokens it was made from, to check against in debug builds
  std::vector<Step> steps;
  std::vector<Snapshot> snapshots;
  std::array<float, kPlanConstants> constants{};
  int constantCount = 0;
};

Plan plan;
std::uint32_t lastPlanStamp = 0;

float* StackEntry(int index) { return &evaluator.valueStack[Index(index)]; }

// x^2 exactly as std::pow(x, two) gives it, two being 2. The power function is not
// always correctly rounded: where the exact square lies close to halfway between
// two floats it may round the other way, while the product always rounds to the
// nearer one. The product is taken only where the square is clear of halfway by
// more than 1/64 of half a unit in the last place; over every float, the power
// function's results that differ from the product all lie within 0.0034 of
// halfway. The exponent comes from the plan, so the compiler cannot turn the
// power function itself into the product.
float Square(float x, float two) {
  const float product = x * x;
  if (!(std::fabs(product) >= std::numeric_limits<float>::min() &&
        std::fabs(product) <= std::numeric_limits<float>::max())) {
    return std::pow(x, two);
  }
  const std::uint64_t mantissa = (BitCast<std::uint32_t>(x) & 0x7FFFFFu) | 0x800000u;
  const std::uint64_t exact = mantissa * mantissa;   // 47 or 48 significant bits
  const int dropped = (exact >> 47) != 0 ? 24 : 23;  // bits below the product's last place
  const std::uint64_t rest = exact & ((std::uint64_t{1} << dropped) - 1);
  const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
  const std::uint64_t fromHalfway = rest > half ? rest - half : half - rest;
  return fromHalfway > half / 64 ? product : std::pow(x, two);
}

bool Finite(float value) { return std::fabs(value) <= std::numeric_limits<float>::max(); }

// The walk's rules over descriptions: each stack entry is the address its value
// is read from when a step uses it.
class PlanBuilder {
 public:
  PlanBuilder(const TokenList& tokens, int count, Plan& built) : tokens_(tokens), count_(count), plan_(built) {}

  bool Build() {
    plan_.steps.clear();
    plan_.snapshots.clear();
    plan_.constantCount = 0;
    zero_ = Constant(0.0f);
    Empty();
    values_[1] = StackEntry(1);  // the previous pass's value stays at index 1
    for (int i = 1; i <= count_; ++i) {
      Label(i);
      if (reachable_) Token(i);
    }
    if (reachable_) Finish();
    // Jumps past the last line end arrive with empty stacks.
    Label(count_ + 1);
    if (reachable_) Finish();
    return !constantsFull_;
  }

 private:
  struct Jump {
    int step;
    int token;  // where it lands, -1 once landed
    int line;   // the line counter there
    bool soundArmed;
  };

  const float* Constant(float value) {
    if (plan_.constantCount >= kPlanConstants) {
      constantsFull_ = true;
      return zero_;
    }
    float* constant = &plan_.constants[Index(plan_.constantCount++)];
    *constant = value;
    return constant;
  }

  bool IsConstant(const float* source) const {
    return source >= plan_.constants.data() && source < plan_.constants.data() + plan_.constantCount;
  }

  void Empty() {
    valuePointer_ = 0;
    values_[0] = zero_;
    operatorPointer_ = 0;
  }

  bool PendingJumps(int token) const {
    return std::any_of(jumps_.begin(), jumps_.end(), [&](const Jump& jump) { return jump.token == token; });
  }

  // Where false IFFs land: the stacks are empty there on every way in.
  void Label(int token) {
    if (!PendingJumps(token)) return;
    if (!reachable_) {
      Empty();
      values_[1] = StackEntry(1);
      reachable_ = true;
      soundArmed_ = false;
    }
    assert(valuePointer_ == 0 && operatorPointer_ == 0 && values_[0] == zero_ && values_[1] == StackEntry(1));
    for (Jump& jump : jumps_) {
      if (jump.token != token) continue;
      plan_.steps[Index(jump.step)].next = static_cast<int>(plan_.steps.size());
      soundArmed_ = soundArmed_ || jump.soundArmed;
      lineCounter_ = jump.line;
      jump.token = -1;
    }
  }

  int TakeSnapshot(int token) {
    Snapshot snapshot;
    snapshot.token = static_cast<std::int16_t>(token);
    snapshot.valuePointer = static_cast<std::int16_t>(valuePointer_);
    snapshot.operatorPointer = static_cast<std::int16_t>(operatorPointer_);
    snapshot.operatorKind = kinds_;
    snapshot.operatorLevel = levels_;
    for (int k = 0; k <= std::max(valuePointer_, 1); ++k) {
      if (values_[Index(k)] == StackEntry(k)) continue;
      snapshot.pendingIndex[Index(snapshot.pendingCount)] = static_cast<std::int16_t>(k);
      snapshot.pendingSource[Index(snapshot.pendingCount)] = values_[Index(k)];
      ++snapshot.pendingCount;
    }
    plan_.snapshots.push_back(snapshot);
    return static_cast<int>(plan_.snapshots.size()) - 1;
  }

  Step& Add(StepKind kind, int token) {
    Step step;
    step.kind = kind;
    step.token = static_cast<std::int16_t>(token);
    plan_.steps.push_back(step);
    return plan_.steps.back();
  }

  // The end of the tokens: with the stacks empty, as after a line end, nothing is
  // left to write; otherwise the walk writes them.
  void Finish() {
    if (valuePointer_ == 0 && operatorPointer_ == 0 && values_[0] == zero_ && values_[1] == StackEntry(1)) {
      Add(StepKind::Finish, count_);
      reachable_ = false;
    } else {
      HandOver(count_ + 1);
    }
  }

  // Hands the rest of this way through the tokens to the walk.
  void HandOver(int token) {
    const int snapshot = TakeSnapshot(token);
    Add(StepKind::HandOver, token).next = snapshot;
    reachable_ = false;
  }

  void PushValue(int token, const float* source) {
    if (valuePointer_ >= kStackEntries) {
      HandOver(token);
      return;
    }
    values_[Index(++valuePointer_)] = source;
  }

  void PushOperator(TokenKind kind, std::int16_t level) {
    ++operatorPointer_;
    kinds_[Index(operatorPointer_)] = kind;
    levels_[Index(operatorPointer_)] = level;
  }

  void Token(int i) {
    const float value = tokens_.value[Index(i)];
    switch (tokens_.kind[Index(i)]) {
      case TokenKind::Number: PushValue(i, Constant(value)); break;
      case TokenKind::Variable: {
        const int slot = SlotOf(value);
        PushValue(i, slot >= 0 ? &language.variableValues[Index(slot)] : zero_);
        break;
      }
      case TokenKind::Function:
        if (valuePointer_ >= kStackEntries || operatorPointer_ >= kStackEntries) {
          HandOver(i);
          break;
        }
        PushOperator(TokenKind::Function, tokens_.level[Index(i)]);
        values_[Index(++valuePointer_)] = Constant(value);
        break;
      default: OperatorToken(i);
    }
  }

  // Folds an operation on two constants when the walk would simply store its
  // result: no beep, no error.
  bool Fold(TokenKind kind, float left, float right, float& result) const {
    switch (kind) {
      case TokenKind::Less: result = left < right ? 1.0f : 0.0f; return true;
      case TokenKind::Greater: result = left > right ? 1.0f : 0.0f; return true;
      case TokenKind::Add: result = left + right; break;
      case TokenKind::Subtract: result = left - right; break;
      case TokenKind::Multiply: result = left * right; break;
      case TokenKind::Divide:
        if (right == 0.0f) return false;
        result = left / right;
        break;
      case TokenKind::Power:
        if (left < 0.0f && std::trunc(right) != right) return false;
        result = std::pow(left, right);
        break;
      default: return false;
    }
    return Finite(result);
  }

  static StepKind BinaryStep(TokenKind kind) {
    switch (kind) {
      case TokenKind::Less: return StepKind::Less;
      case TokenKind::Greater: return StepKind::Greater;
      case TokenKind::Add: return StepKind::Add;
      case TokenKind::Subtract: return StepKind::Subtract;
      case TokenKind::Multiply: return StepKind::Multiply;
      case TokenKind::Divide: return StepKind::Divide;
      default: return StepKind::Power;
    }
  }

  // The false IFF's landing: the token after the next line end, from token i on.
  int AfterLineEnd(int i) const {
    int next = i;
    while (next < count_ && tokens_.kind[Index(next)] != TokenKind::LineEnd) ++next;
    return next + 1;
  }

  // Applies the top operator for token i. False when the way ends here: a
  // hand-over, or an IFF, after which token i has nothing more to do.
  bool ApplyTop(int i) {
    const TokenKind kind = kinds_[Index(operatorPointer_)];
    const int top = valuePointer_;
    const int leftIndex = std::max(top - 1, 0);
    const float* left = top > 0 ? values_[Index(leftIndex)] : zero_;
    const float* right = values_[Index(top)];
    // The walk's state before this operator, for the steps that may hand over.
    const bool iff = kind == TokenKind::Function && IsConstant(left) && *left == kIffCode;
    const bool mayHandOver = (TakesLeftOperand(kind) && kind != TokenKind::Less && kind != TokenKind::Greater && !iff);
    const int snapshot = mayHandOver ? TakeSnapshot(i) : -1;
    --operatorPointer_;
    if (kind == TokenKind::Negate) {
      const float* operand = values_[Index(top)];
      if (IsConstant(operand)) {
        values_[Index(top)] = Constant(-*operand);
      } else {
        Step& step = Add(StepKind::Negate, i);
        step.left = operand;
        step.result = StackEntry(top);
        values_[Index(top)] = StackEntry(top);
      }
      return true;
    }
    if (!TakesLeftOperand(kind)) return true;
    valuePointer_ = leftIndex;
    if (kind == TokenKind::Function) {
      if (!IsConstant(left)) {
        // The function's code has been computed over: only the walk can tell.
        Add(StepKind::HandOver, i).next = snapshot;
        reachable_ = false;
        return false;
      }
      if (iff) return Iff(i, right);
      if (*left == kSinCode) {
        Step& step = Add(StepKind::Sin, i);
        step.right = right;
        step.result = StackEntry(leftIndex);
        step.next = snapshot;
        values_[Index(leftIndex)] = StackEntry(leftIndex);
      }
      return true;
    }
    float folded = 0.0f;
    if (IsConstant(left) && IsConstant(right) && Fold(kind, *left, *right, folded)) {
      values_[Index(leftIndex)] = Constant(folded);
      return true;
    }
    const bool square = kind == TokenKind::Power && IsConstant(right) && *right == 2.0f;
    Step& step = Add(square ? StepKind::Square : BinaryStep(kind), i);
    step.left = left;
    step.right = right;
    step.result = StackEntry(leftIndex);
    step.next = snapshot;
    values_[Index(leftIndex)] = StackEntry(leftIndex);
    return true;
  }

  bool Iff(int i, const float* condition) {
    const int line = lineCounter_ + 1;
    Step& step = Add(StepKind::Iff, i);
    step.left = values_[1];  // index 1 keeps its value through the emptied stacks
    step.right = condition;
    step.line = static_cast<std::int16_t>(line);
    step.atLineEnd = tokens_.kind[Index(i)] == TokenKind::LineEnd;
    jumps_.push_back(Jump{static_cast<int>(plan_.steps.size()) - 1, AfterLineEnd(i), line, soundArmed_});
    // The way on is the true one.
    Empty();
    values_[1] = StackEntry(1);
    if (step.atLineEnd) lineCounter_ = line;
    return false;
  }

  void Assign(int i, float targetValue) {
    const int slot = SlotOf(targetValue);
    StepKind kind = StepKind::Assign;
    if (slot >= 0 && slot < kSlotT) kind = StepKind::AssignGraph;
    if (slot == kSlotT) kind = StepKind::AssignTime;
    Step& step = Add(kind, i);
    step.left = values_[1];
    // A target that names no slot takes nothing; the step still keeps index 1.
    step.result = slot >= 0 ? &language.variableValues[Index(slot)] : StackEntry(1);
    step.graph = static_cast<std::int16_t>(slot >= 0 ? slot % 10 : 0);
    values_[1] = StackEntry(1);
    if (slot == kSlotSound) soundArmed_ = true;
  }

  void OperatorToken(int i) {
    const TokenKind kind = tokens_.kind[Index(i)];
    const std::int16_t level = tokens_.level[Index(i)];
    if (!ReducePending(kind, level, kinds_, levels_, operatorPointer_, [&] { return ApplyTop(i); })) return;
    if (operatorPointer_ >= kStackEntries) {
      HandOver(i);
      return;
    }
    // SOUND can ask for a tone only at the first check after the pass begins or
    // after it is assigned; every later check finds it below 37 or already 0.
    if (soundArmed_) {
      Add(StepKind::SoundCheck, i).next = TakeSnapshot(i);
      soundArmed_ = false;
    }
    PushOperator(kind, level);
    if (kind == TokenKind::StatementEnd) {
      Assign(i, tokens_.value[Index(i)]);
      Empty();
    } else if (kind == TokenKind::LineEnd) {
      ++lineCounter_;
      Assign(i, tokens_.value[Index(i)]);
      Step& step = Add(StepKind::LineEnd, i);
      step.line = static_cast<std::int16_t>(lineCounter_);
      Empty();
    }
  }

  const TokenList& tokens_;
  const int count_;
  Plan& plan_;
  const float* zero_ = nullptr;
  std::array<const float*, kStackEntries + 1> values_{};
  int valuePointer_ = 0;
  std::array<TokenKind, kStackEntries + 1> kinds_{};
  std::array<std::int16_t, kStackEntries + 1> levels_{};
  int operatorPointer_ = 0;
  int lineCounter_ = 0;
  bool reachable_ = true;
  bool soundArmed_ = true;
  bool constantsFull_ = false;
  std::vector<Jump> jumps_;
};

// The plan for the current token list, made when the tokens have changed. Null
// for token lists the walk alone handles: counts outside 1..100.
const Plan* CurrentPlan(int count) {
  TokenList& tokens = language.tokens;
  if (tokens.count != count || count < 1) return nullptr;
  if (tokens.planStamp == 0 || tokens.planStamp != plan.stamp || plan.count != count) {
    plan.stamp = ++lastPlanStamp;
    if (plan.stamp == 0) plan.stamp = ++lastPlanStamp;
    plan.count = tokens.count;
    plan.tokens = tokens;
    plan.usable = PlanBuilder(tokens, count, plan).Build();
    tokens.planStamp = plan.stamp;
  }
  assert(std::equal(tokens.kind.begin(), tokens.kind.begin() + count + 1, plan.tokens.kind.begin()) &&
         std::equal(tokens.value.begin(), tokens.value.begin() + count + 1, plan.tokens.value.begin(),
                    [](float a, float b) { return BitCast<std::uint32_t>(a) == BitCast<std::uint32_t>(b); }) &&
         std::equal(tokens.level.begin(), tokens.level.begin() + count + 1, plan.tokens.level.begin()) &&
         "tokens changed without resetting planStamp");
  return plan.usable ? &plan : nullptr;
}

// Writes the walk's state at a snapshot and leaves the token index before the
// token the walk resumes at.
void Resume(const Snapshot& snapshot) {
  for (int k = 0; k < snapshot.pendingCount; ++k) {
    evaluator.valueStack[Index(snapshot.pendingIndex[Index(k)])] = *snapshot.pendingSource[Index(k)];
  }
  evaluator.valuePointer = snapshot.valuePointer;
  evaluator.operatorPointer = snapshot.operatorPointer;
  for (int k = 1; k <= snapshot.operatorPointer; ++k) {
    evaluator.operatorKind[Index(k)] = snapshot.operatorKind[Index(k)];
    evaluator.operatorLevel[Index(k)] = snapshot.operatorLevel[Index(k)];
  }
  evaluator.tokenIndex = static_cast<std::int16_t>(snapshot.token - 1);
}

// Runs the plan; the token index is left at the last token it has finished.
void RunPlan(const Plan& run) {
  auto& variables = language.variableValues;
  const Step* steps = run.steps.data();
  const Step* step = steps;
  for (;; ++step) {
    float value = 0.0f;
    switch (step->kind) {
      case StepKind::Less: *step->result = *step->left < *step->right ? 1.0f : 0.0f; continue;
      case StepKind::Greater: *step->result = *step->left > *step->right ? 1.0f : 0.0f; continue;
      case StepKind::Add: value = *step->left + *step->right; break;
      case StepKind::Subtract: value = *step->left - *step->right; break;
      case StepKind::Multiply: value = *step->left * *step->right; break;
      case StepKind::Divide:
        if (*step->right == 0.0f) return Resume(run.snapshots[Index(step->next)]);
        value = *step->left / *step->right;
        break;
      case StepKind::Power: {
        const float left = *step->left;
        const float right = *step->right;
        if (left < 0.0f && std::trunc(right) != right) return Resume(run.snapshots[Index(step->next)]);
        value = std::pow(left, right);
        break;
      }
      case StepKind::Square: value = Square(*step->left, *step->right); break;
      case StepKind::Negate: *step->result = -*step->left; continue;
      case StepKind::Sin: {
        const float argument = *step->right * language.angleFactor;
        if (!(std::fabs(argument) < kSinArgumentLimit)) return Resume(run.snapshots[Index(step->next)]);
        *step->result = std::sin(argument);
        continue;
      }
      case StepKind::Iff: {
        evaluator.valueStack[1] = *step->left;
        if (!(*step->right > 0.0f)) {
          evaluator.lineCounter = step->line;
          step = steps + step->next - 1;
          continue;
        }
        variables[kSlotDraw] = kBlankImage;
        if (!step->atLineEnd) continue;
        evaluator.lineCounter = step->line;
        evaluator.tokenIndex = step->token;
        LineEnd(step->line, evaluator.lineGraph);
        if (evaluator.tokenIndex != step->token) return;  // the error trap has ended the pass
        continue;
      }
      case StepKind::SoundCheck:
        if (variables[kSlotSound] >= kLowestTone) return Resume(run.snapshots[Index(step->next)]);
        continue;
      case StepKind::AssignGraph: evaluator.lineGraph = step->graph; [[fallthrough]];
      case StepKind::Assign: {
        const float result = *step->left;
        evaluator.valueStack[1] = result;
        *step->result = result;
        continue;
      }
      case StepKind::AssignTime: {
        const float result = *step->left;
        evaluator.valueStack[1] = result;
        TimeAssigned(result);
        *step->result = result;
        continue;
      }
      case StepKind::LineEnd:
        evaluator.lineCounter = step->line;
        evaluator.tokenIndex = step->token;
        LineEnd(step->line, evaluator.lineGraph);
        if (evaluator.tokenIndex != step->token) {
          evaluator.valueStack[0] = 0.0f;
          return;  // the error trap has ended the pass
        }
        continue;
      case StepKind::HandOver: return Resume(run.snapshots[Index(step->next)]);
      case StepKind::Finish:
        evaluator.valueStack[0] = 0.0f;
        evaluator.tokenIndex = step->token;
        return;
    }
    // Arithmetic: a result that single precision cannot hold is the walk's to report.
    if (!Finite(value)) return Resume(run.snapshots[Index(step->next)]);
    *step->result = value;
  }
}

enum class PlanUse { Plan, WalkOnly };

void Evaluate(PlanUse use) {
  EmptyStacks();
  evaluator.lineCounter = 0;
  evaluator.evaluating = 1;
  const int count = std::clamp(static_cast<int>(language.tokens.count), 0, kMaxTokens);
  const ScopeExit endEvaluating([] { evaluator.evaluating = 0; });
  // The plan goes as far as it can; the walk takes the rest, if any. The index is
  // shared: the error trap ends the pass by moving it to the last token.
  evaluator.tokenIndex = 0;
  if (use == PlanUse::Plan) {
    if (const Plan* current = CurrentPlan(count)) RunPlan(*current);
  }
  for (++evaluator.tokenIndex; evaluator.tokenIndex <= count; ++evaluator.tokenIndex) {
    EvaluateToken(evaluator.tokenIndex, count);
  }
}

}  // namespace

void InstallEvaluatorHooks(const EvaluatorHooks& installed) { hooks = installed; }

void EvaluateTokens() { Evaluate(PlanUse::Plan); }

void EvaluateTokensByWalking() { Evaluate(PlanUse::WalkOnly); }

}  // namespace quorvantix
