// The browser host: the canvas of a web page, its key and pointer events, WebAudio
// tones, the clock and window.confirm for the Yes/No box. Built only with Emscripten.
#pragma once

#include <memory>

#include "platform/host.h"

namespace quorvantix {

// Takes over the page's canvas and input. Returns nullptr when the page has no
// canvas to draw on.
std::unique_ptr<Host> CreateWebHost();

// Tells the page that the program has ended; the page offers to start it again.
void ShowProgramEnded();

}  // namespace quorvantix
