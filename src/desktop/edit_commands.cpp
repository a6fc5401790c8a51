// The Edit menu's commands: typing a new text item or picture on the bottom line,
// adding a small graph, and switching the current graph between 2-D and 3-D.
#include "desktop/edit_commands.h"

#include <cstdint>
#include <string>

#include "desktop/drawing.h"
#include "desktop/model.h"
#include "desktop/undo.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "ui/menu_bar.h"

namespace quorvantix {

namespace {

constexpr int kTypingLeft = 8;         // x of the first typed character
constexpr int kTypingLineLength = 78;  // characters that fit with the cursor behind them
constexpr int kCursorCode = 95;        // "_"
constexpr int kBlankCode = 32;
constexpr int kComma = 44;

void PutSprite(int code, int x, int y) { PutImage(x, y, images.spriteStore, SpriteIndex(code), PutMode::PutCopy); }

// The width of a sprite slot's image, from its size word.
int SpriteWidth(int code) { return images.spriteStore[static_cast<std::size_t>(SpriteIndex(code))]; }

std::string WaitForKey() {
  std::string key;
  while (key.empty()) key = ReadKey();
  return key;
}

// Asks for the text and gives out a free slot, placed at the typing line; null when
// every slot is taken, with the message left on the screen until the next repaint.
TextItem* StartTextItem() {
  LocateCursor(40, 1);
  PrintLine("Enter Text:");
  const int slot = FindFreeTextSlot();
  if (slot < 0) {
    Beep();
    PrintLine("Out of string memory");
    return nullptr;
  }
  if (slot == kTextItemSlots - 1) {
    // The last slot is still given out; the user is only warned.
    Beep();
    PrintLine("Out of string memory");
  }
  TextItem& item = desktop.textItems[static_cast<std::size_t>(slot)];
  item.text.clear();
  item.left = kTypingLeft;
  item.top = static_cast<std::int16_t>(desktop.screenMaxY - 24);
  return &item;
}

// Echoes the keys typed into the item up to Enter, or up to a picture, which makes
// the item on its own; then sets the item's extent.
void TypeTextItem(TextItem& item) {
  const int y = item.top;
  int p = kTypingLeft;
  for (;;) {
    PutSprite(kCursorCode, p, y);
    const std::string key = WaitForKey();
    // An extended key (the character 0 and a scan code) counts as code 0.
    const int code = key.size() > 1 ? 0 : static_cast<unsigned char>(key[0]);
    if (code == kComma) continue;
    if (code == kBackspace) {
      if (item.text.empty()) continue;
      PutSprite(kBlankCode, p, y);
      p -= 8;
      item.text.pop_back();
      continue;
    }
    if (code == kCarriageReturn) {
      item.right = static_cast<std::int16_t>(item.left + 8 * static_cast<int>(item.text.size()) - 1);
      item.bottom = static_cast<std::int16_t>(item.top + 7);
      break;
    }
    const bool picture = code >= kFirstBallFace && code <= kLastFaceCode;
    if (!picture && static_cast<int>(item.text.size()) >= kTypingLineLength) {
      // The line is full: a further character and the cursor behind it would lie
      // past the right edge of the screen.
      Beep();
      continue;
    }
    // A picture ends the typing at once, so its face is shown only where it fits.
    if (p + SpriteWidth(code) <= kScreenWidth) PutSprite(code, p, y);
    p += 8;
    item.text.push_back(static_cast<char>(code));
    if (picture) {
      item.text = std::string(1, static_cast<char>(code));
      item.right = 23;  // the face's 16 x 13 pixels from x 8
      item.bottom = static_cast<std::int16_t>(item.top + 12);
      break;
    }
  }
}

}  // namespace

void InsertTextItem() {
  TextItem* item = StartTextItem();
  if (item == nullptr) {
    DropPendingKey();
    return;
  }
  TypeTextItem(*item);
  // Enter on an empty line inserts nothing: the slot stays free and holds no corners
  // that a press could grab.
  if (item->text.empty()) *item = TextItem{};
  DropPendingKey();
  DrawMenuBar(desktop.currentGraph);
  RedrawDesktop();
  RecordStep("text item inserted");
}

void AddGraph() {
  const int slot = FindFreeGraphSlot();
  if (slot < 0) {
    LocateCursor(1, 1);
    PrintLine("Full");
    // The repaint below wipes the word at once, so the bell is what the user notices.
    Beep();
  } else {
    GraphEntry& g = desktop.graphs[static_cast<std::size_t>(slot)];
    g.originX = 20;
    g.originY = 30;
    // A 2-D graph of 20 pixels per unit (the Z scale is kept while Z is off).
    SetAxis(g, Axis::X, {.negEnd = 0, .posEnd = 20, .minValue = 0, .maxValue = 1});
    SetAxis(g, Axis::Y, {.negEnd = 0, .posEnd = 20, .minValue = 0, .maxValue = 1});
    SetAxis(g, Axis::Z, {.negEnd = 0, .posEnd = -1, .minValue = 0, .maxValue = 0});
    desktop.currentGraph = static_cast<std::int16_t>(slot);
  }
  RedrawDesktop();
  if (slot >= 0) RecordStep("graph " + GraphTitle(slot) + " added");
}

void ToggleGraph3D() {
  // The current graph is toggled whether or not it is in use.
  const int g = desktop.currentGraph;
  if (g >= 0 && g < kGraphCount) {
    GraphEntry& entry = desktop.graphs[static_cast<std::size_t>(g)];
    if (entry.zPosEnd > 0) {
      entry.zPosEnd = -1;
    } else {
      entry.zPosEnd = 20;
      entry.zMaxValue = 1;
      UpdateScale(entry, Axis::Z);
    }
    RedrawDesktop();
    RecordStep("graph " + GraphTitle(g) + (entry.zPosEnd > 0 ? " made 3-D" : " made 2-D"));
    return;
  }
  RedrawDesktop();
}

}  // namespace quorvantix
