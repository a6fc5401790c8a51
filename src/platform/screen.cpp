// The display services on the screen array. Pure code: the host shows the array.
#include "platform/screen.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "platform/errors.h"
#include "platform/font.h"
#include "platform/numbers.h"
#include "platform/sound.h"

namespace quorvantix {

// Draws text, lines, boxes, ellipses and planar images into one shared array that holds a colour
// number per pixel. The shape calls first settle the colour and round the coordinates, and return
// with nothing drawn if either fails. Lines and ellipses test each point against the screen, while
// fills are clipped and images checked as a whole before they write directly. Text runs character
// by character through a 1-based cursor that wraps and scrolls. Drawing sets screen.changed, which
// tells the host to show the array again.
Screen screen;

namespace {

bool OnScreen(int x, int y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }

void Plot(int x, int y, int colour) {
  if (OnScreen(x, y)) screen.At(x, y) = static_cast<std::uint8_t>(colour);
}

// The colour a drawing call uses: −1 is the foreground, above 15 is 15.
bool ResolveColour(int colour, int& resolved) {
  if (colour == -1) {
    resolved = screen.foreground;
    return true;
  }
  if (colour < 0) {
    RaiseError(kIllegalFunctionCall);
    return false;
  }
  resolved = std::min(colour, 15);
  return true;
}

// Gives false when either coordinate does not convert and writes px and py only when both do, so
// callers can stop before drawing anything.
bool ToPoint(double x, double y, int& px, int& py) {
  std::int16_t ix = 0;
  std::int16_t iy = 0;
  if (!ToInteger16(x, ix) || !ToInteger16(y, iy)) return false;
  px = ix;
  py = iy;
  return true;
}

void ScrollTextUp() {
  // The text grid covers pixel rows 0..343; the last six rows are outside it.
  constexpr int gridBottom = kTextRows * kCellSize;
  std::copy(screen.pixels.begin() + kCellSize * kScreenWidth, screen.pixels.begin() + gridBottom * kScreenWidth,
            screen.pixels.begin());
  std::fill(screen.pixels.begin() + (gridBottom - kCellSize) * kScreenWidth,
            screen.pixels.begin() + gridBottom * kScreenWidth, static_cast<std::uint8_t>(screen.background));
  screen.changed = true;
}

// On the last row the cursor stays there and the text scrolls up instead, so cursorRow never
// passes 43.
void NextRow() {
  screen.cursorColumn = 1;
  if (screen.cursorRow >= kTextRows) {
    ScrollTextUp();
    screen.cursorRow = kTextRows;
  } else {
    ++screen.cursorRow;
  }
}

void DrawCharacter(unsigned char code) {
  // The wrap is put off until a character needs the room, so filling column 80 of the last row
  // does not scroll the screen yet.
  if (screen.cursorColumn > kTextColumns) NextRow();
  const int left = (screen.cursorColumn - 1) * kCellSize;
  const int top = (screen.cursorRow - 1) * kCellSize;
  const auto& glyph = kFontGlyphs[code];
  for (int row = 0; row < kCellSize; ++row) {
    for (int column = 0; column < kCellSize; ++column) {
      // The top bit of a glyph byte is the leftmost pixel. Clear bits are painted in the
      // background colour, so a character fully replaces what its cell showed.
      const bool set = (glyph[static_cast<std::size_t>(row)] >> (7 - column)) & 1;
      screen.At(left + column, top + row) = static_cast<std::uint8_t>(set ? screen.foreground : screen.background);
    }
  }
  ++screen.cursorColumn;
  screen.changed = true;
}

// Blanks up to the next tab stop (columns 9, 17, 25, ...), at least one.
void WriteTab() {
  do {
    DrawCharacter(' ');
  } while ((screen.cursorColumn - 1) % 8 != 0 && screen.cursorColumn <= kTextColumns);
}

void OutputCharacter(unsigned char code) {
  switch (code) {
    case 7: Beep(); break;
    case 9: WriteTab(); break;
    case 10:
    case 13: NextRow(); break;
    case 11:
      screen.cursorRow = 1;
      screen.cursorColumn = 1;
      break;
    case 12: ClearScreen(); break;
    case 28: screen.cursorColumn = std::min(screen.cursorColumn + 1, kTextColumns); break;
    // Column 81 counts as 80 first, so from behind the last column the cursor lands on 79.
    case 29: screen.cursorColumn = std::max(std::min(screen.cursorColumn, kTextColumns) - 1, 1); break;
    case 30: screen.cursorRow = std::max(screen.cursorRow - 1, 1); break;
    case 31: screen.cursorRow = std::min(screen.cursorRow + 1, kTextRows); break;
    default: DrawCharacter(code);
  }
}

// A text that does not fit the rest of the row starts on the next one.
void ApplyFitRule(std::size_t length) {
  // At column 78 three columns are left (81 − 78), so three characters stay and four move down; at
  // column 81 none is left.
  const auto columnsLeft = static_cast<std::size_t>(std::max(0, kTextColumns + 1 - screen.cursorColumn));
  // In column 1 a new row would gain nothing, so a text longer than 80 starts here and wraps as it
  // is drawn.
  if (screen.cursorColumn != 1 && length > columnsLeft) NextRow();
}

void Output(std::string_view text) {
  ApplyFitRule(text.size());
  for (char c : text) OutputCharacter(static_cast<unsigned char>(c));
}

int WidthBytes(int width) { return (width + 7) / 8; }

// Image data bytes live in the words after the two size words, low byte first.
void SetImageByte(std::span<std::uint16_t> store, int wordIndex, int byteOffset, std::uint8_t value) {
  std::uint16_t& word = store[static_cast<std::size_t>(wordIndex + 2 + byteOffset / 2)];
  if (byteOffset % 2 == 0) {
    word = static_cast<std::uint16_t>((word & 0xFF00) | value);
  } else {
    word = static_cast<std::uint16_t>((word & 0x00FF) | (value << 8));
  }
}

// Eight pixels side by side, one byte each, in the order they lie in memory.
using Group = std::uint64_t;

// For each plane byte, its eight bits as eight pixel bytes of 0 or 1, the leftmost
// pixel (the top bit) first in memory.
constexpr std::array<std::array<std::uint8_t, 8>, 256> kPlaneBytePixels = [] {
  std::array<std::array<std::uint8_t, 8>, 256> table{};
  for (std::size_t bits = 0; bits < 256; ++bits) {
    for (std::size_t pixel = 0; pixel < 8; ++pixel) table[bits][pixel] = (bits >> (7 - pixel)) & 1;
  }
  return table;
}();

// The same entries as whole groups: one lookup yields eight pixels, and a shift by the plane
// number turns their 1s into 2, 4 or 8 without spilling into the neighbouring byte.
constexpr std::array<Group, 256> kPlaneByteGroups = [] {
  std::array<Group, 256> groups{};
  for (std::size_t bits = 0; bits < 256; ++bits) groups[bits] = BitCast<Group>(kPlaneBytePixels[bits]);
  return groups;
}();

// The image data bytes of a store entry, low byte of each word first. On a
// little-endian machine that is their order in memory already.
class ImageBytes {
 public:
  ImageBytes(std::span<const std::uint16_t> store, int wordIndex) : words_(store.data() + wordIndex + 2) {}
  std::uint8_t operator[](int offset) const {
    if constexpr (std::endian::native == std::endian::little) {
      return reinterpret_cast<const std::uint8_t*>(words_)[offset];
    } else {
      const std::uint16_t word = words_[offset >> 1];
      return static_cast<std::uint8_t>((offset & 1) == 0 ? word & 0xFF : word >> 8);
    }
  }

