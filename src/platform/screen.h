// The 640 x 350, 16-colour screen with its 80 x 43 text grid, and every display
// service the program draws with: text output, lines, boxes, ellipses, pixels and
// the capture and putting of images in the planar word layout.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace quorvantix {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 350;
inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 43;
inline constexpr int kCellSize = 8;

// The standard EGA palette as 0xRRGGBB, by colour number.
inline constexpr std::array<std::uint32_t, 16> kPalette = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                                           0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                                           0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// How a put image combines with the screen, bitwise on the 4-bit colour numbers.
enum class PutMode { PutOr, PutCopy, PutXor };

enum class LineBreak { No, Yes };

struct Screen {
  // Colour numbers 0..15, row by row from the top-left pixel.
  std::array<std::uint8_t, kScreenWidth * kScreenHeight> pixels{};
  // Text cursor, 1-based. Column 81 means "behind column 80": the next drawn
  // character wraps to the next row, a line break does not leave an empty row.
  int cursorRow = 1;
  int cursorColumn = 1;
  int foreground = 15;
  int background = 0;
  // Set by every change of pixels; the host clears it when it presents.
  bool changed = true;

  std::uint8_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y * kScreenWidth + x)]; }
  std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * kScreenWidth + x)]; }
};

extern Screen screen;

// Words an image of width x height pixels takes in a store: a width word, a height
// word, then for each row four bit planes of ceil(width / 8) bytes.
int ImageWords(int width, int height);

void SetScreenMode();
void ClearScreen();
void SetTextColor(int foregroundColour, int backgroundColour);
void LocateCursor(int row, int column);
void PrintText(std::string_view text);
void PrintLine(std::string_view text);
void PrintNumber(std::int16_t number, LineBreak lineBreak);

// Colour −1 is the current foreground colour; colours above 15 draw as 15.
// Coordinates are rounded to the nearest pixel (halves to even); pixels off the
// screen are not drawn; a coordinate outside 16 bits is error 6.
void DrawLine(double x1, double y1, double x2, double y2, int colour = -1);
void DrawBox(double x1, double y1, double x2, double y2, int colour = -1);
void FillBox(double x1, double y1, double x2, double y2, int colour = -1);
// Horizontal radius = the radius rounded; vertical radius = that × 187 / 256, rounded.
void DrawCircle(double centreX, double centreY, double radius, int colour = -1);
void SetPixel(double x, double y);
// The colour of a pixel, −1 off the screen.
int ReadPixel(double x, double y);

// Copies the rectangle (either corner order) into store[wordIndex...]. Error 5 when
// the store has fewer words left than the image needs. Pixels off the screen read 0.
void CaptureImage(double x1, double y1, double x2, double y2, std::span<std::uint16_t> store, int wordIndex);
// Draws the image at store[wordIndex] with its top-left pixel at (x, y). Error 5
// when it would begin left of or above the screen or extend past its right or bottom.
void PutImage(double x, double y, std::span<const std::uint16_t> store, int wordIndex, PutMode mode);

}  // namespace quorvantix
