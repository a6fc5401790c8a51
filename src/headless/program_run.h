// Running the whole program on a headless host, for tests, benchmarks, fuzzers and
// tools alike (no test framework).
#pragma once

#include "hosts/headless_host.h"

namespace quorvantix::test_support {

// Resets all program state and installs host; the host's script may follow.
void FreshProgram(HeadlessHost& host);

// Runs StartUp on the installed host until its script is used up or the program
// ends; true when the program ended through EndProgram.
bool RunProgramScript();

// A fresh program on host, started up to its desktop: a key through the set-up
// prompt, then it idles there until the script ends. The host stays installed.
void StartAtDesktop(HeadlessHost& host);

}  // namespace quorvantix::test_support
