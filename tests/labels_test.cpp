// Labels: the number form, DrawLabel's modes and limits, and scaled text boxes.
#include "ui/labels.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "desktop/model.h"
#include "platform/errors.h"
#include "platform/font.h"
#include "platform/screen.h"
#include "support/scenario.h"

namespace quorvantix {
namespace {

using testing::CountPixels;
using testing::PixelArt;
using testing::TextAt;

TEST(NumberFormTest, SignSevenDigitsAndExponentForm) {
  struct Case {
    float value;
    const char* form;
  };
  const float inf = std::numeric_limits<float>::infinity();
  for (const Case& c : {
           Case{100, " 100"},
           Case{-100, "-100"},
           Case{1, " 1"},
           Case{0.5f, " .5"},
           Case{-0.25f, "-.25"},
           Case{0, " 0"},
           Case{-0.0f, " 0"},
           Case{3.5f, " 3.5"},
           Case{123.456f, " 123.456"},
           Case{0.1f, " .1"},
           Case{100000, " 100000"},
           Case{1234567, " 1234567"},
           Case{1e7f, " 1E+07"},
           Case{12345678, " 1.234568E+07"},
           Case{12345670, " 1.234567E+07"},
           Case{-2.5e20f, "-2.5E+20"},
           Case{0.0001f, " .0001"},
           Case{0.0000012f, " .0000012"},
           Case{0.00000123f, " 1.23E-06"},
           Case{1e-7f, " .0000001"},
           Case{1e-8f, " 1E-08"},
           Case{1.5e-8f, " 1.5E-08"},
           Case{-1.5e-8f, "-1.5E-08"},
           Case{std::numeric_limits<float>::max(), " 3.402823E+38"},
           Case{inf, " Inf"},
           Case{-inf, "-Inf"},
           Case{std::nanf(""), " NaN"},
       }) {
    SCOPED_TRACE(c.form);
    EXPECT_EQ(NumberForm(c.value), c.form);
  }
}

// Start-up to the desktop, so that the SpriteStore holds every image.
class LabelTest : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    host.Key("a");
    RunProgram();
  }

  // Glyph pixels of a text in the font.
  static int InkOf(const std::string& text) {
    int ink = 0;
    for (char ch : text) {
      for (std::uint8_t row : kFontGlyphs[static_cast<unsigned char>(ch)]) ink += std::popcount(row);
    }
    return ink;
  }

  // Pixels that are not black below the menu bar line.
  static int InkBelowMenuBar() { return (kScreenHeight - 9) * kScreenWidth - CountPixels(0, 9, 639, 349, 0); }

  static void Label(int x, int y, std::string text, int mode, int x2 = 0, int y2 = 0) {
    std::int16_t m = static_cast<std::int16_t>(mode);
    DrawLabel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int16_t>(x2),
              static_cast<std::int16_t>(y2), text, 0.0f, m);
  }
};

TEST_F(LabelTest, ModesPlaceTheCellsAndCombineByOrOrXor) {
  struct Case {
    int mode;
    int firstCell;    // x of the first cell for a label at x 450
    int glyphColour;  // a glyph pixel over a grey background: OR 15, XOR 8
  };
  for (const Case& c : {Case{0, 450, 15}, Case{1, 450, 8}, Case{2, 418, 15}, Case{3, 418, 8}}) {
    SCOPED_TRACE(c.mode);
    ClearScreen();
    Label(450, 100, " 100", c.mode);
    EXPECT_EQ(TextAt(c.firstCell, 100, 4), " 100");
    EXPECT_EQ(InkBelowMenuBar(), CountPixels(c.firstCell, 100, c.firstCell + 31, 107, 15));
    FillBox(400, 100, 500, 107, 7);
    Label(450, 100, " 100", c.mode);
    EXPECT_EQ(CountPixels(c.firstCell, 100, c.firstCell + 31, 107, c.glyphColour), InkOf(" 100"));
    EXPECT_EQ(CountPixels(c.firstCell, 100, c.firstCell + 31, 107, 7), 32 * 8 - InkOf(" 100"));
  }
}

