// The four built-in manuals as constant lines of code page 437 text.
#pragma once

#include <span>
#include <string_view>

namespace quorvantix {

// The lines 0..lineCount − 1 of manual 1 (Software), 2 (Hardware), 3 (Examples) or
// 4 (ProductInfo); empty for any other number.
std::span<const std::string_view> ManualLines(int manualNumber);

}  // namespace quorvantix
