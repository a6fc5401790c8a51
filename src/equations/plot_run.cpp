// The plot run: the editor, then the parse, a first pass and the animation steps,
// with each line's point drawn as a segment, a moving character or a rolling ball.
#include "equations/plot_run.h"

#include <cmath>
#include <cstddef>

#include "desktop/drawing.h"
#include "desktop/model.h"
#include "desktop/undo.h"
#include "equations/editor_window.h"
#include "equations/evaluator.h"
#include "equations/language.h"
#include "equations/run_recording.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/numbers.h"
#include "platform/pacing.h"
#include "platform/pointer.h"
#include "platform/scope_exit.h"
#include "platform/screen.h"
#include "ui/menu_bar.h"

namespace quorvantix {

PlotRunState plotRun;

namespace {

// A point's lean per unit of Z: the square root of 1/2 to seven digits; the axes
// lean by the six-digit kDiagonal (desktop/model.h), three float steps more.
constexpr float kZDiagonal = 0.7071068f;

// Points are drawn only strictly inside this area.
constexpr float kVisibleLeft = 8;
constexpr float kVisibleRight = 631;
constexpr float kVisibleTop = 8;
constexpr float kVisibleBottom = 342;

bool Visible(float x, float y) {
  return x > kVisibleLeft && x < kVisibleRight && y > kVisibleTop && y < kVisibleBottom;
}

float& Variable(int slot) { return language.variableValues[static_cast<std::size_t>(slot)]; }

// The clock as the run reads it. The timer counts seconds since midnight, so a
// reading below the previous one means midnight has passed: the time origin moves
// back a day and T keeps counting up.
double ReadRunClock() {
  const double now = TimerSeconds();
  if (now < plotRun.lastClockReading) plotRun.timeOrigin = static_cast<float>(plotRun.timeOrigin - kSecondsPerDay);
  plotRun.lastClockReading = now;
  return now;
}

// Starts the run's time count at the current reading.
void StartClock() {
  plotRun.lastClockReading = TimerSeconds();
  plotRun.timeOrigin = static_cast<float>(plotRun.lastClockReading);
}

// An assignment to T: T counts on from the value assigned.
void AssignTime(float value) { plotRun.timeOrigin = static_cast<float>(TimerSeconds()) - value; }

// One evaluation pass. An assignment to T inside it sets the time origin from a
// fresh timer reading; the wrap check then restarts from there.
void EvaluatePass() {
  evaluator.lineGraph = 0;
  const float originBefore = plotRun.timeOrigin;
  EvaluateTokens();
  if (plotRun.timeOrigin != originBefore) {
    plotRun.lastClockReading = TimerSeconds();
  } else {
    ReadRunClock();
  }
}

// Marks the evaluation of the constants line, also when an error leaves it early.
struct ConstantsPass {
  ConstantsPass() { plotRun.constantsPass = true; }
  ~ConstantsPass() { plotRun.constantsPass = false; }
  ConstantsPass(const ConstantsPass&) = delete;
  ConstantsPass& operator=(const ConstantsPass&) = delete;
};

void SplitConstantsLine() {
  const std::string& text = language.equationLines;
  if (!text.empty() && text[0] == '!') {
    const std::size_t end = text.find(kCarriageReturn, 1);
    plotRun.constantsLine = text.substr(1, end);
    plotRun.equationBody = text.substr(end + 1);
  } else {
    plotRun.constantsLine.clear();
    plotRun.equationBody = text;
  }
}

void ResetGraphVariables() {
  for (int g = 0; g < kGraphCount; ++g) Variable(kSlotX + g) = desktop.graphs[static_cast<std::size_t>(g)].xMinValue;
  for (int slot = kSlotY; slot < kSlotT; ++slot) Variable(slot) = 0;
  Variable(kSlotT) = 0;
}

// A click halts the run as a key does (the only way on a tablet). The click is
// then used up: the run ends once the buttons are up again, so the editor that opens
// next does not take the same press as a click to plot.
bool ClickHalts() {
  ReadPointer();
  if (pointer.leftButton == 0 && pointer.rightButton == 0) return false;
  while (pointer.leftButton != 0 || pointer.rightButton != 0) ReadPointer();
  return true;
}

// Parses, evaluates once without animation and animates until X passes graph O's
// maximum or a key is pressed. False after a syntax error, which skips the animation.
bool PlotEquations() {
  MouseHideCursor();
  LocateCursor(1, 49);
  PrintText("Plotting...Press Space to Halt");
  std::string& text = language.equationLines;
  if (text.empty() || text.back() != kCarriageReturn) {
    text += kCarriageReturn;
    AmendStep();
  }
  SplitConstantsLine();
  ResetGraphVariables();

  const GraphEntry& graphO = desktop.graphs[0];
  if (!plotRun.constantsLine.empty()) {
    ParseEquations(plotRun.constantsLine);
    if (language.parseFailed) return false;
    // A constants line without statements ("!" alone) has nothing to evaluate.
    if (language.tokens.count > 0) {
      StartClock();
      plotRun.animating = 0;
      const ConstantsPass constantsPass;
      EvaluatePass();
    }
  }
  // Equation lines without a statement plot nothing: back to the editor.
  ParseEquations(plotRun.equationBody);
  if (language.tokens.count == 0) return false;

  MouseHideCursor();
  StartClock();
  plotRun.animating = 0;
  EvaluatePass();
  RecordRunStep();

  plotRun.animating = 1;
  plotRun.xStep = Variable(kSlotX) == graphO.xMinValue ? (graphO.xMaxValue - graphO.xMinValue) / 100.0f : 0.0f;
  Variable(kSlotT) = 0;
  StartClock();
  StartPacing(plotRun.pacer);
  while (Variable(kSlotX) <= graphO.xMaxValue) {
    // A machine of today makes a step in microseconds: without a pace the whole run
    // would be over before anyone saw it or could halt it.
    WaitForNextStep(plotRun.pacer, plotRun.stepsPerSecond);
    if (!ReadKey().empty()) break;
    if (ClickHalts()) break;
    Variable(kSlotX) += plotRun.xStep;
    // The reading may move the time origin, so it comes first.
    const double now = ReadRunClock();
    Variable(kSlotT) = static_cast<float>(now) - plotRun.timeOrigin;
    EvaluatePass();
    RecordRunStep();
    ++plotRun.stepsTaken;
  }
  return true;
}

// The screen point of graph g's X, Y and Z; false when it is past single precision.
bool ScreenPoint(int graph, float& x, float& y) {
  const GraphEntry& g = desktop.graphs[static_cast<std::size_t>(graph)];
  x = Variable(kSlotX + graph) * g.xScale + g.originX;
  y = Variable(kSlotY + graph) * g.yScale + g.originY;
  // Any zPosEnd but 0 applies Z, so a graph switched back to 2-D keeps its last zScale.
  if (g.zPosEnd != 0) {
    const float d = Variable(kSlotZ + graph) * g.zScale;
    x -= d * kZDiagonal;
    y += d * kZDiagonal;
  }
  return std::isfinite(x) && std::isfinite(y);
}

// A line's move from its previous point to its new one.
struct LineStep {
  float previousX;
  float previousY;
  float x;
  float y;

