// The display services on the screen array: text output, drawing, images, errors.
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "hosts/headless_host.h"
#include "platform/errors.h"
#include "platform/font.h"
#include "support/scenario.h"

namespace quorvantix {
namespace {

using quorvantix::test_support::CountPixels;
using quorvantix::test_support::PixelArt;

// Drives the display services against the global screen and reads the result back as pixel counts,
// single pixels, cursor positions and the last error raised. The screen, the host's bell count and
// the raised error are shared by all calls within a test, so tests that loop over cases reset what
// the next case depends on. Setup resets the program state, installs a headless host and enters
// the screen mode before any drawing. Teardown withdraws the host's address while the host member
// still exists.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    InstallHost(&host);
    SetScreenMode();
  }
  void TearDown() override { InstallHost(nullptr); }

  HeadlessHost host;
};

TEST_F(ScreenTest, PrintLineFitsAndWrapsAtColumn80) {
  struct Case {
    int length;
    int expectedRow;
    int lastCharacterRow;
    int lastCharacterColumn;
  };
  const Case cases[] = {
      {80, 2, 1, 80},  // fills row 1, no empty row after it
      {81, 3, 2, 1},   // the 81st character goes to column 1 of row 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    ClearScreen();
    // Code DB lights its whole 8 x 8 cell, so 64 lit pixels prove that the last character landed
    // there.
    PrintLine(std::string(static_cast<std::size_t>(c.length), '\xDB'));
    EXPECT_EQ(screen.cursorRow, c.expectedRow);
    EXPECT_EQ(screen.cursorColumn, 1);
    // Rows and columns count from 1: column 80 begins at x 632, and row 2 at y 8.
    const int x = (c.lastCharacterColumn - 1) * 8;
    const int y = (c.lastCharacterRow - 1) * 8;
    EXPECT_EQ(CountPixels(x, y, x + 7, y + 7, 15), 64);
    EXPECT_EQ(CountPixels(0, c.expectedRow * 8 - 8, 639, c.expectedRow * 8 - 1, 15), 0);
  }
}

// Text wider than the columns left moves as a whole and is not split. Seven characters at column
// 75 therefore start at column 1 of row 6 and leave the cursor at column 8.
TEST_F(ScreenTest, TextThatDoesNotFitTheRowStartsOnTheNext) {
  LocateCursor(5, 75);
  PrintText("abcdefg");  // 7 characters, 6 columns left
  EXPECT_EQ(screen.cursorRow, 6);
  EXPECT_EQ(screen.cursorColumn, 8);
  LocateCursor(5, 75);
  PrintText("abcdef");  // exactly fits
  EXPECT_EQ(screen.cursorRow, 5);
  // Column 81 means the row is full but the cursor has not wrapped yet; this is why 80 characters
  // and a line end leave no empty row.
  EXPECT_EQ(screen.cursorColumn, 81);
  LocateCursor(7, 79);
  PrintNumber(-123, LineBreak::No);  // "-123 " does not fit in two columns
  EXPECT_EQ(screen.cursorRow, 8);
  EXPECT_EQ(screen.cursorColumn, 6);
}

TEST_F(ScreenTest, ControlCodesMoveTheCursor) {
  struct Case {
    std::string text;
    int startRow, startColumn;
    int row, column;
  };
  // Tab stops lie at columns 1, 9, 17: in "a\tb" the a ends at column 2, the tab goes to 9 and the
  // b leaves 10. Both 0D and 0A start the next row, 0B goes home, and 1C to 1F step right, left,
  // up and down. A step left from the corner stays there.
  const Case cases[] = {
      {"\t", 1, 1, 1, 9},   {"\t", 1, 8, 1, 9},   {"\t", 1, 9, 1, 17},  {"a\tb", 1, 1, 1, 10},
      {"\x0D", 3, 5, 4, 1}, {"\x0A", 3, 5, 4, 1}, {"\x0B", 3, 5, 1, 1}, {"\x1C", 3, 5, 3, 6},
      {"\x1D", 3, 5, 3, 4}, {"\x1E", 3, 5, 2, 5}, {"\x1F", 3, 5, 4, 5}, {"\x1D", 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text) + " from column " + std::to_string(c.startColumn));
    LocateCursor(c.startRow, c.startColumn);
    PrintText(c.text);
    EXPECT_EQ(screen.cursorRow, c.row);
    EXPECT_EQ(screen.cursorColumn, c.column);
  }
  const int bellsBefore = host.Bells();
  PrintText("\x07");
  EXPECT_EQ(host.Bells(), bellsBefore + 1);
  // Colour 3 everywhere first, so that a full count of 0 can only come from the clearing.
  FillBox(0, 0, 639, 349, 3);
  PrintText("\x0C");  // clears the screen like ClearScreen
  EXPECT_EQ(CountPixels(0, 0, 639, 349, 0), 640 * 350);
}

