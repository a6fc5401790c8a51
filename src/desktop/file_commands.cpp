// The prompt line of F2, F3 and F4, in the manner of Insert Text's typing line: a
// label, the name being typed and a "_" cursor, printed over what the screen shows
// there, which is put back when the prompt or its report goes.
#include "desktop/file_commands.h"

#include <iostream>
#include <string_view>

#include "desktop/desktop_file.h"
#include "desktop/undo.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "platform/utf8.h"

namespace quorvantix {

FileCommandState fileCommands;

namespace {

constexpr int kLineTop = (kFilePromptRow - 1) * kCellSize;
constexpr std::size_t kMaxNameLength = 200;
constexpr unsigned char kFirstPrintable = 32;

static_assert(sizeof(FileCommandState::savedLine) / sizeof(std::uint16_t) >= 2 + 8 * 4 * (kScreenWidth / 8) / 2,
              "the saved line holds one text row across the screen");

// The next key. The mouse is read too and its clicks are dropped, so that a click
// made while the prompt is up does not act on the editor afterwards.
std::string WaitForKey() {
  std::string key;
  std::int16_t x = 0, y = 0, left = 0, right = 0;
  while (key.empty()) {
    MouseStatus(y, x, left, right);
    key = ReadKey();
  }
  return key;
}

void SaveLine() {
  if (fileCommands.lineSaved) return;
  CaptureImage(0, kLineTop, kScreenWidth - 1, kLineTop + kCellSize - 1, fileCommands.savedLine, 0);
  fileCommands.lineSaved = true;
}

// Prints the text over the whole row; a text longer than the row shows its end,
// where the typing is.
void ShowLine(std::string_view text) {
  std::string shown(text);
  if (shown.size() > static_cast<std::size_t>(kTextColumns)) {
    shown = shown.substr(shown.size() - static_cast<std::size_t>(kTextColumns));
  }
  shown.resize(static_cast<std::size_t>(kTextColumns), ' ');
  MouseHideCursor();
  SetTextColor(15, 0);
  LocateCursor(kFilePromptRow, 1);
  PrintText(shown);
  MouseShowCursor();
}

// "…" is not in the character set: a name shortened in the middle shows three dots.
constexpr std::string_view kShortened = "...";

// The report line "lead name tail" within the row: a name that does not fit keeps its
// start and its end, and what lies between becomes "...", so that what happened and
// why always show.
std::string Report(std::string_view lead, std::string_view name, std::string_view tail) {
  const auto columns = static_cast<std::size_t>(kTextColumns);
  std::string line = std::string(lead) + std::string(name) + std::string(tail);
  if (line.size() <= columns) return line;
  const std::size_t around = lead.size() + tail.size() + kShortened.size();
  if (around >= columns) return (std::string(lead) + std::string(kShortened) + std::string(tail)).substr(0, columns);
  const std::size_t kept = columns - around;
  const std::size_t front = (kept + 1) / 2;
  return std::string(lead) + std::string(name.substr(0, front)) + std::string(kShortened) +
         std::string(name.substr(name.size() - (kept - front))) + std::string(tail);
}

std::string OfferedName() {
  return fileCommands.lastName.empty() ? std::string(kDefaultDesktopFileName) : fileCommands.lastName;
}

// Lets the user edit the name after the label; false when Esc cancels. Enter with an
// empty name only beeps. Control codes and extended keys are not part of names.
bool AskFileName(std::string_view label, std::string& name) {
  for (;;) {
    ShowLine(std::string(label) + name + "_");
    const std::string key = WaitForKey();
    if (key.size() > 1) continue;
    const auto code = static_cast<unsigned char>(key[0]);
    if (code == kEscape) return false;
    if (code == kCarriageReturn) {
      if (!name.empty()) return true;
      Beep();
    } else if (code == kBackspace) {
      if (!name.empty()) name.pop_back();
    } else if (code >= kFirstPrintable) {
      if (name.size() < kMaxNameLength) {
        name += key[0];
      } else {
        Beep();
      }
    }
  }
}

enum class Answer { Yes, No, Cancel };

// The question on the prompt line: Y replaces, N goes back to the name, Esc cancels.
Answer AskReplace(const std::string& name) {
  ShowLine(Report("Replace ", name, "? (Y/N)_"));
  for (;;) {
    const std::string key = WaitForKey();
    if (key.size() > 1) continue;
    switch (key[0]) {
      case 'Y':
      case 'y': return Answer::Yes;
      case 'N':
      case 'n': return Answer::No;
      case kEscape: return Answer::Cancel;
      default: break;
    }
  }
}

// Checks the bytes a read brought; the message says why it failed.
bool CheckDesktop(const FileResult& result, const std::string& bytes, DesktopFile& file, std::string& message) {
  switch (result.status) {
    case FileStatus::Done: return ParseDesktopFile(bytes, file, message);
    case FileStatus::TooLarge: message = "the file is larger than 1 MB"; return false;
    case FileStatus::Exists:
    case FileStatus::Failed: break;
  }
  message = result.reason.empty() ? "it cannot be read" : result.reason;
  return false;
}

// Reads and checks a desktop file through the host.
bool ReadDesktop(std::string& name, DesktopFile& file, std::string& message) {
  std::string bytes;
  const FileResult result = CurrentHost().OpenBytes(name, bytes, kDesktopFileMaxBytes);
  return CheckDesktop(result, bytes, file, message);
}

// Reads and checks the kept desktop; name is set to what the host calls it.
bool ReadKeptDesktop(std::string& name, DesktopFile& file, std::string& message) {
  std::string bytes;
  const FileResult result = CurrentHost().OpenKeptDesktop(name, bytes, kDesktopFileMaxBytes);
  return CheckDesktop(result, bytes, file, message);
}

// A name typed at the prompt as the host takes it, and a host's name as the prompt
// shows it (without the characters code page 437 lacks).
std::string HostName(const std::string& name) { return Utf8FromCodePage437(name); }
std::string ShownName(const std::string& hostName) { return CodePage437FromUtf8(hostName); }

// Whether the prompt can offer the host's name again and reach the same file.
bool Representable(const std::string& hostName) {
  const std::string shown = ShownName(hostName);
  if (HostName(shown) != hostName) return false;
  for (const char c : shown) {
    if (static_cast<unsigned char>(c) < kFirstPrintable) return false;
  }
  return !shown.empty() && shown.size() <= kMaxNameLength;
}

}  // namespace

void ShowFileReport(const std::string& report) {
  SaveLine();
  ShowLine(report);
}

void ClearFileReport() {
  if (!fileCommands.lineSaved) return;
  MouseHideCursor();
  PutImage(0, kLineTop, fileCommands.savedLine, 0, PutMode::PutCopy);
  MouseShowCursor();
  fileCommands.lineSaved = false;
}

void SaveDesktopCommand(const EquationWindowState& window, const std::string& equationLines) {
  SaveLine();
  std::string name = OfferedName();
  for (;;) {
    if (!AskFileName("Save desktop as: ", name)) {
      ClearFileReport();
      return;
    }
    fileCommands.lastName = name;
    const std::string bytes = FormatDesktopFile(CaptureDesktop(window, equationLines));
    FileResult result = CurrentHost().SaveBytes(HostName(name), bytes, Replace::No);
    if (result.status == FileStatus::Exists) {
      const Answer answer = AskReplace(name);
      if (answer == Answer::Cancel) {
        ClearFileReport();
        return;
      }
      if (answer == Answer::No) continue;
      result = CurrentHost().SaveBytes(HostName(name), bytes, Replace::Yes);
    }
    if (result.status == FileStatus::Done) {
      KeepSaved(bytes);
      ShowLine(Report("Saved ", name, ""));
    } else {
      ShowLine(Report("Cannot save ", name, ": " + WriteFailureReason(result)));
    }
    return;
  }
}

bool OpenDesktopCommand(EquationWindowState& window, std::string& equationLines, std::string& report,
                        const std::string& droppedFile) {
  SaveLine();
  std::string name;
  if (droppedFile.empty()) {
    name = OfferedName();
    if (!AskFileName("Open desktop: ", name)) {
      ClearFileReport();
      return false;
    }
    fileCommands.lastName = name;
  } else {
    name = ShownName(droppedFile);
  }
  std::string hostName = droppedFile.empty() ? HostName(name) : droppedFile;
  const std::string askedFor = hostName;
  DesktopFile file;
  std::string message;
  const bool read = ReadDesktop(hostName, file, message);
  // The browser edition's file picker may have chosen another file: the report and
  // the next prompt name the file read.
  if (hostName != askedFor) name = ShownName(hostName);
  if ((hostName != askedFor || !droppedFile.empty()) && Representable(hostName)) fileCommands.lastName = name;
  if (!read) {
    ShowLine(Report("Cannot open ", name, ": " + message));
    return false;
  }
  ClearFileReport();
  ApplyDesktop(file, window, equationLines);
  report = Report("Opened ", name, "");
  return true;
}

void CopyEquationsCommand(const std::string& equationLines) {
  std::string text;
  for (const char c : equationLines) {
    text += static_cast<unsigned char>(c) == kCarriageReturn ? std::string("\n") : Utf8FromCodePage437({&c, 1});
  }
  if (CurrentHost().SetClipboardText(text)) {
    ShowFileReport("Equations copied (" + std::to_string(equationLines.size()) + " characters)");
  } else {
    ShowFileReport("Cannot copy the equations: the clipboard cannot be written");
  }
}

std::string PastedText(std::string_view clipboardText) {
  std::string text;
  // Code page 437 draws pictures for the control codes (U+266A is 13, a carriage
  // return to the editor): only the line breaks become control codes.
  const auto addLine = [&text](std::string_view line) {
    for (const char c : CodePage437FromUtf8(line)) {
      if (static_cast<unsigned char>(c) >= kFirstPrintable) text += c;
    }
  };
  std::size_t start = 0;
  for (std::size_t i = 0; i < clipboardText.size(); ++i) {
    const char c = clipboardText[i];
    if (c != '\r' && c != '\n') continue;
    addLine(clipboardText.substr(start, i - start));
    text += kCarriageReturn;
    if (c == '\r' && i + 1 < clipboardText.size() && clipboardText[i + 1] == '\n') ++i;
    start = i + 1;
  }
  addLine(clipboardText.substr(start));
  return text;
}

void CopyLinkCommand(const EquationWindowState& window, const std::string& equationLines) {
  const std::string bytes = FormatDesktopFile(CaptureDesktop(window, equationLines));
  std::size_t length = 0;
  const FileResult result = CurrentHost().CopyDesktopLink(bytes, length);
  if (result.status != FileStatus::Done) {
    ShowFileReport("Cannot copy a link: " +
                   (result.reason.empty() ? "the clipboard cannot be written" : result.reason));
  } else if (length > kLongLink) {
    ShowFileReport("Link copied (" + std::to_string(length) + " characters; some places cut links over 8,000)");
  } else {
    ShowFileReport("Link copied (" + std::to_string(length) + " characters)");
  }
}

std::string WriteFailureReason(const FileResult& result) {
  return result.reason.empty() ? "it cannot be written" : result.reason;
}

void SavePictureCommand() {
  // The picture shows the screen as it is before the report covers a line of it.
  std::string name;
  const FileResult result = CurrentHost().SavePicture(screen, name);
  if (result.status == FileStatus::Done) {
    ShowFileReport(Report("Saved ", ShownName(name), ""));
  } else {
    ShowFileReport("Cannot save the picture: " + WriteFailureReason(result));
  }
}

void ClearFileReportOnInput(bool keyRead, bool buttonDown) {
  if (fileCommands.lineSaved && (keyRead || buttonDown)) ClearFileReport();
}

bool OpenStartupFile(EquationWindowState& window, std::string& equationLines, std::string& report) {
  report.clear();
  const bool kept = fileCommands.startupFile.empty();
  if (kept && fileCommands.resume == ResumeKept::No) return false;
  std::string name = fileCommands.startupFile;
  DesktopFile file;
  std::string message;
  if (!(kept ? ReadKeptDesktop(name, file, message) : ReadDesktop(name, file, message))) {
    if (kept && fileCommands.resume == ResumeKept::IfKept && message == kNothingKept) return false;
    std::cerr << "quorvantix: cannot open " << name << ": " << message << "\n";
    report = Report("Cannot open ", ShownName(name), ": " + message);
    return false;
  }
  ApplyDesktop(file, window, equationLines);
  // F2 offers a file named at start-up, not the kept desktop's place.
  if (!kept && Representable(name)) fileCommands.lastName = ShownName(name);
  return true;
}

bool DesktopIsKept() {
  std::string name;
  std::string bytes;
  const FileResult result = CurrentHost().OpenKeptDesktop(name, bytes, kDesktopFileMaxBytes);
  return result.status != FileStatus::Failed || result.reason != kNothingKept;
}

}  // namespace quorvantix
