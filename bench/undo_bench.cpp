// The cost of what undo and the kept desktop add to each change: the desktop file's
// text made and recorded as a step, and, for a key typed in the editor, the text
// made for the host to keep, with the example's equations and with the longest text
// the editor takes.
#include <benchmark/benchmark.h>

#include <string>

#include "core/examples.h"
#include "desktop/desktop_file.h"
#include "desktop/undo.h"
#include "equations/editor_window.h"
#include "equations/language.h"
#include "headless/program_run.h"
#include "hosts/headless_host.h"

namespace quorvantix {
namespace {

std::string DesktopText() { return FormatDesktopFile(CaptureDesktop(equationWindow, language.equationLines)); }

// Each iteration moves a graph by a pixel and records the step.
void RecordStepOfTheExample(benchmark::State& state) {
  HeadlessHost host;
  test_support::StartAtDesktop(host);
  LoadThrowingExample();
  StartUndo(DesktopText);
  for (auto _ : state) {
    desktop.graphs[0].originX = desktop.graphs[0].originX == 50 ? 51 : 50;
    RecordStep("graph O moved");
  }
  InstallHost(nullptr);
}
BENCHMARK(RecordStepOfTheExample);

// Each iteration hands the host the desktop after a key, as typing does.
void KeepWhileTyping(benchmark::State& state) {
  HeadlessHost host;
  test_support::StartAtDesktop(host);
  LoadThrowingExample();
  if (state.range(0) > 0) language.equationLines = std::string(static_cast<std::size_t>(state.range(0)), 'x');
  StartUndo(DesktopText);
  for (auto _ : state) {
    KeepTyping();
    if (host.KeptDesktops().size() > 1000) host = HeadlessHost();
  }
  InstallHost(nullptr);
}
BENCHMARK(KeepWhileTyping)->Arg(0)->Arg(kEquationTextMaxLength);

}  // namespace
}  // namespace quorvantix
