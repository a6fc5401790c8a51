// The browser host: shows the screen array on a canvas at the 4:3 shape of its
// monitor, turns the page's key and pointer events into PC keys and mouse readings,
// plays square-wave tones with WebAudio and asks the Yes/No question with
// window.confirm; files are downloads and the browser's file picker. The program's loops block as they do in the
// window; the polls give the browser its turn (Asyncify unwinds the program meanwhile) whenever a frame is due and
// while the program idles, so input arrives and the page stays alive.
#include "hosts/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hosts/host_input.h"
#include "hosts/pc_keyboard.h"
#include "hosts/poll_rules.h"
#include "hosts/texels.h"
#include "platform/keyboard.h"
#include "platform/message_box.h"
#include "platform/picture.h"
#include "platform/screen.h"
#include "platform/screen_picture.h"
#include "platform/utf8.h"

// The page's side, in web_host.js.
extern "C" {
int qvx_open();
int qvx_has_pointer();
void qvx_viewport(int* sizes);
void qvx_place_canvas(int x, int y, int width, int height);
void qvx_present(const void* texels, int width, int height);
void qvx_set_pointer_visible(int visible);
int qvx_peek_event();
int qvx_take_event(void* record, int textSize);
void qvx_clear_events();
void qvx_wait(int milliseconds, int wakeOnInput);
double qvx_local_seconds();
double qvx_audio_time();
void qvx_schedule_tone(int frequencyHz, double start, double seconds, double volume);
void qvx_fullscreen();
int qvx_confirm(const char* prompt, const char* title);
void qvx_ended(const char* message);
void qvx_download(const char* name, const void* bytes, int size, const char* type);
int qvx_pick_file(double maxBytes);
int qvx_picked_name_size();
void qvx_take_picked_file(void* bytes, char* name, int nameSize);
int qvx_save_picture(const char* name, const void* rgba, int width, int height);
int qvx_has_link();
int qvx_take_link(double maxBytes);
char* qvx_page_parameter(const char* name);
char* qvx_read_clipboard();
int qvx_write_clipboard(const char* text);
int qvx_copy_link(const void* bytes, int size);
int qvx_take_dropped_file(double maxBytes);
void qvx_set_title(const char* title);
void qvx_keep_desktop(const char* text, int size, int saved);
int qvx_kept_desktop_size();
void qvx_take_kept_desktop(char* bytes);
}

