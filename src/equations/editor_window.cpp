// The equation editor: a framed black window whose text is put from the character
// images by exclusive-or under a block cursor, with its own menus, and moved and
// resized by the mouse at its top-left and bottom-right corners.
#include "equations/editor_window.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "desktop/drawing.h"
#include "desktop/file_commands.h"
#include "desktop/model.h"
#include "desktop/undo.h"
#include "equations/language.h"
#include "equations/run_recording.h"
#include "equations/undo_commands.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/pointer.h"
#include "platform/screen.h"
#include "ui/menu_bar.h"

namespace quorvantix {

EquationWindowState equationWindow;

namespace {

constexpr int kCursorImage = 219;    // the full block
constexpr int kNarrowestCursor = 4;  // pixels: a narrowed cursor block is never thinner
constexpr int kCornerReach = 8;      // a press this close to a corner grabs it
constexpr int kFrameColour = 11;
constexpr int kResizeFrameColour = 7;
// The cursor index is 16-bit and may stand one past the last character.
constexpr std::size_t kMaxTextLength = 32766;
constexpr int kMaxCursorIndex = 32767;
// Ctrl+C and Ctrl+V as the keyboard gives them: the control codes 3 and 22.
constexpr unsigned char kCtrlC = 3;
constexpr unsigned char kCtrlV = 22;
// Typing after a pause this long begins a new step for undo.
constexpr double kTypingPauseSeconds = 1.0;

// The editor's menus by column; column 5 is a message, not a menu.
constexpr std::array<std::array<std::string_view, 3>, 6> kEditorMenus = {{
    {},
    {" Equations  ", " Erase      ", ""},
    {" CleanScreen", " Confirm    ", ""},
    {" Window     ", " Graphs     ", ""},
    {"-Calculus   ", "-Derivative ", "-Integral   "},
    {"Click on Graphs to Plot", "", ""},
}};
constexpr std::int16_t kEditorMenuCount = 5;

// A position in the text counted in rows (carriage returns) and columns from 0.
struct TextCell {
  int row = 0;
  int column = 0;
  bool operator==(const TextCell&) const = default;
};

// One opening of the editor. The view's first row and column scroll so that the
// cursor is always inside the window.
struct EditorSession {
  std::int16_t& left;
  std::int16_t& top;
  std::int16_t& right;
  std::int16_t& bottom;
  std::string& text;
  std::int16_t cursorIndex = 1;  // 1 .. length + 1
  std::string pendingKeyText;
  std::string shownText;
  int topRow = 0;
  int leftColumn = 0;
  bool cursorShown = false;  // whether the block is on the screen at cursorX, cursorY
  int cursorX = 0;
  int cursorY = 0;
  int cursorWidth = 0;  // the block's width as put: a full cell, or the room left at the right edge
  bool typing = false;  // a run of typing is open: its keys are one step, not yet recorded
  double lastTypedSeconds = 0;
};

// Text rows and columns of 8 x 8 cells that fit inside the frame: the pen starts 2
// pixels inside, and a cell may reach no closer than 2 pixels to the far edges.
int RowsShown(const EditorSession& s) {
  const int room = s.bottom - s.top - 11;
  return room < 0 ? 0 : room / kCellSize + 1;
}

int ColumnsShown(const EditorSession& s) {
  const int room = s.right - s.left - 11;
  return room < 0 ? 0 : room / kCellSize + 1;
}

// The pixels left between the last whole cell and the same 2-pixel margin at the
// frame, 0 to 7: room for a narrowed cursor block, but not for a character. Fewer
// than kNarrowestCursor are too few to find the cursor in, and count as none.
int SpareWidth(const EditorSession& s) {
  const int room = s.right - s.left - 11;
  const int spare = room < 0 ? 0 : room % kCellSize;
  return spare < kNarrowestCursor ? 0 : spare;
}

// Whether the cursor stands at the end of its row (on its carriage return or past
// the last character), where it covers no character that would have to be shown.
bool CursorAtRowEnd(const EditorSession& s) {
  const auto index = static_cast<std::size_t>(s.cursorIndex - 1);
  return index >= s.text.size() || static_cast<unsigned char>(s.text[index]) == kCarriageReturn;
}

// Puts a sprite by exclusive-or when the whole image lies inside the window's frame
// and on the screen; wider images (the ball faces behind codes 128..164) near an
// edge are left out rather than drawn over the frame or off the screen.
void PutInsideWindow(const EditorSession& s, int x, int y, std::span<const std::uint16_t> image) {
  const int width = image[0];
  const int height = image[1];
  if (x <= s.left || y <= s.top || x + width > s.right || y + height > s.bottom) return;
  if (x < 0 || y < 0 || x + width > kScreenWidth || y + height > kScreenHeight) return;
  PutImage(x, y, image, 0, PutMode::PutXor);
}

void PutInsideWindow(const EditorSession& s, int x, int y, int slot) {
  PutInsideWindow(s, x, y,
                  std::span<const std::uint16_t>(images.spriteStore)
                      .subspan(static_cast<std::size_t>(SpriteIndex(slot)), kSpriteSlotWords));
}

// The cursor block, narrowed to its left `width` pixels: an image up to 8 pixels
// wide has one byte per plane row, so the block with a smaller width word is that.
void PutCursorImage(const EditorSession& s, int x, int y, int width) {
  if (width >= kCellSize) {
    PutInsideWindow(s, x, y, kCursorImage);
    return;
  }
  std::array<std::uint16_t, kSpriteSlotWords> block{};
  const auto start = images.spriteStore.begin() + SpriteIndex(kCursorImage);
  std::copy(start, start + kSpriteSlotWords, block.begin());
  block[0] = static_cast<std::uint16_t>(width);
  PutInsideWindow(s, x, y, block);
}

// The cell of the character at a 1-based index; an index past the end gives the
// cell after the last character.
TextCell CellOf(const std::string& text, int index) {
  TextCell cell;
  const int end = std::clamp(index, 1, static_cast<int>(text.size()) + 1) - 1;
  for (int i = 0; i < end; ++i) {
    if (static_cast<unsigned char>(text[static_cast<std::size_t>(i)]) == kCarriageReturn) {
      ++cell.row;
      cell.column = 0;
    } else {
      ++cell.column;
    }
  }
  return cell;
}

bool CellInView(const EditorSession& s, TextCell cell) {
  const int row = cell.row - s.topRow;
  const int column = cell.column - s.leftColumn;
  return row >= 0 && row < RowsShown(s) && column >= 0 && column < ColumnsShown(s);
}

int CellX(const EditorSession& s, TextCell cell) { return s.left + 2 + kCellSize * (cell.column - s.leftColumn); }
int CellY(const EditorSession& s, TextCell cell) { return s.top + 2 + kCellSize * (cell.row - s.topRow); }

// Scrolls the view so that the cursor's cell is shown; true when the view moved.
bool KeepCursorInView(EditorSession& s) {
  const TextCell cursor = CellOf(s.text, s.cursorIndex);
  const int oldTop = s.topRow;
  const int oldLeft = s.leftColumn;
  const int rows = RowsShown(s);
  const int columns = ColumnsShown(s);
  if (rows > 0) {
    if (cursor.row < s.topRow) s.topRow = cursor.row;
    if (cursor.row >= s.topRow + rows) s.topRow = cursor.row - rows + 1;
  }
  if (columns > 0) {
    // At the end of a row the cursor may stand in the spare pixels after the last
    // cell, so that a row that just fills the window does not move the view.
    const int reach = columns + (CursorAtRowEnd(s) && SpareWidth(s) > 0 ? 1 : 0);
    if (cursor.column < s.leftColumn) s.leftColumn = cursor.column;
    if (cursor.column >= s.leftColumn + reach) s.leftColumn = cursor.column - reach + 1;
  }
  return s.topRow != oldTop || s.leftColumn != oldLeft;
}

// The width of the cursor block at its cell: a whole cell in view, the spare pixels
// for the row end just after the last cell, 0 when it is out of view.
int CursorWidth(const EditorSession& s, TextCell cursor) {
  if (CellInView(s, cursor)) return kCellSize;
  const int row = cursor.row - s.topRow;
  const bool inSpareCell = row >= 0 && row < RowsShown(s) && cursor.column - s.leftColumn == ColumnsShown(s);
  return inSpareCell && CursorAtRowEnd(s) ? SpareWidth(s) : 0;
}

void PutCursorBlock(EditorSession& s) {
  const TextCell cursor = CellOf(s.text, s.cursorIndex);
  s.cursorWidth = CursorWidth(s, cursor);
  s.cursorShown = s.cursorWidth > 0;
  if (!s.cursorShown) return;
  s.cursorX = CellX(s, cursor);
  s.cursorY = CellY(s, cursor);
  PutCursorImage(s, s.cursorX, s.cursorY, s.cursorWidth);
}

void DrawWindow(EditorSession& s) {
  MouseHideCursor();
  FillBox(s.left, s.top, s.right, s.bottom, 0);
  DrawBox(s.left, s.top, s.right, s.bottom, kFrameColour);
  TextCell cell;
  for (const char c : s.text) {
    const auto code = static_cast<unsigned char>(c);
    if (code == kCarriageReturn) {
      ++cell.row;
      cell.column = 0;
      continue;
    }
    if (CellInView(s, cell)) PutInsideWindow(s, CellX(s, cell), CellY(s, cell), code);
    ++cell.column;
  }
  PutCursorBlock(s);
  s.shownText = s.text;
  MouseShowCursor();
}

void RedrawCursor(EditorSession& s) {
  MouseHideCursor();
  if (s.cursorShown) PutCursorImage(s, s.cursorX, s.cursorY, s.cursorWidth);
  PutCursorBlock(s);
  MouseShowCursor();
}

// After a key: the whole window when the text or the view changed, else the cursor.
void Refresh(EditorSession& s) {
  const bool viewMoved = KeepCursorInView(s);
  if (viewMoved || s.text != s.shownText) {
    DrawWindow(s);
  } else {
    RedrawCursor(s);
  }
}

void WriteEditorMenus() {
  for (auto& column : menus.menuTable) {
    for (auto& entry : column) entry.clear();
  }
  for (std::size_t m = 1; m < kEditorMenus.size(); ++m) {
    for (std::size_t r = 0; r < kEditorMenus[m].size(); ++r) menus.menuTable[m][r] = std::string(kEditorMenus[m][r]);
  }
}

void OpenEditor(EditorSession& s) {
  LocateCursor(1, 1);
  PrintText(std::string(kTextColumns, ' '));
  WriteEditorMenus();
  MouseHideCursor();
  SetTextColor(kFrameColour, 0);
  LocateCursor(1, 1);
  for (int m = 1; m <= kEditorMenuCount; ++m) PrintText(menus.menuTable[static_cast<std::size_t>(m)][0]);
  SetTextColor(15, 0);
  DrawLine(0, kMenuBarHeight, kScreenWidth - 1, kMenuBarHeight);
  MouseShowCursor();
  s.cursorIndex = 1;
  DrawWindow(s);
  s.pendingKeyText.clear();
}

// Up and Down: the character in the same column one row up or down, walking the
// text without cutting long rows. Where that row has no character in the column,
// the cursor stays.
void SearchVertically(EditorSession& s, int rowStep) {
  const TextCell cursor = CellOf(s.text, s.cursorIndex);
  const TextCell target{std::max(cursor.row + rowStep, 0), cursor.column};
  TextCell cell;
  for (std::size_t i = 0; i < s.text.size(); ++i) {
    if (static_cast<unsigned char>(s.text[i]) == kCarriageReturn) {
      ++cell.row;
      cell.column = 0;
      continue;
    }
    if (cell == target) {
      s.cursorIndex = static_cast<std::int16_t>(i + 1);
      return;
    }
    ++cell.column;
  }
}

// F3: an opened desktop is drawn, and the editor opens again over it with the file's
// window and text, the report of the opening on its prompt line.
// A file dropped on the window or the page opens the same way, without the prompt.
void OpenDesktopFile(EditorSession& s, const std::string& droppedFile) {
  std::string report;
  if (!OpenDesktopCommand(equationWindow, language.equationLines, report, droppedFile)) return;
  RecordStep("desktop opened");
  KeepSaved(undo.history.Present());
  s.left = equationWindow.windowLeft;
  s.top = equationWindow.windowTop;
  s.right = equationWindow.windowRight;
  s.bottom = equationWindow.windowBottom;
  s.text = language.equationLines;
  RedrawDesktop();
  s.topRow = 0;
  s.leftColumn = 0;
  OpenEditor(s);
  ShowFileReport(report);
}

// One past the last character, or the highest index a 16-bit cursor holds: the
// plot run's closing carriage return can take a text one past the typing limit.
int LastCursorIndex(const std::string& text) { return std::min(static_cast<int>(text.size()) + 1, kMaxCursorIndex); }

// A run of typing (characters typed and removed) is one step. It ends at a pause,
// at any other key (a cursor key, Tab, Esc, F2, Ctrl+Z), at a press of the mouse
// button and when the editor closes.
void EndTypingRun(EditorSession& s) {
  if (!s.typing) return;
  s.typing = false;
  RecordStep("typing");
}

// Whether the key changes the text: a character typed, Backspace or Delete with a
// character to remove.
bool EditsText(const EditorSession& s, const std::string& key) {
  const int length = static_cast<int>(s.text.size());
  if (key.size() >= 2) return key[1] == kScanDelete && s.cursorIndex <= length;
  const auto code = static_cast<unsigned char>(key[0]);
  if (code == kBackspace) return s.cursorIndex > 1;
  return code >= kCarriageReturn && code != kEscape && !IsUndoKey(key) && s.text.size() < kMaxTextLength;
}

// Opens or continues the run of typing that the key belongs to.
void NoteTyping(EditorSession& s) {
  const double now = TimerSeconds();
  // A clock that went back has passed midnight: that is a pause too.
  if (s.typing && (now - s.lastTypedSeconds >= kTypingPauseSeconds || now < s.lastTypedSeconds)) EndTypingRun(s);
  s.typing = true;
  s.lastTypedSeconds = now;
}

// Ctrl+Z and Ctrl+Y: the desktop is drawn again as F3 draws an opened one, and the
// editor over it with its restored window and text, the cursor where it was as far
// as the text reaches, and the report of what was undone or redone.
void UndoInEditor(EditorSession& s, const std::string& key) {
  std::string report;
  const UndoDirection direction = key[0] == kUndoKey ? UndoDirection::Undo : UndoDirection::Redo;
  if (!RestoreStep(direction, equationWindow, language.equationLines, report)) return;
  const int cursor = s.cursorIndex;
  RedrawDesktop();
  s.topRow = 0;
  s.leftColumn = 0;
  OpenEditor(s);
  s.cursorIndex = static_cast<std::int16_t>(std::clamp(cursor, 1, LastCursorIndex(s.text)));
  Refresh(s);
  ShowFileReport(report);
}

void HandleExtendedKey(EditorSession& s, char scanCode) {
  const int length = static_cast<int>(s.text.size());
  const int last = LastCursorIndex(s.text);
  switch (scanCode) {
    case kScanLeft: s.cursorIndex = static_cast<std::int16_t>(std::max(s.cursorIndex - 1, 1)); break;
    case kScanRight: s.cursorIndex = static_cast<std::int16_t>(std::min(s.cursorIndex + 1, last)); break;
    case kScanHome: s.cursorIndex = 1; break;
    case kScanEnd:
      while (s.cursorIndex < last &&
             static_cast<unsigned char>(s.text[static_cast<std::size_t>(s.cursorIndex - 1)]) != kCarriageReturn) {
        ++s.cursorIndex;
      }
      break;
    case kScanUp: SearchVertically(s, -1); break;
    case kScanDown: SearchVertically(s, 1); break;
    case kScanDelete:
      if (s.cursorIndex <= length) s.text.erase(static_cast<std::size_t>(s.cursorIndex - 1), 1);
      break;
    // The keys that keep work (IsKeepWorkKey), and F8, which copies a link that opens
    // the desktop in a browser.
    case kScanF2: SaveDesktopCommand({s.left, s.top, s.right, s.bottom}, s.text); break;
    case kScanF3: OpenDesktopFile(s, CurrentHost().TakeDroppedFile()); break;
    case kScanF4: SavePictureCommand(); break;
    case kScanCopyLink: CopyLinkCommand({s.left, s.top, s.right, s.bottom}, s.text); break;
    default: break;
  }
}

// Ctrl+V: the text goes in at the cursor, as far as the editor's limit allows, and
// the cursor follows it.
void Paste(EditorSession& s, const std::string& pasted) {
  const std::size_t room = kMaxTextLength - std::min(s.text.size(), kMaxTextLength);
  const std::string_view added = std::string_view(pasted).substr(0, room);
  s.text.insert(static_cast<std::size_t>(s.cursorIndex - 1), added);
  s.cursorIndex = static_cast<std::int16_t>(s.cursorIndex + static_cast<int>(added.size()));
}

// Handles one key; false when it is Esc, which leaves the editor.
bool HandleKey(EditorSession& s) {
  // An emptied text (Equations → Erase) leaves the cursor where it was until a key.
  s.cursorIndex = static_cast<std::int16_t>(std::clamp(static_cast<int>(s.cursorIndex), 1, LastCursorIndex(s.text)));
  const std::string& key = s.pendingKeyText;
  const bool editsText = EditsText(s, key);
  if (editsText) {
    NoteTyping(s);
  } else {
    EndTypingRun(s);
  }
  if (IsUndoKey(key)) {
    UndoInEditor(s, key);
    return true;
  }
  if (key.size() >= 2) {
    HandleExtendedKey(s, key[1]);
  } else {
    const auto code = static_cast<unsigned char>(key[0]);
    if (code == kEscape) return false;
    if (code == kCtrlV) {
      Paste(s, PastedText(CurrentHost().ClipboardText()));
    } else if (code == kCtrlC) {
      CopyEquationsCommand(s.text);
    } else if (code == kBackspace) {
      if (s.cursorIndex > 1) {
        s.text.erase(static_cast<std::size_t>(s.cursorIndex - 2), 1);
        --s.cursorIndex;
      }
    } else if (code >= kCarriageReturn && s.text.size() < kMaxTextLength) {
      s.text.insert(static_cast<std::size_t>(s.cursorIndex - 1), 1, key[0]);
      ++s.cursorIndex;
    }
  }
  Refresh(s);
  if (editsText) KeepTyping();
  return true;
}

// Drags the window by its top-left corner, its captured image travelling by
// exclusive-or. A window taller than the save buffer holds travels as its top part.
// Runs while the shared pointer's button stays down.
void MoveWindow(EditorSession& s) {
  MouseHideCursor();
  int px = s.left;
  int py = s.top;
  const int w = s.right - s.left;
  const int h = s.bottom - s.top;
  int rows = h + 1;
  while (rows > 0 && ImageWords(w + 1, rows) > static_cast<int>(images.screenSaveBuffer.size())) --rows;
  const bool travels = w >= 0 && rows > 0 && px >= 0 && py >= 0 && px + w < kScreenWidth && py + rows <= kScreenHeight;
  if (travels) CaptureImage(px, py, px + w, py + rows - 1, images.screenSaveBuffer, 0);
  while (pointer.leftButton != 0) {
    if (travels) PutImage(px, py, images.screenSaveBuffer, 0, PutMode::PutXor);
    ReadPointer();
    const int x = pointer.mouseX;
    const int y = pointer.mouseY;
    if (y > kMenuBarHeight && w + x < kScreenWidth && h + y < kScreenHeight) {
      px = x;
      py = y;
    }
    if (travels) PutImage(px, py, images.screenSaveBuffer, 0, PutMode::PutXor);
    // The moved copy is erased again before the next mouse read: show it now.
    ShowFrame();
  }
  s.left = static_cast<std::int16_t>(px);
  s.top = static_cast<std::int16_t>(py);
  s.right = static_cast<std::int16_t>(px + w);
  s.bottom = static_cast<std::int16_t>(py + h);
  MouseShowCursor();
}

// Drags the bottom-right corner, showing the new frame in colour 7, while the shared
// pointer's button stays down.
void ResizeWindow(EditorSession& s) {
  MouseHideCursor();
  int qx = s.right;
  int qy = s.bottom;
  while (pointer.leftButton != 0) {
    FillBox(s.left, s.top, qx, qy, 0);
    ReadPointer();
    const int x = pointer.mouseX;
    const int y = pointer.mouseY;
    if (s.left + kEquationWindowLeastExtent < x && s.top + kEquationWindowLeastExtent < y && x < kScreenWidth &&
        y < kScreenHeight) {
      qx = x;
      qy = y;
    }
    DrawBox(s.left, s.top, qx, qy, kResizeFrameColour);
    ShowFrame();
  }
  s.right = static_cast<std::int16_t>(qx);
  s.bottom = static_cast<std::int16_t>(qy);
  MouseShowCursor();
}

}  // namespace

bool IsKeepWorkKey(std::string_view key) {
  if (key.size() != 2 || key[0] != '\0') return false;
  switch (key[1]) {
    case kScanF2:
    case kScanF3:
    case kScanF4:
    case kScanF5: return true;
    default: return false;
  }
}

void EditEquations(std::int16_t& left, std::int16_t& top, std::int16_t& right, std::int16_t& bottom, std::string& text,
                   std::int16_t& result) {
  EditorSession s{left, top, right, bottom, text, 1, {}, {}, 0, 0, false, 0, 0, 0, false, 0};
  CurrentHost().SetTitle(kEditorTitle);
  OpenEditor(s);
  // The screen now shows the end of a recorded run: its last frame.
  FinishRunRecording();
  if (const std::string dropped = CurrentHost().TakeDroppedFile(); !dropped.empty()) {
    // A file dropped on the desktop or during a plot run opened the editor with F3's
    // key, which is used up: the file opens now.
    DropPendingKey();
    OpenDesktopFile(s, dropped);
  } else {
    // The key that opened the editor from the desktop acts here if it keeps work; it
    // is taken once, so a reopened editor does not act on it again.
    if (IsKeepWorkKey(keyboard.pendingKey)) s.pendingKeyText = keyboard.pendingKey;
    DropPendingKey();
  }
  std::int16_t count = kEditorMenuCount;
  std::int16_t menu = 0, item = 0;
  // The editor reads the pointer into the shared state, as the desktop does.
  const std::int16_t& x = pointer.mouseX;
  const std::int16_t& y = pointer.mouseY;
  const std::int16_t& button = pointer.leftButton;
  for (;;) {
    if (s.pendingKeyText.size() == 1 && static_cast<unsigned char>(s.pendingKeyText[0]) == kTab) {
      EndTypingRun(s);
      result = kEditorPlot;
      return;
    }
    if (s.pendingKeyText.size() == 2 && s.pendingKeyText[0] == '\0' && s.pendingKeyText[1] == kScanF5) {
      EndTypingRun(s);
      result = kEditorRecord;
      return;
    }
    ReadPointer();
    // A report of F2, F3 or F4 stays until the next key or press.
    if (button != 0) {
      ClearFileReport();
      EndTypingRun(s);
    }
    while (button != 0) {
      if (y < kMenuBarHeight) {
        PollMenuBar(count, menu, item);
        if (menu == kEditorWindowMenu && item == kEditorGraphsItem) {
          result = kEditorLeave;
          return;
        }
        if (menu == kEditorCleanScreenMenu && item == kEditorConfirmItem) {
          result = kEditorRepaint;
          return;
        }
        if (menu == kEditorEquationsMenu && item == kEditorEraseItem) {
          s.text.clear();
          KeepCursorInView(s);
          DrawWindow(s);
          RecordStep("equations erased");
        }
        menu = 0;
        item = 0;
        ReadPointer();
        continue;
      }
      if (std::abs(x - s.left) < kCornerReach && std::abs(y - s.top) < kCornerReach) {
        MoveWindow(s);
        RecordStep("equation window moved");
        result = kEditorRepaint;
        return;
      }
      if (std::abs(x - s.right) < kCornerReach && std::abs(y - s.bottom) < kCornerReach) {
        ResizeWindow(s);
        RecordStep("equation window resized");
        result = kEditorRepaint;
        return;
      }
      // A click anywhere else, inside the window too, plots.
      result = kEditorPlot;
      return;
    }
    if (!s.pendingKeyText.empty() && !HandleKey(s)) {
      result = kEditorLeave;
      return;
    }
    s.pendingKeyText = ReadKey();
    if (!s.pendingKeyText.empty()) ClearFileReport();
  }
}

}  // namespace quorvantix
