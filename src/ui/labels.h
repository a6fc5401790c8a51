// Text and numbers drawn from the SpriteStore's character images at any pixel, by
// OR or exclusive-or, or enlarged to fill a box.
#pragma once

#include <cstdint>
#include <string>

namespace quorvantix {

// The text a label shows for a number: a sign place (blank or "-"), at most 7
// significant digits, no 0 before a point, exponent form for large and small values.
std::string NumberForm(float value);

// How DrawLabel places and puts a label: starting at x or ending at x − 1, by OR or
// exclusive-or, or scaled into a box (the text items' boxes use the last mode).
enum LabelMode : std::int16_t {
  kOrFromX = 0,
  kXorFromX = 1,
  kOrBeforeX = 2,
  kXorBeforeX = 3,
  kScaledBox = 4,
  kScaledItemBox = 5,
};

// Draws text (or, when text is empty, the number form of value, which is left in
// text) at (x, y) in mode (a LabelMode); the scaled modes fill the box (x, y)–(x2,
// y2). A box of exactly the natural size sets mode to kOrFromX. Labels that would leave the screen or touch the menu
// bar are skipped; a ball face whose cell fits but whose wider picture would not is left out.
void DrawLabel(std::int16_t x, std::int16_t y, std::int16_t x2, std::int16_t y2, std::string& text, float value,
               std::int16_t& mode);

// Whether DrawLabel shows any of text (not empty) at (x, y) in mode, with the box
// corner (x2, y2) for the scaled modes: below the menu bar, on the screen, and for a
// box one it can fill.
bool LabelShown(std::int16_t x, std::int16_t y, std::int16_t x2, std::int16_t y2, const std::string& text,
                std::int16_t mode);

// Stretches text (or one ball-face picture, codes 128..163) over the box, using the
// screen's top-left corner as scratch space and repairing it and the menu titles.
void DrawScaledText(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, const std::string& text);

}  // namespace quorvantix
