// The 4:3 picture of the screen, encoded with libpng into memory.
#include "platform/screen_picture.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/picture.h"
#include "platform/screen.h"

namespace quorvantix {

namespace {

// Scales the screen's colour numbers to a requested size and encodes them as a palette PNG in a
// string. libpng hands over its output piece by piece to a callback that appends to that string,
// so no file is involved. The order is fixed: output function, header and palette, rows from top
// to bottom, then the end.
static_assert(kPictureWidth * 3 == kPictureHeight * 4, "the picture keeps the monitor's 4:3 shape");

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  auto* bytes = static_cast<std::string*>(png_get_io_ptr(png));
  bytes->append(reinterpret_cast<const char*>(data), length);
}

// Nothing is buffered here, but a null flush function could make libpng use its default, which
// treats the string pointer as a FILE.
void NoFlush(png_structp) {}

}  // namespace

std::string EncodeScreenPicture(const Screen& shown) { return EncodeScreenPng(shown, kPictureWidth, kPictureHeight); }

std::string EncodeScreenPng(const Screen& shown, int width, int height) {
  if (width <= 0 || height <= 0) return "";
  std::string bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // Everything libpng may jump back over lives outside this function's frame or
  // before the jump point.
  std::vector<png_byte> row(static_cast<std::size_t>(width));
  // The null tests come first because png_jmpbuf needs a valid png. A later libpng error makes
  // setjmp return again with a non-zero value.
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return "";
  }
  png_set_write_fn(png, &bytes, AppendToString, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) {
    // The casts keep the low byte: 0xAA5500 gives red 0xAA, green 0x55 and blue 0x00.
    palette[i].red = static_cast<png_byte>(kPalette[static_cast<std::size_t>(i)] >> 16);
    palette[i].green = static_cast<png_byte>(kPalette[static_cast<std::size_t>(i)] >> 8);
    palette[i].blue = static_cast<png_byte>(kPalette[static_cast<std::size_t>(i)]);
  }
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  const std::vector<int> columns = ScreenPixelsOfPicture(width, kScreenWidth);
  const std::vector<int> rows = ScreenPixelsOfPicture(height, kScreenHeight);
  for (int y = 0; y < height; ++y) {
    const int screenRow = rows[static_cast<std::size_t>(y)];
    for (int x = 0; x < width; ++x) {
      // The mask keeps the index within the 16 palette entries.
      row[static_cast<std::size_t>(x)] =
          static_cast<png_byte>(shown.At(columns[static_cast<std::size_t>(x)], screenRow) & 15);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

}  // namespace quorvantix
