// The compiled plan of a token list, its runner, and EvaluateTokens, which runs the
// plan and leaves the rest to the token walk (equations/evaluator.cpp).
//
// Everything the token walk (equations/evaluator.cpp) decides from the token kinds
// and levels alone (which operator applies when, where each value lies on the
// stacks, which line a line end closes) is decided once per token list: the walk's
// own rules are run over descriptions of the stack entries, and what remains is a
// list of steps with the arithmetic, the assignments, the line ends and the IFF
// branches. Wherever the walk would do more than that (a result out of range, a
// division by zero, a tone to sound, a token list of an odd shape), the plan writes
// the stacks as the walk would have them at that token and hands over to it.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "equations/evaluation_rules.h"
#include "equations/evaluator.h"
#include "equations/language.h"
#include "platform/numbers.h"
#include "platform/scope_exit.h"

namespace quorvantix {

namespace {

std::size_t Index(int i) { return static_cast<std::size_t>(i); }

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
    // Two constants fold when the walk would simply store the result: no beep, no error.
    if (IsConstant(left) && IsConstant(right) && BinaryOf(kind, *left, *right, folded) == OperationResult::Value) {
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

// The plan for the current token list, made when the tokens have changed; null for
// token lists the walk alone handles.
const Plan* CurrentPlan(int count) {
  TokenList& tokens = language.tokens;
  Plan& plan = evaluator.plan;
  if (tokens.count != count || count < 1) return nullptr;
  if (tokens.planStamp == 0 || tokens.planStamp != plan.stamp || plan.count != count) {
    plan.stamp = ++evaluator.lastPlanStamp;
    if (plan.stamp == 0) plan.stamp = ++evaluator.lastPlanStamp;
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
    OperationResult outcome = OperationResult::Value;
    switch (step->kind) {
      case StepKind::Less: LessOf(*step->left, *step->right, *step->result); continue;
      case StepKind::Greater: GreaterOf(*step->left, *step->right, *step->result); continue;
      case StepKind::Add: outcome = SumOf(*step->left, *step->right, *step->result); break;
      case StepKind::Subtract: outcome = DifferenceOf(*step->left, *step->right, *step->result); break;
      case StepKind::Multiply: outcome = ProductOf(*step->left, *step->right, *step->result); break;
      case StepKind::Divide: outcome = QuotientOf(*step->left, *step->right, *step->result); break;
      case StepKind::Power: outcome = PowerOf(*step->left, *step->right, *step->result); break;
      case StepKind::Square: outcome = Checked(Square(*step->left, *step->right), *step->result); break;
      case StepKind::Negate: *step->result = -*step->left; continue;
      case StepKind::Sin: outcome = SineOf(*step->right * language.angleFactor, *step->result); break;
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
        CallLineEndHook(step->line, evaluator.lineGraph);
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
        CallTimeAssignedHook(result);
        *step->result = result;
        continue;
      }
      case StepKind::LineEnd:
        evaluator.lineCounter = step->line;
        evaluator.tokenIndex = step->token;
        CallLineEndHook(step->line, evaluator.lineGraph);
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
    // An operation without a value of its own is the walk's to report.
    if (outcome != OperationResult::Value) return Resume(run.snapshots[Index(step->next)]);
  }
}

}  // namespace

// The plan goes as far as it can; the walk takes the rest, if any.
void EvaluateTokens() {
  const int count = StartEvaluationPass();
  const ScopeExit endEvaluating([] { evaluator.evaluating = 0; });
  if (const Plan* current = CurrentPlan(count)) RunPlan(*current);
  if (evaluator.tokenIndex < count) {
    WalkRestOfPass(count);
  } else {
    ++evaluator.tokenIndex;  // past the end, as the walk leaves it
  }
}

}  // namespace quorvantix
