// The three image stores the drawing keeps in the screen's image layout: the
// sprites (one image per character code, the ball faces among them), the menu
// highlight bar, and the screen save buffer.
#pragma once

#include <array>
#include <cstdint>

namespace quorvantix {

inline constexpr int kSpriteSlotWords = 55;  // one 16 x 13 image in the planar layout
inline constexpr int kSpriteSlots = 256;     // slot n holds the image of character code n
inline constexpr int kFirstBallFace = 128;   // slots 128..164 hold the 37 ball faces
inline constexpr int kBallFaceCount = 37;
// The last face that makes a picture: 128..163 are pictures, face 164 is not.
inline constexpr int kLastFaceCode = kFirstBallFace + kBallFaceCount - 2;
inline constexpr int kScreenSaveWords = 30001;
inline constexpr int kHighlightBarWords = 201;

struct ImageStores {
  std::array<std::uint16_t, kSpriteSlots * kSpriteSlotWords> spriteStore{};
  std::array<std::uint16_t, kHighlightBarWords> highlightBar{};
  // One saved screen area at a time: the top 81 rows under an open menu, or the
  // graph or text item being moved.
  std::array<std::uint16_t, kScreenSaveWords> screenSaveBuffer{};
};

extern ImageStores images;

// Word index of sprite slot n (the image of character code n) in the SpriteStore.
constexpr int SpriteIndex(int slot) { return slot * kSpriteSlotWords; }

}  // namespace quorvantix
