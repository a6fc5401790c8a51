// Keeping work: F2 saves the desktop to a file and F3 opens one, through a one-line
// prompt; F4 saves a picture of the screen; a file named at start-up is opened
// before the desktop is first drawn. The files themselves go through the Host.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "desktop/model.h"

namespace quorvantix {

struct FileResult;

// The prompt and report line: text row 41, across the whole screen.
inline constexpr int kFilePromptRow = 41;
// The name offered when no name has been used yet.
inline constexpr const char* kDefaultDesktopFileName = "quorvantix.qvx";

// Whether start-up opens the kept desktop (Host::OpenKeptDesktop).
enum class ResumeKept {
  No,
  Yes,     // --resume, or R on the set-up screen: as a file named on the command line
  IfKept,  // the page: when one is kept, and without a word when none is
};

struct FileCommandState {
  std::string lastName;     // the name last confirmed at the prompt, code page 437
  std::string startupFile;  // the file named on the command line (UTF-8); "" for none
  ResumeKept resume = ResumeKept::No;
  // The screen under the prompt line while a prompt or report shows there.
  std::array<std::uint16_t, 2 + 8 * 4 * 80 / 2> savedLine{};
  bool lineSaved = false;
};

extern FileCommandState fileCommands;

// F2: asks for a file name (offering the last one), asks Yes/No before replacing an
// existing file, saves the desktop with this window and equation text, and reports
// the outcome on the prompt line; a saved desktop is marked so for the kept desktop
// (Host::KeepDesktop). Esc at the prompt cancels and restores the line.
void SaveDesktopCommand(const EquationWindowState& window, const std::string& equationLines);

// F3: asks for a file name and reads it; a file dropped on the window or the page
// (`droppedFile`, the host's name for it) is read without asking. A file that cannot
// be read or is refused is reported on the prompt line, by the name of the file
// read, and changes nothing; a good one replaces the desktop, and the equation
// window and text in `window` and `equationLines` (nothing is redrawn), and the
// function returns true with report set, for the caller to show with
// ShowFileReport after it has repainted.
bool OpenDesktopCommand(EquationWindowState& window, std::string& equationLines, std::string& report,
                        const std::string& droppedFile = "");

// Ctrl+C: puts the equation text on the clipboard (lines ended by line feeds) and
// reports how many characters it holds.
void CopyEquationsCommand(const std::string& equationLines);

// The text that Ctrl+V pastes from the clipboard's UTF-8: line breaks (CR LF, LF or
// CR) become Enter's carriage return; other control codes and characters that code
// page 437 lacks are dropped.
std::string PastedText(std::string_view clipboardText);

// The key that copies a link to the desktop: F8, which browsers leave to the page
// (F6 moves to their address bar).
inline constexpr char kScanCopyLink = 66;
// Links longer than this are cut by some mail programs, chats and browsers.
inline constexpr std::size_t kLongLink = 8000;

// F8: copies a web address that opens this desktop in the browser edition and
// reports its length ("Link copied (N characters)"), saying so when it is long.
void CopyLinkCommand(const EquationWindowState& window, const std::string& equationLines);

// F4: saves the picture of the screen as it is now and reports its name.
void SavePictureCommand();

// Why a file could not be written, for a report line: the host's words, or a
// general one when it gave none.
std::string WriteFailureReason(const FileResult& result);

// Shows a one-line report on the prompt line, keeping what lay under it, until
// ClearFileReport.
void ShowFileReport(const std::string& report);

// Puts back what lay under a prompt or report; does nothing when none is shown.
void ClearFileReport();

// Puts back what lay under a report when the user acts (a key, or a button pressed),
// as the desktop's main loop reads them; does nothing when no report is shown.
void ClearFileReportOnInput(bool keyRead, bool buttonDown);

// At start-up: opens the file named on the command line, or the kept desktop as
// fileCommands.resume asks, into the desktop and into `window` and `equationLines`.
// True when the desktop was replaced; a file that cannot be read changes nothing, is
// reported on standard error, and `report` gets the line for ShowFileReport once the
// desktop is drawn.
bool OpenStartupFile(EquationWindowState& window, std::string& equationLines, std::string& report);

// Whether the host keeps a desktop that start-up could go on with.
bool DesktopIsKept();

}  // namespace quorvantix
