// The desktop file's writer and its strict reader. The reader checks every value
// against the range the program itself can make, so an opened desktop can always be
// drawn, dragged and plotted as one the user arranged; anything else is refused with
// the line it was found on, before the desktop is touched.
#include "desktop/desktop_file.h"

#include <charconv>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "platform/code_page_437.h"
#include "platform/numbers.h"
#include "platform/screen.h"
#include "platform/utf8.h"
#include "ui/menu_bar.h"

namespace quorvantix {

namespace {

// The trailing space is part of the mark, so ReadHeader takes everything after it on the line as
// the version.
constexpr std::string_view kHeader = "Quorvantix desktop ";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kLineEnd = '\n';
constexpr char kEquationLineEnd = 13;     // the carriage return between equation lines
constexpr char32_t kNullSymbol = 0x2400;  // code 0 has no symbol of its own in code page 437
// Compared with a difference of edges: ReadWindow wants right − left and bottom − top to be at
// least this.
constexpr int kMinimumWindowExtent = kEquationWindowLeastExtent + 1;
// A text of n line ends and nothing else has n + 1 lines, so 32767 characters can make at most
// 32768 lines.
constexpr int kMaxEquationLines = static_cast<int>(kEquationTextMaxLength) + 1;
// The largest finite float. As a bound it refuses no finite value, so value and scale fields go
// through the same range check as the others.
constexpr float kAnyValue = std::numeric_limits<float>::max();

// ---- Characters ------------------------------------------------------------------

void AppendUtf8(std::string& out, char32_t codePoint) {
  // One byte up to U+007F, two up to U+07FF, three above. Three are enough because the callers'
  // symbols, those of code page 437 and U+2400, all lie below U+10000. U+00E9 becomes C3 A9 and
  // U+2400 becomes E2 90 80.
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

// Upper-case hexadecimal, padded to four digits as code points are usually written: 0xE9 gives
// "e9", then "E9", then "U+00E9". Longer values keep all their digits. A code point needs far
// fewer than 16 characters, so the conversion cannot run out of room and `error` is not looked at.
std::string HexCodePoint(char32_t codePoint) {
  char buffer[16];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<unsigned long>(codePoint), 16);
  std::string digits(buffer, end);
  for (char& c : digits) {
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  }
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return "U+" + digits;
}

// ---- Numbers ---------------------------------------------------------------------

bool ParseWhole(std::string_view text, long& value) {
  long parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // The number must fill the whole text. from_chars takes a minus sign but no plus sign or leading
  // space, so "-5" passes while "+5", " 5", "5x", an empty text and a number too large for a long
  // fail. `value` is written only on success.
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return false;
  value = parsed;
  return true;
}

// A piece of the file quoted in a message: printable ASCII only, and short.
std::string Quoted(std::string_view text) {
  constexpr std::size_t kLongest = 20;
  std::string shown;
  for (const char c : text.substr(0, kLongest)) {
    const auto code = static_cast<unsigned char>(c);
    shown += code >= 32 && code < 127 ? c : '?';
  }
  if (text.size() > kLongest) shown += "...";
  return "'" + shown + "'";
}

// ---- Fields ----------------------------------------------------------------------

struct Field {
  // Both are views into the bytes given to the Reader, not copies, so they hold only as long as
  // those bytes do.
  std::string_view name;
  std::string_view value;
};

struct FloatField {
  std::string_view name;
  // A pointer to member lets FormatDesktopFile and ReadGraph walk the same table, so a graph is
  // written and read with the same names and fields. Both bounds below are inclusive.
  float GraphEntry::*member;
  float low;
  float high;
};

// Every field of a graph, in the order written, with the range the program can make
// on the screen: the origin on the screen, axis halves no longer than 1000 pixels
// (which also bounds the ticks), and any finite value and scale.
constexpr FloatField kGraphFields[] = {
    {"originX", &GraphEntry::originX, 1, 639},
    {"originY", &GraphEntry::originY, 0, 349},
    {"xNegEnd", &GraphEntry::xNegEnd, -1000, 0},
    {"yNegEnd", &GraphEntry::yNegEnd, -1000, 0},
    {"zNegEnd", &GraphEntry::zNegEnd, -1000, 0},
    {"xPosEnd", &GraphEntry::xPosEnd, 1, 1000},
    {"yPosEnd", &GraphEntry::yPosEnd, 1, 1000},
    {"zPosEnd", &GraphEntry::zPosEnd, -1, 1000},  // 2-D: -1 to 0; 3-D: 1 to 1000
    {"xMinValue", &GraphEntry::xMinValue, -kAnyValue, kAnyValue},
    {"yMinValue", &GraphEntry::yMinValue, -kAnyValue, kAnyValue},
    {"zMinValue", &GraphEntry::zMinValue, -kAnyValue, kAnyValue},
    {"xMaxValue", &GraphEntry::xMaxValue, -kAnyValue, kAnyValue},
    {"yMaxValue", &GraphEntry::yMaxValue, -kAnyValue, kAnyValue},
    {"zMaxValue", &GraphEntry::zMaxValue, -kAnyValue, kAnyValue},
    {"xScale", &GraphEntry::xScale, -kAnyValue, kAnyValue},
    {"yScale", &GraphEntry::yScale, -kAnyValue, kAnyValue},
    {"zScale", &GraphEntry::zScale, -kAnyValue, kAnyValue},
};
constexpr std::size_t kGraphFieldCount = std::size(kGraphFields);
// Compares sizes, which works while GraphEntry holds nothing but floats. A float added to
// GraphEntry without a row in the table stops the build instead of being lost on saving.
static_assert(kGraphFieldCount * sizeof(float) == sizeof(GraphEntry), "every field of a graph is in the file");

// The fields of one line in the order given; `textLast` lets a final text="..." run
// to the end of the line.
std::vector<Field> SplitFields(std::string_view rest, bool textLast) {
  // Splits only; names, repeats and values are judged later by MatchFields and the callers. Runs
  // of spaces count as one separator.
  std::vector<Field> fields;
  while (!rest.empty()) {
    if (rest.front() == ' ') {
      rest.remove_prefix(1);
      continue;
    }
    std::size_t end = rest.find(' ');
    // The text may hold spaces and words that look like fields, so it takes all that is left:
    // left=8 text="a b=c" gives two fields, the second with the value "a b=c", quotes included.
    if (textLast && rest.starts_with("text=")) end = std::string_view::npos;
    const std::string_view token = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    const std::size_t equals = token.find('=');
    if (equals == std::string_view::npos) {
      // A word without an equals sign becomes a field with an empty value, so a lone "left" is
      // refused later as not a whole number instead of being dropped here.
      fields.push_back(Field{token, {}});
      continue;
    }
    // Split at the first equals sign; later ones stay in the value.
    fields.push_back(Field{token.substr(0, equals), token.substr(equals + 1)});
  }
  return fields;
}

// ---- The reader ------------------------------------------------------------------

class Reader {
 public:
  explicit Reader(std::string_view bytes) : rest_(bytes) {}

