// The cost of one animation step of the throwing example: an evaluation pass over
// its tokens and the ball face moved by two exclusive-or puts.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/program_state.h"
#include "core/startup.h"
#include "desktop/examples.h"
#include "equations/evaluator.h"
#include "equations/language.h"
#include "equations/plot_run.h"
#include "platform/headless_host.h"
#include "platform/screen.h"

namespace quorvantix {
namespace {

void ThrowingExampleStep(benchmark::State& state) {
  ResetProgramState();
  HeadlessHost host;
  InstallHost(&host);
  host.Key("a");
  try {
    StartUp();  // builds the images, then idles on the desktop until the script ends
  } catch (const ScriptEnded&) {
  }
  LoadThrowingExample();
  ParseEquations(language.equationLines + '\r');
  plotRun.animating = 1;
  float t = 0;
  for (auto _ : state) {
    // T sweeps the flight while the ball is in sight, so every step moves a face.
    t = std::fmod(t + 0.01f, 3.0f);
    language.variableValues[kSlotT] = t;
    evaluator.lineGraph = 0;
    EvaluateTokens();
    benchmark::DoNotOptimize(screen.pixels.data());
  }
  InstallHost(nullptr);
}
BENCHMARK(ThrowingExampleStep);

}  // namespace
}  // namespace quorvantix