namespace quorvantix {

namespace {

// All times in milliseconds of performance.now().
// The browser gets its turn this often while the program is busy: it shows the
// frame presented just before, delivers input and keeps the page responsive.
constexpr double kFrameInterval = 16.0;

// A tone holds the speaker while more than four 512-sample buffers at 44100 Hz are
// still to play, so a stream of tones has no gaps although the page may be late for
// a frame.
constexpr double kToneLookaheadSeconds = 4.0 * 512.0 / 44100.0;
constexpr double kToneVolume = 6000.0 / 32768.0;
// A wait with no time limit, ended by input only.
constexpr int kUntilInput = -1;
// What qvx_pick_file reports instead of a file's size.
constexpr int kPickedNone = -1;
constexpr int kPickedTooLarge = -2;
constexpr int kPickedUnreadable = -3;
constexpr int kPickerRefused = -4;
constexpr int kLinkDamaged = -5;
// The start-up file's name for the desktop in the page's address.
constexpr const char* kLinkFileName = "desktop-link.qvx";

// Events as web_host.js numbers and records them.
enum class EventType : std::int32_t {
  None,
  KeyDown,
  KeyUp,
  PointerMove,
  PointerDown,
  PointerUp,
  FocusLost,
  Resize,
  Wheel,  // x holds the notches turned, positive away from the user
  Drop,   // a file was dropped on the page; web_host.js holds it
};
constexpr int kShift = 1;
constexpr int kCtrl = 2;
constexpr int kAlt = 4;
constexpr int kAltGraph = 8;
constexpr int kLeftAltHeld = 16;
constexpr int kRepeat = 32;
constexpr int kEventTextSize = 32;

struct EventRecord {
  EventType type = EventType::None;
  std::int32_t x = 0;  // pointer position in CSS pixels of the page (Wheel: notches)
  std::int32_t y = 0;
  std::int32_t button = 0;  // 0 left, 2 right
  std::int32_t modifiers = 0;
  char code[kEventTextSize] = {};  // KeyboardEvent.code: the physical key
  char key[kEventTextSize] = {};   // KeyboardEvent.key: the character typed or the key's name
};
static_assert(offsetof(EventRecord, code) == 20 && offsetof(EventRecord, key) == 20 + kEventTextSize,
              "web_host.js writes the record at these offsets");

bool IsButtonEvent(EventType type) { return type == EventType::PointerDown || type == EventType::PointerUp; }

EventType PeekEvent() { return static_cast<EventType>(qvx_peek_event()); }

// The poll rules count in seconds.
double Seconds(double milliseconds) { return milliseconds / 1000.0; }

// The key that a KeyboardEvent.code names in the PC key translation.
KeyboardKey KeyboardKeyOf(std::string_view code) {
  struct Name {
    std::string_view code;
    KeyboardKey key;
  };
  static constexpr Name kNames[] = {
      {"Enter", KeyboardKey::Enter},
      {"NumpadEnter", KeyboardKey::Enter},
      {"Escape", KeyboardKey::Escape},
      {"Backspace", KeyboardKey::Backspace},
      {"Tab", KeyboardKey::Tab},
      {"Home", KeyboardKey::Home},
      {"ArrowUp", KeyboardKey::Up},
      {"PageUp", KeyboardKey::PageUp},
      {"ArrowLeft", KeyboardKey::Left},
      {"ArrowRight", KeyboardKey::Right},
      {"End", KeyboardKey::End},
      {"ArrowDown", KeyboardKey::Down},
      {"PageDown", KeyboardKey::PageDown},
      {"Insert", KeyboardKey::Insert},
      {"Delete", KeyboardKey::Delete},
      {"F1", KeyboardKey::F1},
      {"F2", KeyboardKey::F2},
      {"F3", KeyboardKey::F3},
      {"F4", KeyboardKey::F4},
      {"F5", KeyboardKey::F5},
      {"F6", KeyboardKey::F6},
      {"F7", KeyboardKey::F7},
      {"F8", KeyboardKey::F8},
      {"F9", KeyboardKey::F9},
      {"F10", KeyboardKey::F10},
      {"Numpad0", KeyboardKey::Keypad0},
      {"Numpad1", KeyboardKey::Keypad1},
      {"Numpad2", KeyboardKey::Keypad2},
      {"Numpad3", KeyboardKey::Keypad3},
      {"Numpad4", KeyboardKey::Keypad4},
      {"Numpad5", KeyboardKey::Keypad5},
      {"Numpad6", KeyboardKey::Keypad6},
      {"Numpad7", KeyboardKey::Keypad7},
      {"Numpad8", KeyboardKey::Keypad8},
      {"Numpad9", KeyboardKey::Keypad9},
      {"NumpadDecimal", KeyboardKey::KeypadPeriod},
      {"AltLeft", KeyboardKey::LeftAlt},
      {"AltRight", KeyboardKey::RightAlt},
  };
  for (const Name& name : kNames) {
    if (name.code == code) return name.key;
  }
  return KeyboardKey::Other;
}

class WebHost final : public PolledHost {
 public:
  WebHost() = default;
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  // Takes over the page's canvas; false when there is none.
  bool Open();

