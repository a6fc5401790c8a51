// The PC keyboard the program reads: key presses and typed text, whatever window
// system or browser they come from, turned into the characters and extended codes
// (0 + scan code) of a PC, with Alt + keypad codes. Shared by the window and the
// browser hosts, which only say which physical key went down.
#pragma once

#include <string>
#include <string_view>

namespace quorvantix {

// The keys that mean something to the translation; every other key is Other.
enum class KeyboardKey {
  Other,
  Enter,  // the main Enter key or the keypad's
  Escape,
  Backspace,
  Tab,
  Home,
  Up,
  PageUp,
  Left,
  Right,
  End,
  Down,
  PageDown,
  Insert,
  Delete,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  Keypad0,
  Keypad1,
  Keypad2,
  Keypad3,
  Keypad4,
  Keypad5,
  Keypad6,
  Keypad7,
  Keypad8,
  Keypad9,
  KeypadPeriod,
  LeftAlt,
  RightAlt,
};

// The hosts and the translation count on these runs being consecutive.
static_assert(static_cast<int>(KeyboardKey::F10) - static_cast<int>(KeyboardKey::F1) == 9);
static_assert(static_cast<int>(KeyboardKey::Keypad9) - static_cast<int>(KeyboardKey::Keypad0) == 9);

// One key going down, with the modifiers held at that moment.
struct KeyStroke {
  KeyboardKey key = KeyboardKey::Other;
  // 'a'..'z' when the key is that letter on the user's layout, 0 otherwise.
  char letter = 0;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;      // either Alt key
  bool leftAlt = false;  // the left Alt key, which never types characters
  bool repeat = false;   // held down and repeating
  // Whether the press also types text: a keypad key with NumLock on gives a digit
  // as text, with NumLock off it is a cursor key.
  bool typesText = false;
};

// What a key press gives the program.
struct KeyOutcome {
  std::string key;                // the PC key, "" for none
  bool toggleFullscreen = false;  // Alt+Enter
};

// Whether a key is on the keypad's digit block (the digits and the point).
bool IsKeypadNumberKey(KeyboardKey key);

// The translation with its state: whether left Alt is held and the Alt + keypad
// code being typed.
class PcKeyboard {
 public:
  KeyOutcome KeyDown(const KeyStroke& press);
  // A key went up; leftAlt says whether left Alt is still held. Releasing Alt after
  // keypad digits gives the code typed (code 0 gives nothing).
  std::string KeyUp(KeyboardKey key, bool leftAlt);
  // The code page 437 characters of typed UTF-8 text; none while left Alt or an
  // Alt + keypad code is held (right Alt may be AltGr, whose characters pass).
  std::string Text(std::string_view utf8) const;
  // The keyboard went to another window, or a dialog took the keys: forget what is held.
  void FocusLost();
  void CancelAltCode();

 private:
  bool leftAltDown_ = false;
  bool altCodeActive_ = false;
  int altCode_ = 0;
};

}  // namespace quorvantix