TEST_F(ScreenTest, CharactersErasePixelsUnderTheirCell) {
  FillBox(0, 0, 15, 7, 4);
  LocateCursor(1, 1);
  PrintText("  ");
  // Two blanks cover 16 x 8 = 128 pixels: a blank paints its background and does not merely
  // advance the cursor.
  EXPECT_EQ(CountPixels(0, 0, 15, 7, 0), 128);
  EXPECT_EQ(ReadPixel(16, 0), 0);
  SetTextColor(11, 0);
  PrintText("A");
  // The expected count comes from the font table itself, so the test holds whatever the glyph's
  // shape.
  int lit = 0;
  for (int row = 0; row < 8; ++row) {
    for (int bit = 0; bit < 8; ++bit) lit += (kFontGlyphs['A'][static_cast<std::size_t>(row)] >> bit) & 1;
  }
  EXPECT_EQ(CountPixels(16, 0, 23, 7, 11), lit);
  EXPECT_EQ(CountPixels(16, 0, 23, 7, 0), 64 - lit);
}

TEST_F(ScreenTest, PrintNumberHasSignPlaceAndTrailingBlank) {
  LocateCursor(1, 1);
  PrintNumber(42, LineBreak::No);
  EXPECT_EQ(screen.cursorColumn, 5);  // " 42 "
  PrintNumber(-7, LineBreak::Yes);
  EXPECT_EQ(screen.cursorRow, 2);
  EXPECT_EQ(screen.cursorColumn, 1);
}

TEST_F(ScreenTest, OutputPastTheLastRowScrollsUpOneRow) {
  LocateCursor(1, 1);
  PrintText("top");
  LocateCursor(43, 1);
  PrintText("X");
  SetPixel(0, 347);  // below the text grid: the scroll leaves it alone
  PrintLine("");
  EXPECT_EQ(screen.cursorRow, 43);
  EXPECT_EQ(screen.cursorColumn, 1);
  // "X" moved from row 43 to row 42; row 43 is blank; "top" scrolled off.
  EXPECT_GT(CountPixels(0, 328, 7, 335, 15), 0);
  EXPECT_EQ(CountPixels(0, 336, 639, 343, 15), 0);
  EXPECT_EQ(ReadPixel(0, 347), 15);
  PrintLine("a long report line");
  EXPECT_EQ(screen.cursorRow, 43);
}

