// The cost of recording a plot run with F5: a frame made from the screen and encoded
// into the GIF, for a ball face's rectangle and for the whole screen (a step must
// stay far below the 25 ms of the default pace), and whole recorded runs of both
// examples on the headless host's clock, with the GIF's size in bytes.
#include <benchmark/benchmark.h>

#include <string>

#include "core/examples.h"
#include "desktop/drawing.h"
#include "equations/plot_run.h"
#include "equations/run_recording.h"
#include "headless/program_run.h"
#include "hosts/headless_host.h"
#include "platform/animation_frames.h"
#include "platform/gif_writer.h"
#include "platform/images.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/screen_picture.h"

namespace quorvantix {
namespace {

// Frames of the throwing example's desktop: each iteration changes the screen (a
// ball face put by exclusive-or, or every pixel's colour turned) and encodes the
// frame that change completes, as a step of the run does.
enum class Change { BallFace, WholeScreen };

template <Change change>
void EncodeFrame(benchmark::State& state) {
  HeadlessHost host;
  test_support::StartAtDesktop(host);
  LoadThrowingExample();
  RedrawDesktop();
  GifWriter writer;
  StartGif(writer, kPictureWidth, kPictureHeight);
  FrameTrack track;
  double seconds = 0;
  TakeScreen(track, screen, seconds);
  long bytes = 0;
  int step = 0;
  for (auto _ : state) {
    if (change == Change::BallFace) {
      PutImage(100 + 4 * (step % 50), 120, images.spriteStore, SpriteIndex(kFirstBallFace), PutMode::PutXor);
    } else {
      for (std::uint8_t& pixel : screen.pixels) pixel ^= 8;
    }
    ++step;
    seconds += 0.025;
    const auto frame = TakeScreen(track, screen, seconds);
    if (frame) PutGifFrame(writer, *frame);
    bytes += static_cast<long>(writer.bytes.size());
    writer.bytes.clear();
  }
  state.counters["bytes/frame"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
  InstallHost(nullptr);
}
BENCHMARK(EncodeFrame<Change::BallFace>)->Name("EncodeFrame/BallFace")->Unit(benchmark::kMicrosecond);
BENCHMARK(EncodeFrame<Change::WholeScreen>)->Name("EncodeFrame/WholeScreen")->Unit(benchmark::kMillisecond);

// A whole run of an example recorded with F5 at the default pace on the headless
// host's clock: the throwing example to its end (20 s), the 3-D example (which runs
// until halted) for 25 s. The counters are the GIF's size and frames, the table's rows.
template <void (*Load)()>
void RecordedRun(benchmark::State& state) {
  for (auto _ : state) {
    HeadlessHost host;
    test_support::StartAtDesktop(host);
    Load();
    RedrawDesktop();
    host.SetSettlePolls(1L << 40);
    host.ExtendedKey(kScanF5).Wait(25).Key(" ").Key("\x1b");
    RunPlot();
    for (const auto& [name, bytes] : host.Files()) {
      if (name.ends_with(".gif")) state.counters["gif_bytes"] = static_cast<double>(bytes.size());
      if (name.ends_with(".csv")) state.counters["csv_bytes"] = static_cast<double>(bytes.size());
    }
    state.counters["frames"] = static_cast<double>(runRecording.frames);
    state.counters["rows"] = static_cast<double>(runRecording.steps);
    InstallHost(nullptr);
  }
}
BENCHMARK(RecordedRun<LoadThrowingExample>)
    ->Name("RecordedRun/ThrowingExample")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(RecordedRun<LoadMultiGraphExample>)
    ->Name("RecordedRun/3DExample")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace quorvantix
