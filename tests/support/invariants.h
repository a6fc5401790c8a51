// The rules the program's state keeps, checked by the tests and the fuzzers alike:
// every table index in range, the screen holding 4-bit colours, a well-formed token
// list, and at each pass of the main loop the pointer shown and nothing pending.
// Plain C++ without the test framework, so that the fuzzers link it too.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "hosts/headless_host.h"

namespace quorvantix::test_support {

// The rules that hold at any moment the program waits for input, one line per
// broken rule; empty when all hold.
std::vector<std::string> BrokenInvariants();

// Whether the desktop as it is now (with the equation window and text the program
// keeps between openings of the editor) saves as a file that reads back to the same
// desktop; one line when it does not.
std::vector<std::string> BrokenSaveRoundTrip();

// The rules that hold whenever the main loop is about to read its next key: the
// above, the pointer's hide count balanced, no evaluation under way, the desktop's
// menus on the bar, no menu choice left over, every change recorded for undo, and
// the desktop saving as a file that reads back the same.
std::vector<std::string> BrokenMainLoopInvariants();

// A headless host that checks BrokenMainLoopInvariants at every pass of the main
// loop and keeps the first broken rules it met, and counts the passes that began
// once the script was used up: a program still answering comes back to its main
// loop after its last scripted input.
class CheckingHost : public HeadlessHost {
 public:
  CheckingHost() = default;
  // Starts afresh with another script, as a new host would.
  CheckingHost& operator=(HeadlessHost&& other);

  std::string ReadKey() override;

  // Once the script is used up, a read for a key outside the main loop that finds
  // none is given one of up to `count` keys home, Esc and Enter in turn: they leave
  // the editor, halt a plot run, end the typing line and answer the error trap.
  void GiveKeysHome(int count) { keysHomeLeft_ = count; }

  // The broken rules met at main-loop passes, each with the number of its pass;
  // TakeBroken hands them over and starts a new list.
  const std::vector<std::string>& Broken() const { return broken_; }
  std::vector<std::string> TakeBroken() { return std::exchange(broken_, {}); }
  long MainLoopPasses() const { return passes_; }
  long PassesAfterScript() const { return passesAfterScript_; }
  // Keys the main loop read after the script was used up.
  long KeysReadByMainLoopAfterScript() const { return keysAfterScript_; }

 private:
  std::uint32_t seenPass_ = 0;
  long pollsAtPass_ = -1;
  bool lastPassIdle_ = false;
  int keysHomeLeft_ = 0;
  int keysHomeGiven_ = 0;
  long passes_ = 0;
  long passesAfterScript_ = 0;
  long keysAfterScript_ = 0;
  std::vector<std::string> broken_;
};

}  // namespace quorvantix::test_support
