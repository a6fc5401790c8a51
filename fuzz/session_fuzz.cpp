// Any sequence of keys, pointer moves and clicks, from start-up on, must leave the
// program running with its tables intact. Run: build-fuzz/session_fuzz -max_total_time=60
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/program_state.h"
#include "core/startup.h"
#include "platform/headless_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvantix;
  ResetProgramState();
  HeadlessHost host;
  InstallHost(&host);
  host.SetSettlePolls(500);
  host.Key("a");  // the set-up screen's prompt
  int x = 0;
  int y = 0;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const std::uint8_t argument = data[i + 1];
    switch (data[i] % 6) {
      case 0: host.Key(std::string(1, static_cast<char>(argument))); break;
      case 1: host.ExtendedKey(static_cast<char>(argument % 128)); break;
      case 2: host.MoveMouse(x = argument * 640 / 256, y); break;
      case 3: host.MoveMouse(x, y = argument * 350 / 256); break;
      case 4: host.PressLeft(); break;
      default: host.ReleaseLeft(); break;
    }
  }
  try {
    StartUp();
  } catch (const ScriptEnded&) {
  } catch (const ProgramEnded&) {
  }
  InstallHost(nullptr);
  return 0;
}
