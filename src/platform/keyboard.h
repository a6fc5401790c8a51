// The keyboard, read without waiting.
#pragma once

#include <string>

namespace quorvantix {

// "" when no key is waiting; one character for a key with a code page 437 code
// (Enter 13, Esc 27, Backspace 8, Tab 9); the character 0 and the scan code for a
// key without one (Home 71, Up 72, Left 75, Right 77, End 79, Down 80, Del 83).
std::string ReadKey();

struct KeyboardState {
  // The key the main loop read in its last pass, "" when none; it starts a plot run
  // in the next pass.
  std::string pendingKey;
};

extern KeyboardState keyboard;

// Forgets the main loop's pending key: a command that has read keys of its own calls
// it, so that the key that opened the command does not also start a plot run.
void DropPendingKey();

// Codes of the keys with a character that the program reacts to. Enter gives the
// carriage return, which also ends each line of the equation text.
inline constexpr char kBackspace = '\b';
inline constexpr char kTab = '\t';
inline constexpr char kCarriageReturn = '\r';
inline constexpr char kEscape = '\x1B';

// Scan codes of the keys without a character.
inline constexpr char kScanShiftTab = 15;
inline constexpr char kScanF1 = 59;
inline constexpr char kScanHome = 71;
inline constexpr char kScanUp = 72;
inline constexpr char kScanPageUp = 73;
inline constexpr char kScanLeft = 75;
inline constexpr char kScanRight = 77;
inline constexpr char kScanEnd = 79;
inline constexpr char kScanDown = 80;
inline constexpr char kScanPageDown = 81;
inline constexpr char kScanInsert = 82;
inline constexpr char kScanDelete = 83;
inline constexpr char kScanF2 = 60;
inline constexpr char kScanF3 = 61;
inline constexpr char kScanF4 = 62;
inline constexpr char kScanF5 = 63;

}  // namespace quorvantix