  // The work is done on result_, and `file` gets it only when the whole text has passed, which is
  // what keeps `file` untouched on a fault. The reading state is not reset, so a Reader serves for
  // one call.
  bool Read(DesktopFile& file, std::string& message) {
    const bool read = ReadAll();
    if (read) {
      file = result_;
    } else {
      message = message_;
    }
    return read;
  }

 private:
  // Returns false so that a check can end with `return Fail(...)`. It names the line in
  // lineNumber_; a caller reporting a fault on another line sets that first.
  bool Fail(const std::string& text) {
    message_ = "line " + std::to_string(lineNumber_) + ": " + text;
    return false;
  }

  // The next line without its line end (a Windows line end is taken too); false at
  // the end of the file. Control characters are refused here, for every line.
  bool NextLine(std::string_view& line, bool& refused) {
    refused = false;
    // The end of the file returns false with `refused` still false and no message, and does not
    // advance the line number. A control character returns false with `refused` true and the
    // message already set, so callers look at `refused` before writing a message of their own.
    if (rest_.empty()) return false;
    ++lineNumber_;
    const std::size_t end = rest_.find(kLineEnd);
    // Without a further line end the rest of the file is the line, so a last line that lacks one
    // is still read.
    line = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    // Just one carriage return is taken off, and only at the end of the line; another one anywhere
    // is refused below as code 13.
    if (line.ends_with('\r')) line.remove_suffix(1);
    for (const char c : line) {
      const auto code = static_cast<unsigned char>(c);
      if (code < 32 || code == 127) {
        refused = true;
        return Fail("a control character (code " + std::to_string(code) +
                    "); codes below 32 are written as their symbols");
      }
    }
    return true;
  }

