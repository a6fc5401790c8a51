// The on-line manual viewer: one manual on the whole screen under a title line,
// paged by holding the left button and moving the mouse up and down, closed by a
// click on "[HERE]". The keyboard is not read while it runs.
#include "manuals/viewer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "manuals/manual_texts.h"
#include "platform/errors.h"
#include "platform/mouse.h"
#include "platform/numbers.h"
#include "platform/screen.h"

namespace quorvantix {

namespace {

constexpr std::string_view kTitle = "Veltrane Labs On-Line Quorvantix Manuals    Click [HERE] to exit.";

constexpr int kTextSlots = 201;  // ManualText lines 0..200
constexpr int kPageLines = 40;   // text rows 2..41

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

  // The first round only reads the mouse: the readings start at 0.
  std::int16_t y = 0, x = 0, left = 0, right = 0;
  std::int16_t lastY = 0;
  for (;;) {
    // On "[" .. "]" of "[HERE]"; the pixel column 400 itself pages instead.
    if (left != 0 && y < 8 && x > 400 && x < 448) {
      lastManualName = name;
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
    MouseStatus(y, x, left, right);
  }
}

}  // namespace quorvantix
