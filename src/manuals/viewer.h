// The on-line manual viewer, paged with the mouse.
#pragma once

#include <cstdint>
#include <string>

namespace quorvantix {

// Shows manual 1..4 on the whole screen until "[HERE]" is clicked. Keeps the page
// in topLine when lastManualName names the same manual.
void ShowManual(std::string& lastManualName, std::int16_t& topLine, std::int16_t manualNumber);

}  // namespace quorvantix
