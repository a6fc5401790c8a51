// The program's invariants, read straight from its state structs.
#include "support/invariants.h"

#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

#include "core/error_trap.h"
#include "core/main_loop.h"
#include "core/menu_commands.h"
#include "desktop/desktop_file.h"
#include "desktop/model.h"
#include "desktop/undo.h"
#include "equations/editor_window.h"
#include "equations/evaluator.h"
#include "equations/language.h"
#include "equations/plot_run.h"
#include "platform/mouse.h"
#include "platform/pointer.h"
#include "platform/screen.h"
#include "ui/menu_bar.h"

namespace quorvantix::testing {

namespace {

// Checks the program's global state against its rules and returns each broken rule as a line of
// text, so an empty list means that all hold. One group of checks covers the screen, one the
// desktop, one the token list and one the evaluator; they share a Report and go on after a
// failure. BrokenMainLoopInvariants adds a save and reload of the desktop and the stricter rules
// for a program at rest. CheckingHost runs that set from ReadKey, using the main loop's pass
// counter to tell the loop's own key reads from those made elsewhere.
constexpr int kLevelStep = 100;

// Collects the broken rules with what was found.
class Report {
 public:
  // The value is added only when the rule fails, as in "pointer hide count not negative (found
  // -1)".
  void Check(bool holds, const std::string& rule, long long found) {
    if (!holds) lines_.push_back(rule + " (found " + std::to_string(found) + ")");
  }
  void Check(bool holds, const std::string& rule) {
    if (!holds) lines_.push_back(rule);
  }
  // Moves the lines out, so it can be called only on a report that is given up, as
  // std::move(r).Lines().
  std::vector<std::string> Lines() && { return std::move(lines_); }

