// Costs of parsing and of one evaluation pass over the throwing example's line,
// the work a plot run repeats at every animation step.
#include <benchmark/benchmark.h>

#include <string>

#include "core/program_state.h"
#include "core/startup.h"
#include "equations/evaluator.h"
#include "equations/language.h"
#include "equations/plot_run.h"
#include "headless/program_run.h"
#include "hosts/headless_host.h"
#include "platform/host.h"

namespace quorvantix {
namespace {

const std::string kThrowingLine = "x=5*t : y=50*t-.5*32*t^2 : draw=-1\r";

// A program started up to the desktop, so that the predefined names exist.
void StartProgram(HeadlessHost& host) { test_support::StartAtDesktop(host); }

void ParseThrowingLine(benchmark::State& state) {
  HeadlessHost host;
  StartProgram(host);
  for (auto _ : state) {
    ParseEquations(kThrowingLine);
    benchmark::DoNotOptimize(language.tokens.count);
  }
  InstallHost(nullptr);
}
BENCHMARK(ParseThrowingLine);

// One animation step's evaluation; T moves so that the ball travels.
void EvaluateThrowingLine(benchmark::State& state) {
  HeadlessHost host;
  StartProgram(host);
  ParseEquations(kThrowingLine);
  plotRun.animating = 1;
  float t = 0.0f;
  for (auto _ : state) {
    language.variableValues[kSlotT] = t;
    t = t < 3.0f ? t + 0.01f : 0.0f;
    evaluator.lineGraph = 0;
    EvaluateTokens();
    benchmark::DoNotOptimize(language.variableValues[kSlotY]);
  }
  InstallHost(nullptr);
}
BENCHMARK(EvaluateThrowingLine);

}  // namespace
}  // namespace quorvantix