TEST_F(LabelTest, ModeTwoAtX450EndsAt449) {
  ClearScreen();
  Label(450, 100, " 100", 2);
  EXPECT_EQ(TextAt(418, 100, 4), " 100");
  EXPECT_EQ(CountPixels(450, 100, 639, 107, 0), 190 * 8);
  EXPECT_EQ(CountPixels(0, 100, 417, 107, 0), 418 * 8);
  EXPECT_GT(CountPixels(442, 100, 449, 107, 15), 0);
}

TEST_F(LabelTest, ExclusiveOrLabelDrawnTwiceIsRemoved) {
  for (int mode : {1, 3}) {
    SCOPED_TRACE(mode);
    const auto before = screen.pixels;
    Label(300, 150, "XOR 12", mode);
    EXPECT_NE(screen.pixels, before);
    Label(300, 150, "XOR 12", mode);
    EXPECT_EQ(screen.pixels, before);
  }
}

TEST_F(LabelTest, LimitsSkipTheWholeLabel) {
  struct Case {
    int x;
    int y;
    int mode;
    bool drawn;
  };
  for (const Case& c : {
           Case{200, 8, 0, false},
           Case{200, 9, 0, true},
           Case{200, 331, 0, true},
           Case{200, 332, 0, false},
           Case{200, -5, 0, false},
           Case{0, 100, 0, false},
           Case{1, 100, 0, true},
           Case{607, 100, 0, true},
           Case{608, 100, 0, false},
           Case{32, 100, 2, false},
           Case{33, 100, 2, true},
           Case{607, 100, 2, true},
           Case{608, 100, 2, false},
           Case{200, 8, 4, false},
           Case{200, 332, 5, false},
           Case{200, 100, 6, false},
           Case{200, 100, -1, false},
       }) {
    SCOPED_TRACE(::testing::Message() << "x " << c.x << " y " << c.y << " mode " << c.mode);
    ClearScreen();
    Label(c.x, c.y, "ABCD", c.mode, c.x + 40, c.y + 12);
    EXPECT_EQ(InkBelowMenuBar() > 0, c.drawn);
  }
}