  // Decodes UTF-8 symbols into code page 437 text.
  bool DecodeText(std::string_view text, std::string& out) {
    // Gives one byte for each symbol, so the length of `out` is the length in characters. After a
    // failure `out` holds the part decoded so far, which the callers discard.
    out.clear();
    while (!text.empty()) {
      char32_t codePoint = 0;
      std::size_t length = 0;
      if (!DecodeUtf8(text, codePoint, length)) return Fail("malformed UTF-8");
      text.remove_prefix(length);
      // U+2400 is caught before the lookup because it stands for code 0, the reverse of what
      // Utf8FromCodePage437 writes. A negative result means the symbol has no code.
      const int code = codePoint == kNullSymbol ? 0 : CodePage437FromUnicode(codePoint);
      if (code < 0) return Fail("the character " + HexCodePoint(codePoint) + " has no code page 437 code");
      out += static_cast<char>(code);
    }
    return true;
  }

  // `low` and `high` are inclusive and may come from a value read just before, as the right edge's
  // bounds do from the left edge. `value` is already set when the range check fails, so it counts
  // only after true.
  bool WholeInRange(const Field& field, long low, long high, long& value) {
    if (!ParseWhole(field.value, value)) {
      return Fail(std::string(field.name) + "=" + Quoted(field.value) + " is not a whole number");
    }
    if (value < low || value > high) {
      return Fail(std::string(field.name) + "=" + std::to_string(value) + " is out of range " + std::to_string(low) +
                  ".." + std::to_string(high));
    }
    return true;
  }

  // Checks that each named field is given once and no other; `found` gets them in
  // the order of `names`.
  bool MatchFields(const std::vector<Field>& fields, std::span<const std::string_view> names,
                   std::vector<std::optional<Field>>& found) {
    // After true every entry of `found` holds a field, which is why the callers read them without
    // a test. With the names left, top, right, bottom, the fields "top=9 left=0" fill entries 1
    // and 0, and then right is reported missing.
    found.assign(names.size(), std::nullopt);
    for (const Field& field : fields) {
      std::size_t index = 0;
      while (index < names.size() && names[index] != field.name) ++index;
      if (index == names.size()) return Fail("unknown field " + Quoted(field.name));
      if (found[index]) return Fail("field " + std::string(field.name) + " given twice");
      found[index] = field;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (!found[i]) return Fail("field " + std::string(names[i]) + " is missing");
    }
    return true;
  }

  bool ReadHeader() {
    std::string_view line;
    bool refused = false;
    if (!NextLine(line, refused)) {
      lineNumber_ = 1;
      return Fail(refused ? "not a Quorvantix desktop file" : "not a Quorvantix desktop file (the file is empty)");
    }
    if (!line.starts_with(kHeader)) return Fail("not a Quorvantix desktop file");
    const std::string_view version = line.substr(kHeader.size());
    // Only digits count as a version, which keeps out signs that ParseWhole would accept. "2" is
    // reported as newer, and so is a run of digits too long for a long, where ParseWhole fails;
    // "0", "1a" and an empty version are reported as unknown.
    const bool digits = !version.empty() && version.find_first_not_of("0123456789") == std::string_view::npos;
    long number = 0;
    if (digits && (!ParseWhole(version, number) || number > kDesktopFileVersion)) {
      return Fail("written by a newer Quorvantix (format " + Quoted(version) + ")");
    }
    if (!digits || number != kDesktopFileVersion) return Fail("unknown format version " + Quoted(version));
    return true;
  }