 private:
  std::vector<std::string> lines_;
};

// Both ends count as inside. A range whose low end is above its high end holds nothing, so the
// check then fails.
bool Within(long long value, long long low, long long high) { return value >= low && value <= high; }

// A float that names a variable slot: a whole number 0..100.
bool IsSlot(float value) {
  // A NaN fails the first comparison and so is no slot; 2.5 fails the last one.
  return value >= 0 && value < static_cast<float>(kVariableSlots) && std::trunc(value) == value;
}

bool IsTokenKind(TokenKind kind) {
  const int code = static_cast<int>(kind);
  // The kinds from LineEnd to Power are accepted as one run of codes, so a kind added between them
  // passes without a change here. Variable is tested by itself.
  return Within(code, static_cast<int>(TokenKind::LineEnd), static_cast<int>(TokenKind::Power)) ||
         kind == TokenKind::Variable;
}

void CheckScreen(Report& r) {
  // The bits of every pixel together, eight pixels at a time: the fuzzers check
  // after every input.
  static_assert(sizeof screen.pixels % sizeof(std::uint64_t) == 0);
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < screen.pixels.size(); i += sizeof bits) {
    std::uint64_t eight = 0;
    // Copying the bytes avoids reading the pixel array through a pointer of another type. Byte
    // order does not matter, since the mask below is the same for each byte.
    std::memcpy(&eight, screen.pixels.data() + i, sizeof eight);
    bits |= eight;
  }
  // A pixel of 0x12 leaves 0x10 in its byte of the sum, which the mask catches; colours up to 0x0F
  // leave nothing under it.
  r.Check((bits & 0xF0F0F0F0F0F0F0F0u) == 0, "screen pixels hold colours 0..15");
  r.Check(Within(screen.cursorRow, 1, kTextRows), "text cursor row in 1..43", screen.cursorRow);
  // The column may stand one past the last of the 80, while the row may not pass the last row.
  r.Check(Within(screen.cursorColumn, 1, kTextColumns + 1), "text cursor column in 1..81", screen.cursorColumn);
  r.Check(Within(screen.foreground, 0, 15), "foreground colour in 0..15", screen.foreground);
  r.Check(Within(screen.background, 0, 15), "background colour in 0..15", screen.background);
  r.Check(mouseDriver.hideCount >= 0, "pointer hide count not negative", mouseDriver.hideCount);
}

void CheckDesktop(Report& r) {
  r.Check(Within(desktop.currentGraph, 0, kGraphCount - 1), "current graph in 0..9", desktop.currentGraph);
  r.Check(Within(desktop.textItemCount, 0, kTextItemSlots), "text item count in 0..50", desktop.textItemCount);
  r.Check(desktop.graphs[kGraphCount].originX <= 0, "graph entry 10 never in use");
  r.Check(desktop.textItems[0].text.empty(), "text item slot 0 unused");
  // Goes through all 50 slots and not just those in the item count, so text left in a slot beyond
  // the count must keep to the limit too.
  for (int i = 1; i <= kTextItemSlots; ++i) {
    const std::size_t length = desktop.textItems[static_cast<std::size_t>(i)].text.size();
    r.Check(length <= static_cast<std::size_t>(kTextColumns), "text item " + std::to_string(i) + " at most 80 long",
            static_cast<long long>(length));
  }
  r.Check(Within(menus.menuCount, 0, kMenuColumns - 1), "menu count in 0..7", menus.menuCount);
  r.Check(Within(menus.selectedMenu, 0, kMenuColumns - 1), "selected menu in 0..7", menus.selectedMenu);
  r.Check(Within(menus.selectedItem, 0, kMenuRows - 1), "selected item in 0..10", menus.selectedItem);
  const EquationWindowState& w = equationWindow;
  // A right edge of 0 or less is taken as no window placed yet, and the corners are then not
  // checked. Otherwise left must be below right and top below bottom: left 10 with right 10 fails,
  // as the range ends at 9.
  if (w.windowRight > 0) {
    r.Check(Within(w.windowLeft, 0, w.windowRight - 1) && w.windowRight < kScreenWidth &&
                Within(w.windowTop, 0, w.windowBottom - 1) && w.windowBottom < kScreenHeight,
            "equation window corners in order on the screen");
  }
  r.Check(Within(pointer.mouseX, 0, kScreenWidth - 1), "main loop pointer x on the screen", pointer.mouseX);
  r.Check(Within(pointer.mouseY, 0, kScreenHeight - 1), "main loop pointer y on the screen", pointer.mouseY);
  r.Check(Within(pointer.leftButton, -1, 0), "left button -1 or 0", pointer.leftButton);
  r.Check(Within(pointer.rightButton, -1, 0), "right button -1 or 0", pointer.rightButton);
  constexpr std::array<std::string_view, 5> kManuals = {"", "Software.qvm", "Hardware.qvm", "Examples.qvm",
                                                        "ProdInfo.qvm"};
  bool knownManual = false;
  for (std::string_view name : kManuals) knownManual = knownManual || manualMemory.lastManualName == name;
  r.Check(knownManual, "remembered manual is one of the four");
}

void CheckTokens(Report& r) {
  const TokenList& t = language.tokens;
  r.Check(Within(t.count, 0, kMaxTokens), "token count in 0..100", t.count);
  r.Check(t.kind[0] == TokenKind::Invalid && t.level[0] == 0, "token 0 reads as no token");
  // A count out of range has been reported just above; it is then taken as 0, so that the loop
  // does not index past the token tables.
  const int count = Within(t.count, 0, kMaxTokens) ? t.count : 0;
  for (int i = 1; i <= count; ++i) {
    const auto index = static_cast<std::size_t>(i);
    const std::string token = "token " + std::to_string(i);
    const TokenKind kind = t.kind[index];
    r.Check(IsTokenKind(kind), token + " has a token kind", static_cast<int>(kind));
    // The reference evaluator ranks operators by level plus the code of their kind, so whole steps
    // of 100 keep nesting levels apart as long as those codes stay below 100.
    r.Check(t.level[index] >= 0 && t.level[index] % kLevelStep == 0, token + " level a multiple of 100, not negative",
            t.level[index]);
    switch (kind) {
      case TokenKind::Variable:
      case TokenKind::LineEnd:
      // For the two end tokens the slot is where the statement's result is stored, while for a
      // variable it is where the value is read.
      case TokenKind::StatementEnd: r.Check(IsSlot(t.value[index]), token + " names a variable slot"); break;
      case TokenKind::Function: r.Check(t.value[index] == 1 || t.value[index] == 15, token + " is SIN or IFF"); break;
      // The value of the other kinds is not restricted here; a number, for one, may hold any
      // value.
      default: break;
    }
  }
  if (count > 0) {
    r.Check(t.kind[static_cast<std::size_t>(count)] == TokenKind::LineEnd, "the last token is a line end");
    r.Check(TokensFitStacks(t), "the tokens fit the evaluator's stacks");
  }
  r.Check(Within(language.assignTarget, 0, kVariableSlots - 1), "assignment target a slot", language.assignTarget);
  r.Check(language.angleFactor == 1.0f || language.angleFactor == kDegreesFactor, "SIN in radians or degrees");
  // Once start-up has named them, the predefined variables keep their slots.
  if (!language.variableNames[kSlotX].empty()) {
    // Built on the first call and then kept, because these checks run very often. A change to the
    // slot constants or to the number of graphs is picked up by the loop.
    static const std::vector<std::pair<std::size_t, std::string>> kPredefined = [] {
      std::vector<std::pair<std::size_t, std::string>> names;
      for (int g = 0; g < kGraphCount; ++g) {
        const std::string digit = g == 0 ? "" : std::to_string(g);
        // Graph 0 has the bare names and the others add their digit: slot kSlotX is X and slot
        // kSlotX + 3 is X3.
        for (const auto& [slot, name] : {std::pair{kSlotX + g, "X"}, {kSlotY + g, "Y"}, {kSlotZ + g, "Z"}}) {
          names.emplace_back(static_cast<std::size_t>(slot), name + digit);
        }
      }
      names.emplace_back(kSlotT, "T");
      names.emplace_back(kSlotDraw, "DRAW");
      names.emplace_back(kSlotSound, "SOUND");
      return names;
    }();
    for (const auto& [slot, name] : kPredefined) {
      r.Check(language.variableNames[slot] == name, "variable slot " + std::to_string(slot) + " is " + name);
    }
  }
}

void CheckEvaluation(Report& r) {
  // Both pointers give the entry on top, counted from 1, so 0 is an empty stack and 10 a full one.
  r.Check(Within(evaluator.valuePointer, 0, kStackEntries), "value stack pointer in 0..10", evaluator.valuePointer);
  r.Check(Within(evaluator.operatorPointer, 0, kStackEntries), "operator stack pointer in 0..10",
          evaluator.operatorPointer);
  r.Check(Within(evaluator.lineGraph, 0, kGraphCount - 1), "line graph in 0..9", evaluator.lineGraph);
  r.Check(Within(evaluator.evaluating, 0, 1), "evaluating flag 0 or 1", evaluator.evaluating);
  // One past the last token is allowed, since a pass that runs through 100 tokens leaves its loop
  // with the index at 101.
  r.Check(Within(evaluator.tokenIndex, 0, kMaxTokens + 1), "token index in 0..101", evaluator.tokenIndex);
  r.Check(Within(plotRun.animating, 0, 1), "animating flag 0 or 1", plotRun.animating);
  r.Check(plotRun.editorResult == kEditorPlot || plotRun.editorResult == kEditorLeave ||
              plotRun.editorResult == kEditorRepaint,
          "editor result 0, 4 or 5", plotRun.editorResult);
  for (std::size_t line = 1; line < plotRun.ballImage.size(); ++line) {
    const float face = plotRun.ballImage[line];
    // A NaN fails each comparison and is reported like any other wrong face.
    r.Check(face == 0 || (face >= kFirstBallFace && face <= kLastFaceCode && std::trunc(face) == face),
            "line " + std::to_string(line) + " shows no face or a face 128..163");
  }
}

}  // namespace

