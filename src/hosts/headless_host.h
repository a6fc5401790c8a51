// A host without a window for tests, benchmarks and fuzzers: a script of keys and
// mouse events, a virtual clock advanced by the script and by every poll, a log of
// tones and bells, a scripted answer for the Yes/No box, an optional missing mouse,
// and files and the kept desktop in memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hosts/dropped_file.h"
#include "platform/host.h"
#include "platform/screen.h"

namespace quorvantix {

// Thrown when the script is used up and the program has polled on for a while.
struct ScriptEnded {};

class HeadlessHost : public Host {
 public:
  struct Tone {
    int frequencyHz = 0;
    double startSeconds = 0;
    double durationSeconds = 0;
  };

  // Virtual seconds that one poll of the keyboard or the mouse takes.
  static constexpr double kPollSeconds = 0.001;

  HeadlessHost();

  // Script building; steps run in order. Keys go into the keyboard buffer as soon
  // as they are reached; each mouse step is applied at one mouse read of its own,
  // so every press, move and release is seen by the program.
  HeadlessHost& Key(std::string key);
  HeadlessHost& Type(std::string_view text);  // one key per character
  HeadlessHost& ExtendedKey(char scanCode);   // the character 0 and the scan code
  HeadlessHost& MoveMouse(int x, int y);
  HeadlessHost& PressLeft();
  HeadlessHost& ReleaseLeft();
  HeadlessHost& PressRight();
  HeadlessHost& ReleaseRight();
  // Press at (x1, y1), move in steps to (x2, y2), release there.
  HeadlessHost& Drag(int x1, int y1, int x2, int y2, int steps = 4);
  HeadlessHost& Click(int x, int y);
  // Turns the wheel by this many notches (positive away from the user).
  HeadlessHost& Wheel(int notches);
  // Holds the script until the virtual clock has advanced by this much.
  HeadlessHost& Wait(double seconds);
  // Drops the file of this name on the window: it waits for TakeDroppedFile, and
  // F3's key goes into the keyboard buffer, as a real host does.
  HeadlessHost& Drop(std::string name);

  // Polls allowed after the script is used up before ScriptEnded is thrown.
  void SetSettlePolls(long polls) { settlePolls_ = polls; }
  void SetHasMouse(bool hasMouse) { hasMouse_ = hasMouse; }
  void SetMessageBoxAnswer(int answer) { messageBoxAnswer_ = answer; }
  void SetClock(double secondsSinceMidnight) { now_ = secondsSinceMidnight; }
  // Keeps a copy of the screen at each ShowFrame, for tests of what a window shows.
  void KeepShownFrames(bool keep) { keepShownFrames_ = keep; }

  double Now() const { return now_; }
  bool ScriptDone() const { return steps_.empty(); }
  long Polls() const { return polls_; }
  const std::vector<Tone>& Tones() const { return tones_; }
  int Bells() const { return bells_; }
  int MessageBoxes() const { return messageBoxes_; }
  const std::string& LastMessageBoxPrompt() const { return lastPrompt_; }
  const std::string& LastMessageBoxTitle() const { return lastTitle_; }
  bool PointerVisible() const { return pointerVisible_; }
  const MouseReading& Mouse() const { return mouse_; }
  int PendingKeys() const { return static_cast<int>(keys_.size()); }
  double SleptSeconds() const { return sleptSeconds_; }
  int FramesShown() const { return framesShown_; }
  // The screen at the last ShowFrame (with KeepShownFrames), all 0 before one.
  const std::vector<std::uint8_t>& LastShownFrame() const { return lastShownFrame_; }

  // Files live in memory, by name. A failure reason set here makes every save and
  // open fail with it until it is cleared with "".
  void SetFile(const std::string& name, std::string bytes) { files_[name] = std::move(bytes); }
  // The bytes saved under a name, nullptr when there is no such file.
  const std::string* File(const std::string& name) const;
  const std::map<std::string, std::string>& Files() const { return files_; }
  void SetFileFailure(std::string reason) { fileFailure_ = std::move(reason); }
  // The date pictures and recordings are named with; the time of day is the virtual clock's.
  void SetDate(int year, int month, int day);
  // Makes the next open read this file instead of the one asked for and say so in
  // the name, as the browser's file picker does.
  void SetPickedFile(std::string name) { pickedFile_ = std::move(name); }
  // The clipboard's text (UTF-8); a failure makes every clipboard use fail.
  void SetClipboard(std::string text) { clipboard_ = std::move(text); }
  const std::string& Clipboard() const { return clipboard_; }
  void SetClipboardFailure(bool fails) { clipboardFails_ = fails; }
  // A link is the desktop's text after "#desktop=", uncoded: its length stands in
  // for the browser edition's.
  static constexpr std::string_view kLinkStart = "#desktop=";
  // Bytes that streams may still write, all together, before an append fails as on
  // a full disk; unlimited at first.
  void SetStreamRoom(std::size_t bytes) { streamRoom_ = bytes; }
  // Whether a stream is being written (begun and not ended).
  bool StreamOpen(int stream) const;
  // Every title the program has set, in order.
  const std::vector<std::string>& Titles() const { return titles_; }

