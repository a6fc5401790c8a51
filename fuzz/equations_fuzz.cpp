// Any equation text, parsed and evaluated as a first pass and an animation step,
// must leave the program's tables intact and the program answering: its main loop
// reads the next key. The invariants are the tests' own (tests/support/invariants).
// Run: build-fuzz/equations_fuzz -max_total_time=60
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/main_loop.h"
#include "core/program_state.h"
#include "core/startup.h"
#include "equations/evaluator.h"
#include "equations/language.h"
#include "equations/plot_run.h"
#include "headless/program_run.h"
#include "platform/errors.h"
#include "support/invariants.h"

namespace {

quorvantix::test_support::CheckingHost* host = nullptr;

// A broken rule is a finding: report it and stop, so that the input is kept.
void Require(const std::vector<std::string>& broken, const char* when) {
  if (broken.empty()) return;
  for (const std::string& line : broken) std::fprintf(stderr, "broken %s: %s\n", when, line.c_str());
  __builtin_trap();
}

void Evaluate(std::int16_t animating) {
  using namespace quorvantix;
  plotRun.animating = animating;
  evaluator.lineGraph = 0;
  EvaluateTokens();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace quorvantix;
  host = new test_support::CheckingHost;
  test_support::StartAtDesktop(*host);
  Require(host->TakeBroken(), "at start-up");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvantix;
  host->SetSettlePolls(1L << 40);
  // A key in the buffer answers the error trap, should anything make it wait.
  if (host->PendingKeys() == 0) host->Key(" ");
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    ParseEquations(text + "\r");
    if (language.tokens.count > 0) {
      Evaluate(0);
      Evaluate(1);
    }
  } catch (const MainLoopRestart&) {
  }
  // Back in the main loop, which must read the next key, with every invariant kept
  // (the host checks them all as the main loop reads it).
  host->Wait(0);
  if (host->PendingKeys() == 0) host->Key(" ");
  const long keysBefore = host->KeysReadByMainLoopAfterScript();
  host->SetSettlePolls(0);
  try {
    MainLoop();
  } catch (const ScriptEnded&) {
  }
  Require(host->TakeBroken(), "in the main loop");
  if (host->KeysReadByMainLoopAfterScript() != keysBefore + 1) {
    Require({"the main loop did not read the next key"}, "after the evaluation");
  }
  return 0;
}
