// Start-up: every image the later drawing puts is built here by drawing on the
// screen and capturing the block, so that text, digits and balls can be put at
// any pixel and combined by exclusive-or.
#include "core/startup.h"

#include <cmath>
#include <string>
#include <string_view>

#include "core/error_trap.h"
#include "core/main_loop.h"
#include "desktop/desktop_file.h"
#include "desktop/drawing.h"
#include "desktop/file_commands.h"
#include "desktop/model.h"
#include "desktop/undo.h"
#include "equations/editor_window.h"
#include "equations/language.h"
#include "equations/plot_run.h"
#include "equations/undo_commands.h"
#include "platform/errors.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/screen.h"
#include "ui/labels.h"
#include "ui/menu_bar.h"

namespace quorvantix {

namespace {

constexpr char kFullBlock = static_cast<char>(219);
constexpr int kPromptRow = 25;  // empty on the set-up screen
constexpr std::string_view kPrompt = "    Press any key to begin.";
constexpr std::string_view kResumePrompt = "    Press R to go on with the last desktop.";

// Prints one character into cell (1, 1) and captures the cell into its sprite slot.
void CaptureGlyph(int code, int slot) {
  LocateCursor(1, 1);
  PrintText(std::string(1, static_cast<char>(code)));
  CaptureImage(0, 0, 7, 7, images.spriteStore, SpriteIndex(slot));
}

// Face k shows a long hand at angle k/6 radians, a short hand 2.356 further and a
// dot 1.257 further; putting the faces in turn shows a rolling ball.
void BuildBallFaces() {
  for (int k = 0; k < kBallFaceCount; ++k) {
    LocateCursor(1, 1);
    PrintLine("  ");
    PrintLine("  ");
    // The step numerator 6 is 2π taken to the nearest whole number.
    const float a = static_cast<float>(k * 6) / 36.0f;
    const float p1x = 7.0f * std::sin(a);
    const float p1y = 5.0f * std::cos(a);
    const float p2x = std::sin(a + 2.356f);
    const float p2y = 0.73f * std::cos(a + 2.356f);
    const float p3x = 4.0f * std::sin(a + 1.257f);
    const float p3y = 3.0f * std::cos(a + 1.257f);
    DrawCircle(7, 7, 7);
    DrawLine(7, 7, 7.0f + p1x, 7.0f + p1y);
    DrawLine(7, 7, 7.0f + p2x, 7.0f + p2y);
    SetPixel(7.0f + p3x, 7.0f + p3y);
    CaptureImage(0, 0, 15, 12, images.spriteStore, SpriteIndex(kFirstBallFace + k));
  }
}

void FillInitialModel() {
  desktop.textItemCount = 1;
  equationWindow.windowLeft = 0;
  equationWindow.windowTop = static_cast<std::int16_t>(desktop.screenMaxY - 48);
  equationWindow.windowRight = desktop.screenMaxX;
  equationWindow.windowBottom = desktop.screenMaxY;
  language.equationLines = "Y=X";
  for (int g = 0; g < kGraphCount; ++g) desktop.graphs[static_cast<std::size_t>(g)].originX = -1.0f;
  desktop.currentGraph = 0;

  GraphEntry& graphO = desktop.graphs[0];
  graphO.originX = 100;
  graphO.originY = 225;
  SetAxis(graphO, Axis::X, {.negEnd = 0, .posEnd = 350, .minValue = 0, .maxValue = 100});
  SetAxis(graphO, Axis::Y, {.negEnd = 0, .posEnd = 200, .minValue = 0, .maxValue = 100});
  SetAxis(graphO, Axis::Z, {});

  auto name = [](int slot, std::string text) {
    language.variableNames[static_cast<std::size_t>(slot)] = std::move(text);
  };
  name(kSlotX, "X");
  name(kSlotY, "Y");
  name(kSlotZ, "Z");
  for (int n = 1; n <= 9; ++n) {
    const char digit = static_cast<char>('0' + n);
    name(kSlotX + n, std::string("X") + digit);
    name(kSlotY + n, std::string("Y") + digit);
    name(kSlotZ + n, std::string("Z") + digit);
  }
  name(kSlotT, "T");
  name(kSlotDraw, "DRAW");
  language.variableValues[kSlotDraw] = 0.0f;
  name(kSlotSound, "SOUND");
  language.variableValues[kSlotSound] = 0.0f;
}

// The desktop file's text of the desktop as it is now, with the equation window and text.
std::string CurrentDesktopText() { return FormatDesktopFile(CaptureDesktop(equationWindow, language.equationLines)); }

// Any key continues, Esc included, and so does a click of either mouse button; the
// key is returned ("" for a click), and the click is waited out, so that its button
// is up before the desktop reads the mouse and a click on a graph's origin moves nothing.
std::string WaitForKeyOrClick() {
  std::int16_t x = 0, y = 0, left = 0, right = 0;
  for (;;) {
    if (std::string key = ReadKey(); !key.empty()) return key;
    MouseStatus(y, x, left, right);
    if (left != 0 || right != 0) break;
  }
  while (left != 0 || right != 0) MouseStatus(y, x, left, right);
  return "";
}

}  // namespace

void StartUp() {
  images.screenSaveBuffer.fill(0);
  SetScreenMode();
  MouseInit();

  ClearScreen();
  LocateCursor(1, 1);
  PrintLine(std::string(12, kFullBlock));
  CaptureImage(0, 0, 95, 7, images.highlightBar, 0);
  ClearScreen();

  InstallErrorTrap(HandleError);
  InstallPlotRun();
  desktop.screenMaxX = 639;
  desktop.screenMaxY = 349;

  // Codes 0..9 are not printed: their slots get the digits below.
  for (int code = 10; code <= 127; ++code) CaptureGlyph(code, code);

  std::string title = "Quorvantix";
  std::int16_t mode = kScaledBox;
  DrawLabel(40, 40, 550, 100, title, 0.0f, mode);
  // The scaled title leaves its unscaled pattern on the top text row.
  LocateCursor(1, 1);
  PrintText(std::string(10, ' '));
  LocateCursor(3, 1);
  PrintText("Setting up Quorvantix Version 1.01 . . .");

  for (int code = 48; code <= 57; ++code) CaptureGlyph(code, code - 48);

  LocateCursor(16, 1);
  SetTextColor(11, 0);
  PrintLine("    The Ultimate Math and Science Tool from Veltrane Labs!");
  PrintLine("");
  PrintLine("    For Teachers, Students, Researchers and Hobbyists.");
  PrintLine("");
  PrintLine("    3D Analysis, Simulations, Multiple Graphs, Real Data Measurement...");
  PrintLine("");
  PrintLine("    See On-Line Manuals for more Information.");
  SetTextColor(15, 0);

  BuildBallFaces();
  LocateCursor(1, 1);
  PrintLine("  ");
  PrintText("  ");

  for (int code = 165; code <= 255; ++code) CaptureGlyph(code, code);

  FillInitialModel();
  // The progress line is over: blank its row and say what to do.
  LocateCursor(3, 1);
  PrintLine(std::string(kTextColumns, ' '));
  LocateCursor(kPromptRow, 1);
  PrintText(kPrompt);
  // A desktop kept from the last session is offered when no other is to be opened.
  const bool offerKept = fileCommands.startupFile.empty() && fileCommands.resume == ResumeKept::No && DesktopIsKept();
  if (offerKept) {
    LocateCursor(kPromptRow + 2, 1);
    PrintText(kResumePrompt);
  }

  const std::string key = WaitForKeyOrClick();
  if (offerKept && (key == "R" || key == "r")) fileCommands.resume = ResumeKept::Yes;

  // A desktop file named on the command line replaces the start-up desktop and is
  // shown as it was saved, without the hints, which would print over its items.
  std::string report;
  const bool opened = OpenStartupFile(equationWindow, language.equationLines, report);
  DrawMenuBar(desktop.currentGraph);
  RedrawDesktop();
  if (!opened) {
    LocateCursor(40, 1);
    PrintLine("          Press Esc key to enter and plot equations.");
    PrintLine("          Press the Esc key again to get back to this window.");
  }
  // Why the file named on the command line was not opened, until the user acts.
  if (!report.empty()) ShowFileReport(report);
  StartUndo(CurrentDesktopText);
  MainLoop();
}

}  // namespace quorvantix