  // The kept desktop: what the program handed over, in order, and the text it finds
  // at start-up (none until set).
  struct Kept {
    std::string text;
    KeepMoment moment = KeepMoment::Step;
  };
  const std::vector<Kept>& KeptDesktops() const { return kept_; }
  void SetKeptDesktop(std::string text) {
    keptAtStart_ = std::move(text);
    hasKept_ = true;
  }
  static constexpr const char* kKeptDesktopName = "kept.qvx";

  // Host
  std::string ReadKey() override;
  bool HasMouse() override { return hasMouse_; }
  MouseReading ReadMouse() override;
  void SetPointerVisible(bool visible) override { pointerVisible_ = visible; }
  double SecondsSinceMidnight() override { return now_; }
  void StartTone(int frequencyHz, double durationSeconds) override;
  bool ToneSounding() override;
  void Bell() override { ++bells_; }
  int AskYesNo(const std::string& prompt, const std::string& title) override;
  void Idle() override;
  FileResult SaveBytes(const std::string& name, std::string_view bytes, Replace replace) override;
  FileResult OpenBytes(std::string& name, std::string& bytes, std::size_t maxBytes) override;
  FileResult SavePicture(const Screen& shown, std::string& name) override;
  FileResult BeginStream(int stream, const std::string& name) override;
  FileResult AppendStream(int stream, std::string_view bytes) override;
  FileResult EndStream(int stream, Keep keep) override;
  std::tm LocalTime() override;
  void SetTitle(const std::string& title) override { titles_.push_back(title); }
  void Sleep(double seconds) override;
  void ShowFrame() override;
  std::string ClipboardText() override { return clipboardFails_ ? "" : clipboard_; }
  bool SetClipboardText(const std::string& text) override;
  FileResult CopyDesktopLink(std::string_view desktopText, std::size_t& linkLength) override;
  std::string TakeDroppedFile() override { return TakeDrop(dropped_); }
  void KeepDesktop(std::string_view text, KeepMoment moment) override;
  FileResult OpenKeptDesktop(std::string& name, std::string& bytes, std::size_t maxBytes) override;

 private:
  struct Stream {
    bool open = false;
    std::string name;
    std::string bytes;
  };

  enum class StepKind { Key, Move, Press, Release, Wheel, Wait, Drop };
  enum class Button { Left, Right };
  struct Step {
    StepKind kind = StepKind::Key;
    std::string key;
    int x = 0;
    int y = 0;  // the notches of a Wheel step
    Button button = Button::Left;
    double seconds = 0;
    double waitUntil = -1;  // set when a Wait step reaches the head
    long blockedPolls = 0;  // polls a mouse step has waited for a mouse read
  };

  enum class PollKind { Keyboard, Mouse, Other };
  void Poll(PollKind kind);
  void ApplyMouseStep(const Step& step);

  std::deque<Step> steps_;
  std::deque<std::string> keys_;
  MouseReading mouse_;
  std::vector<Tone> tones_;
  double toneEnd_ = 0;
  double now_ = 12 * 3600.0;
  long polls_ = 0;
  long idlePolls_ = 0;
  long settlePolls_ = 2000;
  bool hasMouse_ = true;
  bool pointerVisible_ = false;
  int messageBoxAnswer_ = 7;
  int messageBoxes_ = 0;
  int bells_ = 0;
  int pendingWheel_ = 0;
  double sleptSeconds_ = 0;
  int framesShown_ = 0;
  bool keepShownFrames_ = false;
  std::vector<std::uint8_t> lastShownFrame_;
  std::string lastPrompt_;
  std::string lastTitle_;
  std::map<std::string, std::string> files_;
  std::string fileFailure_;
  std::tm date_{};
  std::string pickedFile_;
  DroppedFile dropped_;
  std::string clipboard_;
  bool clipboardFails_ = false;
  std::array<Stream, kStreamCount> streams_{};
  std::size_t streamRoom_ = static_cast<std::size_t>(-1);
  std::vector<std::string> titles_;
  std::vector<Kept> kept_;
  std::string keptAtStart_;
  bool hasKept_ = false;
};

// Writes the screen as an 8-bit RGB PNG, pixel for pixel or scaled by nearest
// neighbour to width x height (1280 x 960 shows it in the 4:3 shape of the window);
// false when the file cannot be written or a size is not positive.
bool WriteScreenPng(const Screen& shown, const std::string& path, int width = kScreenWidth, int height = kScreenHeight);

}  // namespace quorvantix
