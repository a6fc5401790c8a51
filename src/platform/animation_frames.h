// The frames of an animation of the screen: each screen taken on a run's clock
// becomes, once its hold is known, a frame of the 1280 x 960 picture F4 saves
// (palette indices, nearest neighbour) holding only the rectangle that changed since
// the frame before, with its delay in hundredths of a second. Both editions make
// their animated pictures from these frames.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/screen.h"

namespace quorvantix {

// The shortest hold browsers honour: a frame held for less is shown for a tenth.
inline constexpr int kShortestHoldHundredths = 2;
// How far the frames given out may run ahead of the run's clock: one shortest hold.
inline constexpr int kLeadHundredths = 2;

// A rectangle of the picture, in picture pixels.
struct PictureArea {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

struct AnimationFrame {
  PictureArea area;
  std::vector<std::uint8_t> indices;  // area.width x area.height palette indices, row by row
  int delayHundredths = 0;
};

// The screens taken so far: the one waiting for its hold, and the picture as the
// frames given out show it.
struct FrameTrack {
  std::vector<std::uint8_t> shown;    // the screen the frames given out show; empty before the first
  std::vector<std::uint8_t> waiting;  // the screen whose frame waits for its hold; empty when none
  long givenHundredths = 0;           // the delays given out, added up
};

// The screen at `seconds` since the first one taken (which is at 0). A screen equal
// to the waiting one only lengthens its hold. Another one completes the waiting
// frame: it is given out with its hold when that reaches kShortestHoldHundredths,
// with that shortest hold while the frames stay within kLeadHundredths ahead of the
// clock, and otherwise folded into this one, which then shows from where it would
// have begun (a pace above 50 steps a second). Delays count whole hundredths of the
// run's clock, so that they add up to it.
std::optional<AnimationFrame> TakeScreen(FrameTrack& track, const Screen& shown, double seconds);

// The waiting frame, held until `endSeconds` and at least kShortestHoldHundredths;
// nothing when no screen was taken. The track is then empty again.
std::optional<AnimationFrame> EndFrames(FrameTrack& track, double endSeconds);

// The picture area that shows the screen rectangle from (left, top) to (right,
// bottom), corners inclusive.
PictureArea PictureAreaOfScreen(int left, int top, int right, int bottom);

}  // namespace quorvantix