  bool ReadWindow(std::string_view rest) {
    // Line numbers start at 1, so 0 means not seen yet. ReadEquations uses the same test to find
    // that the line is missing.
    if (windowLine_ != 0) return Fail("a second window line");
    windowLine_ = lineNumber_;
    static constexpr std::string_view kNames[] = {"left", "top", "right", "bottom"};
    std::vector<std::optional<Field>> found;
    if (!MatchFields(SplitFields(rest, false), kNames, found)) return false;
    // On the screen below the menu bar, and at least as large as a resize leaves it.
    long left = 0, top = 0, right = 0, bottom = 0;
    // The upper bound keeps room for the smallest window, so the range for the right edge below
    // cannot be empty. Left and top must be read first because the other two ranges start from
    // them; all four end within 0 to 639 and fit 16 bits.
    if (!WholeInRange(*found[0], 0, kScreenMaxX - kMinimumWindowExtent, left)) return false;
    if (!WholeInRange(*found[1], kMenuBarHeight + 1, kScreenMaxY - kMinimumWindowExtent, top)) return false;
    if (!WholeInRange(*found[2], left + kMinimumWindowExtent, kScreenMaxX, right)) return false;
    if (!WholeInRange(*found[3], top + kMinimumWindowExtent, kScreenMaxY, bottom)) return false;
    result_.window.windowLeft = static_cast<std::int16_t>(left);
    result_.window.windowTop = static_cast<std::int16_t>(top);
    result_.window.windowRight = static_cast<std::int16_t>(right);
    result_.window.windowBottom = static_cast<std::int16_t>(bottom);
    return true;
  }

  bool ReadDesktopLine(std::string_view rest) {
    if (desktopLine_ != 0) return Fail("a second desktop line");
    desktopLine_ = lineNumber_;
    static constexpr std::string_view kNames[] = {"currentGraph", "textItemCount"};
    std::vector<std::optional<Field>> found;
    if (!MatchFields(SplitFields(rest, false), kNames, found)) return false;
    long graph = 0, count = 0;
    if (!WholeInRange(*found[0], 0, kGraphCount - 1, graph)) return false;
    if (!WholeInRange(*found[1], 0, kTextItemSlots, count)) return false;
    result_.currentGraph = static_cast<std::int16_t>(graph);
    result_.textItemCount = static_cast<std::int16_t>(count);
    return true;
  }

  // The number after "graph" or "text", and the fields after it.
  bool ReadNumber(std::string_view& rest, std::string_view what, long low, long high, long& number) {
    // Cuts the number off `rest` and leaves the space after it, which SplitFields skips: "0
    // originX=100" gives the number 0 and " originX=100". Two spaces before the number make an
    // empty token, which is refused.
    const std::size_t end = rest.find(' ');
    const std::string_view token = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    if (!ParseWhole(token, number)) return Fail(std::string(what) + " number " + Quoted(token) + " is not a number");
    if (number < low || number > high) {
      return Fail(std::string(what) + " number " + std::to_string(number) + " is out of range " + std::to_string(low) +
                  ".." + std::to_string(high));
    }
    return true;
  }

  bool ReadGraph(std::string_view rest) {
    long number = 0;
    if (!ReadNumber(rest, "graph", 0, kGraphCount - 1, number)) return false;
    const auto g = static_cast<std::size_t>(number);
    if (graphSeen_[g]) return Fail("graph " + std::to_string(number) + " is given twice");
    graphSeen_[g] = true;
    std::vector<std::string_view> names;
    // Taken from the table in its order, so found[i] below belongs to kGraphFields[i] whatever
    // order the line uses.
    for (const FloatField& field : kGraphFields) names.push_back(field.name);
    std::vector<std::optional<Field>> found;
    if (!MatchFields(SplitFields(rest, false), names, found)) return false;
    GraphEntry entry;
    for (std::size_t i = 0; i < kGraphFieldCount; ++i) {
      const FloatField& field = kGraphFields[i];
      float value = 0;
      if (!ReadFloatText(found[i]->value, value)) {
        return Fail(std::string(field.name) + "=" + Quoted(found[i]->value) + " is not a finite number");
      }
      // A 3-D Z axis shorter than a pixel would take endless ticks.
      const bool outside =
          value < field.low || value > field.high || (field.member == &GraphEntry::zPosEnd && value > 0 && value < 1);
      // The extra test cuts a gap into the zPosEnd range: 0.5 lies between -1 and 1000 but is
      // refused, while -1, 0 and 1 pass.
      if (outside) {
        const std::string range = field.member == &GraphEntry::zPosEnd
                                      ? "-1..0 (2-D) or 1..1000 (3-D)"
                                      : ShortestFloatText(field.low) + ".." + ShortestFloatText(field.high);
        return Fail(std::string(field.name) + "=" + ShortestFloatText(value) + " is out of range " + range);
      }
      entry.*field.member = value;
    }
    // An accepted originX is at least 1, so this graph counts as in use wherever originX > 0 is
    // tested; the graphs without a line keep the −1 set in ReadAll.
    result_.graphs[g] = entry;
    return true;
  }

