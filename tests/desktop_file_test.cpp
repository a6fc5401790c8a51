// The desktop file: what it looks like, that every desktop the program makes comes
// back the same, and that the reader refuses every fault with its line and leaves
// the desktop alone.
#include "desktop/desktop_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/examples.h"
#include "desktop/drawing.h"
#include "equations/editor_window.h"
#include "equations/language.h"
#include "platform/errors.h"
#include "support/desktop_script.h"
#include "support/scenario.h"

namespace quorvantix {
namespace {

using testing::ProgramTest;

// Reading the file back gives the same desktop, and writing that gives the same text.
void ExpectRoundTrip(const DesktopFile& original) {
  // A failed assertion leaves only this helper and not the calling test, so a loop over seeds or
  // examples goes on to its next round. The texts are compared as well as the values because float
  // equality takes 0.0 and -0.0 as the same.
  const std::string text = FormatDesktopFile(original);
  DesktopFile read;
  std::string message;
  ASSERT_TRUE(ParseDesktopFile(text, read, message)) << message << "\n" << text;
  EXPECT_TRUE(read == original) << text;
  EXPECT_EQ(FormatDesktopFile(read), text);
}

// A snapshot of the program's shared state at the moment of the call. Only the window and the
// equations are passed in; the graphs and text items come from the desktop the program keeps
// itself.
DesktopFile Current() { return CaptureDesktop(equationWindow, language.equationLines); }

// The fault cases below count on this order of lines: window on 2, desktop on 3, graph on 4,
// equations on 5 and their text on 6. The scales are pixels per unit: 350 pixels over 100 units
// give 3.5, and 200 over 100 give -2, negative because screen rows grow downwards. A textItemCount
// of 1 with no text line is valid, as a counted slot may be empty.
const char kStartUpFile[] =
    "Quorvantix desktop 1\n"
    "window left=0 top=301 right=639 bottom=349\n"
    "desktop currentGraph=0 textItemCount=1\n"
    "graph 0 originX=100 originY=225 xNegEnd=0 yNegEnd=0 zNegEnd=0 xPosEnd=350 yPosEnd=200 zPosEnd=0 "
    "xMinValue=0 yMinValue=0 zMinValue=0 xMaxValue=100 yMaxValue=100 zMaxValue=0 xScale=3.5 yScale=-2 zScale=0\n"
    "equations lines=1\n"
    "Y=X\n";

class DesktopFileTest : public ProgramTest {
 protected:
  // The key has to be queued before the run, which takes its input from the host.
  void StartToDesktop() {
    host.Key("a");
    RunProgram();
  }
};

TEST_F(DesktopFileTest, StartUpDesktopIsWrittenReadably) {
  StartToDesktop();
  EXPECT_EQ(FormatDesktopFile(Current()), kStartUpFile);
  ExpectRoundTrip(Current());
}

TEST_F(DesktopFileTest, BuiltInExamplesComeBackTheSame) {
  StartToDesktop();
  // The second example is loaded over the first, so anything left behind by the first would have
  // to survive the round trip as well.
  for (const auto load : {LoadThrowingExample, LoadMultiGraphExample}) {
    load();
    ExpectRoundTrip(Current());
  }
}

// Desktops made by the program itself from random sessions of menu commands, typed
// text items, drags of graphs, axis ends and items, and editing of the equations.
TEST_F(DesktopFileTest, DesktopsArrangedWithMouseAndKeysComeBackTheSame) {
  // Fixed seeds make a failing session repeatable, and the trace names the seed. Another standard
  // library may turn the same seed into another session, since the results of
  // uniform_int_distribution are not fixed by the standard.
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    // The fixture is set up once for the whole test, so it is taken down and set up again by hand
    // for each seed. Otherwise a session would start from the desktop of the one before.
    TearDown();
    SetUp();
    std::mt19937 random(seed);
    // Both ends are included, so pick(0, 6) has seven outcomes. Outcomes 5 and 6 both fall to the
    // default case, which makes a drag twice as likely as each other action.
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    host.Key("a");
    // These steps only queue input; nothing is carried out until RunProgram below works through
    // all of it.
    for (int step = 0; step < 40; ++step) {
      switch (pick(0, 6)) {
        case 0: testing::ChooseMenuItem(host, kEditMenu, kAddGraphItem); break;
        case 1: testing::ChooseMenuItem(host, kEditMenu, kToggle3DItem); break;
        case 2: {
          testing::ChooseMenuItem(host, kEditMenu, kInsertTextItem);
          const int length = pick(0, 5);
          // Codes start at 1 and include the carriage return and escape, so an item's typing can
          // be broken off early and the remaining keys meet whatever state the program is in then.
          for (int k = 0; k < length; ++k) host.Key(std::string(1, static_cast<char>(pick(1, 255))));
          host.Key("\r");
          break;
        }
        case 3:
          // This menu choice is kept rare: one step in seven gets here and one in six of those
          // goes on, so a session of 40 steps makes it about once.
          if (pick(0, 5) == 0) {
            testing::ChooseMenuItem(host, kFileMenu, pick(0, 1) == 0 ? 2 : 3);
          }
          break;
        case 4: {
          // Equations typed in the editor, then back to the desktop.
          host.Key("a");
          const int length = pick(0, 8);
          // Typed codes begin at 13, the carriage return, so equations of several lines turn up.
          // Code 27 is among them as well, the same escape that is sent below to leave the editor.
          for (int k = 0; k < length; ++k) host.Key(std::string(1, static_cast<char>(pick(13, 255))));
          host.Key("\x1B");
          break;
        }
        default: {
          // A drag from a handle-rich place: the graphs' origins and ends, the items' corners.
          static constexpr int kPlaces[][2] = {{100, 225}, {450, 225}, {100, 25}, {20, 30},   {40, 30},  {20, 10},
                                               {8, 325},   {31, 332},  {50, 250}, {600, 250}, {125, 150}};
          const auto& from = kPlaces[pick(0, static_cast<int>(std::size(kPlaces)) - 1)];
          // Mostly short moves, which keep what they move on the desktop.
          const int reach = pick(0, 3) == 0 ? 640 : 60;
          // The end point is held on the screen and below the menu bar, whose rows lie above row
          // 9.
          host.Drag(from[0], from[1], std::clamp(from[0] + pick(-reach, reach), 0, 639),
                    std::clamp(from[1] + pick(-reach, reach), 9, 349));
          break;
        }
      }
    }
    // The whole queued session runs here, so the desktop captured on the next line is its final
    // state.
    RunProgram();
    ExpectRoundTrip(Current());
  }
}

// Every field at the edges of what the program can make, and every character code.
TEST(DesktopFileFormatTest, ExtremeFieldsAndEveryCharacterComeBackTheSame) {
  DesktopFile file;
  // The largest window the reader accepts: row 9 is the first below the menu bar, and the other
  // edges are those of the screen.
  file.window = {0, 9, 639, 349};
  file.currentGraph = 9;
  for (int g = 0; g < kGraphCount; ++g) {
    GraphEntry& e = file.graphs[static_cast<std::size_t>(g)];
    // The values follow the order of the fields in a graph line. Origins run from 1 to 575.2 in
    // steps of 63.8, so most are not whole. The Z axis's positive end alternates between -1 (2-D)
    // and 1 (3-D). Among the values are one near the largest float, the denormal 1e-40, a negative
    // zero and 1/3, which has no finite decimal form and needs enough digits to come back exactly.
    e = GraphEntry{static_cast<float>(1 + 63.8 * g),
                   349,
                   -1000,
                   -0.5f,
                   0,
                   1000,
                   1,
                   g % 2 == 0 ? -1.0f : 1.0f,
                   -3.4e38f,
                   1e-40f,
                   -0.0f,
                   0.1f,
                   3.0e38f,
                   7,
                   1.0f / 3,
                   -2,
                   1e10f};
  }
  // Graph 3 is marked free by originX = -1. A graph line with that value is refused, so a free
  // graph cannot have one, and its other fields cannot come back from the file. They stay at their
  // defaults here, or the comparison would fail.
  file.graphs[3] = GraphEntry{};
  file.graphs[3].originX = -1;
  file.textItemCount = 50;
  std::string everyCode;
  // Each code stands at the position of its own number, which the substr calls below rely on.
  for (int code = 0; code < 256; ++code) everyCode += static_cast<char>(code);
  for (int slot = 1; slot <= kTextItemSlots; ++slot) {
    TextItem& item = file.textItems[static_cast<std::size_t>(slot)];
    // Each item begins six codes after the one before, and as an item holds up to 78, the items
    // together cover every code. The wrap at 256 keeps the start inside the string: slot 43 starts
    // at 252 and gets four characters, slot 44 starts again at 2. No item comes out empty, which
    // the reader would refuse.
    const auto start = static_cast<std::size_t>((slot - 1) * 6);
    item.text = everyCode.substr(start % 256, kTextItemMaxLength);
    item.left = static_cast<std::int16_t>(slot % 2 == 0 ? 0 : 639);
    item.top = static_cast<std::int16_t>(slot % 3 == 0 ? 0 : 349);
    // Every fourth box is one column wide and every fifth one row high, the smallest the reader
    // takes, since the right edge may equal the left and the bottom may equal the top.
    item.right = slot % 4 == 0 ? item.left : std::int16_t{639};
    item.bottom = slot % 5 == 0 ? item.top : std::int16_t{349};
  }
  // An empty slot among used ones: the count of 50 is an upper limit and does not promise that
  // every slot is filled.
  file.textItems[7] = TextItem{};
  // Every code in the equations, lines of every kind among them: empty, and last.
  file.equationLines = everyCode + "\r\r" + everyCode.substr(14) + "\r";
  ExpectRoundTrip(file);
  // The longest text the editor takes, with the line end plotting closes it with.
  file.equationLines = std::string(kEquationTypedMaxLength, 'Y') + "\r";
  ExpectRoundTrip(file);
}

TEST(DesktopFileFormatTest, CharactersAreWrittenAsTheirCodePageSymbols) {
  struct Case {
    // The codes are built by count and character because a plain literal would end at code 0 and
    // give an empty string.
    std::string codes;
    std::string utf8;
  } const cases[] = {
      {"Y=X", "Y=X"},
      {std::string(1, '\x01'), "\u263A"},  // the smiling face the window shows for code 1
      {std::string(1, '\x89'), "\u00EB"},  // a ball face picture, e with diaeresis
      {std::string(1, '\0'), "\u2400"},    // code 0 has no symbol of its own
      {std::string(1, '\x0D'), "\u266A"},  // a carriage return in a text item
      {std::string(1, '\xDB'), "\u2588"},  // the full block
      {"\"q\"", "\"q\""},                  // quotes need no escape
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Utf8FromCodePage437(c.codes), c.utf8);
    DesktopFile file;
    // With every graph marked free, the file needs no graph lines and the text line is what
    // varies.
    for (auto& g : file.graphs) g.originX = -1;
    file.window = {0, 301, 639, 349};
    file.textItemCount = 1;
    file.textItems[1] = TextItem{8, 325, 31, 332, c.codes};
    // The text ends its line, so the closing quote is the last character before the line end. That
    // is why quotes inside need no escape: the item "q" with its own quotes is written as
    // text=""q"".
    EXPECT_NE(FormatDesktopFile(file).find("text=\"" + c.utf8 + "\"\n"), std::string::npos);
    ExpectRoundTrip(file);
  }
}

