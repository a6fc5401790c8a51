// The SDL2 host: the window, keys, mouse, clock, sound and the Yes/No box.
#pragma once

#include <memory>

#include "platform/host.h"

namespace quorvantix {

// Opens the window and the audio device. With no display it prints a message on
// standard error and returns nullptr.
std::unique_ptr<Host> CreateSdlHost();

}  // namespace quorvantix