  bool ReadText(std::string_view rest) {
    long number = 0;
    if (!ReadNumber(rest, "text item", 1, kTextItemSlots, number)) return false;
    const auto slot = static_cast<std::size_t>(number);
    if (textLines_[slot] != 0) return Fail("text item " + std::to_string(number) + " is given twice");
    // The line number is kept, not just a flag, so that ReadEquations can point back to this line.
    textLines_[slot] = lineNumber_;
    static constexpr std::string_view kNames[] = {"left", "top", "right", "bottom", "text"};
    const std::vector<Field> fields = SplitFields(rest, true);
    for (const Field& field : fields) {
      // Two characters at least, so a single quote mark is not taken for both the opening and the
      // closing one. The check comes before MatchFields so that text="a" left=8, where the text
      // has swallowed the next field, is reported as a misplaced text and not as a missing left.
      const bool quoted = field.value.size() >= 2 && field.value.front() == '"' && field.value.back() == '"';
      if (field.name == "text" && !quoted) {
        return Fail("the text must stand in quotes at the end of the line: text=\"...\"");
      }
    }
    std::vector<std::optional<Field>> found;
    if (!MatchFields(fields, kNames, found)) return false;
    // The whole box is on the screen, corners in order, as moves and resizes leave it.
    long left = 0, top = 0, right = 0, bottom = 0;
    if (!WholeInRange(*found[0], 0, kScreenMaxX, left)) return false;
    if (!WholeInRange(*found[1], 0, kScreenMaxY, top)) return false;
    if (!WholeInRange(*found[2], left, kScreenMaxX, right)) return false;
    if (!WholeInRange(*found[3], top, kScreenMaxY, bottom)) return false;
    const std::string_view quoted = found[4]->value;
    TextItem item;
    // Only the outer quotes are removed. Quote marks inside stay as characters, so "a"b" is read
    // as a"b and the writer needs no escape for them.
    if (!DecodeText(quoted.substr(1, quoted.size() - 2), item.text)) return false;
    // An empty text is how a free slot is marked, so an item with one could not be told from no
    // item at all.
    if (item.text.empty()) return Fail("the text is empty");
    // Measured after decoding, in characters: 78 symbols of three bytes each take 234 bytes in the
    // file and are still accepted.
    if (item.text.size() > kTextItemMaxLength) {
      return Fail("the text is longer than " + std::to_string(kTextItemMaxLength) + " characters");
    }
    item.left = static_cast<std::int16_t>(left);
    item.top = static_cast<std::int16_t>(top);
    item.right = static_cast<std::int16_t>(right);
    item.bottom = static_cast<std::int16_t>(bottom);
    result_.textItems[slot] = std::move(item);
    return true;
  }

  bool ReadEquations(std::string_view rest) {
    if (windowLine_ == 0) return Fail("the window line is missing before the equations");
    if (desktopLine_ == 0) return Fail("the desktop line is missing before the equations");
    for (std::size_t slot = 1; slot <= static_cast<std::size_t>(kTextItemSlots); ++slot) {
      if (textLines_[slot] != 0 && slot > static_cast<std::size_t>(result_.textItemCount)) {
        lineNumber_ = textLines_[slot];
        return Fail("text item " + std::to_string(slot) + " lies above textItemCount " +
                    std::to_string(result_.textItemCount));
      }
    }
    static constexpr std::string_view kNames[] = {"lines"};
    std::vector<std::optional<Field>> found;
    if (!MatchFields(SplitFields(rest, false), kNames, found)) return false;
    long lines = 0;
    if (!WholeInRange(*found[0], 1, kMaxEquationLines, lines)) return false;
    std::string text;
    // These lines are taken by count and not by keyword, so one that reads "graph 0" is plain
    // equation text.
    for (long i = 1; i <= lines; ++i) {
      std::string_view line;
      bool refused = false;
      if (!NextLine(line, refused)) {
        if (refused) return false;
        // Moves to the line that should have come next, since NextLine does not count at the end
        // of the file.
        ++lineNumber_;
        return Fail("the file ends before equation line " + std::to_string(i) + " of " + std::to_string(lines));
      }
      std::string decoded;
      if (!DecodeText(line, decoded)) return false;
      // The line end goes between lines, not after each: the two lines "Y=X" and "" give "Y=X" and
      // one carriage return, a single line "Y=X" gives none.
      if (i > 1) text += kEquationLineEnd;
      text += decoded;
      // Longer than the editor takes, unless all that is more is plotting's closing line end.
      const bool closed = i == lines && !text.empty() && text.back() == kEquationLineEnd;
      // Of a text of 32767 characters, one that ends in its closing line end passes and one that
      // ends in another character is refused. Testing after each line stops an overlong text
      // early.
      if (text.size() > (closed ? kEquationTextMaxLength : kEquationTypedMaxLength)) {
        return Fail("the equation text is longer than " + std::to_string(kEquationTypedMaxLength) +
                    " characters and a closing line end");
      }
    }
    // Blank lines at the end, as editors leave them, are no part of the desktop.
    while (!rest_.empty()) {
      std::string_view line;
      bool refused = false;
      // rest_ is not empty here, so false can only mean a refused control character, whose message
      // is already set.
      if (!NextLine(line, refused)) return false;
      if (line.find_first_not_of(' ') != std::string_view::npos) {
        return Fail("more lines after the " + std::to_string(lines) + " equation lines");
      }
    }
    result_.equationLines = std::move(text);
    return true;
  }

