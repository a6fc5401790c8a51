// Animated GIF pictures written frame by frame with giflib: the 16 colours of the
// screen as the one palette, each frame kept over the ones before, looping forever.
// The bytes collect in memory for the caller to take away after each frame.
#pragma once

#include <memory>
#include <string>

#include "platform/animation_frames.h"

namespace quorvantix {

struct GifEncoder;

struct GifWriter {
  GifWriter();
  ~GifWriter();
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;
  GifWriter(GifWriter&&) noexcept;
  GifWriter& operator=(GifWriter&&) noexcept;

  std::unique_ptr<GifEncoder> encoder;  // null before StartGif and after EndGif
  std::string bytes;                    // written and not yet taken by the caller
};

// Starts a looping animation of width x height pixels in the screen's palette.
bool StartGif(GifWriter& writer, int width, int height);

// Adds one frame; false when none is started, the frame does not lie inside the
// picture or giflib fails.
bool PutGifFrame(GifWriter& writer, const AnimationFrame& frame);

// Ends the animation with its trailer; false when it was not started or giflib fails.
bool EndGif(GifWriter& writer);

}  // namespace quorvantix
