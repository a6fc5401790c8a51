// The one interface between the program and the machine: window, keys, mouse,
// clock, sound, the Yes/No box and files. The SDL host serves users; the headless
// host serves tests, benchmarks and fuzzers with scripted input and a virtual clock.
// The program draws into the global screen array (platform/screen.h) and never hands
// a picture over: the window's and the page's hosts present that array from inside
// their polls (every read of keys or mouse, Idle, Sleep, ToneSounding, ShowFrame),
// when it has changed and a frame is due. Both keep their input in PolledHost
// (hosts/host_input.h) and only translate their machine's events into it.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

namespace quorvantix {

struct Screen;

// The pointer and buttons as the host last saw them, in logical screen pixels.
struct MouseReading {
  int x = 0;
  int y = 0;
  bool left = false;
  bool right = false;
  // Wheel notches turned since the previous reading: positive away from the user.
  int wheelNotches = 0;
};

// How a file operation ended.
enum class FileStatus {
  Done,      // saved, or read whole
  Exists,    // nothing saved: a file of that name exists and was not to be replaced
  TooLarge,  // nothing read: the file is longer than the caller's limit
  Failed,    // nothing saved or read; the reason says why
};

struct FileResult {
  FileStatus status = FileStatus::Done;
  std::string reason;  // for Failed: a few words for a report line ("no such file")
};

enum class Replace { No, Yes };

// Whether a file written piece by piece is kept under its name or dropped at its end.
enum class Keep { No, Yes };

// Files written piece by piece at once: a recording's animation and its table.
inline constexpr int kStreamCount = 2;

// When the program hands the host the desktop to keep for the next session.
enum class KeepMoment {
  Step,    // after a change that undo takes back, and when the program ends
  Typing,  // after a key that changed the equation text, within a run of typing
  Saved,   // the desktop is also in a file: saved with F2, opened, or as the session began
};

class Host {
 public:
  virtual ~Host() = default;

  // The next key typed, "" when none is waiting: one code page 437 character, or
  // the character 0 followed by the PC scan code for keys without a character.
  virtual std::string ReadKey() = 0;
  // Whether a pointing device exists; asked once, at the mouse driver's reset.
  virtual bool HasMouse() = 0;
  virtual MouseReading ReadMouse() = 0;
  virtual void SetPointerVisible(bool visible) = 0;
  // Local wall-clock seconds since midnight, unquantised.
  virtual double SecondsSinceMidnight() = 0;
  // Starts a square-wave tone (0 Hz: silence of that length) and returns at once.
  virtual void StartTone(int frequencyHz, double durationSeconds) = 0;
  // Whether the previous tone still holds the speaker, so a new one must wait.
  virtual bool ToneSounding() = 0;
  virtual void Bell() = 0;
  // A modal box with Yes and No; 6 for Yes, 7 for No (also when no box can be shown).
  virtual int AskYesNo(const std::string& prompt, const std::string& title) = 0;
  // Called when the program waits for something outside it (a tone to end):
  // lets time pass briefly and keeps the window alive.
  virtual void Idle() = 0;

  // Files, named in UTF-8 (a path; a relative one from the current directory).
  // Saves the bytes under the name. The window's host writes a new file beside the
  // old one and renames it over, so a failed save leaves no half-written file; with
  // Replace::No an existing file is left alone and the result is Exists. The browser
  // edition offers the bytes as a download of that name.
  virtual FileResult SaveBytes(const std::string& name, std::string_view bytes, Replace replace) = 0;
  // Reads the whole file into bytes, or nothing when it is longer than maxBytes
  // (TooLarge). The browser edition may let the user pick the file instead, and then
  // sets name to the picked file's name.
  virtual FileResult OpenBytes(std::string& name, std::string& bytes, std::size_t maxBytes) = 0;
  // Saves a picture of the screen in 4:3, as the window shows it, under a new name
  // made from the local date and time (quorvantix-YYYYMMDD-HHMMSS.png), and sets
  // name to it.
  virtual FileResult SavePicture(const Screen& shown, std::string& name) = 0;
  // The clipboard's text in UTF-8; "" when it holds no text or cannot be read.
  virtual std::string ClipboardText() = 0;
  // Puts UTF-8 text on the clipboard; false when it cannot.
  virtual bool SetClipboardText(const std::string& text) = 0;
  // Puts on the clipboard a web address of the browser edition that opens this
  // desktop file's text, and sets linkLength to its length in characters. The
  // window has no address to make one with and says so.
  virtual FileResult CopyDesktopLink(std::string_view desktopText, std::size_t& linkLength) = 0;
  // A file dropped on the window or the page and not yet opened: the name to give
  // OpenBytes, which then reads that file; "" when none waits. Taking it forgets it.
  // The host queues F3's key with each drop, so that the program comes to take it.
  virtual std::string TakeDroppedFile() = 0;
  // A file written piece by piece, in slot 0..kStreamCount - 1. BeginStream starts it
  // under `name` (Exists when a file of that name is there: nothing is started); the
  // window's host writes a new file beside the name, as SaveBytes does. AppendStream
  // adds bytes. EndStream with Keep::Yes puts the file in place under its name (the
  // browser edition offers it as a download), with Keep::No drops it; a slot not
  // begun ends at once. After a failed Begin or Append the slot is ended and dropped.
  virtual FileResult BeginStream(int stream, const std::string& name) = 0;
  virtual FileResult AppendStream(int stream, std::string_view bytes) = 0;
  virtual FileResult EndStream(int stream, Keep keep) = 0;
  // The local date and time now, for the names of new files.
  virtual std::tm LocalTime() = 0;
  // The window's title (UTF-8): its title bar, or the line under the page's picture.
  virtual void SetTitle(const std::string& title) = 0;
  // Lets about `seconds` pass without using the processor, then returns. The window
  // stays alive meanwhile: events are taken and keys buffered, due frames shown.
  // The headless host advances its virtual clock by that much instead of waiting.
  virtual void Sleep(double seconds) = 0;
  // The screen now holds a whole picture that the program is about to take apart
  // again before its next poll (a drag has drawn its moving object and erases it
  // before it reads the mouse). A window shows it now if a frame is due, and shows
  // no changes at the poll that follows, which would catch the picture half erased.
  // Never waits; a host without a window ignores it.
  virtual void ShowFrame() = 0;

  // The kept desktop: the desktop file's text of the latest desktop, kept where the
  // next session finds it (a file in the user's state folder, the page's local
  // storage). A host keeps it at the moments it chooses; a failure is the host's to
  // report and never stops the program.
  virtual void KeepDesktop(std::string_view text, KeepMoment moment) = 0;
  // Reads the kept desktop as OpenBytes reads a file, and sets name to what a report
  // calls it; Failed with the reason "nothing is kept" when there is none.
  virtual FileResult OpenKeptDesktop(std::string& name, std::string& bytes, std::size_t maxBytes) = 0;
};

// The reason OpenKeptDesktop gives when no desktop is kept.
inline constexpr const char* kNothingKept = "nothing is kept";

// Installs the host that every service talks to; the caller keeps it alive.
void InstallHost(Host* host);
Host& CurrentHost();

// Thrown by EndProgram (which a host calls too when its window is closed); caught in main.
struct ProgramEnded {
  int exitStatus = 0;
};

// Ends the run and returns to the operating system.
[[noreturn]] void EndProgram();

// Tells the installed host that the screen holds a whole picture (Host::ShowFrame).
void ShowFrame();

}  // namespace quorvantix