std::vector<std::string> BrokenInvariants() {
  Report r;
  CheckScreen(r);
  CheckDesktop(r);
  CheckTokens(r);
  CheckEvaluation(r);
  return std::move(r).Lines();
}

std::vector<std::string> BrokenSaveRoundTrip() {
  // Captures the live state, writes it as text, parses that into a fresh DesktopFile and compares
  // the two. The live desktop is not replaced by what was read.
  const DesktopFile saved = CaptureDesktop(equationWindow, language.equationLines);
  DesktopFile read;
  std::string message;
  if (!ParseDesktopFile(FormatDesktopFile(saved), read, message)) {
    return {"the desktop saves as a file that does not open: " + message};
  }
  if (!(read == saved)) return {"the desktop saves as a file that opens as another desktop"};
  return {};
}

std::vector<std::string> BrokenMainLoopInvariants() {
  // Starts with the rules for any wait for input; the save check and the stricter rules only add
  // lines to these.
  std::vector<std::string> lines = BrokenInvariants();
  for (std::string& line : BrokenSaveRoundTrip()) lines.push_back(std::move(line));
  Report r;
  r.Check(mouseDriver.hideCount == 0, "pointer shown in the main loop (hide count 0)", mouseDriver.hideCount);
  r.Check(evaluator.evaluating == 0, "no evaluation under way in the main loop");
  r.Check(!plotRun.constantsPass, "no constants line under way in the main loop");
  r.Check(menus.selectedMenu == 0 && menus.selectedItem == 0, "no menu choice left over in the main loop");
  // The first title and the number of menus stand for the whole bar; the other titles are not
  // compared.
  r.Check(menus.menuTable[1][0] == " File       " && menus.menuCount == 6, "the desktop's menus in the main loop");
  // Each change has been recorded as a step, or amended into the present.
  r.Check(undo.currentText == nullptr || undo.currentText() == undo.history.Present(),
          "the desktop is undo's present in the main loop");
  for (std::string& line : std::move(r).Lines()) lines.push_back(std::move(line));
  return lines;
}

