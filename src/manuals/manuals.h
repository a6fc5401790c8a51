// The texts of the four on-line manuals: constant lines of code page 437, each
// shown on one text row of the manual viewer.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace quorvantix {

inline constexpr std::size_t kSoftwareManualLines = 198;
inline constexpr std::size_t kHardwareManualLines = 52;
inline constexpr std::size_t kExamplesManualLines = 129;
inline constexpr std::size_t kProductInfoManualLines = 99;

// The viewer shows 40 lines at a time out of a line array of 201.
inline constexpr std::size_t kManualMinLines = 40;
inline constexpr std::size_t kManualMaxLines = 200;
inline constexpr std::size_t kManualLineWidth = 80;

inline constexpr auto kManualEndMarkCharacters = [] {
  std::array<char, 79> blocks{};
  blocks.fill('\xDB');  // the full block
  return blocks;
}();

// The last line of every manual: a bar of 79 full blocks.
inline constexpr std::string_view kManualEndMark{kManualEndMarkCharacters.data(), kManualEndMarkCharacters.size()};

extern const std::array<std::string_view, kSoftwareManualLines> kSoftwareManual;
extern const std::array<std::string_view, kHardwareManualLines> kHardwareManual;
extern const std::array<std::string_view, kExamplesManualLines> kExamplesManual;
extern const std::array<std::string_view, kProductInfoManualLines> kProductInfoManual;

// Whether the lines form a manual the viewer can show: 40 to 200 lines, line 0
// empty, none wider than a text row, and the end mark last (which a line left
// out of the initialiser would replace with an empty one).
template <std::size_t N>
constexpr bool IsManualText(const std::array<std::string_view, N>& lines) {
  if (N < kManualMinLines || N > kManualMaxLines) return false;
  if (!lines.front().empty() || lines.back() != kManualEndMark) return false;
  for (const std::string_view line : lines) {
    if (line.size() > kManualLineWidth) return false;
  }
  return true;
}

}  // namespace quorvantix