// What ordinary editors leave: Windows line ends, no last line end, a UTF-8
// byte-order mark, blank lines at the end.
TEST(DesktopFileFormatTest, WhatTextEditorsWriteIsRead) {
  std::string crlf;
  for (const char c : std::string(kStartUpFile)) {
    // The return goes in front of each line end, as Windows writes it.
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  std::string unterminated = kStartUpFile;
  unterminated.pop_back();
  const std::string marked = "\xEF\xBB\xBF" + std::string(kStartUpFile);
  const std::string blankEnd = std::string(kStartUpFile) + "\n  \r\n\n";
  // The last text joins the cases: a mark, Windows line ends and a blank line at the end.
  for (const std::string& text : {crlf, unterminated, marked, blankEnd, "\xEF\xBB\xBF" + crlf + "\r\n"}) {
    DesktopFile file;
    std::string message;
    EXPECT_TRUE(ParseDesktopFile(text, file, message)) << message;
    // The return of a Windows line end must not stay in the text, where code 13 separates equation
    // lines.
    EXPECT_EQ(file.equationLines, "Y=X");
    EXPECT_EQ(file.graphs[0].xScale, 3.5f);
  }
}

const std::string kGraphLine =
    "graph 0 originX=100 originY=225 xNegEnd=0 yNegEnd=0 zNegEnd=0 xPosEnd=350 yPosEnd=200 zPosEnd=0 "
    "xMinValue=0 yMinValue=0 zMinValue=0 xMaxValue=100 yMaxValue=100 zMaxValue=0 xScale=3.5 yScale=-2 zScale=0";

// The start-up file's lines, to be changed for the cases of faults.
std::vector<std::string> StartUpLines() {
  std::vector<std::string> lines;
  const std::string text = kStartUpFile;
  // Relies on the text ending in a line end. Without one, find would give npos, end + 1 would wrap
  // to 0 and the loop would start over without end.
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Undoes StartUpLines: the lines are held without their ends, so each gets one here, the last
// included.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The start-up file with line `number` (from 1) replaced, or left out.
std::string WithLine(int number, const std::string& line) {
  std::vector<std::string> lines = StartUpLines();
  lines[static_cast<std::size_t>(number - 1)] = line;
  return Joined(lines);
}

std::string WithoutLine(int number) {
  std::vector<std::string> lines = StartUpLines();
  lines.erase(lines.begin() + (number - 1));
  return Joined(lines);
}

// The start-up file with a line added after the graph (as line 5) and a text item count.
std::string WithAddedLine(const std::string& line, int textItemCount = 3) {
  std::vector<std::string> lines = StartUpLines();
  lines[2] = "desktop currentGraph=0 textItemCount=" + std::to_string(textItemCount);
  lines.insert(lines.begin() + 4, line);
  return Joined(lines);
}

std::string GraphWith(const std::string& field, const std::string& value) {
  std::string line = kGraphLine;
  // The space in front and the equals sign behind keep a name from matching inside another, and
  // the 1 steps over that space. The field must be in the line: otherwise the position wraps to 0
  // and the word "graph" is replaced.
  const std::size_t at = line.find(" " + field + "=") + 1;
  // The last field, zScale, has no space after it. The search then gives npos, and replace takes
  // everything up to the end of the line.
  const std::size_t end = line.find(' ', at);
  line.replace(at, end - at, field + "=" + value);
  return WithLine(4, line);
}

std::string WithText(const std::string& fields) { return WithAddedLine("text " + fields); }

TEST(DesktopFileFormatTest, FaultsAreRefusedWithWhatAndWhere) {
  // The ranges in the messages depend on the fields already read. The window's edges must lie at
  // least 17 apart, so left=0 gives 17..639 for right, top=301 gives 318..349 for bottom, and top
  // itself ends at 332, which is 349 - 17. A text box may shrink to a single pixel, so right
  // starts at left itself: 8..639 for left=8.
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  } const cases[] = {
      {"empty", "", "line 1: not a Quorvantix desktop file (the file is empty)"},
      {"another file", "P6 640 350\n", "line 1: not a Quorvantix desktop file"},
      {"newer version", WithLine(1, "Quorvantix desktop 2"), "line 1: written by a newer Quorvantix (format '2')"},
      {"far newer version", WithLine(1, "Quorvantix desktop 9999999999999999999999999"),
       "line 1: written by a newer Quorvantix (format '99999999999999999999...')"},
      {"version 0", WithLine(1, "Quorvantix desktop 0"), "line 1: unknown format version '0'"},
      {"version word", WithLine(1, "Quorvantix desktop one"), "line 1: unknown format version 'one'"},
      {"larger than 1 MB", std::string(kStartUpFile) + std::string(1024 * 1024, 'x'), "the file is larger than 1 MB"},
      {"control character", WithLine(2, "window left=0\ttop=301 right=639 bottom=349"),
       "line 2: a control character (code 9); codes below 32 are written as their symbols"},
      {"empty line", WithLine(3, ""), "line 3: an empty line"},
      {"unknown line", WithLine(3, "colours fore=15"), "line 3: unknown line 'colours'"},
      {"unknown field", WithLine(2, "window left=0 top=301 right=639 bottom=349 depth=3"),
       "line 2: unknown field 'depth'"},
      {"missing field", WithLine(2, "window left=0 top=301 right=639"), "line 2: field bottom is missing"},
      {"field twice", WithLine(2, "window left=0 top=301 right=639 bottom=349 top=301"),
       "line 2: field top given twice"},
      {"not a number", WithLine(2, "window left=zero top=301 right=639 bottom=349"),
       "line 2: left='zero' is not a whole number"},
      {"window off the screen", WithLine(2, "window left=0 top=301 right=700 bottom=349"),
       "line 2: right=700 is out of range 17..639"},
      {"window in the menu bar", WithLine(2, "window left=0 top=5 right=639 bottom=349"),
       "line 2: top=5 is out of range 9..332"},
      {"window too small", WithLine(2, "window left=0 top=301 right=639 bottom=310"),
       "line 2: bottom=310 is out of range 318..349"},
      {"second window line", WithLine(3, "window left=0 top=301 right=639 bottom=349"), "line 3: a second window line"},
      {"graph number beyond the table", WithLine(4, "graph 10" + kGraphLine.substr(7)),
       "line 4: graph number 10 is out of range 0..9"},
      {"graph O twice", WithAddedLine(kGraphLine), "line 5: graph 0 is given twice"},
      {"graph not in use", GraphWith("originX", "-1"), "line 4: originX=-1 is out of range 1..639"},
      {"origin beyond 16 bits", GraphWith("originY", "40000"), "line 4: originY=40000 is out of range 0..349"},
      {"axis too long", GraphWith("xPosEnd", "5000"), "line 4: xPosEnd=5000 is out of range 1..1000"},
      {"negative half above 0", GraphWith("yNegEnd", "3"), "line 4: yNegEnd=3 is out of range -1000..0"},
      {"Z axis under a pixel", GraphWith("zPosEnd", "0.5"),
       "line 4: zPosEnd=0.5 is out of range -1..0 (2-D) or 1..1000 (3-D)"},
      {"not finite", GraphWith("xScale", "nan"), "line 4: xScale='nan' is not a finite number"},
      {"beyond single precision", GraphWith("yMaxValue", "1e39"), "line 4: yMaxValue='1e39' is not a finite number"},
      {"current graph beyond the table", WithLine(3, "desktop currentGraph=10 textItemCount=1"),
       "line 3: currentGraph=10 is out of range 0..9"},
      {"count beyond the table", WithLine(3, "desktop currentGraph=0 textItemCount=51"),
       "line 3: textItemCount=51 is out of range 0..50"},
      {"text slot beyond the table", WithText("51 left=8 top=325 right=31 bottom=332 text=\"abc\""),
       "line 5: text item number 51 is out of range 1..50"},
      {"text coordinate beyond 16 bits", WithText("1 left=8 top=325 right=40000 bottom=332 text=\"abc\""),
       "line 5: right=40000 is out of range 8..639"},
      {"text box below the screen", WithText("1 left=300 top=300 right=400 bottom=351 text=\"abc\""),
       "line 5: bottom=351 is out of range 300..349"},
      {"text box corners swapped", WithText("1 left=300 top=300 right=299 bottom=310 text=\"abc\""),
       "line 5: right=299 is out of range 300..639"},
      {"text corner off the screen", WithText("1 left=-8 top=325 right=31 bottom=332 text=\"abc\""),
       "line 5: left=-8 is out of range 0..639"},
      {"text without quotes", WithText("1 left=8 top=325 right=31 bottom=332 text=abc"),
       "line 5: the text must stand in quotes at the end of the line: text=\"...\""},
      {"text after the text", WithText("1 left=8 top=325 right=31 text=\"abc\" bottom=332"),
       "line 5: the text must stand in quotes at the end of the line: text=\"...\""},
      {"empty text", WithText("1 left=8 top=325 right=31 bottom=332 text=\"\""), "line 5: the text is empty"},
      {"text too long", WithText("1 left=8 top=325 right=31 bottom=332 text=\"" + std::string(79, 'a') + "\""),
       "line 5: the text is longer than 78 characters"},
      {"malformed UTF-8", WithText("1 left=8 top=325 right=31 bottom=332 text=\"a\xC3(\""), "line 5: malformed UTF-8"},
      {"overlong UTF-8", WithText("1 left=8 top=325 right=31 bottom=332 text=\"\xC0\xAF\""), "line 5: malformed UTF-8"},
      {"character without a code", WithText("1 left=8 top=325 right=31 bottom=332 text=\"\xF0\x9F\x98\x80\""),
       "line 5: the character U+1F600 has no code page 437 code"},
      {"text item above the count", WithText("5 left=8 top=325 right=31 bottom=332 text=\"abc\""),
       "line 5: text item 5 lies above textItemCount 3"},
      {"text item twice",
       WithAddedLine("text 1 left=8 top=325 right=31 bottom=332 text=\"abc\"\n"
                     "text 1 left=8 top=325 right=31 bottom=332 text=\"abc\""),
       "line 6: text item 1 is given twice"},
      {"window line missing", WithoutLine(2), "line 4: the window line is missing before the equations"},
      {"desktop line missing", WithoutLine(3), "line 4: the desktop line is missing before the equations"},
      {"no equations", WithoutLine(6).substr(0, WithoutLine(6).find("equations")),
       "line 5: the file ends before the equations line"},
      {"equation lines missing", WithLine(5, "equations lines=3"), "line 7: the file ends before equation line 2 of 3"},
      {"more lines after the equations", std::string(kStartUpFile) + "Y=2*X\n",
       "line 7: more lines after the 1 equation lines"},
      {"no equation lines", WithLine(5, "equations lines=0"), "line 5: lines=0 is out of range 1..32768"},
      {"equation text too long", WithLine(6, std::string(32768, 'Y')),
       "line 6: the equation text is longer than 32766 characters and a closing line end"},
      // Plotting would add a line end that the file could not hold.
      {"equation text too long to plot", WithLine(6, std::string(32767, 'Y')),
       "line 6: the equation text is longer than 32766 characters and a closing line end"},
      {"a line after blank lines", std::string(kStartUpFile) + "\n \nY=2*X\n",
       "line 9: more lines after the 1 equation lines"},
      {"byte-order mark twice", "\xEF\xBB\xBF" + std::string("\xEF\xBB\xBF") + kStartUpFile,
       "line 1: not a Quorvantix desktop file"},
      {"control character in the equations", WithLine(6, "Y=X\x1B"),
       "line 6: a control character (code 27); codes below 32 are written as their symbols"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DesktopFile file;
    // A marker that no input contains. If it is still there after a refusal, the reader did not
    // store equations before it had found the fault.
    file.equationLines = "untouched";
    std::string message;
    EXPECT_FALSE(ParseDesktopFile(c.text, file, message));
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(file.equationLines, "untouched");
  }
}

// A plain text ending in a ball face (code 164, which Insert Text appends) near the
// right edge is read, and the desktop drawing draws what fits without an error.
TEST_F(DesktopFileTest, ABallFaceNearTheRightEdgeIsReadAndDrawnWithoutError) {
  StartToDesktop();
  // Two characters of 8 pixels each, hence a right edge at left + 15 and a bottom 7 rows below the
  // top.
  const std::string face = "x\xA4";
  // The right edges come to 631, 632 and 638, all still on the screen, so the box itself gives the
  // reader no reason to refuse.
  for (const int left : {616, 617, 623}) {
    SCOPED_TRACE(left);
    DesktopFile file = Current();
    file.textItems[1] = TextItem{static_cast<std::int16_t>(left), 100, static_cast<std::int16_t>(left + 15), 107, face};
    DesktopFile read;
    std::string message;
    const bool accepted = ParseDesktopFile(FormatDesktopFile(file), read, message);
    EXPECT_TRUE(accepted) << message;
    // The desktop is filled from the item made above and not from the copy read back, so the
    // drawing is tried even where reading failed.
    ApplyDesktop(file, equationWindow, language.equationLines);
    // Cleared just before the redraw, so an error found afterwards can only come from the drawing.
    ClearLastErrorRaised();
    RedrawDesktop();
    EXPECT_EQ(LastErrorRaised(), 0);
  }
}

TEST_F(DesktopFileTest, ApplyReplacesTheDesktopAsAnExampleDoes) {
  StartToDesktop();
  LoadMultiGraphExample();
  // Taken before the changes below, so the snapshot knows nothing of the 42 and the 7.
  const DesktopFile multiGraph = Current();
  desktop.graphs[5].zScale = 42;  // a free graph keeps its other fields
  language.variableValues[50] = 7;
  // Puts another desktop in place first; otherwise the comparison would pass even if ApplyDesktop
  // did nothing.
  LoadThrowingExample();
  ApplyDesktop(multiGraph, equationWindow, language.equationLines);
  // Equal although graph 5 still holds the 42, so the capture leaves out what a free graph's other
  // fields contain.
  EXPECT_TRUE(Current() == multiGraph);
  EXPECT_EQ(desktop.graphs[5].originX, -1.0f);
  EXPECT_EQ(desktop.graphs[5].zScale, 42);
  // Variable values are no part of the file, so applying a desktop must leave them as they were.
  EXPECT_EQ(language.variableValues[50], 7);
  // The left edge that the multi-graph example gave the window, which shows that the window passed
  // in was changed as well.
  EXPECT_EQ(equationWindow.windowLeft, 100);
}

}  // namespace
}  // namespace quorvantix
