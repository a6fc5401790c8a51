// Where the 640 x 350 screen is shown in a window or a page, and the pointer mapped
// back from there to logical pixels; shared by the window and the browser hosts.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace quorvantix {

// Where the 640 x 350 screen is shown inside the renderer's output, in output pixels.
struct PictureRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The largest 4:3 rectangle that fits the output, centred: the shape the screen had
// on its monitor, so the pixels are not square.
constexpr PictureRect PictureInOutput(int outputWidth, int outputHeight) {
  PictureRect picture;
  if (outputWidth <= 0 || outputHeight <= 0) return picture;
  if (outputWidth * 3 > outputHeight * 4) {
    picture.height = outputHeight;
    picture.width = outputHeight * 4 / 3;
  } else {
    picture.width = outputWidth;
    picture.height = outputWidth * 3 / 4;
  }
  picture.x = (outputWidth - picture.width) / 2;
  picture.y = (outputHeight - picture.height) / 2;
  return picture;
}

// One pointer coordinate in window pixels to a logical screen coordinate: the centre
// of the pointer pixel, scaled to output pixels, then into the picture, clamped to
// 0..logicalSize - 1 so that the letterbox bands read as the nearest edge.
inline int LogicalFromWindow(int windowPosition, int windowSize, int outputSize, int pictureStart, int pictureSize,
                             int logicalSize) {
  if (windowSize <= 0 || outputSize <= 0 || pictureSize <= 0 || logicalSize <= 0) return 0;
  const double output = (windowPosition + 0.5) * outputSize / windowSize;
  const double logical = std::floor((output - pictureStart) * logicalSize / pictureSize);
  return static_cast<int>(std::clamp(logical, 0.0, static_cast<double>(logicalSize - 1)));
}

// Nearest-neighbour scaling along one axis: for each of the picture's pixels, the
// screen pixel under its centre; the pointer mapping gives the same one for it.
inline std::vector<int> ScreenPixelsOfPicture(int pictureSize, int screenSize) {
  std::vector<int> pixels(static_cast<std::size_t>(std::max(pictureSize, 0)));
  for (int i = 0; i < pictureSize; ++i) {
    pixels[static_cast<std::size_t>(i)] = static_cast<int>((2LL * i + 1) * screenSize / (2LL * pictureSize));
  }
  return pixels;
}

}  // namespace quorvantix
