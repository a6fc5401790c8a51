// The translation of key presses and typed text into the PC keys the program reads.
#include "hosts/pc_keyboard.h"

#include "platform/keyboard.h"
#include "platform/utf8.h"

namespace quorvantix {

namespace {

std::string Extended(char scanCode) { return std::string{'\0', scanCode}; }

// The digit a keypad key stands for when NumLock is on (or Alt is held), −1 for others.
int KeypadDigit(KeyboardKey key) {
  if (key >= KeyboardKey::Keypad0 && key <= KeyboardKey::Keypad9) {
    return static_cast<int>(key) - static_cast<int>(KeyboardKey::Keypad0);
  }
  return -1;
}

// The cursor key a keypad key is with NumLock off; 0 for the keypad 5, which has none.
char KeypadCursorScanCode(KeyboardKey key) {
  switch (key) {
    case KeyboardKey::Keypad7: return kScanHome;
    case KeyboardKey::Keypad8: return kScanUp;
    case KeyboardKey::Keypad9: return kScanPageUp;
    case KeyboardKey::Keypad4: return kScanLeft;
    case KeyboardKey::Keypad6: return kScanRight;
    case KeyboardKey::Keypad1: return kScanEnd;
    case KeyboardKey::Keypad2: return kScanDown;
    case KeyboardKey::Keypad3: return kScanPageDown;
    case KeyboardKey::Keypad0: return kScanInsert;
    case KeyboardKey::KeypadPeriod: return kScanDelete;
    default: return 0;
  }
}

// The PC scan code of a key without a character, 0 for any other key.
char ExtendedScanCode(KeyboardKey key) {
  switch (key) {
    case KeyboardKey::Home: return kScanHome;
    case KeyboardKey::Up: return kScanUp;
    case KeyboardKey::PageUp: return kScanPageUp;
    case KeyboardKey::Left: return kScanLeft;
    case KeyboardKey::Right: return kScanRight;
    case KeyboardKey::End: return kScanEnd;
    case KeyboardKey::Down: return kScanDown;
    case KeyboardKey::PageDown: return kScanPageDown;
    case KeyboardKey::Insert: return kScanInsert;
    case KeyboardKey::Delete: return kScanDelete;
    default: break;
  }
  if (key >= KeyboardKey::F1 && key <= KeyboardKey::F10) {
    return static_cast<char>(kScanF1 + (static_cast<int>(key) - static_cast<int>(KeyboardKey::F1)));
  }
  return 0;
}

}  // namespace

bool IsKeypadNumberKey(KeyboardKey key) { return KeypadDigit(key) >= 0 || key == KeyboardKey::KeypadPeriod; }

KeyOutcome PcKeyboard::KeyDown(const KeyStroke& press) {
  leftAltDown_ = press.leftAlt;
  if (press.key == KeyboardKey::Enter && press.alt) return KeyOutcome{"", !press.repeat};
  const int digit = KeypadDigit(press.key);
  if (press.alt && digit >= 0) {
    // Alt + keypad digits build a character code, given when Alt is released. The
    // keypad position counts, whatever NumLock says, as on a PC.
    altCodeActive_ = true;
    altCode_ = (altCode_ * 10 + digit) & 0xFF;
    return {};
  }
  if (IsKeypadNumberKey(press.key)) {
    // A keypad digit that types text arrives as that text; without it the key is a
    // cursor key.
    if (press.typesText) return {};
    const char scanCode = KeypadCursorScanCode(press.key);
    if (scanCode != 0) return KeyOutcome{Extended(scanCode)};
    return {};
  }
  switch (press.key) {
    case KeyboardKey::Enter: return KeyOutcome{std::string(1, kCarriageReturn)};
    case KeyboardKey::Escape: return KeyOutcome{std::string(1, kEscape)};
    case KeyboardKey::Backspace: return KeyOutcome{std::string(1, kBackspace)};
    case KeyboardKey::Tab: return KeyOutcome{press.shift ? Extended(kScanShiftTab) : std::string(1, kTab)};
    default: break;
  }
  const char scanCode = ExtendedScanCode(press.key);
  if (scanCode != 0) return KeyOutcome{Extended(scanCode)};
  // Ctrl + letter gives the control codes 1 to 26; it types no text. Ctrl+Shift+Z,
  // redo in most programs, gives Ctrl+Y's code, which redoes here.
  if (press.ctrl && !press.alt && press.shift && press.letter == 'z') return KeyOutcome{std::string(1, '\x19')};
  if (press.ctrl && !press.alt && press.letter >= 'a' && press.letter <= 'z') {
    return KeyOutcome{std::string(1, static_cast<char>(press.letter - 'a' + 1))};
  }
  return {};
}

std::string PcKeyboard::KeyUp(KeyboardKey key, bool leftAlt) {
  leftAltDown_ = leftAlt;
  std::string code;
  if ((key == KeyboardKey::LeftAlt || key == KeyboardKey::RightAlt) && altCodeActive_) {
    // Code 0 (Alt+0, Alt+256) is no character; it is dropped.
    if (altCode_ != 0) code = std::string(1, static_cast<char>(altCode_));
    altCodeActive_ = false;
    altCode_ = 0;
  }
  return code;
}

std::string PcKeyboard::Text(std::string_view utf8) const {
  // Left Alt chords and keypad codes are not text; right Alt may be AltGr, whose
  // characters pass.
  if (leftAltDown_ || altCodeActive_) return "";
  return CodePage437FromUtf8(utf8);
}

void PcKeyboard::FocusLost() {
  // The Alt release may go to another window (Alt+Tab): drop a half-typed code.
  leftAltDown_ = false;
  CancelAltCode();
}

void PcKeyboard::CancelAltCode() {
  altCodeActive_ = false;
  altCode_ = 0;
}

}  // namespace quorvantix