  bool PreviousVisible() const { return Visible(previousX, previousY); }
  bool CurrentVisible() const { return Visible(x, y); }
  // The mark at the previous point is erased only while animating.
  bool ErasesPrevious() const { return plotRun.animating == 1 && PreviousVisible(); }
};

// DRAW below 0 rolls a ball: the face shown at the previous point is erased and
// the face for DRAW put at the new one. shownFace is the face the line shows.
void RollBall(const LineStep& step, float draw, float& shownFace) {
  if (step.ErasesPrevious() && shownFace != 0) {
    PutImage(step.previousX - 7, step.previousY - 6, images.spriteStore, SpriteIndex(static_cast<int>(shownFace)),
             PutMode::PutXor);
  }
  shownFace = 0;
  if (!step.CurrentVisible()) return;
  // A face for every 10 units of DRAW, the 36 faces repeating every 360.
  const double turns = std::fmod(std::floor(-draw / 10.0) + 9.0, 36.0);
  const int face = kFirstBallFace + static_cast<int>(turns);
  PutImage(step.x - 7, step.y - 6, images.spriteStore, SpriteIndex(face), PutMode::PutXor);
  shownFace = static_cast<float>(face);
}

// DRAW above 0 moves the character with code DRAW mod 256.
void MoveCharacter(const LineStep& step, float draw) {
  // A DRAW past 16 bits is an overflow: nothing is put, but DRAW is still reset
  // after the line, so that the next run does not meet the same value again.
  std::int16_t code = 0;
  if (!ToInteger16(draw, code)) return;
  const int image = code % 256;
  // The image erased is the one for the current DRAW value.
  if (step.ErasesPrevious()) {
    PutImage(step.previousX - 4, step.previousY - 4, images.spriteStore, SpriteIndex(image), PutMode::PutXor);
  }
  if (step.CurrentVisible()) PutImage(step.x - 4, step.y - 4, images.spriteStore, SpriteIndex(image), PutMode::PutXor);
}

}  // namespace

void InstallPlotRun() { InstallEvaluatorHooks({PlotLineEnd, AssignTime}); }

void RunPlot() {
  // The editor names the keys that keep work in the title until the desktop is back.
  const ScopeExit programTitle([] { CurrentHost().SetTitle(kProgramTitle); });
  for (;;) {
    MouseShowCursor();
    EditEquations(equationWindow.windowLeft, equationWindow.windowTop, equationWindow.windowRight,
                  equationWindow.windowBottom, language.equationLines, plotRun.editorResult);
    if (plotRun.editorResult == kEditorRepaint) {
      MouseShowCursor();
      plotRun.editorResult = 0;
      RedrawDesktop();
      continue;
    }
    if (plotRun.editorResult == kEditorRecord) {
      plotRun.editorResult = kEditorPlot;
      StartRunRecording(plotRun.stepsPerSecond);
    }
    if (plotRun.editorResult != kEditorPlot) {
      MouseShowCursor();
      plotRun.editorResult = 0;
      RedrawDesktop();
      DrawMenuBar(desktop.currentGraph);
      return;
    }
    // A recording ends with the run: an error that restarts the main loop keeps what
    // was recorded, the end of the program drops it.
    try {
      if (PlotEquations()) MouseShowCursor();
    } catch (const ProgramEnded&) {
      AbandonRunRecording();
      throw;
    } catch (...) {
      FinishRunRecording();
      throw;
    }
  }
}

void StopPlotRun() { language.variableValues[kSlotX] = desktop.graphs[0].xMaxValue + 1.0f; }

void PlotLineEnd(std::int16_t line, std::int16_t graph) {
  // The constants line is not plotted, lines without point memory (past 50) and
  // graph numbers outside 0..9 draw nothing; DRAW is reset all the same.
  if (plotRun.constantsPass || line < 1 || line > kPointMemoryLines || graph < 0 || graph >= kGraphCount) {
    Variable(kSlotDraw) = 0;
    return;
  }
  const auto r = static_cast<std::size_t>(line);
  float x = 0;
  float y = 0;
  // A point that single precision cannot hold is an overflow, which ends the run;
  // the line keeps its previous point.
  if (!ScreenPoint(graph, x, y)) {
    Variable(kSlotDraw) = 0;
    RaiseError(kOverflow);
    return;
  }
  const LineStep step{plotRun.previousX[r], plotRun.previousY[r], x, y};
  const float draw = Variable(kSlotDraw);
  // ballImage is the face the line shows at its previous point, 0 for none: only a
  // face that was put is erased, so a step that drew none (DRAW −0 on the first pass
  // of "draw=-x", a curve step) leaves no stray image behind.
  float& shownFace = plotRun.ballImage[r];
  if (draw < 0) {
    RollBall(step, draw, shownFace);
  } else if (draw > 0) {
    shownFace = 0;
    MoveCharacter(step, draw);
  } else {
    shownFace = 0;
    if (plotRun.animating == 1 && step.PreviousVisible() && step.CurrentVisible()) {
      DrawLine(step.previousX, step.previousY, x, y);
    }
  }
  Variable(kSlotDraw) = 0;
  plotRun.previousX[r] = x;
  plotRun.previousY[r] = y;
}

}  // namespace quorvantix
