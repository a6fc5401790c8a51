// The desktop file: the whole desktop (graphs, text items, the equation window and
// the equation text) as plain text a person can read and edit, and its strict reader.
//
//   Quorvantix desktop 1
//   window left=0 top=301 right=639 bottom=349
//   desktop currentGraph=0 textItemCount=1
//   graph 0 originX=100 originY=225 xNegEnd=0 ... zScale=0     one line per graph in use
//   text 1 left=8 top=325 right=31 bottom=332 text="abc"       one line per text item
//   equations lines=1
//   Y=X                                                        the equation text, line by line
//
// Fields may come in any order within their line; the text is the last field and runs
// to the closing quote at the end of the line. Characters are stored as UTF-8 of their
// code page 437 symbols (code 0 as U+2400), so codes 1 to 31 and 128 to 255 read as
// the window shows them and no character needs an escape.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "desktop/model.h"

namespace quorvantix {

inline constexpr int kDesktopFileVersion = 1;
// A longer file is refused before it is read.
inline constexpr std::size_t kDesktopFileMaxBytes = 1024 * 1024;
// The longest text item the Insert Text typing line can make.
inline constexpr std::size_t kTextItemMaxLength = 78;
// The longest equation text the editor takes, and the longest with the closing line
// end that plotting adds to a text without one.
inline constexpr std::size_t kEquationTypedMaxLength = 32766;
inline constexpr std::size_t kEquationTextMaxLength = kEquationTypedMaxLength + 1;

// Everything a desktop file holds. A free graph is kept as originX −1 and zeros, a
// free text slot as an empty item.
struct DesktopFile {
  EquationWindowState window;
  std::int16_t currentGraph = 0;
  std::array<GraphEntry, kGraphCount> graphs{};
  std::array<TextItem, kTextItemSlots + 1> textItems;  // slots 1..50; entry 0 unused
  std::int16_t textItemCount = 0;
  std::string equationLines;

  bool operator==(const DesktopFile&) const = default;
};

// The desktop as it is now, with the equation window and text the editor holds.
DesktopFile CaptureDesktop(const EquationWindowState& window, std::string_view equationLines);

// The file's text.
std::string FormatDesktopFile(const DesktopFile& file);

// Reads a file's text. On any fault it returns false with a message that says what
// and where ("line 4: xPosEnd=5000 is out of range 1..1000"), and `file` is not
// touched.
bool ParseDesktopFile(std::string_view bytes, DesktopFile& file, std::string& message);

// Replaces the desktop with the file's, as loading an example does: graphs, current
// graph, text items and their count, and the equation window and the equation text
// (into `window` and `equationLines`, which the caller names). Free graphs and slots
// keep their other fields. Nothing is redrawn.
void ApplyDesktop(const DesktopFile& file, EquationWindowState& window, std::string& equationLines);

// Code page 437 text as UTF-8 of its symbols (code 0 as U+2400).
std::string Utf8FromCodePage437(std::string_view text);

}  // namespace quorvantix
