// Any equation text, parsed and evaluated as a plot step, must leave the program's
// tables intact. Run: build-fuzz/equations_fuzz -max_total_time=60
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/program_state.h"
#include "core/startup.h"
#include "equations/evaluator.h"
#include "equations/language.h"
#include "equations/plot_run.h"
#include "platform/errors.h"
#include "platform/headless_host.h"

namespace {
quorvantix::HeadlessHost* host = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace quorvantix;
  ResetProgramState();
  host = new HeadlessHost;
  InstallHost(host);
  host->Key("a");  // through the set-up prompt to the desktop, then stop
  try {
    StartUp();
  } catch (const ScriptEnded&) {
  }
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
      for (plotRun.animating = 0; plotRun.animating <= 1; ++plotRun.animating) {
        evaluator.lineGraph = 0;
        EvaluateTokens();
      }
    }
  } catch (const quorvantix::MainLoopRestart&) {
  }
  return 0;
}
