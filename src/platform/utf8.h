// UTF-8, decoded one way for all: typed text as the window system and the browser
// give it, file names, and the desktop file's text, into code page 437 characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/code_page_437.h"

namespace quorvantix {

// One UTF-8 character at the start of text, strictly: no overlong forms, surrogates
// or values past U+10FFFF. Its length goes to `length`; false for malformed bytes
// and for an empty text.
inline bool DecodeUtf8(std::string_view text, char32_t& codePoint, std::size_t& length) {
  if (text.empty()) return false;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead < 0x80) {
    codePoint = lead;
    length = 1;
    return true;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return false;
  }
  if (text.size() < length) return false;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(i);
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return false;
    codePoint = (codePoint << 6) | (next & 0x3Fu);
  }
  return true;
}

// Whether text is one UTF-8 character, neither more nor less.
inline bool IsOneUtf8Character(std::string_view text) {
  char32_t codePoint = 0;
  std::size_t length = 0;
  return DecodeUtf8(text, codePoint, length) && length == text.size();
}

// The code page 437 characters of a UTF-8 text; characters without a code are
// dropped, and malformed bytes one at a time.
inline std::string CodePage437FromUtf8(std::string_view text) {
  std::string result;
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t codePoint = 0;
    std::size_t length = 0;
    if (!DecodeUtf8(text.substr(i), codePoint, length)) {
      ++i;
      continue;
    }
    i += length;
    const int code = CodePage437FromUnicode(codePoint);
    if (code > 0) result.push_back(static_cast<char>(code));
  }
  return result;
}

}  // namespace quorvantix