// Call GiveKeysHome after this and TakeBroken before it: both the keys still to give and the rules
// collected so far are dropped. With the poll mark at -1 and no idle pass remembered, the first
// pass of the new run is checked.
CheckingHost& CheckingHost::operator=(HeadlessHost&& other) {
  HeadlessHost::operator=(std::move(other));
  seenPass_ = 0;
  pollsAtPass_ = -1;
  lastPassIdle_ = false;
  keysHomeLeft_ = 0;
  keysHomeGiven_ = 0;
  passes_ = 0;
  passesAfterScript_ = 0;
  keysAfterScript_ = 0;
  broken_.clear();
  return *this;
}

std::string CheckingHost::ReadKey() {
  // The main loop counts a pass just before it reads the keyboard, so the first key
  // read after the count moved is the main loop's own. A count of 0 is a program
  // that has not reached its main loop yet (reset for a new run).
  if (mainLoop.passes == 0) seenPass_ = 0;
  // An unchanged count means that something other than the main loop is asking, so no rules are
  // checked. A key home is queued only when the script is done and no key is waiting, so it cannot
  // overtake scripted input. The first is Esc, the second Enter, and so on until the allowance is
  // used up.
  if (mainLoop.passes == seenPass_) {
    if (keysHomeLeft_ > 0 && ScriptDone() && PendingKeys() == 0) {
      --keysHomeLeft_;
      Key(keysHomeGiven_++ % 2 == 0 ? "\x1b" : "\r");
    }
    return HeadlessHost::ReadKey();
  }
  seenPass_ = mainLoop.passes;
  ++passes_;
  // Noted before the key is read, so a pass that itself takes the last of the script does not
  // count as one after it.
  const bool afterScript = ScriptDone();
  if (afterScript) ++passesAfterScript_;
  // A pass that follows an idle one (its key read and its mouse read, no key, no
  // button) finds the state that pass left: only the others are checked.
  const bool idleSince = Polls() - pollsAtPass_ == 2 && lastPassIdle_;
  pollsAtPass_ = Polls();
  // The limit is tested before a pass and not for each line, so the last pass checked may take the
  // list beyond 20.
  if (!idleSince && broken_.size() < 20) {
    for (const std::string& line : BrokenMainLoopInvariants()) {
      broken_.push_back("main-loop pass " + std::to_string(passes_) + ": " + line);
    }
  }
  std::string key = HeadlessHost::ReadKey();
  if (!key.empty() && ScriptDone()) ++keysAfterScript_;
  // Remembered for the next pass, which may skip its checks only if this one had neither a key nor
  // a button to act on.
  lastPassIdle_ = key.empty() && !Mouse().left && !Mouse().right;
  return key;
}

}  // namespace quorvantix::testing
