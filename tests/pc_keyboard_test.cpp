// The PC keys that key presses and typed text give, as both hosts translate them.
#include "hosts/pc_keyboard.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace quorvantix {
namespace {

// Key presses, releases and typed text are fed to a PcKeyboard, and the PC key strings it returns
// are compared with the expected bytes. Press builds a plain stroke, to which the tests add
// modifiers, a letter or the flag that text will follow. The object remembers Alt and the digits
// typed with it between calls, so the order of KeyDown, Text and KeyUp matters, and tests of
// separate cases create a new one each time. An empty string means that the call gives the program
// no key.
KeyStroke Press(KeyboardKey key) {
  KeyStroke press;
  press.key = key;
  return press;
}

// An extended key is two characters, a zero and the scan code. The braces keep the zero, where a
// string built from a C literal would end at it.
std::string Extended(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

TEST(PcKeyboardTest, KeysWithoutCharacters) {
  struct Case {
    const char* name;
    KeyStroke press;
    std::string expected;
  };
  KeyStroke shiftTab = Press(KeyboardKey::Tab);
  shiftTab.shift = true;
  KeyStroke ctrlA = Press(KeyboardKey::Other);
  ctrlA.letter = 'a';
  ctrlA.ctrl = true;
  // Each stroke is copied from one already prepared, so ctrl and the letter carry over and only
  // the difference is set. Changing ctrlA later in the list would not reach copies made before.
  KeyStroke ctrlZ = ctrlA;
  ctrlZ.letter = 'z';
  KeyStroke ctrlShiftZ = ctrlZ;
  ctrlShiftZ.shift = true;
  KeyStroke ctrlShiftA = ctrlA;
  ctrlShiftA.shift = true;
  KeyStroke ctrlAltA = ctrlA;
  ctrlAltA.alt = true;
  KeyStroke plainA = ctrlA;
  plainA.ctrl = false;
  KeyStroke ctrlF1 = Press(KeyboardKey::F1);
  ctrlF1.ctrl = true;
  // Ctrl with a letter gives its place in the alphabet: a is 1, z is 26 or 0x1A. Ctrl+Shift+Z is
  // the exception, with 25 or 0x19, the code of Ctrl+Y. F1 to F10 run from 59, so F10 is 59 + 9 =
  // 68.
  const Case cases[] = {
      {"Enter", Press(KeyboardKey::Enter), "\r"},
      {"Esc", Press(KeyboardKey::Escape), "\x1B"},
      {"Backspace", Press(KeyboardKey::Backspace), "\b"},
      {"Tab", Press(KeyboardKey::Tab), "\t"},
      {"Shift+Tab", shiftTab, Extended(15)},
      {"Home", Press(KeyboardKey::Home), Extended(71)},
      {"Up", Press(KeyboardKey::Up), Extended(72)},
      {"Page Up", Press(KeyboardKey::PageUp), Extended(73)},
      {"Left", Press(KeyboardKey::Left), Extended(75)},
      {"Right", Press(KeyboardKey::Right), Extended(77)},
      {"End", Press(KeyboardKey::End), Extended(79)},
      {"Down", Press(KeyboardKey::Down), Extended(80)},
      {"Page Down", Press(KeyboardKey::PageDown), Extended(81)},
      {"Insert", Press(KeyboardKey::Insert), Extended(82)},
      {"Delete", Press(KeyboardKey::Delete), Extended(83)},
      {"F1", Press(KeyboardKey::F1), Extended(59)},
      {"Ctrl+F1 is F1", ctrlF1, Extended(59)},
      {"F10", Press(KeyboardKey::F10), Extended(68)},
      {"Ctrl+A", ctrlA, "\x01"},
      {"Ctrl+Z", ctrlZ, "\x1A"},
      {"Ctrl+Shift+Z is Ctrl+Y, redo", ctrlShiftZ, "\x19"},
      {"Ctrl+Shift+A keeps its code", ctrlShiftA, "\x01"},
      {"Ctrl+Alt+A is no control code", ctrlAltA, ""},
      {"a letter alone comes as text", plainA, ""},
      {"an unknown key", Press(KeyboardKey::Other), ""},
      {"left Alt alone", Press(KeyboardKey::LeftAlt), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new keyboard for each case keeps an Alt held in one from affecting the next.
    PcKeyboard keyboard;
    const KeyOutcome outcome = keyboard.KeyDown(c.press);
    EXPECT_EQ(outcome.key, c.expected);
    EXPECT_FALSE(outcome.toggleFullscreen);
  }
}

// NumLock on: the digit arrives as text and the press gives nothing; off: a cursor key.
TEST(PcKeyboardTest, KeypadKeysAreDigitsOrCursorKeys) {
  struct Case {
    KeyboardKey key;
    std::string withoutText;
  };
  const Case cases[] = {
      {KeyboardKey::Keypad7, Extended(71)},
      {KeyboardKey::Keypad8, Extended(72)},
      {KeyboardKey::Keypad9, Extended(73)},
      {KeyboardKey::Keypad4, Extended(75)},
      {KeyboardKey::Keypad5, ""},
      {KeyboardKey::Keypad6, Extended(77)},
      {KeyboardKey::Keypad1, Extended(79)},
      {KeyboardKey::Keypad2, Extended(80)},
      {KeyboardKey::Keypad3, Extended(81)},
      {KeyboardKey::Keypad0, Extended(82)},
      {KeyboardKey::KeypadPeriod, Extended(83)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    EXPECT_TRUE(IsKeypadNumberKey(c.key));
    PcKeyboard keyboard;
    KeyStroke press = Press(c.key);
    EXPECT_EQ(keyboard.KeyDown(press).key, c.withoutText);
    // With typesText set, the character will come through Text, so a key returned here as well
    // would enter it twice.
    press.typesText = true;
    EXPECT_EQ(keyboard.KeyDown(press).key, "");
  }
  // Home and Enter outside the keypad must not count, or their presses could be taken for digits.
  EXPECT_FALSE(IsKeypadNumberKey(KeyboardKey::Home));
  EXPECT_FALSE(IsKeypadNumberKey(KeyboardKey::Enter));
}

// Alt + keypad digits, whatever NumLock says, give the code on the Alt release, modulo 256.
TEST(PcKeyboardTest, AltKeypadCodes) {
  struct Case {
    std::initializer_list<int> digits;
    KeyboardKey alt;
    std::string expected;
  };
  // 130 is 0x82 directly. 3577 is more than a byte holds: 3577 - 13 * 256 = 249, which is 0xF9.
  const Case cases[] = {
      {{1, 3, 0}, KeyboardKey::LeftAlt, "\x82"}, {{3, 5, 7, 7}, KeyboardKey::LeftAlt, "\xF9"},
      {{6, 5}, KeyboardKey::RightAlt, "A"},      {{0}, KeyboardKey::LeftAlt, ""},  // code 0 is no character
      {{2, 5, 6}, KeyboardKey::LeftAlt, ""},                                       // 256 wraps to 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    PcKeyboard keyboard;
    for (int digit : c.digits) {
      // Adding the digit to Keypad0 works only while the ten keypad digits stand in order in the
      // enumeration.
      KeyStroke press = Press(static_cast<KeyboardKey>(static_cast<int>(KeyboardKey::Keypad0) + digit));
      press.alt = true;
      // alt is set for both keys, leftAlt for the left one only, which is how the stroke tells
      // them apart.
      press.leftAlt = c.alt == KeyboardKey::LeftAlt;
      press.typesText = digit % 2 == 0;  // NumLock does not matter
      EXPECT_EQ(keyboard.KeyDown(press).key, "");
      EXPECT_EQ(keyboard.Text("5"), "");  // digits typed meanwhile are not text
    }
    // Releasing a digit key while Alt is still down must not end the code; it is given when Alt
    // itself goes up.
    EXPECT_EQ(keyboard.KeyUp(KeyboardKey::Keypad1, c.alt == KeyboardKey::LeftAlt), "");
    EXPECT_EQ(keyboard.KeyUp(c.alt, false), c.expected);
    EXPECT_EQ(keyboard.KeyUp(c.alt, false), "");  // given once
    // With the code delivered, typed digits must come through as text again, or the keyboard would
    // stay mute.
    EXPECT_EQ(keyboard.Text("5"), "5");
  }
}

TEST(PcKeyboardTest, FocusLostOrCancelDropsAHalfTypedCode) {
  for (bool focusLost : {true, false}) {
    SCOPED_TRACE(focusLost ? "focus lost" : "cancelled");
    PcKeyboard keyboard;
    // The digit 6 is a code that would give a character, so an empty release really shows that it
    // was dropped.
    KeyStroke press = Press(KeyboardKey::Keypad6);
    press.alt = press.leftAlt = true;
    keyboard.KeyDown(press);
    if (focusLost) {
      keyboard.FocusLost();
      // The stroke held left Alt, which blocks text, so "x" coming through shows that losing the
      // focus forgets the held Alt too, not just the digits.
      EXPECT_EQ(keyboard.Text("x"), "x");
    } else {
      keyboard.CancelAltCode();
    }
    EXPECT_EQ(keyboard.KeyUp(KeyboardKey::LeftAlt, false), "");
  }
}

TEST(PcKeyboardTest, TextIsCodePage437ButNotWithLeftAlt) {
  PcKeyboard keyboard;
  // The input is UTF-8: C3 A9 is one character and becomes the single byte 0x82, while E2 82 AC
  // has no counterpart and is left out without a substitute.
  EXPECT_EQ(keyboard.Text("a\xC3\xA9\xE2\x82\xAC"), "a\x82");  // the euro sign has no code
  KeyStroke leftAltX = Press(KeyboardKey::Other);
  leftAltX.alt = leftAltX.leftAlt = true;
  keyboard.KeyDown(leftAltX);
  EXPECT_EQ(keyboard.Text("x"), "");
  // No digits were typed during this Alt, so its release gives nothing. It also ends the left Alt
  // before the next part begins.
  EXPECT_EQ(keyboard.KeyUp(KeyboardKey::LeftAlt, false), "");
  // AltGr, the right Alt on many layouts, types characters.
  KeyStroke altGr = Press(KeyboardKey::Other);
  // leftAlt stays false, and that alone lets the text through, although alt is set as before.
  altGr.alt = true;
  keyboard.KeyDown(altGr);
  EXPECT_EQ(keyboard.Text("@"), "@");
}

TEST(PcKeyboardTest, AltEnterTogglesFullscreenOncePerPress) {
  PcKeyboard keyboard;
  KeyStroke altEnter = Press(KeyboardKey::Enter);
  altEnter.alt = true;
  KeyOutcome outcome = keyboard.KeyDown(altEnter);
  EXPECT_TRUE(outcome.toggleFullscreen);
  EXPECT_EQ(outcome.key, "");
  // A held key sends repeats, and without this distinction the screen would keep switching back
  // and forth. The repeat gives no Enter either, so the program does not see one.
  altEnter.repeat = true;
  outcome = keyboard.KeyDown(altEnter);
  EXPECT_FALSE(outcome.toggleFullscreen);
  EXPECT_EQ(outcome.key, "");
}

}  // namespace
}  // namespace quorvantix
