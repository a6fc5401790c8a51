// What the evaluator keeps between passes: its two stacks and counters, the hooks
// the plot run gives it, and the compiled plan of the current token list. All of it
// is program state, reset with the rest.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "equations/stack_rules.h"
#include "equations/tokens.h"

namespace quorvantix {

// What the evaluator hands on: the end of each line, to plot the line's point on
// its graph, and each assignment to T, so that T counts on from the value
// assigned. The plot run installs both; a hook left empty does nothing.
struct EvaluatorHooks {
  void (*lineEnd)(std::int16_t line, std::int16_t graph) = nullptr;
  void (*timeAssigned)(float value) = nullptr;
};

// ---- The compiled plan (made and run by equations/evaluation_plan.cpp) ------------

inline constexpr int kPlanConstants = 4 * kMaxTokens + 8;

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

// A plan's steps point into the global evaluator's stacks, the variables and the
// plan's own constants: only the plan held by the global evaluator is run.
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

// ---- The state ---------------------------------------------------------------------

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
  EvaluatorHooks hooks;
  Plan plan;                        // the plan of the token list last evaluated
  std::uint32_t lastPlanStamp = 0;  // the stamp of the plan made last
};

extern EvaluatorState evaluator;

inline void CallLineEndHook(std::int16_t line, std::int16_t graph) {
  if (evaluator.hooks.lineEnd != nullptr) evaluator.hooks.lineEnd(line, graph);
}

inline void CallTimeAssignedHook(float value) {
  if (evaluator.hooks.timeAssigned != nullptr) evaluator.hooks.timeAssigned(value);
}

}  // namespace quorvantix
