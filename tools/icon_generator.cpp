// Draws the program's icon with its own display services: a small graph with a
// thrown curve and a ball face, in the 16 colours, on a black tile with the editor's
// cyan frame. Two pixel patterns are drawn, 16 x 16 for the small sizes and 64 x 64
// for the large ones, and each size is a whole multiple of one of them, so every
// size is crisp. Written as palette PNGs, the corners outside the tile transparent.
// Usage: icon_generator SIZE OUTPUT.png [SIZE OUTPUT.png]...
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace {

using quorvantix::screen;

constexpr std::uint8_t kTransparent = 16;  // the palette entry after the 16 colours
constexpr int kBlack = 0, kGrey = 7, kCyan = 11, kYellow = 14, kWhite = 15;

// A square pattern of colour numbers, kTransparent outside the tile.
struct Pattern {
  int size = 0;
  std::vector<std::uint8_t> pixels;
  std::uint8_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y * size + x)]; }
};

// A ball face as the program draws them, with square pixels: a ring, the long hand,
// the short hand and the dot at angle a (radians), over a black disc that hides what
// lies behind it; the ring in yellow, the hands in white.
void DrawBallFace(double cx, double cy, double r, double a) {
  const int rows = static_cast<int>(std::ceil(r));
  for (int row = -rows; row <= rows; ++row) {
    const double dy = row;
    const double half = std::floor(std::sqrt(std::max(0.0, r * r - dy * dy)));
    quorvantix::DrawLine(cx - half, cy + dy, cx + half, cy + dy, kBlack);
  }
  constexpr int kSides = 64;
  constexpr double kTurn = 6.283185307179586;
  for (int side = 0; side < kSides; ++side) {
    const double a1 = kTurn * side / kSides, a2 = kTurn * (side + 1) / kSides;
    quorvantix::DrawLine(cx + r * std::sin(a1), cy + r * std::cos(a1), cx + r * std::sin(a2), cy + r * std::cos(a2),
                         kYellow);
  }
  const double hand = r - 1;
  quorvantix::DrawLine(cx, cy, cx + hand * std::sin(a), cy + hand * std::cos(a), kWhite);
  quorvantix::DrawLine(cx, cy, cx + hand * 0.45 * std::sin(a + 2.356), cy + hand * 0.45 * std::cos(a + 2.356), kWhite);
  quorvantix::DrawLine(cx + hand * 0.6 * std::sin(a + 1.257), cy + hand * 0.6 * std::cos(a + 1.257),
                       cx + hand * 0.6 * std::sin(a + 1.257), cy + hand * 0.6 * std::cos(a + 1.257), kWhite);
}

// Draws the pattern of side m (16 or 64) on the screen and reads it back, one screen
// pixel for one pattern pixel.
Pattern DrawPattern(int m) {
  quorvantix::SetScreenMode();
  quorvantix::ClearScreen();
  const double last = m - 1;
  const double unit = m / 16.0;  // one pixel of the small pattern
  quorvantix::DrawBox(0, 0, last, last, kCyan);
  if (m > 16) quorvantix::DrawBox(1, 1, last - 1, last - 1, kCyan);

  // The graph: axes from an origin near the lower left, and a throw from the origin.
  const double originX = 3 * unit, originY = 12.5 * unit;
  quorvantix::DrawLine(originX, originY, originX, 2.5 * unit, kGrey);
  quorvantix::DrawLine(originX, originY, 13.5 * unit, originY, kGrey);
  const double span = 10 * unit, height = 9 * unit;
  double previousX = originX, previousY = originY;
  for (int step = 1; step <= 4 * m; ++step) {
    const double t = step / (4.0 * m);
    const double x = originX + t * span;
    const double y = originY - 4 * height * t * (1 - t);
    quorvantix::DrawLine(previousX, previousY, x, y, kWhite);
    previousX = x, previousY = y;
  }
  // The ball rolls down the far side of the throw.
  const double t = 0.78;
  DrawBallFace(std::round(originX + t * span), std::round(originY - 4 * height * t * (1 - t)), m == 16 ? 3 : 10, 2.3);

  Pattern pattern{m, std::vector<std::uint8_t>(static_cast<std::size_t>(m * m))};
  for (int y = 0; y < m; ++y) {
    for (int x = 0; x < m; ++x) pattern.At(x, y) = screen.At(x, y);
  }
  // Rounded corners: the corner pixels outside the tile are transparent, and the
  // frame follows the cut.
  const int cut = m == 16 ? 1 : 3;
  const int frame = m == 16 ? 1 : 2;
  for (int y = 0; y < m; ++y) {
    for (int x = 0; x < m; ++x) {
      const int corner = std::min(x, m - 1 - x) + std::min(y, m - 1 - y);
      if (corner < cut) {
        pattern.At(x, y) = kTransparent;
      } else if (corner < cut + frame) {
        pattern.At(x, y) = kCyan;
      }
    }
  }
  return pattern;
}