  bool HasMouse() override { return hasMouse_; }
  // A caller that reads the clock is timing something (the plot run): its loop
  // must run at full pace, so a clock read counts as work, never as idling.
  double SecondsSinceMidnight() override {
    clockRead_ = true;
    return qvx_local_seconds();
  }
  void StartTone(int frequencyHz, double durationSeconds) override;
  int AskYesNo(const std::string& prompt, const std::string& title) override;
  FileResult SaveBytes(const std::string& name, std::string_view bytes, Replace replace) override;
  FileResult OpenBytes(std::string& name, std::string& bytes, std::size_t maxBytes) override;
  FileResult SavePicture(const Screen& shown, std::string& name) override;
  FileResult BeginStream(int stream, const std::string& name) override;
  FileResult AppendStream(int stream, std::string_view bytes) override;
  FileResult EndStream(int stream, Keep keep) override;
  std::tm LocalTime() override;
  void SetTitle(const std::string& title) override;
  void ShowFrame() override;
  std::string ClipboardText() override;
  bool SetClipboardText(const std::string& text) override;
  FileResult CopyDesktopLink(std::string_view desktopText, std::size_t& linkLength) override;
  std::string TakeDroppedFile() override;
  // The page keeps the desktop in its local storage after every change, typing too:
  // a closed tab has no ending to keep it at.
  void KeepDesktop(std::string_view text, KeepMoment moment) override {
    qvx_keep_desktop(text.data(), static_cast<int>(text.size()), moment == KeepMoment::Saved ? 1 : 0);
  }
  FileResult OpenKeptDesktop(std::string& name, std::string& bytes, std::size_t maxBytes) override;

 private:
  void Poll(PollKind kind) override;
  double NowSeconds() override { return Seconds(emscripten_get_now()); }
  void WaitForInput(int milliseconds) override { Yield(milliseconds, true); }
  // The browser runs meanwhile: frames are shown, input is queued, tones go on.
  void Pause(double seconds) override { Yield(static_cast<int>(std::ceil(seconds * 1000.0)), false); }
  void PollEnded() override { lastPollEnd_ = emscripten_get_now(); }
  double ToneWaitSeconds() const override;
  // Takes queued events as this poll's batch; true when any was handled.
  bool HandleEvents(PollKind kind, double now);
  void HandleEvent(const EventRecord& event);
  void HandleKeyDown(const EventRecord& event);
  void MovePointer(int pageX, int pageY);
  void UpdatePicture();
  // Keys and clicks made while the browser's own box or picker had the page are
  // not the program's.
  void ForgetPageInput();
  // Presents what is new (unless the screen may be half erased, after a loop marked
  // its whole picture) and lets the browser run for `milliseconds` (until input
  // arrives when wakeOnInput is set).
  enum class PictureState { Whole, MaybeHalfErased };
  void Yield(int milliseconds, bool wakeOnInput, PictureState shown = PictureState::Whole);
  void Present();
  void ApplyPointerVisibility();

  // Files written piece by piece collect here until they are offered as downloads.
  struct Stream {
    bool open = false;
    std::string name;
    std::string bytes;
  };
  std::array<Stream, kStreamCount> streams_{};
  std::string title_;

  bool hasMouse_ = true;
  PictureRect picture_;
  bool presentNeeded_ = true;
  std::vector<std::uint32_t> texels_ = std::vector<std::uint32_t>(kScreenWidth * kScreenHeight);

  double lastYield_ = 0;
  double lastPollEnd_ = 0;
  // Browsers coarsen performance.now() (to 0.1 ms or 1 ms), so the work between
  // polls is judged by its mean over the quiet stretch.
  IdleWatch idle_{GapJudgement::MeanGap};
  bool clockRead_ = false;
  bool frameShown_ = false;  // ShowFrame was called since the last poll
  FrameWatch frames_;
  std::array<std::uint8_t, kScreenWidth * kScreenHeight> shown_{};  // the screen as last sent to the page

  // The program has taken the file dropped on the page, which web_host.js keeps:
  // the next open reads it.
  bool droppedTaken_ = false;

