// The mouse services: the emulated driver (functions 0 to 3), its presence test,
// the pointer's hide count and the status read in screen pixels.
#pragma once

#include <cstdint>

namespace quorvantix {

struct MouseDriverState {
  std::int16_t mouseChecked = 0;  // −1 once the presence test has run
  std::int16_t mousePresent = 0;  // −1 once a driver answered the first call
  std::int16_t buttonWord = 0;    // last button bits: bit 0 left, bit 1 right
  int hideCount = 1;              // the driver's pointer hide count; visible at 0
  int videoMode = 0x10;           // the video BIOS mode: 640 x 350, 16 colours
  int wheelNotches = 0;           // turned since TakeMouseWheel, gathered by the status reads
};

extern MouseDriverState mouseDriver;

// One call of the mouse driver with its four registers in and out. Skipped, with
// the values unchanged, when the first call of the run found no driver.
void MouseDriverCall(std::int16_t& function, std::int16_t& b, std::int16_t& c, std::int16_t& d);

// Resets the driver; without a mouse asks whether to end the program.
void MouseInit();
void MouseShowCursor();
void MouseHideCursor();
// Reads the pointer position and buttons: left and right are −1 (down) or 0 (up).
void MouseStatus(std::int16_t& y, std::int16_t& x, std::int16_t& left, std::int16_t& right);
// The wheel notches turned since the last call, positive away from the user. The
// status reads gather them, so a caller reads the status first.
int TakeMouseWheel();
// The screen number of the current video mode (9 for the program's screen).
int VideoScreenNumber();

}  // namespace quorvantix
