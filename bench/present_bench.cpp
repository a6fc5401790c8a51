// What a presented frame costs the real window: the SDL host shows a changing
// screen again and again, and the process's processor time (every thread, the
// GL driver's included) is divided by the frames. Two kinds of frame: a ball face
// moved by exclusive-or, as in a plot step, and the whole screen changed. Needs a
// display: `make bench` starts one with xvfb-run when DISPLAY is not set. With the
// environment variable XSERVER_PID set, the X server's processor time per frame
// is given too.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/program_state.h"
#include "hosts/sdl_host.h"
#include "platform/host.h"
#include "platform/screen.h"

namespace quorvantix {
namespace {

double ProcessSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// User and system time of another process, from fields 14 and 15 of its stat file.
double OtherProcessSeconds(const char* pid) {
  std::ifstream file(std::string("/proc/") + pid + "/stat");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i >= 14) ticks += std::stod(field);
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long ResidentKilobytes() {
  std::ifstream file("/proc/self/status");
  std::string line;
  while (std::getline(file, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

enum class Change { Face, WholeScreen };

// Presents `frames` frames, each after its change and a pause long enough that the
// host's next poll presents; returns milliseconds of processor time per frame.
void Measure(Host& host, Change change, int frames, double& ours, double& server) {
  std::vector<std::uint16_t> face(ImageWords(16, 13));
  FillBox(0, 0, 15, 12, 14);
  CaptureImage(0, 0, 15, 12, face, 0);
  ClearScreen();
  for (int row = 1; row <= 40; row += 3) {
    LocateCursor(row, 1);
    PrintText("Quorvantix draws on a 640 x 350 screen of sixteen colours.");
  }
  host.ReadKey();
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  host.ReadKey();
  const char* serverPid = std::getenv("XSERVER_PID");
  const double serverBefore = serverPid != nullptr ? OtherProcessSeconds(serverPid) : 0;
  const double before = ProcessSeconds();
  int x = 20;
  for (int frame = 0; frame < frames; ++frame) {
    if (change == Change::Face) {
      const int y = 100 + (frame * 7) % 200;
      PutImage(x, y, face, 0, PutMode::PutXor);
      x = x < 600 ? x + 3 : 20;
      PutImage(x, 100 + ((frame + 1) * 7) % 200, face, 0, PutMode::PutXor);
    } else {
      for (std::uint8_t& pixel : screen.pixels) pixel ^= 9;
      screen.changed = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(17));
    host.ReadKey();
  }
  ours = (ProcessSeconds() - before) * 1000.0 / frames;
  server = serverPid != nullptr ? (OtherProcessSeconds(serverPid) - serverBefore) * 1000.0 / frames : 0;
}

}  // namespace
}  // namespace quorvantix

int main(int argc, char** argv) {
  using namespace quorvantix;
  if (std::getenv("DISPLAY") == nullptr) {
    std::printf("present_bench: no display (run it under xvfb-run -a); skipped\n");
    return 0;
  }
  const int frames = argc > 1 ? std::atoi(argv[1]) : 200;
  ResetProgramState();
  const double startBefore = ProcessSeconds();
  std::unique_ptr<Host> host = CreateSdlHost();
  if (!host) return 1;
  InstallHost(host.get());
  const double startSeconds = ProcessSeconds() - startBefore;
  std::printf("present_bench (%s): opening the window took %.1f ms of processor time; RSS %ld kB\n",
              std::getenv("SDL_RENDER_DRIVER") != nullptr ? std::getenv("SDL_RENDER_DRIVER") : "default renderer",
              startSeconds * 1000.0, ResidentKilobytes());
  for (const auto& [change, name] :
       {std::pair{Change::Face, "a face moved"}, std::pair{Change::WholeScreen, "the whole screen"}}) {
    double ours = 0;
    double server = 0;
    Measure(*host, change, frames, ours, server);
    std::printf("  %-18s %.3f ms of processor time per presented frame", name, ours);
    if (server > 0) std::printf(", X server %.3f ms", server);
    std::printf("\n");
  }
  std::printf("  RSS after the frames: %ld kB\n", ResidentKilobytes());
  InstallHost(nullptr);
  return 0;
}