  double audioToneEnd_ = 0;   // on the audio clock, in seconds
  double silentToneEnd_ = 0;  // on performance.now(), while the page may not make sound
};

bool WebHost::Open() {
  if (qvx_open() == 0) return false;
  hasMouse_ = qvx_has_pointer() != 0;
  UpdatePicture();
  const double now = emscripten_get_now();
  lastYield_ = now;
  lastPollEnd_ = now;
  StartQuiet(idle_, Seconds(now));
  silentToneEnd_ = now;
  Present();
  return true;
}

// ---- Polling ---------------------------------------------------------------------

void WebHost::Poll(PollKind kind) {
  const double start = emscripten_get_now();
  bool active = screen.changed || clockRead_;
  clockRead_ = false;
  const bool input = HandleEvents(kind, start);
  if (input) {
    active = true;
    StopStill(frames_);
  }
  ApplyPointerVisibility();

  bool yielded = false;
  const bool idle = CountPoll(idle_, Seconds(start), Seconds(start - lastPollEnd_), active);
  const bool still = !idle && frameShown_ && !input && FramesStill(frames_, Seconds(start));
  if (idle || still) {
    // A program idling over its keys and mouse sleeps until input comes (every page
    // event, a resize or a drop too, is input): nothing else is due. One waiting for
    // a tone to release the speaker (its other polls) wakes on the clock, and so does
    // a loop whose marked pictures stand still.
    const double toneWait = ToneWaitSeconds();
    const int waitMilliseconds =
        idle && kind != PollKind::Other && toneWait <= 0 ? kUntilInput : IdlePollWaitMilliseconds(toneWait);
    if (waitMilliseconds != 0) {
      Yield(waitMilliseconds, true, frameShown_ ? PictureState::MaybeHalfErased : PictureState::Whole);
      yielded = true;
    }
  }
  // A loop that marks its whole pictures is shown at those marks; here its screen
  // may be half erased.
  if (!yielded && !frameShown_ && start - lastYield_ >= kFrameInterval) Yield(0, false);
  frameShown_ = false;
  lastPollEnd_ = emscripten_get_now();
}

bool WebHost::HandleEvents(PollKind kind, double now) {
  const auto peek = [] {
    const EventType type = PeekEvent();
    if (type == EventType::None) return QueuedEvent::Empty;
    return IsButtonEvent(type) ? QueuedEvent::Button : QueuedEvent::Other;
  };
  const auto take = [this] {
    EventRecord event;
    qvx_take_event(&event, kEventTextSize);
    HandleEvent(event);
  };
  return TakeEventBatch(Pacer(), kind == PollKind::Mouse, Seconds(now), peek, take);
}

void WebHost::HandleEvent(const EventRecord& event) {
  switch (event.type) {
    case EventType::KeyDown: HandleKeyDown(event); break;
    case EventType::KeyUp: ReleaseKey(KeyboardKeyOf(event.code), (event.modifiers & kLeftAltHeld) != 0); break;
    case EventType::PointerMove: MovePointer(event.x, event.y); break;
    case EventType::PointerDown:
    case EventType::PointerUp: {
      MovePointer(event.x, event.y);
      const bool down = event.type == EventType::PointerDown;
      if (event.button == 0) {
        PressButton(MouseButton::Left, down);
      } else if (event.button == 2) {
        PressButton(MouseButton::Right, down);
      }
      break;
    }
    case EventType::Wheel: TurnWheel(event.x); break;
    case EventType::FocusLost: LoseFocus(); break;
    case EventType::Drop: DropFile(event.key[0] != '\0' ? event.key : "dropped.qvx"); break;
    case EventType::Resize:
      UpdatePicture();
      presentNeeded_ = true;
      break;
    case EventType::None: break;
  }
}

void WebHost::ShowFrame() {
  const double now = emscripten_get_now();
  CountFrame(frames_, Seconds(now), !presentNeeded_ && screen.pixels == shown_);
  if (now - lastYield_ >= kFrameInterval) Yield(0, false);
  frameShown_ = true;
}

void WebHost::Yield(int milliseconds, bool wakeOnInput, PictureState shown) {
  if (shown == PictureState::Whole && (presentNeeded_ || screen.changed)) Present();
  ApplyPointerVisibility();
  qvx_wait(milliseconds, wakeOnInput ? 1 : 0);
  lastYield_ = emscripten_get_now();
}

// ---- Keys ------------------------------------------------------------------------

void WebHost::HandleKeyDown(const EventRecord& event) {
  const std::string_view key = event.key;
  // KeyboardEvent.key is one character when the key types it, otherwise the key's
  // name, such as "Enter" or "Shift".
  const bool typesText = IsOneUtf8Character(key);
  KeyStroke press;
  press.key = KeyboardKeyOf(event.code);
  if (key.size() == 1 && ((key[0] >= 'a' && key[0] <= 'z') || (key[0] >= 'A' && key[0] <= 'Z'))) {
    press.letter = static_cast<char>(key[0] | 0x20);
  }
  press.shift = (event.modifiers & kShift) != 0;
  press.ctrl = (event.modifiers & kCtrl) != 0;
  press.alt = (event.modifiers & kAlt) != 0;
  press.leftAlt = press.alt && (event.modifiers & kLeftAltHeld) != 0;
  press.repeat = (event.modifiers & kRepeat) != 0;
  press.typesText = typesText;
  if (PressKey(press)) qvx_fullscreen();
  // The browser gives the typed character with the key press. Ctrl chords type
  // nothing, except AltGr, which some systems report as Ctrl+Alt.
  const bool altGraph = (event.modifiers & kAltGraph) != 0;
  if (typesText && (!press.ctrl || altGraph)) {
    TypeText(key);
  }
}

// ---- Page and picture ------------------------------------------------------------

void WebHost::UpdatePicture() {
  std::array<int, 4> sizes{};
  qvx_viewport(sizes.data());
  picture_ = PictureInOutput(sizes[2], sizes[3]);
  qvx_place_canvas(picture_.x, picture_.y, picture_.width, picture_.height);
}

void WebHost::MovePointer(int pageX, int pageY) {
  std::array<int, 4> sizes{};
  qvx_viewport(sizes.data());
  PlacePointer(LogicalFromWindow(pageX, sizes[0], sizes[2], picture_.x, picture_.width, kScreenWidth),
               LogicalFromWindow(pageY, sizes[1], sizes[3], picture_.y, picture_.height, kScreenHeight));
}

void WebHost::Present() {
  // A picture that equals the one on the page (a held drag erasing and redrawing its
  // object) is not sent again.
  const bool same = !presentNeeded_ && screen.pixels == shown_;
  screen.changed = false;
  if (same) return;
  std::copy(screen.pixels.begin(), screen.pixels.end(), shown_.begin());
  ScreenToTexels(screen, TexelFormat::RgbaBytes, reinterpret_cast<std::uint8_t*>(texels_.data()),
                 static_cast<std::ptrdiff_t>(kScreenWidth) * 4);
  qvx_present(texels_.data(), kScreenWidth, kScreenHeight);
  presentNeeded_ = false;
}

void WebHost::ApplyPointerVisibility() {
  // The program hides and shows the pointer around every drawing; only the state at
  // a poll is ever seen, so only that is handed to the page.
  bool visible = false;
  if (PointerChange(visible)) qvx_set_pointer_visible(visible ? 1 : 0);
}

// ---- Sound -----------------------------------------------------------------------

void WebHost::StartTone(int frequencyHz, double durationSeconds) {
  if (!(durationSeconds > 0)) return;
  durationSeconds = std::min(durationSeconds, kLongestToneSeconds);
  const double audioNow = qvx_audio_time();
  if (audioNow < 0) {
    silentToneEnd_ = std::max(silentToneEnd_, emscripten_get_now()) + durationSeconds * 1000.0;
    return;
  }
  // Tones follow one another on the audio clock; 0 Hz is a silence of that length.
  const double start = std::max(audioToneEnd_, audioNow);
  if (frequencyHz > 0) qvx_schedule_tone(frequencyHz, start, durationSeconds, kToneVolume);
  audioToneEnd_ = start + durationSeconds;
}

double WebHost::ToneWaitSeconds() const {
  const double audioNow = qvx_audio_time();
  if (audioNow < 0) {
    const double left = (silentToneEnd_ - emscripten_get_now()) / 1000.0;
    return std::max(left - kToneLookaheadSeconds, 0.0);
  }
  return std::max(audioToneEnd_ - audioNow - kToneLookaheadSeconds, 0.0);
}

// ---- The question box ------------------------------------------------------------

int WebHost::AskYesNo(const std::string& prompt, const std::string& title) {
  // Show the screen before the browser's box blocks the page.
  Yield(0, false);
  const bool yes = qvx_confirm(prompt.c_str(), title.c_str()) != 0;
  ForgetPageInput();
  return yes ? kAnswerYes : kAnswerNo;
}

void WebHost::ForgetPageInput() {
  qvx_clear_events();
  ForgetInput();
  presentNeeded_ = true;
  Present();
  lastPollEnd_ = emscripten_get_now();
}

// ---- Files -----------------------------------------------------------------------

// A download may not name a folder: the name's last part.
std::string DownloadName(const std::string& name) {
  const std::size_t slash = name.find_last_of('/');
  std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  return last.empty() ? "quorvantix-desktop" : last;
}

FileResult WebHost::SaveBytes(const std::string& name, std::string_view bytes, Replace) {
  // The browser keeps every download: an existing file of the name is its concern.
  qvx_download(DownloadName(name).c_str(), bytes.data(), static_cast<int>(bytes.size()), "application/octet-stream");
  return {};
}

FileResult WebHost::OpenBytes(std::string& name, std::string& bytes, std::size_t maxBytes) {
  bytes.clear();
  Yield(0, false);
  const bool dropped = std::exchange(droppedTaken_, false);
  const double most = static_cast<double>(maxBytes);
  const int size = dropped                                        ? qvx_take_dropped_file(most)
                   : name == kLinkFileName && qvx_has_link() != 0 ? qvx_take_link(most)
                                                                  : qvx_pick_file(most);
  FileResult result;
  // The chosen file's name, also when it cannot be opened, so that the report names it.
  std::string picked(static_cast<std::size_t>(qvx_picked_name_size()), '\0');
  if (size >= 0) bytes.resize(static_cast<std::size_t>(size));
  qvx_take_picked_file(size >= 0 ? bytes.data() : nullptr, picked.data(), static_cast<int>(picked.size()));
  picked.resize(std::strlen(picked.c_str()));
  if (!picked.empty()) name = picked;
  if (size >= 0) {
  } else if (size == kPickedTooLarge) {
    result.status = FileStatus::TooLarge;
  } else {
    result.status = FileStatus::Failed;
    result.reason = size == kPickedNone         ? "no file was chosen"
                    : size == kPickedUnreadable ? "the browser could not read it"
                    : size == kPickerRefused    ? "the browser showed no file picker"
                    : size == kLinkDamaged      ? "the link is damaged"
                                                : "it cannot be read";
  }
  ForgetPageInput();
  return result;
}

std::string WebHost::TakeDroppedFile() {
  std::string name = PolledHost::TakeDroppedFile();
  if (!name.empty()) droppedTaken_ = true;
  return name;
}

// ---- Clipboard and links ---------------------------------------------------------

std::string WebHost::ClipboardText() {
  Yield(0, false);
  char* text = qvx_read_clipboard();
  std::string copy = text != nullptr ? text : "";
  std::free(text);
  return copy;
}

bool WebHost::SetClipboardText(const std::string& text) {
  Yield(0, false);
  return qvx_write_clipboard(text.c_str()) != 0;
}

FileResult WebHost::CopyDesktopLink(std::string_view desktopText, std::size_t& linkLength) {
  Yield(0, false);
  const int length = qvx_copy_link(desktopText.data(), static_cast<int>(desktopText.size()));
  if (length < 0) return FileResult{FileStatus::Failed, "the browser did not let the page use the clipboard"};
  linkLength = static_cast<std::size_t>(length);
  return FileResult{};
}

FileResult WebHost::OpenKeptDesktop(std::string& name, std::string& bytes, std::size_t maxBytes) {
  name = "the kept desktop";
  bytes.clear();
  const int size = qvx_kept_desktop_size();
  if (size < 0) return FileResult{FileStatus::Failed, kNothingKept};
  std::string kept(static_cast<std::size_t>(size), '\0');
  qvx_take_kept_desktop(kept.data());
  if (kept.size() > maxBytes) return FileResult{FileStatus::TooLarge, ""};
  bytes = std::move(kept);
  return {};
}

FileResult WebHost::SavePicture(const Screen& shown, std::string& name) {
  // The screen's pixels as the canvas shows them, each picture pixel from the
  // screen pixel under its centre.
  std::vector<std::uint32_t> screenTexels(kScreenWidth * kScreenHeight);
  ScreenToTexels(shown, TexelFormat::RgbaBytes, reinterpret_cast<std::uint8_t*>(screenTexels.data()),
                 static_cast<std::ptrdiff_t>(kScreenWidth) * 4);
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(kPictureWidth) * kPictureHeight);
  for (int y = 0; y < kPictureHeight; ++y) {
    const std::uint32_t* source =
        screenTexels.data() + static_cast<std::size_t>(ScreenRowOfPictureRow(y)) * kScreenWidth;
    std::uint32_t* target = picture.data() + static_cast<std::size_t>(y) * kPictureWidth;
    for (int x = 0; x < kPictureWidth; ++x) target[x] = source[ScreenColumnOfPictureColumn(x)];
  }
  // The window's name for it: the local date and time.
  const std::string made = PictureName(LocalTime(), 1);
  FileResult result;
  if (qvx_save_picture(made.c_str(), picture.data(), kPictureWidth, kPictureHeight) == 0) {
    result.status = FileStatus::Failed;
    result.reason = "the browser could not make the picture";
  } else {
    name = made;
  }
  return result;
}

// The browser keeps downloads where it will: a stream's bytes wait in memory and are
// offered whole at its end.
FileResult WebHost::BeginStream(int stream, const std::string& name) {
  if (stream < 0 || stream >= kStreamCount) return FileResult{FileStatus::Failed, "no such stream"};
  streams_[static_cast<std::size_t>(stream)] = Stream{true, DownloadName(name), {}};
  return {};
}

FileResult WebHost::AppendStream(int stream, std::string_view bytes) {
  if (stream < 0 || stream >= kStreamCount || !streams_[static_cast<std::size_t>(stream)].open) {
    return FileResult{FileStatus::Failed, "the file is not open"};
  }
  streams_[static_cast<std::size_t>(stream)].bytes.append(bytes);
  return {};
}

FileResult WebHost::EndStream(int stream, Keep keep) {
  if (stream < 0 || stream >= kStreamCount) return {};
  Stream& s = streams_[static_cast<std::size_t>(stream)];
  if (s.open && keep == Keep::Yes) {
    const char* type = s.name.ends_with(".gif")   ? "image/gif"
                       : s.name.ends_with(".csv") ? "text/csv"
                                                  : "application/octet-stream";
    qvx_download(s.name.c_str(), s.bytes.data(), static_cast<int>(s.bytes.size()), type);
  }
  s = Stream{};
  return {};
}

std::tm WebHost::LocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

void WebHost::SetTitle(const std::string& title) {
  if (title == title_) return;
  title_ = title;
  qvx_set_title(title.c_str());
}

}  // namespace

std::unique_ptr<Host> CreateWebHost() {
  auto host = std::make_unique<WebHost>();
  if (!host->Open()) return nullptr;
  return host;
}

bool PageParameter(std::string_view name, std::string& value) {
  char* text = qvx_page_parameter(std::string(name).c_str());
  if (text == nullptr) return false;
  value = text;
  std::free(text);
  return true;
}

std::string PageLinkFile() { return qvx_has_link() != 0 ? kLinkFileName : ""; }

void ShowProgramEnded() { qvx_ended("Quorvantix has ended."); }

}  // namespace quorvantix
