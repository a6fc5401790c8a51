// Any sequence of keys, pointer moves and clicks, from start-up on, must leave the
// program's tables intact, keep its invariants at every pass of the main loop (among
// them that the desktop saves as a file that reads back to the same desktop), and
// leave it answering: after a way home (buttons up, Enter, a click on the manual
// viewer's exit, Esc, then a few more keys home when asked for) the main loop runs
// again, unless the input ended the program. The invariants are the tests' own
// (tests/support/invariants). Run: build-fuzz/session_fuzz -max_total_time=60
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "core/startup.h"
#include "headless/program_run.h"
#include "support/invariants.h"

namespace {

// A broken rule is a finding: report it and stop, so that the input is kept.
void Require(const std::vector<std::string>& broken, const char* when) {
  if (broken.empty()) return;
  for (const std::string& line : broken) std::fprintf(stderr, "broken %s: %s\n", when, line.c_str());
  __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvantix;
  test_support::CheckingHost host;
  test_support::FreshProgram(host);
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
  // The way home from wherever the input left the program: a drag or menu ends with
  // the buttons up, the typing line and the error trap take Enter (a plot run halts
  // on it, the desktop opens the editor on it), the manual viewer closes on [HERE]
  // (where the editor has no menu), and Esc leaves the editor. A key the main loop
  // read before a menu command opens the editor once more when the command is done,
  // so further keys home are given as long as the program asks for them.
  host.ReleaseLeft().ReleaseRight().Key("\r").Click(420, 3).Key("\x1b");
  host.GiveKeysHome(8);
  const bool ended = test_support::RunProgramScript();
  Require(host.TakeBroken(), "in the main loop");
  Require(test_support::BrokenInvariants(), "at the end");
  Require(test_support::BrokenSaveRoundTrip(), "at the end");
  if (!ended && host.PassesAfterScript() == 0) {
    Require({"the main loop did not run again after the last scripted input"}, "at the end");
  }
  InstallHost(nullptr);
  return 0;
}
