// Costs of the display services that every frame of a drag or a plot step uses.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/program_state.h"
#include "hosts/headless_host.h"
#include "platform/screen.h"

namespace quorvantix {
namespace {

void PutGlyphXor(benchmark::State& state) {
  ResetProgramState();
  std::vector<std::uint16_t> store(55);
  FillBox(0, 0, 15, 12, 15);
  CaptureImage(0, 0, 15, 12, store, 0);
  for (auto _ : state) {
    PutImage(300, 200, store, 0, PutMode::PutXor);
    benchmark::DoNotOptimize(screen.pixels.data());
  }
}
BENCHMARK(PutGlyphXor);

// The save and restore of the area under an open pull-down menu.
void CaptureAndRestoreMenuArea(benchmark::State& state) {
  ResetProgramState();
  std::vector<std::uint16_t> store(30001);
  for (auto _ : state) {
    CaptureImage(0, 0, 639, 80, store, 0);
    PutImage(0, 0, store, 0, PutMode::PutCopy);
    benchmark::DoNotOptimize(screen.pixels.data());
  }
}
BENCHMARK(CaptureAndRestoreMenuArea);

void DrawLongLine(benchmark::State& state) {
  ResetProgramState();
  for (auto _ : state) {
    DrawLine(-100, 10, 700, 300);
    benchmark::DoNotOptimize(screen.pixels.data());
  }
}
BENCHMARK(DrawLongLine);

void PrintTextRow(benchmark::State& state) {
  ResetProgramState();
  HeadlessHost host;
  InstallHost(&host);
  for (auto _ : state) {
    LocateCursor(10, 1);
    PrintText("Plotting...Press Space to Halt  Plotting...Press Space to Halt  Plotting...");
  }
  InstallHost(nullptr);
}
BENCHMARK(PrintTextRow);

}  // namespace
}  // namespace quorvantix