TEST_F(ScreenTest, ReadPixelIsMinusOneOffTheScreen) {
  struct Case {
    double x, y;
  };
  for (const Case& c : {Case{640, 0}, Case{0, 350}, Case{-1, 0}, Case{0, -1}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(ReadPixel(c.x, c.y), -1);
  }
  SetPixel(639, 349);
  EXPECT_EQ(ReadPixel(639, 349), 15);
}

TEST_F(ScreenTest, LinesAreClippedToTheScreen) {
  // The line spans 801 columns, of which 640 are on the screen. Counting the whole screen as well
  // shows that the clipped ends did not land elsewhere.
  DrawLine(-100, 10, 700, 10);
  EXPECT_EQ(CountPixels(0, 10, 639, 10, 15), 640);
  EXPECT_EQ(CountPixels(0, 0, 639, 349, 15), 640);
  EXPECT_EQ(LastErrorRaised(), 0);
  DrawLine(5, 5, 5, 5, 20);  // colours above 15 draw as 15
  EXPECT_EQ(ReadPixel(5, 5), 15);
}

TEST_F(ScreenTest, LineCoversEveryMajorAxisStepInclusive) {
  // The longer direction is x, from 10 down to 0: 11 steps with both ends included, one pixel for
  // each.
  DrawLine(10, 20, 0, 17, 9);
  EXPECT_EQ(CountPixels(0, 0, 639, 349, 9), 11);
  EXPECT_EQ(ReadPixel(10, 20), 9);
  EXPECT_EQ(ReadPixel(0, 17), 9);
}

TEST_F(ScreenTest, BoxesAcceptEitherCornerOrder) {
  DrawBox(20, 15, 10, 5, 2);
  // The outline is 11 x 11: two full sides of 11, and two of 9 because the corners are already
  // counted.
  EXPECT_EQ(CountPixels(0, 0, 639, 349, 2), 2 * 11 + 2 * 9);
  FillBox(30, 10, 25, 12, 6);
  EXPECT_EQ(CountPixels(25, 10, 30, 12, 6), 18);
  FillBox(-10, -10, 700, 400, 1);  // clipped, no error
  EXPECT_EQ(CountPixels(0, 0, 639, 349, 1), 640 * 350);
  EXPECT_EQ(LastErrorRaised(), 0);
}

TEST_F(ScreenTest, CircleOfRadiusSevenTouchesItsExtremes) {
  // Pixels are taller than wide on this screen, so radius 7 reaches 7 columns sideways but 5 rows
  // up and down, y 2 to 12. Colour -1 draws in 15.
  DrawCircle(7, 7, 7, -1);
  EXPECT_EQ(ReadPixel(0, 7), 15);
  EXPECT_EQ(ReadPixel(14, 7), 15);
  EXPECT_EQ(ReadPixel(7, 2), 15);
  EXPECT_EQ(ReadPixel(7, 12), 15);
  EXPECT_EQ(CountPixels(0, 0, 639, 1, 15), 0);
  EXPECT_EQ(CountPixels(0, 13, 639, 349, 15), 0);
  EXPECT_EQ(CountPixels(15, 0, 639, 349, 15), 0);
  EXPECT_EQ(ReadPixel(7, 7), 0);
}

TEST_F(ScreenTest, ImageSizesFollowThePlanarLayout) {
  struct Case {
    int width, height, words;
  };
  // Two words of header, then four planes for each row, each rounded up to whole bytes: 9 x 1
  // takes 2 x 4 = 8 bytes, 4 words, 6 in all. The last case has 2^31 bytes of pixels, which
  // overflows a signed 32-bit int although the word count fits.
  for (const Case& c : {Case{8, 8, 18}, Case{16, 13, 54}, Case{96, 8, 194}, Case{640, 81, 12962}, Case{1, 1, 4},
                        Case{9, 1, 6}, Case{65536, 65536, 1073741826}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_EQ(ImageWords(c.width, c.height), c.words);
  }
}

TEST_F(ScreenTest, CaptureAndPutRestoreTheCornerExactly) {
  for (int y = 0; y < 13; ++y) {
    // Three is odd, so the 16 columns of a row show all 16 colours and a lost or swapped plane
    // would be noticed.
    for (int x = 0; x < 16; ++x) screen.At(x, y) = static_cast<std::uint8_t>((x * 3 + y * 5) % 16);
  }
  const auto before = PixelArt(0, 0, 16, 13);
  std::vector<std::uint16_t> store(55);
  CaptureImage(15, 12, 0, 0, store, 0);  // either corner order
  EXPECT_EQ(store[0], 16);
  EXPECT_EQ(store[1], 13);
  // Wiped first, so that the match below must come from the stored image.
  FillBox(0, 0, 15, 12, 0);
  PutImage(0, 0, store, 0, PutMode::PutCopy);
  EXPECT_EQ(PixelArt(0, 0, 16, 13), before);
}

TEST_F(ScreenTest, PutModesCombineColourBits) {
  // Exactly 18 words for an 8 x 8 image after the 2 skipped by the start index.
  std::vector<std::uint16_t> store(20);
  FillBox(0, 0, 7, 7, 5);
  CaptureImage(0, 0, 7, 7, store, 2);
  FillBox(100, 100, 107, 107, 10);
  // Bitwise on the colour numbers: 5 or 10 is 15, and below 5 xor 12 is 9, which a second xor
  // turns back to 12.
  PutImage(100, 100, store, 2, PutMode::PutOr);
  EXPECT_EQ(CountPixels(100, 100, 107, 107, 15), 64);
  FillBox(100, 100, 107, 107, 12);
  PutImage(100, 100, store, 2, PutMode::PutXor);
  EXPECT_EQ(CountPixels(100, 100, 107, 107, 9), 64);
  PutImage(100, 100, store, 2, PutMode::PutXor);  // twice restores
  EXPECT_EQ(CountPixels(100, 100, 107, 107, 12), 64);
  PutImage(100, 100, store, 2, PutMode::PutCopy);
  EXPECT_EQ(CountPixels(100, 100, 107, 107, 5), 64);
}

TEST_F(ScreenTest, FailingServicesRaiseTheirErrorsAndChangeNothing) {
  // An 8 x 8 image needs 18 words: this store is one short, and the other fits only from index 0.
  std::vector<std::uint16_t> small(17);
  std::vector<std::uint16_t> glyph(18);
  // A valid image is stored first, so the put cases fail for their position or start index and not
  // for an empty header.
  CaptureImage(0, 0, 7, 7, glyph, 0);
  struct Case {
    const char* what;
    void (*call)(std::vector<std::uint16_t>&, std::vector<std::uint16_t>&);
    int error;
  };
  // Error 5 marks arguments out of place, 6 a coordinate that does not fit 16 bits. The put at x
  // 633 would end at 640, one past the edge; -32768.6 rounds to -32769, one below the range.
  const Case cases[] = {
      {"capture into a store too small", [](auto& s, auto&) { CaptureImage(0, 0, 7, 7, s, 0); }, 5},
      {"capture past the store's end", [](auto&, auto& g) { CaptureImage(0, 0, 7, 7, g, 1); }, 5},
      {"capture of the whole 16-bit plane", [](auto&, auto& g) { CaptureImage(-32768, -32768, 32767, 32767, g, 0); },
       5},
      {"put past the right edge", [](auto&, auto& g) { PutImage(633, 0, g, 0, PutMode::PutCopy); }, 5},
      {"put past the bottom edge", [](auto&, auto& g) { PutImage(0, 343, g, 0, PutMode::PutCopy); }, 5},
      {"put left of the screen", [](auto&, auto& g) { PutImage(-1, 0, g, 0, PutMode::PutCopy); }, 5},
      {"put above the screen", [](auto&, auto& g) { PutImage(0, -1, g, 0, PutMode::PutCopy); }, 5},
      {"put from outside the store", [](auto&, auto& g) { PutImage(0, 0, g, 17, PutMode::PutCopy); }, 5},
      {"line coordinate beyond 16 bits", [](auto&, auto&) { DrawLine(0, 0, 40000.0, 0); }, 6},
      {"pixel coordinate not finite", [](auto&, auto&) { SetPixel(std::nan(""), 0); }, 6},
      {"put at a coordinate beyond 16 bits", [](auto&, auto& g) { PutImage(-32768.6, 0, g, 0, PutMode::PutXor); }, 6},
      {"locate off the grid", [](auto&, auto&) { LocateCursor(44, 1); }, 5},
  };
  // Painted once for all cases: a single pixel changed by any failing call breaks the count from
  // then on.
  FillBox(0, 0, 639, 349, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, an error left by the previous case could pass for this one's.
    ClearLastErrorRaised();
    c.call(small, glyph);
    EXPECT_EQ(LastErrorRaised(), c.error);
    EXPECT_EQ(CountPixels(0, 0, 639, 349, 3), 640 * 350);
  }
  ClearLastErrorRaised();
  PutImage(632, 342, glyph, 0, PutMode::PutCopy);  // the last place that fits
  EXPECT_EQ(LastErrorRaised(), 0);
}

// A half goes to the even neighbour: 2.5 to 2 but 3.5 to 4. Rounding halves up would light (3, 1)
// in place of (2, 0).
TEST_F(ScreenTest, RealCoordinatesRoundHalvesToEven) {
  SetPixel(2.5, 0.5);  // to (2, 0)
  SetPixel(3.5, 1.5);  // to (4, 2)
  EXPECT_EQ(ReadPixel(2, 0), 15);
  EXPECT_EQ(ReadPixel(4, 2), 15);
  EXPECT_EQ(CountPixels(0, 0, 639, 349, 15), 2);
}

}  // namespace
}  // namespace quorvantix
