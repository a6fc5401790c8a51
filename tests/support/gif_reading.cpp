// Decodes a whole GIF with DGifSlurp and paints its frames one over the other.
#include "support/gif_reading.h"

#include <gif_lib.h>

#include <cstring>

namespace quorvantix::testing {

namespace {

// Reads a GIF held in memory through giflib and keeps what a test can compare: frame rectangles,
// delays, the global palette and the picture left at the end. DecodeGif gives giflib a cursor over
// the bytes, and ReadBytes copies from it and moves it on at each request. Once the whole file is
// read, the frames are painted in order into one buffer of palette indices.
struct Reader {
  std::string_view bytes;
  std::size_t position = 0;
};

int ReadBytes(GifFileType* file, GifByteType* out, int length) {
  auto* reader = static_cast<Reader*>(file->UserData);
  const std::size_t count = std::min(static_cast<std::size_t>(length), reader->bytes.size() - reader->position);
  std::memcpy(out, reader->bytes.data() + reader->position, count);
  reader->position += count;
  return static_cast<int>(count);
}

bool LoopsForever(const SavedImage& image) {
  for (int i = 0; i + 1 < image.ExtensionBlockCount; ++i) {
    const ExtensionBlock& name = image.ExtensionBlocks[i];
    const ExtensionBlock& data = image.ExtensionBlocks[i + 1];
    // The repeat count follows the name in a block of its own, low byte first: 1, 0, 0 loops
    // forever, while 1, 5, 0 does not.
    if (name.Function == APPLICATION_EXT_FUNC_CODE && name.ByteCount == 11 &&
        std::memcmp(name.Bytes, "NETSCAPE2.0", 11) == 0 && data.ByteCount == 3 && data.Bytes[0] == 1 &&
        data.Bytes[1] == 0 && data.Bytes[2] == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool DecodeGif(std::string_view bytes, DecodedAnimation& animation) {
  Reader reader{bytes};
  int error = 0;
  GifFileType* file = DGifOpen(&reader, ReadBytes, &error);
  if (file == nullptr) return false;
  if (DGifSlurp(file) != GIF_OK || file->SColorMap == nullptr) {
    DGifCloseFile(file, &error);
    return false;
  }
  // Cleared only after a full read, so a failed decode leaves the caller's animation as it was.
  animation = DecodedAnimation{};
  animation.width = file->SWidth;
  animation.height = file->SHeight;
  for (int i = 0; i < file->SColorMap->ColorCount; ++i) {
    const GifColorType& c = file->SColorMap->Colors[i];
    animation.palette.push_back(static_cast<std::uint32_t>(c.Red << 16 | c.Green << 8 | c.Blue));
  }
  animation.picture.assign(static_cast<std::size_t>(file->SWidth) * static_cast<std::size_t>(file->SHeight), 0);
  for (int f = 0; f < file->ImageCount; ++f) {
    const SavedImage& image = file->SavedImages[f];
    const GifImageDesc& d = image.ImageDesc;
    animation.loops = animation.loops || LoopsForever(image);
    animation.areas.push_back(PictureArea{d.Left, d.Top, d.Width, d.Height});
    GraphicsControlBlock control{};
    // A frame without a graphics control block gets -1, which keeps it apart from a stated delay
    // of 0.
    animation.delays.push_back(DGifSavedExtensionToGCB(file, f, &control) == GIF_OK ? control.DelayTime : -1);
    for (int y = 0; y < d.Height; ++y) {
      for (int x = 0; x < d.Width; ++x) {
        // Parts of a frame beyond the right or bottom edge are dropped; without this the index
        // would run into the next row or past the buffer.
        if (d.Left + x >= file->SWidth || d.Top + y >= file->SHeight) continue;
        animation.picture[static_cast<std::size_t>((d.Top + y) * file->SWidth + d.Left + x)] =
            image.RasterBits[y * d.Width + x];
      }
    }
  }
  DGifCloseFile(file, &error);
  return true;
}

}  // namespace quorvantix::testing
