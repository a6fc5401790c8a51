// Typed characters to code page 437: the table and its look-alikes.
#include "platform/code_page_437.h"

#include <gtest/gtest.h>

namespace quorvantix {
namespace {

TEST(CodePage437Test, TypedCharacters) {
  struct Case {
    char32_t codePoint;
    int code;
  };
  // A result of -1 means the character has no code. Look-alikes share one, as U+00DF and U+03B2
  // both give 225, while the control character U+007F is refused although code 127 is reached from
  // U+2302.
  const Case cases[] = {
      {U'A', 65},       {U'~', 126},      {U' ', 32},          {U'\u00E9', 130}, {U'\u00C7', 128},
      {U'\u00BD', 171}, {U'\u2591', 176}, {U'\u2588', 219},    {U'\u00A0', 255}, {U'\u2665', 3},
      {U'\u2302', 127}, {U'\u00DF', 225}, {U'\u03B2', 225},    {U'\u03BC', 230}, {U'\u20AC', -1},
      {U'\n', -1},      {U'\x7F', -1},    {U'\U0001F600', -1}, {U'\0', -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.codePoint));
    EXPECT_EQ(CodePage437FromUnicode(c.codePoint), c.code);
  }
}

TEST(CodePage437Test, EveryCodeWithACharacterIsReachable) {
  // Code 0 is left out because U+0000 gives -1. Two codes with the same table entry would fail
  // here, as one character returns one code.
  for (int code = 1; code < 256; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(CodePage437FromUnicode(kCodePage437Unicode[static_cast<std::size_t>(code)]), code);
  }
}

}  // namespace
}  // namespace quorvantix
