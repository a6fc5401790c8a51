// The picture of the screen that F4 saves: the 640 x 350 screen at the 4:3 shape it
// had on its monitor, as the window shows it, encoded as a PNG in memory.
#pragma once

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

// The picture's file name for a local date and time: quorvantix-YYYYMMDD-HHMMSS.png,
// and for attempt n > 1 quorvantix-YYYYMMDD-HHMMSS-n.png.
std::string PictureName(const std::tm& local, int attempt);

}  // namespace quorvantix
