// The browser host: the canvas of a web page, its key and pointer events, WebAudio
// tones, the clock and window.confirm for the Yes/No box. Built only with Emscripten.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace quorvantix {

// Takes over the page's canvas and input. Returns nullptr when the page has no
// canvas to draw on.
std::unique_ptr<Host> CreateWebHost();

// The value of ?NAME=VALUE in the page's address; false when it has none.
bool PageParameter(std::string_view name, std::string& value);

// The name under which the desktop that the page's address carries (#desktop=) is
// opened as the start-up file; "" when the address carries none.
std::string PageLinkFile();

// Tells the page that the program has ended; the page offers to start it again.
void ShowProgramEnded();

}  // namespace quorvantix