  bool ReadAll() {
    if (rest_.size() > kDesktopFileMaxBytes) {
      message_ = "the file is larger than 1 MB";
      return false;
    }
    // The byte-order mark some editors put at the start of UTF-8 text.
    if (rest_.starts_with(kByteOrderMark)) rest_.remove_prefix(kByteOrderMark.size());
    if (!ReadHeader()) return false;
    // The same mark for a free graph that CaptureDesktop sets. ReadGraph overwrites it for each
    // graph that has a line.
    for (auto& graph : result_.graphs) graph.originX = -1.0f;
    // Window, desktop, graph and text lines may come in any order. The loop ends at the first
    // fault or at the equations line, which takes over the rest of the file.
    for (;;) {
      std::string_view line;
      bool refused = false;
      if (!NextLine(line, refused)) {
        if (refused) return false;
        ++lineNumber_;
        return Fail("the file ends before the equations line");
      }
      const std::size_t space = line.find(' ');
      const std::string_view keyword = line.substr(0, space);
      // A keyword alone on its line leaves nothing after it, which the line's own reader then
      // reports as a missing field or number.
      const std::string_view rest = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
      bool read = false;
      if (keyword == "window") {
        read = ReadWindow(rest);
      } else if (keyword == "desktop") {
        read = ReadDesktopLine(rest);
      } else if (keyword == "graph") {
        read = ReadGraph(rest);
      } else if (keyword == "text") {
        read = ReadText(rest);
      } else if (keyword == "equations") {
        return ReadEquations(rest);
      } else {
        read = Fail(line.empty() ? std::string("an empty line") : "unknown line " + Quoted(keyword));
      }
      if (!read) return false;
    }
  }

  // The last pixel column and row, counted from 0, the same limits that kGraphFields sets for the
  // origin.
  static constexpr int kScreenMaxX = 639;
  static constexpr int kScreenMaxY = 349;

  // The part of the caller's bytes not yet read. It is a view, so the bytes must outlive the
  // Reader.
  std::string_view rest_;
  // The number of the line last taken, counted from 1; 0 before the first.
  int lineNumber_ = 0;
  std::string message_;
  DesktopFile result_;
  int windowLine_ = 0;
  int desktopLine_ = 0;
  std::array<bool, kGraphCount> graphSeen_{};
  // The line each text item was found on, 0 for none. Indexed by slot, so entry 0 is unused.
  std::array<int, kTextItemSlots + 1> textLines_{};
};

}  // namespace

std::string Utf8FromCodePage437(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // char may be signed, and a code from 128 up would then index the table with a negative
    // number.
    const auto code = static_cast<unsigned char>(c);
    AppendUtf8(out, code == 0 ? kNullSymbol : static_cast<char32_t>(kCodePage437Unicode[code]));
  }
  return out;
}