 private:
  const std::uint16_t* words_;
};

// Draws an image's rows eight pixels at a time: each group's colours come from
// its four plane bytes through the table, and combine with the screen's bytes.
template <typename Combine>
void PutRows(int left, int top, int width, int height, std::span<const std::uint16_t> store, int wordIndex,
             Combine combine) {
  const ImageBytes bytes(store, wordIndex);
  const int rowBytes = WidthBytes(width);
  const int wholeGroups = width / 8;
  const int lastPixels = width % 8;
  for (int row = 0; row < height; ++row) {
    // No bounds are tested from here on; PutImage has already made sure that the rectangle lies on
    // the screen and the store holds the whole image.
    std::uint8_t* pixels = &screen.At(left, top + row);
    const int plane0 = row * 4 * rowBytes;
    const auto colours = [&](int group) {
      const int offset = plane0 + group;
      // The four planes of a row lie rowBytes apart, plane 0 giving bit 0 of the colour. A pixel
      // set in planes 0 and 2 becomes 1 | 4 = 5.
      return kPlaneByteGroups[bytes[offset]] | kPlaneByteGroups[bytes[offset + rowBytes]] << 1 |
             kPlaneByteGroups[bytes[offset + 2 * rowBytes]] << 2 | kPlaneByteGroups[bytes[offset + 3 * rowBytes]] << 3;
    };
    for (int group = 0; group < wholeGroups; ++group) {
      Group shown = 0;
      std::memcpy(&shown, pixels + 8 * group, 8);
      shown = combine(shown, colours(group));
      std::memcpy(pixels + 8 * group, &shown, 8);
    }
    if (lastPixels > 0) {
      // The last pixels of a row that is not a multiple of 8 wide.
      const auto last = BitCast<std::array<std::uint8_t, 8>>(colours(wholeGroups));
      std::uint8_t* target = pixels + 8 * wholeGroups;
      // Only the image's own pixels are written: at width 10, two of the eight decoded ones, so
      // nothing to the right of the image changes.
      for (int k = 0; k < lastPixels; ++k) {
        target[k] = static_cast<std::uint8_t>(combine(Group{target[k]}, Group{last[static_cast<std::size_t>(k)]}));
      }
    }
  }
}

}  // namespace

int ImageWords(int width, int height) {
  // Wide arithmetic: a capture spanning the whole 16-bit range needs more than an
  // int's worth of bytes, and such a size must still compare as too large.
  const long long rowBytes = (static_cast<long long>(width) + 7) / 8;
  // For 10 x 5 pixels rowBytes is 2, so (4 + 40 + 1) / 2 = 22 words: two for the size and 20 for
  // the data.
  const long long words = (4 + 4 * static_cast<long long>(height) * rowBytes + 1) / 2;
  return static_cast<int>(
      std::clamp<long long>(words, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Resets the pixels, the cursor and both colours (15 on 0), whereas ClearScreen keeps the colours
// in force.
void SetScreenMode() {
  screen = Screen{};
  screen.changed = true;
}

void ClearScreen() {
  screen.pixels.fill(static_cast<std::uint8_t>(screen.background));
  screen.cursorRow = 1;
  screen.cursorColumn = 1;
  screen.changed = true;
}

void SetTextColor(int foregroundColour, int backgroundColour) {
  if (foregroundColour < 0 || foregroundColour > 15 || backgroundColour < 0 || backgroundColour > 15) {
    RaiseError(kIllegalFunctionCall);
    return;
  }
  screen.foreground = foregroundColour;
  screen.background = backgroundColour;
}

void LocateCursor(int row, int column) {
  if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) {
    RaiseError(kIllegalFunctionCall);
    return;
  }
  screen.cursorRow = row;
  screen.cursorColumn = column;
}

void PrintText(std::string_view text) { Output(text); }

void PrintLine(std::string_view text) {
  Output(text);
  NextRow();
}

void PrintNumber(std::int16_t number, LineBreak lineBreak) {
  std::string form = number < 0 ? "-" : " ";
  form += std::to_string(std::abs(static_cast<int>(number)));
  form += ' ';
  // Sent in one piece so that the fit rule keeps sign, digits and trailing blank on one row: 5
  // counts as three characters.
  Output(form);
  if (lineBreak == LineBreak::Yes) NextRow();
}

void DrawLine(double x1, double y1, double x2, double y2, int colour) {
  int c = 0;
  int ax = 0, ay = 0, bx = 0, by = 0;
  if (!ResolveColour(colour, c) || !ToPoint(x1, y1, ax, ay) || !ToPoint(x2, y2, bx, by)) return;
  const int dx = std::abs(bx - ax);
  const int dy = -std::abs(by - ay);
  const int sx = ax < bx ? 1 : -1;
  const int sy = ay < by ? 1 : -1;
  // The error term tracks the distance from the ideal line in whole numbers. From (0, 0) to (3, 1)
  // dx is 3, dy is −1 and error starts at 2, which visits (0, 0), (1, 0), (2, 1) and (3, 1).
  int error = dx + dy;
  for (;;) {
    Plot(ax, ay, c);
    if (ax == bx && ay == by) break;
    const int doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      ax += sx;
    }
    if (doubled <= dx) {
      error += dx;
      ay += sy;
    }
  }
  screen.changed = true;
}

void DrawBox(double x1, double y1, double x2, double y2, int colour) {
  int c = 0;
  int ax = 0, ay = 0, bx = 0, by = 0;
  if (!ResolveColour(colour, c) || !ToPoint(x1, y1, ax, ay) || !ToPoint(x2, y2, bx, by)) return;
  DrawLine(ax, ay, bx, ay, c);
  DrawLine(bx, ay, bx, by, c);
  DrawLine(bx, by, ax, by, c);
  DrawLine(ax, by, ax, ay, c);
}

void FillBox(double x1, double y1, double x2, double y2, int colour) {
  int c = 0;
  int ax = 0, ay = 0, bx = 0, by = 0;
  if (!ResolveColour(colour, c) || !ToPoint(x1, y1, ax, ay) || !ToPoint(x2, y2, bx, by)) return;
  // Clipped here because the fill below writes without a bounds test. A box from x 700 to 720
  // gives left 700 and right 639, which the check after the clipping rejects.
  const int left = std::max(std::min(ax, bx), 0);
  const int right = std::min(std::max(ax, bx), kScreenWidth - 1);
  const int top = std::max(std::min(ay, by), 0);
  const int bottom = std::min(std::max(ay, by), kScreenHeight - 1);
  if (left > right || top > bottom) return;
  for (int y = top; y <= bottom; ++y) {
    std::fill_n(&screen.At(left, y), right - left + 1, static_cast<std::uint8_t>(c));
  }
  screen.changed = true;
}

void DrawCircle(double centreX, double centreY, double radius, int colour) {
  int c = 0;
  int cx = 0, cy = 0;
  std::int16_t r = 0;
  if (!ResolveColour(colour, c) || !ToPoint(centreX, centreY, cx, cy) || !ToInteger16(radius, r)) return;
  if (r < 0) {
    RaiseError(kIllegalFunctionCall);
    return;
  }
  // The vertical radius corrects for the 4:3 picture of the 640 x 350 screen.
  const std::int64_t a = r;
  // Adding 128 rounds to the nearest: radius 100 gives (18700 + 128) / 256 = 73.
  const std::int64_t b = (a * 187 + 128) / 256;
  auto plot4 = [&](std::int64_t x, std::int64_t y) {
    Plot(static_cast<int>(cx + x), static_cast<int>(cy + y), c);
    Plot(static_cast<int>(cx - x), static_cast<int>(cy + y), c);
    Plot(static_cast<int>(cx + x), static_cast<int>(cy - y), c);
    Plot(static_cast<int>(cx - x), static_cast<int>(cy - y), c);
  };
  screen.changed = true;
  // True for radius 0 only, as radius 1 already gives b = 1. Both loops then plot just the centre;
  // the general loop below would not end, since 0 <= 0 stays true.
  if (a == 0 || b == 0) {
    for (std::int64_t x = -a; x <= a; ++x) Plot(static_cast<int>(cx + x), cy, c);
    for (std::int64_t y = -b; y <= b; ++y) Plot(cx, static_cast<int>(cy + y), c);
    return;
  }
  // Midpoint ellipse in integers, scaled by 4 to keep the half-steps exact.
  const std::int64_t a2 = a * a;
  const std::int64_t b2 = b * b;
  std::int64_t x = 0;
  std::int64_t y = b;
  std::int64_t decision = 4 * b2 - 4 * a2 * b + a2;
  // The flat part of the arc: x moves on every pass, and y drops only when decision is not
  // negative. Radius 3 has b = 2 and decision starts at 16 − 72 + 9 = −47, so this loop plots (0,
  // 2), (1, 2) and (2, 1).
  while (b2 * x <= a2 * y) {
    plot4(x, y);
    if (decision >= 0) {
      decision -= 8 * a2 * (y - 1);
      --y;
    }
    decision += 4 * b2 * (2 * x + 3);
    ++x;
  }
  // Computed afresh for the steep part, where y drops on every pass and x moves only at times.
  // Radius 3 arrives here at (3, 0) with 196 + 36 − 144 = 88 and plots that last point.
  decision = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
  while (y >= 0) {
    plot4(x, y);
    if (decision <= 0) {
      decision += 8 * b2 * (x + 1);
      ++x;
    }
    decision -= 4 * a2 * (2 * y - 3);
    --y;
  }
}

void SetPixel(double x, double y) {
  int px = 0, py = 0;
  if (!ToPoint(x, y, px, py)) return;
  Plot(px, py, screen.foreground);
  screen.changed = true;
}

int ReadPixel(double x, double y) {
  int px = 0, py = 0;
  if (!ToPoint(x, y, px, py)) return -1;
  return OnScreen(px, py) ? screen.At(px, py) : -1;
}

void CaptureImage(double x1, double y1, double x2, double y2, std::span<std::uint16_t> store, int wordIndex) {
  int ax = 0, ay = 0, bx = 0, by = 0;
  if (!ToPoint(x1, y1, ax, ay) || !ToPoint(x2, y2, bx, by)) return;
  const int left = std::min(ax, bx);
  const int top = std::min(ay, by);
  const int width = std::abs(bx - ax) + 1;
  const int height = std::abs(by - ay) + 1;
  // The index is compared with the size first; otherwise the unsigned subtraction could wrap to a
  // huge count and let a short store pass. Nothing is written before this check.
  if (wordIndex < 0 || static_cast<std::size_t>(wordIndex) > store.size() ||
      store.size() - static_cast<std::size_t>(wordIndex) < static_cast<std::size_t>(ImageWords(width, height))) {
    RaiseError(kIllegalFunctionCall);
    return;
  }
  const int rowBytes = WidthBytes(width);
  store[static_cast<std::size_t>(wordIndex)] = static_cast<std::uint16_t>(width);
  store[static_cast<std::size_t>(wordIndex) + 1] = static_cast<std::uint16_t>(height);
  for (int row = 0; row < height; ++row) {
    for (int plane = 0; plane < 4; ++plane) {
      for (int byte = 0; byte < rowBytes; ++byte) {
        std::uint8_t bits = 0;
        for (int bit = 0; bit < 8; ++bit) {
          const int column = byte * 8 + bit;
          if (column >= width) break;
          const int x = left + column;
          const int y = top + row;
          const int colour = OnScreen(x, y) ? screen.At(x, y) : 0;
          if ((colour >> plane) & 1) bits = static_cast<std::uint8_t>(bits | (0x80 >> bit));
        }
        // Bit p of each colour has gone to plane p, and padding bits past the width stay 0. At
        // width 10, byte 1 of plane 2 in row 1 has offset (4 + 2) * 2 + 1 = 13.
        SetImageByte(store, wordIndex, (row * 4 + plane) * rowBytes + byte, bits);
      }
    }
  }
}

void PutImage(double x, double y, std::span<const std::uint16_t> store, int wordIndex, PutMode mode) {
  int left = 0, top = 0;
  if (!ToPoint(x, y, left, top)) return;
  if (wordIndex < 0 || static_cast<std::size_t>(wordIndex) + 2 > store.size()) {
    RaiseError(kIllegalFunctionCall);
    return;
  }
  const int width = store[static_cast<std::size_t>(wordIndex)];
  const int height = store[static_cast<std::size_t>(wordIndex) + 1];
  // An image is drawn whole or not at all: one 10 pixels wide fits at x 630, as 630 + 10 = 640,
  // and is refused at 631.
  if (store.size() - static_cast<std::size_t>(wordIndex) < static_cast<std::size_t>(ImageWords(width, height)) ||
      left < 0 || top < 0 || left + width > kScreenWidth || top + height > kScreenHeight) {
    RaiseError(kIllegalFunctionCall);
    return;
  }
  switch (mode) {
    case PutMode::PutOr:
      PutRows(left, top, width, height, store, wordIndex, [](Group a, Group b) { return a | b; });
      break;
    case PutMode::PutCopy: PutRows(left, top, width, height, store, wordIndex, [](Group, Group b) { return b; }); break;
    // Putting the same image twice at one place restores the screen, since a ^ b ^ b is a.
    case PutMode::PutXor:
      PutRows(left, top, width, height, store, wordIndex, [](Group a, Group b) { return a ^ b; });
      break;
  }
  screen.changed = true;
}

}  // namespace quorvantix
