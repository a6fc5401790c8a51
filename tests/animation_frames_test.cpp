// Frames of an animation of the screen: the changed rectangle in picture pixels,
// holds from the run's clock (short steps given the shortest hold or folded), and
// the frames written by giflib read back whole.
#include "platform/animation_frames.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "platform/gif_writer.h"
#include "platform/screen.h"
#include "platform/screen_picture.h"
#include "support/gif_reading.h"

namespace quorvantix {
namespace {

// Screen rectangles and the picture rectangles that show them under F4's scaling:
// two columns for each screen column, 960 / 350 rows for each screen row.
TEST(AnimationFramesTest, ScreenRectanglesMapToThePicturePixelsThatShowThem) {
  // The corners are inclusive screen pixels, while the area is a start with a width and a height,
  // so a single pixel has left equal to right and still covers 2 columns.
  struct Case {
    int left, top, right, bottom;
    PictureArea area;
  };
  // Screen rows do not all get the same number of picture rows: row 0 takes picture rows 0 to 2,
  // while rows 1 and 2 together take 3 to 7, a height of 5. Picture row 8 must therefore already
  // show screen row 3.
  const Case cases[] = {
      {0, 0, 639, 349, {0, 0, 1280, 960}},
      {0, 0, 0, 0, {0, 0, 2, 3}},
      {639, 349, 639, 349, {1278, 957, 2, 3}},
      {10, 1, 10, 2, {20, 3, 2, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.left << "," << c.top << "-" << c.right << "," << c.bottom);
    const PictureArea a = PictureAreaOfScreen(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(a.left, c.area.left);
    EXPECT_EQ(a.top, c.area.top);
    EXPECT_EQ(a.width, c.area.width);
    EXPECT_EQ(a.height, c.area.height);
    // The area is checked against the reverse mapping too: a picture row inside it that showed
    // another screen row would make a frame carry unchanged rows.
    for (int row = a.top; row < a.top + a.height; ++row) {
      EXPECT_GE(ScreenRowOfPictureRow(row), c.top);
      EXPECT_LE(ScreenRowOfPictureRow(row), c.bottom);
    }
    // The rows just outside must belong to neighbouring screen rows, which makes the area the
    // smallest that covers the change. At the picture's edge there is no such row to ask about.
    if (a.top > 0) {
      EXPECT_LT(ScreenRowOfPictureRow(a.top - 1), c.top);
    }
    if (a.top + a.height < kPictureHeight) {
      EXPECT_GT(ScreenRowOfPictureRow(a.top + a.height), c.bottom);
    }
  }
}

// Screens taken at the times given, each differing from the one before by one pixel
// (or equal, where `same`), and the frames they make.
struct Taken {
  double seconds;
  bool same;
};

// A frame's hold runs until the next change, so it is known only later: TakeScreen hands back an
// earlier frame once its hold is settled, and EndFrames closes the one still waiting.
std::vector<AnimationFrame> FramesOf(const std::vector<Taken>& taken, double endSeconds) {
  Screen shown;
  FrameTrack track;
  std::vector<AnimationFrame> frames;
  // Moves on only with a change, so each change colours a fresh pixel of row 100 and cannot repeat
  // an earlier screen.
  int x = 0;
  for (const Taken& t : taken) {
    if (!t.same) shown.At(x++, 100) = 15;
    if (auto frame = TakeScreen(track, shown, t.seconds)) frames.push_back(std::move(*frame));
  }
  if (auto frame = EndFrames(track, endSeconds)) frames.push_back(std::move(*frame));
  return frames;
}

std::vector<int> Delays(const std::vector<AnimationFrame>& frames) {
  std::vector<int> delays;
  for (const AnimationFrame& f : frames) delays.push_back(f.delayHundredths);
  return delays;
}

TEST(AnimationFramesTest, HoldsComeFromTheClockInWholeHundredths) {
  struct Case {
    const char* name;
    std::vector<Taken> taken;
    double end;
    std::vector<int> delays;
  };
  // Holds are differences of clock times cut to whole hundredths, so fractions do not pile up:
  // 0.025, 0.05, 0.075 and 0.1 give 2, 5, 7 and 10, hence 2, 3, 2, 3. After the late step at 0.06
  // the next hold would be 1 and is raised to 2, ending at 8; the step at 0.1 then needs just 2
  // more. At 0.005 a step, seven changes fold into three frames.
  const Case cases[] = {
      {"40 steps a second", {{0, false}, {0.025, false}, {0.05, false}, {0.075, false}}, 0.1, {2, 3, 2, 3}},
      {"a step that changes nothing", {{0, false}, {0.025, false}, {0.05, true}, {0.075, false}}, 0.1, {2, 5, 3}},
      {"a quick step after a late one", {{0, false}, {0.06, false}, {0.07, false}, {0.1, false}}, 0.125, {6, 2, 2, 2}},
      {"a pace too fast to show",
       {{0, false}, {0.005, false}, {0.01, false}, {0.015, false}, {0.02, false}, {0.025, false}, {0.03, false}},
       0.035,
       {2, 2, 2}},
      {"the end held the shortest time", {{0, false}}, 0, {2}},
      {"nothing taken", {}, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<AnimationFrame> frames = FramesOf(c.taken, c.end);
    const std::vector<int> delays = Delays(frames);
    EXPECT_EQ(delays, c.delays);
    // However the steps fell, the frames stay within their lead of the clock, and
    // the end within its shortest hold.
    const int total = std::accumulate(delays.begin(), delays.end(), 0);
    // The 1e-6 keeps a product that lands a hair below a whole number from losing a hundredth in
    // the cast. In the fastest case the holds total 6 against a clock of 3, which the two
    // allowances must cover.
    EXPECT_LE(total, static_cast<int>(c.end * 100 + 1e-6) + kLeadHundredths + kShortestHoldHundredths);
  }
}

TEST(AnimationFramesTest, EachFrameHoldsOnlyWhatChangedAndTheWholeAnimationShowsTheLastScreen) {
  Screen shown;
  // Colours 0 to 15 repeat along row 200, so every palette index has to survive the writing and
  // reading.
  for (int x = 0; x < kScreenWidth; ++x) shown.At(x, 200) = static_cast<std::uint8_t>(x % 16);
  FrameTrack track;
  GifWriter writer;
  ASSERT_TRUE(StartGif(writer, kPictureWidth, kPictureHeight));
  std::vector<PictureArea> areas;
  // An empty result means no frame is ready yet, so it is passed over and not taken as a failure.
  const auto put = [&](std::optional<AnimationFrame> frame) {
    if (!frame) return;
    areas.push_back(frame->area);
    EXPECT_TRUE(PutGifFrame(writer, *frame));
  };
  put(TakeScreen(track, shown, 0));
  // Two pixels change within one step, so the frame must span the rectangle around both, columns 5
  // to 8 and rows 7 to 9.
  shown.At(5, 7) = 12;
  shown.At(8, 9) = 3;
  put(TakeScreen(track, shown, 0.025));
  shown.At(639, 349) = 9;
  put(TakeScreen(track, shown, 0.05));
  put(EndFrames(track, 0.075));
  ASSERT_TRUE(EndGif(writer));

  testing::DecodedAnimation animation;
  ASSERT_TRUE(testing::DecodeGif(writer.bytes, animation));
  EXPECT_TRUE(animation.loops);
  // The clock times 0.025, 0.05 and 0.075 cut to 2, 5 and 7 hundredths, which leaves holds of 2, 3
  // and 2.
  EXPECT_EQ(animation.delays, (std::vector<int>{2, 3, 2}));
  ASSERT_EQ(animation.areas.size(), 3u);
  const PictureArea expected[] = {{0, 0, 1280, 960}, PictureAreaOfScreen(5, 7, 8, 9), {1278, 957, 2, 3}};
  for (std::size_t f = 0; f < 3; ++f) {
    SCOPED_TRACE(f);
    EXPECT_EQ(animation.areas[f].left, expected[f].left);
    EXPECT_EQ(animation.areas[f].top, expected[f].top);
    EXPECT_EQ(animation.areas[f].width, expected[f].width);
    EXPECT_EQ(animation.areas[f].height, expected[f].height);
  }
  ASSERT_EQ(animation.palette.size(), 16u);
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(animation.palette[i], kPalette[i]);
  // Mismatches are counted and checked once, since one expectation for each of the 1280 x 960
  // pixels could bury the log. The picture holds palette indices, compared with the last screen
  // after all three frames are laid over each other.
  int wrong = 0;
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      wrong += animation.picture[static_cast<std::size_t>(y * kPictureWidth + x)] !=
                       shown.At(ScreenColumnOfPictureColumn(x), ScreenRowOfPictureRow(y))
                   ? 1
                   : 0;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(AnimationFramesTest, TheWriterRefusesFramesOutsideThePictureAndWorkOutOfOrder) {
  GifWriter writer;
  // A well-formed frame, 2 x 2 with four pixels. It is refused before StartGif and accepted later,
  // so the refusal comes from the order of calls and not from the frame.
  AnimationFrame frame{{0, 0, 2, 2}, std::vector<std::uint8_t>(4, 1), 2};
  EXPECT_FALSE(PutGifFrame(writer, frame));
  EXPECT_FALSE(EndGif(writer));
  EXPECT_FALSE(StartGif(writer, 0, 10));
  ASSERT_TRUE(StartGif(writer, 4, 4));
  // In turn: a frame reaching column and row 5 of a 4 x 4 picture, a negative left edge, three
  // pixels for an area of four, and a width of zero.
  const AnimationFrame bad[] = {
      {{3, 3, 2, 2}, std::vector<std::uint8_t>(4, 1), 2},
      {{-1, 0, 2, 2}, std::vector<std::uint8_t>(4, 1), 2},
      {{0, 0, 2, 2}, std::vector<std::uint8_t>(3, 1), 2},
      {{0, 0, 0, 2}, {}, 2},
  };
  for (const AnimationFrame& f : bad) EXPECT_FALSE(PutGifFrame(writer, f));
  // The refused frames must leave the writer usable, so a good frame and the end still go through.
  EXPECT_TRUE(PutGifFrame(writer, frame));
  EXPECT_TRUE(EndGif(writer));
}

}  // namespace
}  // namespace quorvantix
