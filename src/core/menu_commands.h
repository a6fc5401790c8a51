// The commands behind the menu items.
#pragma once

#include <cstdint>
#include <string>

namespace quorvantix {

// What the Manuals command remembers across calls, so a manual reopens at its page.
struct ManualMemory {
  std::string lastManualName;
  std::int16_t topLine = 0;
};

extern ManualMemory manualMemory;

// Runs the command of (selectedMenu, selectedItem) when an item was chosen, then
// clears the choice.
void DispatchMenuCommand();

}  // namespace quorvantix