DesktopFile CaptureDesktop(const EquationWindowState& window, std::string_view equationLines) {
  DesktopFile file;
  file.window = window;
  file.currentGraph = desktop.currentGraph;
  for (std::size_t g = 0; g < file.graphs.size(); ++g) {
    // A free graph may still hold the values of an earlier one. Only the mark is kept, so those
    // leftovers do not make two otherwise equal desktops compare as different.
    if (desktop.graphs[g].originX > 0) {
      file.graphs[g] = desktop.graphs[g];
    } else {
      file.graphs[g].originX = -1.0f;
    }
  }
  for (std::size_t slot = 1; slot < file.textItems.size(); ++slot) {
    // The corners of an empty slot are left behind for the same reason.
    if (!desktop.textItems[slot].text.empty()) file.textItems[slot] = desktop.textItems[slot];
  }
  file.textItemCount = desktop.textItemCount;
  file.equationLines = std::string(equationLines);
  return file;
}

// The equations section has to come last, because the reader takes everything after its heading as
// equation text. The lines before it could stand in another order.
std::string FormatDesktopFile(const DesktopFile& file) {
  std::string out = std::string(kHeader) + std::to_string(kDesktopFileVersion) + kLineEnd;
  const EquationWindowState& w = file.window;
  out += "window left=" + std::to_string(w.windowLeft) + " top=" + std::to_string(w.windowTop) +
         " right=" + std::to_string(w.windowRight) + " bottom=" + std::to_string(w.windowBottom) + kLineEnd;
  out += "desktop currentGraph=" + std::to_string(file.currentGraph) +
         " textItemCount=" + std::to_string(file.textItemCount) + kLineEnd;
  for (std::size_t g = 0; g < file.graphs.size(); ++g) {
    const GraphEntry& entry = file.graphs[g];
    // Free graphs get no line; the reader restores them from the absence of one.
    if (!(entry.originX > 0)) continue;
    out += "graph " + std::to_string(g);
    for (const FloatField& field : kGraphFields) {
      out += ' ';
      out += field.name;
      out += '=';
      out += ShortestFloatText(entry.*field.member);
    }
    out += kLineEnd;
  }
  for (std::size_t slot = 1; slot < file.textItems.size(); ++slot) {
    const TextItem& item = file.textItems[slot];
    if (item.text.empty()) continue;
    out += "text " + std::to_string(slot) + " left=" + std::to_string(item.left) + " top=" + std::to_string(item.top) +
           " right=" + std::to_string(item.right) + " bottom=" + std::to_string(item.bottom) + " text=\"" +
           Utf8FromCodePage437(item.text) + "\"" + kLineEnd;
  }
  std::string equations;
  // Starts at 1 because n line ends divide a text into n + 1 lines. An empty text is written as
  // lines=1 and one empty line, within the reader's lower bound of 1.
  int lines = 1;
  for (const char c : file.equationLines) {
    // Caught before the conversion, one character at a time, since code 13 has a symbol in code
    // page 437 and would otherwise be written as that.
    if (c == kEquationLineEnd) {
      equations += kLineEnd;
      ++lines;
    } else {
      equations += Utf8FromCodePage437(std::string_view(&c, 1));
    }
  }
  // The last line gets a line end of its own that is no part of the text. "Y=X" with a closing
  // carriage return is written as lines=2, "Y=X" and an empty line, and reads back with the
  // carriage return in place.
  out += "equations lines=" + std::to_string(lines) + kLineEnd + equations + kLineEnd;
  return out;
}

bool ParseDesktopFile(std::string_view bytes, DesktopFile& file, std::string& message) {
  // A new Reader for each call, so nothing carries over from an earlier file.
  return Reader(bytes).Read(file, message);
}

// Checks nothing itself, so it relies on a `file` that ParseDesktopFile accepted or CaptureDesktop
// made.
void ApplyDesktop(const DesktopFile& file, EquationWindowState& window, std::string& equationLines) {
  window = file.window;
  equationLines = file.equationLines;
  for (std::size_t g = 0; g < file.graphs.size(); ++g) {
    if (file.graphs[g].originX > 0) {
      desktop.graphs[g] = file.graphs[g];
    } else {
      // Marking the graph free is enough, as drawing and saving test originX before they use the
      // other fields. A CaptureDesktop right after this with the same window and text gives a
      // desktop equal to `file`.
      desktop.graphs[g].originX = -1.0f;
    }
  }
  desktop.currentGraph = file.currentGraph;
  for (std::size_t slot = 1; slot < file.textItems.size(); ++slot) {
    if (file.textItems[slot].text.empty()) {
      desktop.textItems[slot].text.clear();
    } else {
      desktop.textItems[slot] = file.textItems[slot];
    }
  }
  desktop.textItemCount = file.textItemCount;
}

}  // namespace quorvantix
