// The GIF writer over giflib's encoder, writing into memory.
#include "platform/gif_writer.h"

#include <gif_lib.h>

#include <array>
#include <cstddef>

#include "platform/screen.h"

namespace quorvantix {

// Encodes a paletted GIF with giflib, which hands its output to AppendBytes, and this appends it
// to the string that the file's UserData points at. StartGif opens the file and writes the header,
// palette and loop block, PutGifFrame adds one image per call, and EndGif writes the trailer. The
// writer holds an encoder only after a successful start, and the later calls return false without
// one.
struct GifEncoder {
  GifFileType* file = nullptr;
  int width = 0;
  int height = 0;
};

namespace {

// 4 bits a pixel: the 16 colours.
constexpr int kColourBits = 4;

// giflib takes a returned count other than the requested one as a write error, so the full length
// is reported.
int AppendBytes(GifFileType* file, const GifByteType* data, int length) {
  auto* bytes = static_cast<std::string*>(file->UserData);
  bytes->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
  return length;
}

void Close(GifEncoder& encoder) {
  if (encoder.file == nullptr) return;
  int error = 0;
  EGifCloseFile(encoder.file, &error);
  encoder.file = nullptr;
}

// The application extension that makes viewers loop the animation forever.
bool PutLoopForever(GifFileType* file) {
  static constexpr char kNetscape[] = "NETSCAPE2.0";
  static constexpr GifByteType kLoopCount[] = {1, 0, 0};  // sub-block 1, 0 repeats: forever
  // The name block is 11 bytes: sizeof counts 12 with the terminating zero, which must stay out of
  // the file.
  return EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(file, static_cast<int>(sizeof kNetscape - 1), kNetscape) == GIF_OK &&
         EGifPutExtensionBlock(file, static_cast<int>(sizeof kLoopCount), kLoopCount) == GIF_OK &&
         EGifPutExtensionTrailer(file) == GIF_OK;
}

}  // namespace

GifWriter::GifWriter() = default;
// The unique_ptr frees only the GifEncoder struct; giflib's own file has to be closed explicitly.
GifWriter::~GifWriter() {
  if (encoder) Close(*encoder);
}
GifWriter::GifWriter(GifWriter&&) noexcept = default;
GifWriter& GifWriter::operator=(GifWriter&& other) noexcept {
  if (this != &other) {
    if (encoder) Close(*encoder);
    encoder = std::move(other.encoder);
    bytes = std::move(other.bytes);
  }
  return *this;
}

bool StartGif(GifWriter& writer, int width, int height) {
  if (writer.encoder) Close(*writer.encoder);
  writer.encoder.reset();
  // GIF stores both sizes in 16 unsigned bits. An earlier animation has already been closed by
  // now, even when the new size is refused.
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return false;
  int error = 0;
  GifFileType* file = EGifOpen(&writer.bytes, AppendBytes, &error);
  if (file == nullptr) return false;
  auto encoder = std::make_unique<GifEncoder>(GifEncoder{file, width, height});
  std::array<GifColorType, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    // The cast keeps the low 8 bits after the shift: 0xAA5500 gives red AA, green 55 and blue 00.
    colours[i].Red = static_cast<GifByteType>(kPalette[i] >> 16);
    colours[i].Green = static_cast<GifByteType>(kPalette[i] >> 8);
    colours[i].Blue = static_cast<GifByteType>(kPalette[i]);
  }
  ColorMapObject* palette = GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
  // Frame delays and the loop need the 89a form.
  EGifSetGifVersion(file, true);
  const bool started = palette != nullptr &&
                       EGifPutScreenDesc(file, width, height, kColourBits, 0, palette) == GIF_OK &&
                       PutLoopForever(file);
  // giflib copies the map into the file, so this one is freed on success and failure alike.
  GifFreeMapObject(palette);
  if (!started) {
    Close(*encoder);
    return false;
  }
  writer.encoder = std::move(encoder);
  return true;
}

bool PutGifFrame(GifWriter& writer, const AnimationFrame& frame) {
  if (!writer.encoder) return false;
  GifEncoder& encoder = *writer.encoder;
  // Moving a writer changes the address of its string, so the target is set again before giflib
  // writes.
  encoder.file->UserData = &writer.bytes;
  const PictureArea& area = frame.area;
  // Checked before anything is written, so a refused frame leaves the stream intact. In a 640-wide
  // picture, left 600 with width 40 fits and width 41 does not.
  if (area.width <= 0 || area.height <= 0 || area.left < 0 || area.top < 0 || area.left + area.width > encoder.width ||
      area.top + area.height > encoder.height ||
      frame.indices.size() != static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height)) {
    return false;
  }
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;  // the next frame paints over this one
  control.UserInputFlag = false;
  control.DelayTime = frame.delayHundredths;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const auto length = EGifGCBToExtension(&control, extension);
  // giflib takes the pixels through a non-const pointer but only reads them.
  auto* pixels = const_cast<GifPixelType*>(frame.indices.data());
  // The control block must precede the image it governs. The null map selects the global palette,
  // and the rows lie end to end, so one call writes them all.
  return EGifPutExtension(encoder.file, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_OK &&
         EGifPutImageDesc(encoder.file, area.left, area.top, area.width, area.height, false, nullptr) == GIF_OK &&
         EGifPutLine(encoder.file, pixels, area.width * area.height) == GIF_OK;
}

bool EndGif(GifWriter& writer) {
  if (!writer.encoder) return false;
  writer.encoder->file->UserData = &writer.bytes;
  int error = 0;
  const bool closed = EGifCloseFile(writer.encoder->file, &error) == GIF_OK;
  writer.encoder->file = nullptr;
  writer.encoder.reset();
  return closed;
}

}  // namespace quorvantix
