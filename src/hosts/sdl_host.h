// The SDL2 host: the window, keys, mouse, clock, sound and the Yes/No box.
#pragma once

#include <memory>

#include "platform/host.h"

namespace quorvantix {

// Opens the window and the audio device. With no display it prints a message on
// standard error and returns nullptr.
std::unique_ptr<Host> CreateSdlHost();

// The host asks its Yes/No question in a process of its own, this program's binary
// started with the question as arguments. For those arguments this shows the box
// and returns the process's exit status (6 Yes, 7 No, 1 when no box could be
// shown); for any others it returns −1 at once.
int RunQuestionProcess(int argc, char** argv);

}  // namespace quorvantix