// Code 164's image is a 16-pixel ball face in an 8-pixel cell. Where the cells fit
// but the face would pass the right edge, the face is left out and the rest drawn;
// nothing raises an error. LabelShown tells whether anything is drawn at all.
TEST_F(LabelTest, ABallFacePastTheRightEdgeIsLeftOut) {
  struct Case {
    const char* name;
    int x, mode, x2;
    std::string text;
    int inkFrom, inkTo;  // columns that must hold all the ink below the menu bar
    bool shown;
  };
  const Case cases[] = {
      {"plain, the face fits", 620, 0, 0, "\xA4", 620, 635, true},
      {"plain, the face is left out", 620, 0, 0, "a\xA4", 620, 627, true},
      {"plain, nothing fits", 630, 0, 0, "\xA4", 0, -1, false},
      {"boxed, the longest label", 1, 5, 600, std::string(78, 'W') + "\xA4", 1, 600, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearScreen();
    ClearLastErrorRaised();
    Label(c.x, 100, c.text, c.mode, c.x2, 200);
    EXPECT_EQ(LastErrorRaised(), 0);
    EXPECT_EQ(InkBelowMenuBar() > 0, c.shown);
    EXPECT_EQ(CountPixels(c.inkFrom, 9, c.inkTo, 349, 0), (c.inkTo - c.inkFrom + 1) * 341 - InkBelowMenuBar());
    EXPECT_EQ(LabelShown(static_cast<std::int16_t>(c.x), 100, static_cast<std::int16_t>(c.x2), 200, c.text,
                         static_cast<std::int16_t>(c.mode)),
              c.shown);
  }
  // A text of 80 cells fills the whole scratch row, where a face in the last cell
  // would pass the edge.
  ClearScreen();
  ClearLastErrorRaised();
  DrawScaledText(100, 100, 600, 200, std::string(79, 'W') + "\xA4");
  EXPECT_EQ(LastErrorRaised(), 0);
  EXPECT_GT(CountPixels(100, 100, 600, 200, 15), 0);
}

TEST_F(LabelTest, EmptyTextShowsTheNumberAndLeavesItInTheText) {
  ClearScreen();
  std::string text;
  std::int16_t mode = 0;
  DrawLabel(200, 100, 0, 0, text, -12.5f, mode);
  EXPECT_EQ(text, "-12.5");
  EXPECT_EQ(TextAt(200, 100, 5), "-12.5");
  EXPECT_EQ(mode, 0);
}

TEST_F(LabelTest, NaturalSizeBoxIsPlainTextAndSetsModeZero) {
  struct Case {
    int x2;
    int y2;
    int mode;
    int modeAfter;
    bool plain;
  };
  for (const Case& c : {Case{215, 107, 5, 0, true}, Case{215, 107, 4, 0, true}, Case{216, 107, 5, 5, false},
                        Case{215, 108, 4, 4, false}, Case{215, 107, 3, 0, true}}) {
    SCOPED_TRACE(::testing::Message() << "box to " << c.x2 << "," << c.y2 << " mode " << c.mode);
    ClearScreen();
    FillBox(190, 90, 230, 120, 7);
    std::string text = "AB";
    std::int16_t mode = static_cast<std::int16_t>(c.mode);
    DrawLabel(200, 100, static_cast<std::int16_t>(c.x2), static_cast<std::int16_t>(c.y2), text, 0.0f, mode);
    EXPECT_EQ(mode, c.modeAfter);
    EXPECT_EQ(text, "AB");
    // Plain text is ORed onto the grey; a scaled box is cleared to black first.
    EXPECT_EQ(ReadPixel(200, 100) == 0, !c.plain);
    if (c.plain) {
      FillBox(300, 90, 330, 120, 7);
      Label(300, 100, "AB", 0);
      EXPECT_EQ(PixelArt(200, 100, 16, 8), PixelArt(300, 100, 16, 8));
    }
  }
}

// The colour of source pixel (i, j): the font for text, the face's image for a picture,
// both read back from a reference put at the bottom of the screen.
int SourcePixel(int i, int j) { return ReadPixel(i, 320 + j); }

void PutReference(const std::string& text) {
  for (std::size_t k = 0; k < text.size(); ++k) {
    PutImage(static_cast<double>(8 * k), 320, images.spriteStore, SpriteIndex(static_cast<unsigned char>(text[k])),
             PutMode::PutCopy);
  }
}

TEST_F(LabelTest, ScaledTextFillsTheBoxByFactors) {
  struct Case {
    const char* name;
    std::string text;
    int x1, y1, x2, y2;
    double hs, vs;
    int width, height;  // source pixels
  };
  const std::string face(1, static_cast<char>(128));
  const std::string lastFace(1, static_cast<char>(163));
  for (const Case& c : {
           Case{"hill", "_/\\_", 150, 175, 500, 249, 10.9375, 9.25, 32, 8},
           Case{"face at factor 1", face, 200, 100, 216, 113, 1, 1, 16, 13},
           Case{"face enlarged", lastFace, 345, 129, 405, 171, 3.75, 42.0 / 13, 16, 13},
           Case{"text at factor 1", "Hi", 300, 60, 316, 68, 1, 1, 16, 8},
       }) {
    SCOPED_TRACE(c.name);
    ClearScreen();
    std::string text = c.text;
    std::int16_t mode = 5;
    DrawLabel(static_cast<std::int16_t>(c.x1), static_cast<std::int16_t>(c.y1), static_cast<std::int16_t>(c.x2),
              static_cast<std::int16_t>(c.y2), text, 0.0f, mode);
    PutReference(c.text);
    // The centre of every enlarged source pixel has the source pixel's colour.
    int mismatches = 0;
    for (int i = 0; i < c.width; ++i) {
      for (int j = 0; j < c.height; ++j) {
        const double x = std::floor(c.x1 + (i + 0.5) * c.hs);
        const double y = std::floor(c.y1 + (j + 0.5) * c.vs);
        if (ReadPixel(x, y) != SourcePixel(i, j)) ++mismatches;
      }
    }
    EXPECT_EQ(mismatches, 0);
    // Nothing is drawn outside the box (the reference row aside).
    const int inBox = (c.x2 - c.x1 + 1) * (c.y2 - c.y1 + 1) - CountPixels(c.x1, c.y1, c.x2, c.y2, 0);
    EXPECT_EQ(InkBelowMenuBar() - inBox - (c.height * 640 - CountPixels(0, 320, 639, 319 + c.height, 0)), 0);
  }
}

TEST_F(LabelTest, HillCoversItsBoxToTheLastPixel) {
  ClearScreen();
  Label(150, 175, "_/\\_", 4, 500, 249);
  // The underscores' bottom rows reach both lower corners; the peak stands in the middle.
  EXPECT_EQ(ReadPixel(150, 249), 15);
  EXPECT_EQ(ReadPixel(500, 249), 15);
  EXPECT_EQ(ReadPixel(150, 175), 0);
  EXPECT_EQ(CountPixels(0, 9, 149, 349, 15) + CountPixels(501, 9, 639, 349, 15), 0);
  EXPECT_EQ(CountPixels(150, 250, 500, 349, 15) + CountPixels(150, 9, 500, 174, 15), 0);
}

TEST_F(LabelTest, PictureInTheInsertedItemBoxIsTheWholeFaceSqueezed) {
  ClearScreen();
  Label(8, 100, std::string(1, static_cast<char>(128)), 5, 23, 112);
  // hs 0.9375 and vs 12/13: one source column and one row fold into their neighbours.
  const std::vector<std::string> expected = {
      "000000000000000000",  //
      "000000000000000000",  // the box starts at (8, 100)
      "000000000000000000",  //
      "00000FFFFFF0000000",  //
      "0000F000000F000000",  //
      "00FF00000000FF0000",  //
      "00F0000000000F0000",  //
      "0F000000F00000F000",  //
      "0F000000F00F00F000",  //
      "00F00000F0000F0000",  //
      "00FF0000F000FF0000",  //
      "0000F000F00F000000",  //
      "00000FFFFFF0000000",  //
      "00000FFFFFF0000000",  // the last row's rectangles reach the box's bottom, 112
      "000000000000000000",  //
  };
  EXPECT_EQ(PixelArt(7, 99, 18, 15), expected);
}

TEST_F(LabelTest, ScaledTextRepairsTheCornerAndTheMenuTitles) {
  // Rows 0 to 12: the menu titles, the menu bar line and the strip below it, which
  // the 13-pixel ball faces of the scratch row reach into.
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"plain letters", "corner"},
      {"two face pictures", "a\x80z\x9A"},
  };
  const auto top = PixelArt(0, 0, 640, 13);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Label(20, 20, c.text, 4, 200, 60);
    EXPECT_GT(CountPixels(20, 20, 200, 60, 15), 0);
    EXPECT_EQ(PixelArt(0, 0, 640, 13), top);
    EXPECT_EQ(screen.foreground, 15);
    EXPECT_EQ(screen.cursorRow, 2);
    EXPECT_EQ(screen.cursorColumn, 1);
    // Slot 255 now holds the saved corner, a 16 x 13 image.
    EXPECT_EQ(images.spriteStore[static_cast<std::size_t>(SpriteIndex(255))], 16);
    EXPECT_EQ(images.spriteStore[static_cast<std::size_t>(SpriteIndex(255)) + 1], 13);
  }
}

TEST_F(LabelTest, ScaledBoxBeyondTheEdgesDrawsNothingButRepairs) {
  struct Case {
    const char* name;
    int x1, y1, x2, y2;
    std::string text;
  };
  for (const Case& c : {
           Case{"right edge 639", 100, 100, 639, 200, "A"},
           Case{"bottom 349", 100, 100, 300, 349, "A"},
           Case{"empty text", 100, 100, 300, 200, ""},
           Case{"longer than the scratch row", 100, 100, 300, 200, std::string(81, 'W')},
       }) {
    SCOPED_TRACE(c.name);
    const auto before = screen.pixels;
    DrawScaledText(static_cast<std::int16_t>(c.x1), static_cast<std::int16_t>(c.y1), static_cast<std::int16_t>(c.x2),
                   static_cast<std::int16_t>(c.y2), c.text);
    EXPECT_EQ(screen.pixels, before);
  }
}

}  // namespace
}  // namespace quorvantix
