// The palette conversion of the screen for the hosts that show it.
#include "hosts/texels.h"

#include <algorithm>
#include <array>
#include <bit>

namespace quorvantix {

namespace {

// The palette as 32-bit words whose bytes in memory are the format's.
constexpr std::array<std::uint32_t, 16> PaletteTexels(TexelFormat format) {
  std::array<std::uint32_t, 16> texels{};
  for (std::size_t i = 0; i < texels.size(); ++i) {
    const std::uint32_t rgb = kPalette[i];
    if (format == TexelFormat::Argb8888) {
      texels[i] = 0xFF000000u | rgb;
    } else if constexpr (std::endian::native == std::endian::little) {
      // Red moves to the lowest byte, which a little-endian machine stores first: 0x112233 becomes
      // 0xFF332211, in memory 11 22 33 FF.
      texels[i] = 0xFF000000u | (rgb & 0xFFu) << 16 | (rgb & 0xFF00u) | (rgb >> 16 & 0xFFu);
    } else {
      // Big-endian memory starts with the highest byte, so 0x112233FF gives those same four bytes.
      texels[i] = rgb << 8 | 0xFFu;
    }
  }
  return texels;
}

constexpr std::array<std::uint32_t, 16> kArgbTexels = PaletteTexels(TexelFormat::Argb8888);
constexpr std::array<std::uint32_t, 16> kRgbaTexels = PaletteTexels(TexelFormat::RgbaBytes);

}  // namespace

void ScreenToTexels(const Screen& shown, TexelFormat format, std::uint8_t* rows, std::ptrdiff_t pitch) {
  ScreenRowsToTexels(shown, format, 0, kScreenHeight, rows, pitch);
}

void ScreenRowsToTexels(const Screen& shown, TexelFormat format, int firstRow, int lastRow, std::uint8_t* rows,
                        std::ptrdiff_t pitch) {
  const std::array<std::uint32_t, 16>& texels = format == TexelFormat::Argb8888 ? kArgbTexels : kRgbaTexels;
  // lastRow is exclusive, and rows outside the screen are skipped; an empty range writes nothing.
  for (int y = std::max(firstRow, 0); y < std::min(lastRow, kScreenHeight); ++y) {
    // The buffer starts at firstRow, not at screen row 0: with firstRow 10, row 12 lands two
    // pitches in. The pitch counts bytes, so it is applied before the cast to words.
    auto* row = reinterpret_cast<std::uint32_t*>(rows + static_cast<std::ptrdiff_t>(y - firstRow) * pitch);
    const std::uint8_t* source = &shown.pixels[static_cast<std::size_t>(y * kScreenWidth)];
    // The mask keeps the index within the 16 entries whatever the pixel's high bits hold.
    for (int x = 0; x < kScreenWidth; ++x) row[x] = texels[source[x] & 0x0F];
  }
}

}  // namespace quorvantix
