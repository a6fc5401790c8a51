// The picture of the screen that F4 saves: the 640 x 350 screen at the 4:3 shape it
// had on its monitor, as the window shows it, encoded as a PNG in memory.
#pragma once

#include <cstdio>
#include <ctime>
#include <string>

namespace quorvantix {

struct Screen;

// The picture's size: the window's usual size, two picture columns per screen
// column and 960 / 350 picture rows per screen row.
inline constexpr int kPictureWidth = 1280;
inline constexpr int kPictureHeight = 960;

// The screen row a picture row shows under nearest scaling: the one under its centre.
constexpr int ScreenRowOfPictureRow(int pictureRow) { return (2 * pictureRow + 1) * 350 / (2 * kPictureHeight); }
constexpr int ScreenColumnOfPictureColumn(int pictureColumn) { return pictureColumn * 640 / kPictureWidth; }

// The PNG bytes (16-colour palette) of the picture; "" if the encoder fails.
std::string EncodeScreenPicture(const Screen& shown);

// The PNG bytes (16-colour palette) of the screen scaled by nearest neighbour to
// width x height, each pixel showing the screen pixel under its centre; "" when a
// size is not positive or the encoder fails.
std::string EncodeScreenPng(const Screen& shown, int width, int height);

// The name a file made at a local date and time takes without its extension:
// quorvantix-YYYYMMDD-HHMMSS, and for attempt n > 1 quorvantix-YYYYMMDD-HHMMSS-n.
// Pictures (F4) and recordings (F5) are named so in every host, the page too, which
// builds this header without the encoder.
inline std::string TimedFileStem(const std::tm& local, int attempt) {
  char stem[64];
  std::snprintf(stem, sizeof stem, "quorvantix-%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return attempt > 1 ? std::string(stem) + "-" + std::to_string(attempt) : std::string(stem);
}

// The picture's file name: TimedFileStem with ".png".
inline std::string PictureName(const std::tm& local, int attempt) { return TimedFileStem(local, attempt) + ".png"; }

}  // namespace quorvantix
