// Typed UTF-8 text to code page 437 characters.
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvantix {
namespace {

TEST(CodePage437Test, Utf8TextDropsWhatHasNoCodeAndMalformedBytes) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string expected;
  };
  const Case cases[] = {
      {"ascii and accents", "H\xC3\xA9\xC2\xBD", "H\x82\xAB"},
      {"box drawing", "\xE2\x95\x94\xE2\x95\x90", "\xC9\xCD"},
      {"no code",
       "\xE2\x82\xAC"
       "x\xF0\x9F\x98\x80",
       "x"},
      {"stray bytes",
       "a\xFF"
       "b\x80"
       "c",
       "abc"},
      {"sequence cut short",
       "\xC3"
       "A",
       "A"},
      {"truncated at the end", "a\xE2\x95", "a"},
      // Overlong forms and surrogates are malformed, as the desktop file reads them.
      {"overlong", "\xC1\x81\xE0\x81\x81", ""},
      {"surrogate", "\xED\xA0\x80z", "z"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CodePage437FromUtf8(c.utf8), c.expected);
  }
}

// What the page asks of a key's name: one character that the key types, or a name
// such as "Enter".
TEST(CodePage437Test, OneUtf8CharacterIsOneWholeCharacter) {
  struct Case {
    std::string text;
    bool expected;
  };
  const Case cases[] = {
      {"a", true}, {"\xC3\xA9", true}, {"\xF0\x9F\x98\x80", true}, {"Enter", false},
      {"", false}, {"\xC3", false},    {"\xC3\xA9x", false},       {"\xC1\x81", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsOneUtf8Character(c.text), c.expected);
  }
}

}  // namespace
}  // namespace quorvantix