void AppendWord(std::string& bytes, std::uint32_t word) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((word >> shift) & 0xFF));
}

void AppendChunk(std::string& png, std::string_view type, const std::string& data) {
  AppendWord(png, static_cast<std::uint32_t>(data.size()));
  const std::string typed = std::string(type) + data;
  png += typed;
  AppendWord(png, static_cast<std::uint32_t>(
                      crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

// The pattern scaled by a whole factor, as a palette PNG; "" if compression fails.
std::string EncodeIcon(const Pattern& pattern, int factor) {
  const int size = pattern.size * factor;
  std::string rows;
  for (int y = 0; y < size; ++y) {
    rows.push_back(0);  // no filter
    for (int x = 0; x < size; ++x) {
      rows.push_back(
          static_cast<char>(pattern.pixels[static_cast<std::size_t>(y / factor * pattern.size + x / factor)]));
    }
  }
  std::vector<Bytef> compressed(compressBound(static_cast<uLong>(rows.size())));
  uLongf compressedSize = static_cast<uLongf>(compressed.size());
  if (compress2(compressed.data(), &compressedSize, reinterpret_cast<const Bytef*>(rows.data()),
                static_cast<uLong>(rows.size()), Z_BEST_COMPRESSION) != Z_OK) {
    return "";
  }
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  AppendWord(header, static_cast<std::uint32_t>(size));
  AppendWord(header, static_cast<std::uint32_t>(size));
  header += std::string("\x08\x03\x00\x00\x00", 5);  // 8-bit palette, no interlace
  AppendChunk(png, "IHDR", header);
  std::string palette, alpha;
  for (std::uint32_t colour : quorvantix::kPalette) {
    palette.push_back(static_cast<char>(colour >> 16));
    palette.push_back(static_cast<char>((colour >> 8) & 0xFF));
    palette.push_back(static_cast<char>(colour & 0xFF));
    alpha.push_back(static_cast<char>(0xFF));
  }
  palette += std::string(3, '\0');
  alpha.push_back(0);
  AppendChunk(png, "PLTE", palette);
  AppendChunk(png, "tRNS", alpha);
  AppendChunk(png, "IDAT", std::string(reinterpret_cast<const char*>(compressed.data()), compressedSize));
  AppendChunk(png, "IEND", "");
  return png;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) {
    std::cerr << "usage: icon_generator SIZE OUTPUT.png [SIZE OUTPUT.png]...\n";
    return 2;
  }
  const std::array<Pattern, 2> patterns = {DrawPattern(16), DrawPattern(64)};
  for (int i = 1; i + 1 < argc; i += 2) {
    const int size = std::atoi(argv[i]);
    const Pattern& pattern = size >= 64 ? patterns[1] : patterns[0];
    if (size <= 0 || size % pattern.size != 0) {
      std::cerr << "icon_generator: " << argv[i] << " is not a multiple of " << pattern.size << "\n";
      return 2;
    }
    const std::string png = EncodeIcon(pattern, size / pattern.size);
    std::ofstream out(argv[i + 1], std::ios::binary);
    if (png.empty() || !out.write(png.data(), static_cast<std::streamsize>(png.size()))) {
      std::cerr << "icon_generator: cannot write " << argv[i + 1] << "\n";
      return 1;
    }
  }
  return 0;
}
