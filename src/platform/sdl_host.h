// The SDL2 host: the window, keys, mouse, clock, sound and the Yes/No box.
// The pure conversions it uses (picture placement, pointer mapping, Unicode to
// code page 437) live here inline so that tests reach them without a window.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace quorvantix {

// Opens the window and the audio device. With no display it prints a message on
// standard error and returns nullptr.
std::unique_ptr<Host> CreateSdlHost();

// The host asks its Yes/No question in a process of its own, this program's binary
// started with the question as arguments. For those arguments this shows the box
// and returns the process's exit status (6 Yes, 7 No, 1 when no box could be
// shown); for any others it returns −1 at once.
int RunQuestionProcess(int argc, char** argv);

// Where the 640 x 350 screen is shown inside the renderer's output, in output pixels.
struct PictureRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The largest 4:3 rectangle that fits the output, centred: the shape the screen had
// on its monitor, so the pixels are not square.
constexpr PictureRect PictureInOutput(int outputWidth, int outputHeight) {
  PictureRect picture;
  if (outputWidth <= 0 || outputHeight <= 0) return picture;
  if (outputWidth * 3 > outputHeight * 4) {
    picture.height = outputHeight;
    picture.width = outputHeight * 4 / 3;
  } else {
    picture.width = outputWidth;
    picture.height = outputWidth * 3 / 4;
  }
  picture.x = (outputWidth - picture.width) / 2;
  picture.y = (outputHeight - picture.height) / 2;
  return picture;
}

// One pointer coordinate in window pixels to a logical screen coordinate: the centre
// of the pointer pixel, scaled to output pixels, then into the picture, clamped to
// 0..logicalSize - 1 so that the letterbox bands read as the nearest edge.
inline int LogicalFromWindow(int windowPosition, int windowSize, int outputSize, int pictureStart, int pictureSize,
                             int logicalSize) {
  if (windowSize <= 0 || outputSize <= 0 || pictureSize <= 0 || logicalSize <= 0) return 0;
  const double output = (windowPosition + 0.5) * outputSize / windowSize;
  const double logical = std::floor((output - pictureStart) * logicalSize / pictureSize);
  return static_cast<int>(std::clamp(logical, 0.0, static_cast<double>(logicalSize - 1)));
}

// Unicode of each code page 437 code; 0 has no character, 1..31 and 127 are the
// graphics characters the PC showed for those codes.
inline constexpr std::array<char16_t, 256> kCodePage437Unicode = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A,
    0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190,
    0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029,
    0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045,
    0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061,
    0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D,
    0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561,
    0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C,
    0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564,
    0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0};

// The code page 437 code of a typed character, −1 when it has none. Control
// characters have none: their keys arrive as key presses, not as text.
constexpr int CodePage437FromUnicode(char32_t codePoint) {
  if (codePoint >= 0x20 && codePoint < 0x7F) return static_cast<int>(codePoint);
  if (codePoint < 0x20 || codePoint == 0x7F || codePoint > 0xFFFF) return -1;
  for (int code = 1; code < 256; ++code) {
    if (kCodePage437Unicode[static_cast<std::size_t>(code)] == codePoint) return code;
  }
  // Look-alikes that keyboards type for the Greek and sign glyphs of the code page.
  switch (codePoint) {
    case 0x03B2: return 225;  // beta, drawn as the sharp s
    case 0x03BC: return 230;  // mu, the micro sign
    case 0x2126: return 234;  // the ohm sign
    case 0x2211: return 228;  // n-ary sum
    default: return -1;
  }
}

// The code page 437 characters of a UTF-8 text; characters without a code and
// malformed bytes are dropped.
inline std::string CodePage437FromUtf8(std::string_view text) {
  std::string result;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    char32_t codePoint = 0;
    if (lead < 0x80) {
      length = 1;
      codePoint = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      codePoint = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      codePoint = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      codePoint = lead & 0x07u;
    } else {
      ++i;  // a stray continuation byte or an invalid lead byte
      continue;
    }
    if (i + static_cast<std::size_t>(length) > text.size()) break;
    bool wellFormed = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) {
        wellFormed = false;
        length = k;  // resume at the byte that broke the sequence
        break;
      }
      codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    i += static_cast<std::size_t>(length);
    if (!wellFormed) continue;
    const int code = CodePage437FromUnicode(codePoint);
    if (code > 0) result.push_back(static_cast<char>(code));
  }
  return result;
}

}  // namespace quorvantix
