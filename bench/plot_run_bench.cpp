// The cost of one animation step of the throwing example: an evaluation pass over
// its tokens and the ball face moved by two exclusive-or puts; and whole plot runs
// of both examples, unpaced on the headless host, in animation steps per second.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/examples.h"
#include "core/program_state.h"
#include "core/startup.h"
#include "equations/evaluator.h"
#include "equations/language.h"
#include "equations/plot_run.h"
#include "headless/program_run.h"
#include "hosts/headless_host.h"
#include "platform/screen.h"

namespace quorvantix {
namespace {

void StartProgram(HeadlessHost& host) { test_support::StartAtDesktop(host); }

void ThrowingExampleStep(benchmark::State& state) {
  HeadlessHost host;
  StartProgram(host);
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

// Whole plot runs from the editor, unpaced: Tab plots, and a key halts the run after
// `seconds` of the host's clock, which each poll advances by a millisecond. The
// counter is animation steps (passes over the equation lines) per second of real time.
template <void (*Load)()>
void PlotRun(benchmark::State& state) {
  HeadlessHost host;
  StartProgram(host);
  Load();
  host.SetSettlePolls(1L << 40);
  plotRun.stepsPerSecond = 0;
  constexpr double kSeconds = 10.0;
  const long long before = plotRun.stepsTaken;
  for (auto _ : state) {
    host.Key("\t").Wait(kSeconds).Key(" ").Key("\x1b");
    RunPlot();
  }
  state.counters["steps"] =
      benchmark::Counter(static_cast<double>(plotRun.stepsTaken - before), benchmark::Counter::kIsRate);
  InstallHost(nullptr);
}
BENCHMARK(PlotRun<LoadThrowingExample>)->Name("PlotRun/ThrowingExample")->Unit(benchmark::kMillisecond);
BENCHMARK(PlotRun<LoadMultiGraphExample>)->Name("PlotRun/3DExample")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvantix
