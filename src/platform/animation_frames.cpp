// Frames from screens: the changed rectangle found on the 640 x 350 screen, then
// scaled to the picture as F4 scales it.
#include "platform/animation_frames.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/screen_picture.h"

namespace quorvantix {

namespace {

// For each screen row, the first picture row that shows it (kPictureHeight past the
// last screen row), so that rows first[y] .. first[y + 1] - 1 show screen row y.
constexpr std::array<int, kScreenHeight + 1> FirstPictureRows() {
  std::array<int, kScreenHeight + 1> first{};
  int row = 0;
  for (int y = 0; y <= kScreenHeight; ++y) {
    while (row < kPictureHeight && ScreenRowOfPictureRow(row) < y) ++row;
    first[static_cast<std::size_t>(y)] = row;
  }
  return first;
}

constexpr std::array<int, kScreenHeight + 1> kFirstPictureRow = FirstPictureRows();
static_assert(kFirstPictureRow[0] == 0 && kFirstPictureRow[kScreenHeight] == kPictureHeight);
static_assert(kPictureWidth == 2 * kScreenWidth, "two picture columns show each screen column");

long Hundredths(double seconds) { return static_cast<long>(std::floor(std::max(seconds, 0.0) * 100.0 + 1e-6)); }

struct ScreenBox {
  int left = kScreenWidth;
  int top = kScreenHeight;
  int right = -1;
  int bottom = -1;
  bool Empty() const { return right < left; }
};

// The smallest box around every pixel in which the two screens differ.
ScreenBox ChangedBox(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after) {
  ScreenBox box;
  for (int y = 0; y < kScreenHeight; ++y) {
    const std::uint8_t* a = before.data() + static_cast<std::size_t>(y) * kScreenWidth;
    const std::uint8_t* b = after.data() + static_cast<std::size_t>(y) * kScreenWidth;
    if (std::memcmp(a, b, kScreenWidth) == 0) continue;
    int first = 0;
    while (a[first] == b[first]) ++first;
    int last = kScreenWidth - 1;
    while (a[last] == b[last]) --last;
    box.left = std::min(box.left, first);
    box.right = std::max(box.right, last);
    box.top = std::min(box.top, y);
    box.bottom = y;
  }
  return box;
}

// The waiting screen's frame: the part of the picture that changed since the frames
// given out, or the whole picture for the first frame. A frame that changes nothing
// (the screen went and came back within a fold) still carries its hold, as one pixel.
AnimationFrame GiveOut(FrameTrack& track, int delayHundredths) {
  ScreenBox box{0, 0, kScreenWidth - 1, kScreenHeight - 1};
  if (!track.shown.empty()) box = ChangedBox(track.shown, track.waiting);
  if (box.Empty()) box = ScreenBox{0, 0, 0, 0};
  AnimationFrame frame;
  frame.area = PictureAreaOfScreen(box.left, box.top, box.right, box.bottom);
  frame.delayHundredths = delayHundredths;
  frame.indices.resize(static_cast<std::size_t>(frame.area.width) * static_cast<std::size_t>(frame.area.height));
  std::uint8_t* out = frame.indices.data();
  for (int y = box.top; y <= box.bottom; ++y) {
    const std::uint8_t* source = track.waiting.data() + static_cast<std::size_t>(y) * kScreenWidth;
    std::uint8_t* firstRow = out;
    for (int x = box.left; x <= box.right; ++x) {
      const auto colour = static_cast<std::uint8_t>(source[x] & 15);
      *out++ = colour;
      *out++ = colour;
    }
    // The other picture rows that show this screen row are copies of the first.
    const auto width = static_cast<std::size_t>(frame.area.width);
    const int rows = kFirstPictureRow[static_cast<std::size_t>(y) + 1] - kFirstPictureRow[static_cast<std::size_t>(y)];
    for (int copy = 1; copy < rows; ++copy) {
      std::memcpy(out, firstRow, width);
      out += width;
    }
  }
  track.shown.swap(track.waiting);
  track.givenHundredths += delayHundredths;
  return frame;
}

}  // namespace

PictureArea PictureAreaOfScreen(int left, int top, int right, int bottom) {
  const int firstRow = kFirstPictureRow[static_cast<std::size_t>(top)];
  return PictureArea{2 * left, firstRow, 2 * (right - left + 1),
                     kFirstPictureRow[static_cast<std::size_t>(bottom) + 1] - firstRow};
}

std::optional<AnimationFrame> TakeScreen(FrameTrack& track, const Screen& shown, double seconds) {
  const std::uint8_t* pixels = shown.pixels.data();
  if (!track.waiting.empty() && std::memcmp(track.waiting.data(), pixels, shown.pixels.size()) == 0) return {};
  std::optional<AnimationFrame> frame;
  if (!track.waiting.empty()) {
    const long now = Hundredths(seconds);
    const long hold = now - track.givenHundredths;
    if (hold >= kShortestHoldHundredths) {
      frame = GiveOut(track, static_cast<int>(hold));
    } else if (track.givenHundredths + kShortestHoldHundredths - now <= kLeadHundredths) {
      // A step that came quickly after a late one: held the shortest time, the
      // animation a little ahead of the run until the next step takes it back.
      frame = GiveOut(track, kShortestHoldHundredths);
    }
  }
  track.waiting.assign(pixels, pixels + shown.pixels.size());
  return frame;
}

std::optional<AnimationFrame> EndFrames(FrameTrack& track, double endSeconds) {
  std::optional<AnimationFrame> frame;
  if (!track.waiting.empty()) {
    const long hold = std::max<long>(Hundredths(endSeconds) - track.givenHundredths, kShortestHoldHundredths);
    frame = GiveOut(track, static_cast<int>(hold));
  }
  track = FrameTrack{};
  return frame;
}

}  // namespace quorvantix
