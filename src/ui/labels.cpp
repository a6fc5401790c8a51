// Labels drawn from the SpriteStore's character images: numbers in the label
// form, plain text by OR or exclusive-or, and text enlarged block by block.
#include "ui/labels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/images.h"
#include "platform/numbers.h"
#include "platform/screen.h"
#include "ui/menu_bar.h"

namespace quorvantix {

namespace {

constexpr int kSignificantDigits = 7;
// A label's top must lie below the menu bar line and leave room on the screen.
constexpr int kLabelTopLimit = 8;
constexpr int kLabelBottomLimit = 332;
// The scaled box must keep one pixel column and row free at the screen's edges.
constexpr int kBoxRightLimit = 638;
constexpr int kBoxBottomLimit = 348;
// The scratch corner that DrawScaledText draws into and repairs: one ball face.
constexpr int kScratchSlot = 255;
constexpr int kFaceWidth = 16;
constexpr int kFaceHeight = 13;
// The scratch row's faces reach from y 8 to 12 below the text row: at most a
// 640 x 5 image, in words of the planar layout (two size words, four planes a row).
constexpr int kTextRowHeight = 8;
constexpr int kOverhangWords = (4 + 4 * (kFaceHeight - kTextRowHeight) * (kScreenWidth / 8) + 1) / 2;

unsigned char Code(char c) { return static_cast<unsigned char>(c); }

// The width of the image of a character code: 8, or 16 for the ball faces.
int ImageWidth(unsigned char code) { return images.spriteStore[static_cast<std::size_t>(SpriteIndex(code))]; }

bool IsScaledMode(std::int16_t mode) { return mode == kScaledBox || mode == kScaledItemBox; }

// A label of n characters at (x, y) in mode: where the drawing starts and that its
// cells lie below the menu bar and on the screen. Wide arithmetic: a long text must
// not wrap these limits around.
bool PlaceFits(long long x, long long y, long long n, std::int16_t mode) {
  const long long d = (mode == kOrBeforeX || mode == kXorBeforeX) ? -8 * n - 8 : -8;
  return x + d > -8 && x + 8 * n < kScreenWidth && y > kLabelTopLimit && y < kLabelBottomLimit;
}

// Whether a box can be filled with the text: inside the screen's margin, and the
// text short enough for the scratch row at the top of the screen.
bool BoxFits(std::int16_t x2, std::int16_t y2, const std::string& text) {
  const std::size_t n = text.size();
  return y2 <= kBoxBottomLimit && x2 <= kBoxRightLimit && n > 0 && n <= static_cast<std::size_t>(kTextColumns);
}

// A box of exactly the text's natural size is drawn as plain text.
std::int16_t EffectiveMode(std::int16_t x, std::int16_t y, std::int16_t x2, std::int16_t y2, long long n,
                           std::int16_t mode) {
  return x + 8 * n - 1 == x2 && y + 7 == y2 ? std::int16_t{kOrFromX} : mode;
}

// The digits of |value| rounded to seven significant digits with trailing zeros
// dropped, and the power of ten of the last one: |value| = digits × 10^exponent.
void SignificantDigits(float value, std::string& digits, int& exponent) {
  char buffer[32];
  // %.6e rounds the exact binary value to seven significant digits: "d.dddddde±x".
  std::snprintf(buffer, sizeof buffer, "%.*e", kSignificantDigits - 1, std::fabs(static_cast<double>(value)));
  const std::string form = buffer;
  const std::size_t e = form.find('e');
  digits = form.substr(0, 1) + form.substr(2, e - 2);
  const int firstDigitPower = std::atoi(form.c_str() + e + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  exponent = firstDigitPower - static_cast<int>(digits.size()) + 1;
}

// Repairs the scratch corner: reprints the menu titles on row 1, then puts back
// the corner saved in slot 255.
void RepairMenuBarCorner() {
  LocateCursor(1, 1);
  SetTextColor(11, 0);
  for (int m = 1; m < kMenuColumns && !menus.menuTable[static_cast<std::size_t>(m)][0].empty(); ++m) {
    PrintText(menus.menuTable[static_cast<std::size_t>(m)][0]);
  }
  SetTextColor(15, 0);
  PrintLine("");
  PutImage(0, 0, images.spriteStore, SpriteIndex(kScratchSlot), PutMode::PutCopy);
}

// Fills one enlarged source pixel; false when a corner does not fit 16 bits.
bool FillScaledPixel(float left, float top, float hs, float vs, int colour) {
  std::int16_t px = 0;
  std::int16_t py = 0;
  if (!ToInteger16(left, px) || !ToInteger16(top, py)) return false;
  FillBox(px, py, static_cast<double>(static_cast<float>(px) + hs), static_cast<double>(static_cast<float>(py) + vs),
          colour);
  return true;
}

}  // namespace

std::string NumberForm(float value) {
  std::string form = value < 0 ? "-" : " ";
  if (std::isnan(value)) return form + "NaN";
  if (std::isinf(value)) return form + "Inf";
  if (value == 0) return form + "0";

  std::string digits;
  int e = 0;
  SignificantDigits(value, digits, e);
  const int n = static_cast<int>(digits.size());
  if (std::abs(e) <= kSignificantDigits && e + n <= kSignificantDigits) {
    if (e >= 0) return form + digits + std::string(static_cast<std::size_t>(e), '0');
    const int whole = n + e;  // digits before the point
    if (whole > 0) {
      return form + digits.substr(0, static_cast<std::size_t>(whole)) + "." +
             digits.substr(static_cast<std::size_t>(whole));
    }
    return form + "." + std::string(static_cast<std::size_t>(-whole), '0') + digits;
  }
  form += digits.substr(0, 1);
  if (n > 1) form += "." + digits.substr(1);
  const int power = e + n - 1;
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "E%c%02d", power < 0 ? '-' : '+', std::abs(power));
  return form + exponent;
}

bool LabelShown(std::int16_t x, std::int16_t y, std::int16_t x2, std::int16_t y2, const std::string& text,
                std::int16_t mode) {
  const long long n = static_cast<long long>(text.size());
  if (n == 0) return false;
  mode = EffectiveMode(x, y, x2, y2, n, mode);
  if (!PlaceFits(x, y, n, mode)) return false;
  if (IsScaledMode(mode)) return BoxFits(x2, y2, text);
  // The first image is put where the cells start: one cell before the label's end
  // point for the modes that end there.
  const long long first = (mode == kOrBeforeX || mode == kXorBeforeX) ? x - 8 * n : x;
  return first + ImageWidth(Code(text[0])) <= kScreenWidth;
}

void DrawLabel(std::int16_t x, std::int16_t y, std::int16_t x2, std::int16_t y2, std::string& text, float value,
               std::int16_t& mode) {
  if (text.empty()) text = NumberForm(value);
  const long long n = static_cast<long long>(text.size());
  mode = EffectiveMode(x, y, x2, y2, n, mode);
  if (!PlaceFits(x, y, n, mode)) return;

  switch (mode) {
    case kOrFromX:
    case kXorFromX:
    case kOrBeforeX:
    case kXorBeforeX: {
      const PutMode put = (mode == kOrFromX || mode == kOrBeforeX) ? PutMode::PutOr : PutMode::PutXor;
      const long long d = (mode == kOrBeforeX || mode == kXorBeforeX) ? -8 * n - 8 : -8;
      for (long long k = 1; k <= n; ++k) {
        const unsigned char code = Code(text[static_cast<std::size_t>(k - 1)]);
        // The cells fit the screen, but a ball face is twice as wide as its cell:
        // one at the right edge is left out rather than put past the edge.
        if (x + 8 * k + d + ImageWidth(code) > kScreenWidth) continue;
        PutImage(static_cast<double>(x + 8 * k + d), y, images.spriteStore, SpriteIndex(code), put);
      }
      break;
    }
    case kScaledBox:
    case kScaledItemBox: DrawScaledText(x, y, x2, y2, text); break;
    default: break;
  }
}

void DrawScaledText(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, const std::string& text) {
  CaptureImage(0, 0, kFaceWidth - 1, kFaceHeight - 1, images.spriteStore, SpriteIndex(kScratchSlot));
  const std::size_t n = text.size();
  // An empty text, or one longer than the scratch row, has nothing to enlarge.
  if (!BoxFits(x2, y2, text)) {
    RepairMenuBarCorner();
    return;
  }

  FillBox(x1, y1, x2, y2, 0);
  // A ball face in the row is 13 pixels high; below the text row, right of the saved
  // corner, only its cell is read, so what it covers there is saved and put back.
  const int overhangRight = std::min(8 * static_cast<int>(n) + 7, kScreenWidth - 1);
  std::array<std::uint16_t, kOverhangWords> overhang{};
  const bool overhangs = overhangRight >= kFaceWidth;
  if (overhangs) CaptureImage(kFaceWidth, kTextRowHeight, overhangRight, kFaceHeight - 1, overhang, 0);
  for (std::size_t k = 0; k < n; ++k) {
    // A ball face in the row's last cell would reach past the screen's edge; only
    // its cell is enlarged anyway, so it is left out.
    const unsigned char code = Code(text[k]);
    if (8 * static_cast<int>(k) + ImageWidth(code) > kScreenWidth) continue;
    PutImage(static_cast<double>(8 * k), 0, images.spriteStore, SpriteIndex(code), PutMode::PutCopy);
  }
  if (overhangs) PutImage(kFaceWidth, kTextRowHeight, overhang, 0, PutMode::PutCopy);

  int cx = 8 * static_cast<int>(n) - 1;
  int cy = 7;
  float hs = static_cast<float>(x2 - x1) / static_cast<float>(8 * n);
  float vs = static_cast<float>(y2 - y1) / 8.0f;
  if (n == 1 && Code(text[0]) >= kFirstBallFace && Code(text[0]) <= kLastFaceCode) {
    // A ball face: the whole 16 x 13 picture fills the box.
    cx = kFaceWidth - 1;
    cy = kFaceHeight - 1;
    vs = vs * 8.0f / 13.0f;
    hs = hs * 8.0f / 16.0f;
  }

  bool fits = true;
  for (int i = 0; i <= cx && fits; ++i) {
    for (int j = 0; j <= cy && fits; ++j) {
      const int colour = ReadPixel(i, j);
      fits = FillScaledPixel(static_cast<float>(x1) + static_cast<float>(i) * hs,
                             static_cast<float>(y1) + static_cast<float>(j) * vs, hs, vs, colour);
    }
  }
  RepairMenuBarCorner();
}

}  // namespace quorvantix
