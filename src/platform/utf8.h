// Typed text in UTF-8, as the window system and the browser give it, decoded into
// code page 437 characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/code_page_437.h"

namespace quorvantix {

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
