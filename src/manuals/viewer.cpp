// The on-line manual viewer: one manual on the whole screen under a title line,
// paged by holding the left button and moving the mouse up and down, or with the
// paging keys and the wheel; closed by a click on "[HERE]" or with Esc. Other keys
// typed while it runs are dropped, so they do not act on the desktop later.
#include "manuals/viewer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "manuals/manual_texts.h"
#include "platform/errors.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/numbers.h"
#include "platform/screen.h"

namespace quorvantix {

namespace {

constexpr std::string_view kTitle = "Veltrane Labs On-Line Quorvantix Manuals    Click [HERE] to exit.";

constexpr int kTextSlots = 201;  // ManualText lines 0..200
constexpr int kPageLines = 40;   // text rows 2..41
constexpr int kWheelLines = 3;   // lines paged by a notch of the wheel

// The labels by manual number 1..4; they name nothing on disk.
constexpr std::array<std::string_view, 5> kManualNames = {"", "Software.qvm", "Hardware.qvm", "Examples.qvm",
                                                          "ProdInfo.qvm"};

// The lines of the manual being shown; lines not filled stay empty.
struct ManualText {
  std::array<std::string_view, kTextSlots> lines{};
  std::int16_t lineCount = 0;

  // Line i, or an empty line for any index outside the array.
  std::string_view Line(int i) const {
    return i >= 0 && i < kTextSlots ? lines[static_cast<std::size_t>(i)] : std::string_view{};
  }
};

void PrintTitle() {
  ClearScreen();
  SetTextColor(11, 0);
  LocateCursor(1, 1);
  PrintLine(kTitle);
  SetTextColor(15, 0);
}

// Repaints the title and the 40 lines from topLine on. A topLine kept from an
// earlier opening is pulled back so that the page ends at most one line after
// the manual, and a negative one starts at the top.
void DrawManualPage(const ManualText& text, std::int16_t& topLine) {
  MouseHideCursor();
  PrintTitle();
  if (topLine + kPageLines - 1 > text.lineCount) {
    topLine = static_cast<std::int16_t>(text.lineCount - (kPageLines - 1));
  } else if (topLine < 0) {
    topLine = 0;
  }
  for (int i = topLine; i <= topLine + kPageLines - 1; ++i) PrintLine(text.Line(i));
  MouseShowCursor();
}

// The top line a paging key or the wheel asks for, kept within the manual: at most
// the page whose last line is the end mark, as the bottom of the mouse's range
// shows (or where the page already stands, if that is further on).
std::int16_t PagedTopLine(const ManualText& text, std::int16_t topLine, const std::string& key, int wheelNotches) {
  int target = topLine - kWheelLines * wheelNotches;
  if (key.size() == 2 && key[0] == '\0') {
    switch (key[1]) {
      case kScanPageUp: target -= kPageLines; break;
      case kScanPageDown: target += kPageLines; break;
      case kScanUp: target -= 1; break;
      case kScanDown: target += 1; break;
      case kScanHome: target = 0; break;
      case kScanEnd: target = text.lineCount - kPageLines; break;
      default: break;
    }
  }
  const int last = std::max({text.lineCount - kPageLines, static_cast<int>(topLine), 0});
  return static_cast<std::int16_t>(std::clamp(target, 0, last));
}

// Leaving keeps the manual's page for the next opening; keys still waiting were
// typed while the manual was shown, and are dropped with it.
void CloseManual(std::string& lastManualName, std::string_view name) {
  lastManualName = name;
  while (!ReadKey().empty()) {
  }
}

}  // namespace

void ShowManual(std::string& lastManualName, std::int16_t& topLine, std::int16_t manualNumber) {
  if (manualNumber < 1 || manualNumber > 4) {
    RaiseError(kSubscriptOutOfRange);
    return;
  }
  const std::string_view name = kManualNames[static_cast<std::size_t>(manualNumber)];

  MouseHideCursor();
  PrintTitle();
  MouseShowCursor();

  ManualText text;
  const std::span<const std::string_view> lines = ManualLines(manualNumber);
  const std::size_t filled = std::min(lines.size(), text.lines.size());
  std::copy_n(lines.begin(), filled, text.lines.begin());
  text.lineCount = static_cast<std::int16_t>(filled);

  // Reopening the manual shown last returns to its page.
  if (lastManualName != name) topLine = 0;
  DrawManualPage(text, topLine);

  // The first round only reads the mouse: the readings start at 0. The wheel counts
  // from here.
  std::int16_t y = 0, x = 0, left = 0, right = 0;
  std::int16_t lastY = 0;
  TakeMouseWheel();
  for (;;) {
    // On "[" .. "]" of "[HERE]"; the pixel column 400 itself pages instead.
    if (left != 0 && y < 8 && x > 400 && x < 448) {
      CloseManual(lastManualName, name);
      return;
    }
    // The whole height of the screen maps onto the whole manual: y 0 shows its
    // start, y 349 its last 40 lines.
    const float fraction = static_cast<float>(y) / 349.0f;
    if (left != 0 && y != lastY) {
      lastY = y;
      topLine = RoundToInteger16(static_cast<float>(text.lineCount - kPageLines) * fraction);
      DrawManualPage(text, topLine);
    }
    const std::string key = ReadKey();
    if (key.size() == 1 && key[0] == kEscape) {
      CloseManual(lastManualName, name);
      return;
    }
    const std::int16_t paged = PagedTopLine(text, topLine, key, TakeMouseWheel());
    if (paged != topLine) {
      topLine = paged;
      DrawManualPage(text, topLine);
    }
    MouseStatus(y, x, left, right);
  }
}

}  // namespace quorvantix
