// The SDL2 host: shows the screen array in a window at the 4:3 shape of its monitor,
// turns SDL's events into PC keys and mouse readings, plays square-wave tones and
// asks the Yes/No question. The program polls; everything here happens in the polls.
#include "platform/sdl_host.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <iostream>
#include <vector>

#include "platform/message_box.h"
#include "platform/screen.h"

namespace quorvantix {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Presents come from inside the polls, at most about 60 a second, timed from the
// start of the previous present (no vsync: with it every present would block a poll).
constexpr auto kPresentInterval = 16ms;
// One pump costs a few microseconds; the program may poll millions of times a second.
constexpr auto kPumpInterval = 1ms;
// The program counts as idle after this long with no event, no drawing and no clock
// read, in which it polled at least kQuietPolls times with almost no work of its own
// in between.
// Then each poll waits for the next event for up to kIdleWaitMilliseconds; an event
// ends the wait at once, so its length only sets how often an idle program wakes.
// Loops that compute, draw or read the clock between polls (the plot run) never
// qualify, so they are not slowed.
constexpr auto kQuietTime = 2ms;
constexpr long kQuietPolls = 200;
constexpr auto kBusyGap = 20us;
constexpr int kIdleWaitMilliseconds = 30;
// A button event waits for a mouse read so that the read sees the press where it
// happened; a loop that reads only keys takes it after this long, so keys queued
// behind a click are never stuck.
constexpr auto kButtonPatience = 100ms;
// Keys waiting in the buffer beyond this many are dropped, as a full PC buffer did.
constexpr std::size_t kKeyBufferSize = 256;
// While the question box is open the window is served in polls this far apart at most.
constexpr int kQuestionWaitMilliseconds = 10;
// The arguments that start this program's binary as the question process.
constexpr std::string_view kQuestionOption = "--question-box";
constexpr int kQuestionFailed = 1;

constexpr int kSampleRate = 44100;
constexpr int kBufferSamples = 512;
// A tone holds the speaker while more than this much sound is still queued. Letting
// the next tone in a little early keeps a stream of tones without gaps although a
// present may block the program for tens of milliseconds (measured under Xvfb with a
// software OpenGL); the pace of the tones is still the device's.
constexpr int kToneLookaheadSamples = 4 * kBufferSamples;
constexpr std::int16_t kToneAmplitude = 6000;
// Tones are generated ahead of the device by this much and topped up in the polls.
constexpr int kQueueAheadSamples = kSampleRate / 4;
constexpr int kChunkSamples = 2048;
// Longer tones are cut to this length (a day of samples still fits the counters).
constexpr double kLongestToneSeconds = 86400.0;
// The console bell: a short A5.
constexpr int kBellHz = 880;
constexpr double kBellSeconds = 0.12;

// PC scan codes of the keys that have no character.
constexpr char kScanShiftTab = 15;
constexpr char kScanF1 = 59;
constexpr char kScanHome = 71;
constexpr char kScanUp = 72;
constexpr char kScanPageUp = 73;
constexpr char kScanLeft = 75;
constexpr char kScanRight = 77;
constexpr char kScanEnd = 79;
constexpr char kScanDown = 80;
constexpr char kScanPageDown = 81;
constexpr char kScanInsert = 82;
constexpr char kScanDelete = 83;

std::string Extended(char scanCode) { return std::string{'\0', scanCode}; }

// The palette as ARGB8888 texels.
constexpr std::array<std::uint32_t, 16> kTexels = [] {
  std::array<std::uint32_t, 16> texels{};
  for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = 0xFF000000u | kPalette[i];
  return texels;
}();

// The digit a keypad key stands for when NumLock is on (or Alt is held), −1 for others.
int KeypadDigit(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_KP_0: return 0;
    case SDL_SCANCODE_KP_1: return 1;
    case SDL_SCANCODE_KP_2: return 2;
    case SDL_SCANCODE_KP_3: return 3;
    case SDL_SCANCODE_KP_4: return 4;
    case SDL_SCANCODE_KP_5: return 5;
    case SDL_SCANCODE_KP_6: return 6;
    case SDL_SCANCODE_KP_7: return 7;
    case SDL_SCANCODE_KP_8: return 8;
    case SDL_SCANCODE_KP_9: return 9;
    default: return -1;
  }
}

// The cursor key a keypad key is with NumLock off; 0 for the keypad 5, which has none.
char KeypadCursorScanCode(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_KP_7: return kScanHome;
    case SDL_SCANCODE_KP_8: return kScanUp;
    case SDL_SCANCODE_KP_9: return kScanPageUp;
    case SDL_SCANCODE_KP_4: return kScanLeft;
    case SDL_SCANCODE_KP_6: return kScanRight;
    case SDL_SCANCODE_KP_1: return kScanEnd;
    case SDL_SCANCODE_KP_2: return kScanDown;
    case SDL_SCANCODE_KP_3: return kScanPageDown;
    case SDL_SCANCODE_KP_0: return kScanInsert;
    case SDL_SCANCODE_KP_PERIOD: return kScanDelete;
    default: return 0;
  }
}

// The PC scan code of a key without a character, 0 for any other key.
char ExtendedScanCode(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_HOME: return kScanHome;
    case SDL_SCANCODE_UP: return kScanUp;
    case SDL_SCANCODE_PAGEUP: return kScanPageUp;
    case SDL_SCANCODE_LEFT: return kScanLeft;
    case SDL_SCANCODE_RIGHT: return kScanRight;
    case SDL_SCANCODE_END: return kScanEnd;
    case SDL_SCANCODE_DOWN: return kScanDown;
    case SDL_SCANCODE_PAGEDOWN: return kScanPageDown;
    case SDL_SCANCODE_INSERT: return kScanInsert;
    case SDL_SCANCODE_DELETE: return kScanDelete;
    default: break;
  }
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
    return static_cast<char>(kScanF1 + (scancode - SDL_SCANCODE_F1));
  }
  return 0;
}

bool IsButtonEvent(const SDL_Event& event) {
  return event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP;
}

// Local wall-clock seconds since midnight with the fraction of the current second.
double LocalSecondsSinceMidnight() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t whole = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  if (localtime_r(&whole, &local) == nullptr) return 0.0;
  double fraction = std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(whole)).count();
  fraction = std::clamp(fraction, 0.0, 0.999999);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

// The Yes/No box in a process of its own: this program's binary started again with
// the question as arguments, in a process group of its own. SDL's box blocks its
// caller until it is answered, so the window keeps serving its events meanwhile, and
// a quit can end the box (and the child SDL forks for it) with the program.
class QuestionProcess {
 public:
  QuestionProcess(const std::string& prompt, const std::string& title);
  QuestionProcess(const QuestionProcess&) = delete;
  QuestionProcess& operator=(const QuestionProcess&) = delete;
  // Ends the box unless it was answered.
  ~QuestionProcess();

  bool Started() const { return pid_ > 0; }
  // True once the process has ended; its answer is then in answer, kAnswerNo when
  // no box could be shown (the process said why).
  bool Finished(int& answer);

 private:
  pid_t pid_ = -1;
};

QuestionProcess::QuestionProcess(const std::string& prompt, const std::string& title) {
  // Everything the child needs is ready before the fork: between fork and exec a
  // child of a threaded program may only make system calls.
  std::string program = "quorvantix";
  std::string option(kQuestionOption);
  std::string titleArgument = title;
  std::string promptArgument = prompt;
  char* const arguments[] = {program.data(), option.data(), titleArgument.data(), promptArgument.data(), nullptr};
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    setpgid(0, 0);
    // The box does not outlive the program, however the program ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(kQuestionFailed);
    close_range(3, ~0U, 0);
    execve("/proc/self/exe", arguments, environ);
    _exit(kQuestionFailed);
  }
  if (pid_ > 0) {
    setpgid(pid_, pid_);  // also here, so that the group exists whichever side runs first
  } else {
    std::cerr << "quorvantix: cannot start the question box: " << std::strerror(errno) << "\n";
  }
}

QuestionProcess::~QuestionProcess() {
  if (pid_ <= 0) return;
  kill(-pid_, SIGKILL);
  while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
}

bool QuestionProcess::Finished(int& answer) {
  int status = 0;
  const pid_t ended = waitpid(pid_, &status, WNOHANG);
  if (ended == 0 || (ended < 0 && errno == EINTR)) return false;
  pid_ = -1;
  const int code = ended > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  answer = code == kAnswerYes ? kAnswerYes : kAnswerNo;
  if (code != kAnswerYes && code != kAnswerNo && code != kQuestionFailed) {
    std::cerr << "quorvantix: the question box ended unexpectedly; going on as if No was chosen\n";
  }
  return true;
}

class SdlHost final : public Host {
 public:
  SdlHost() = default;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;
  ~SdlHost() override;

  // Opens the window, the renderer and the audio device; false with a message on
  // standard error when there is no display to show the window on.
  bool Open();

  std::string ReadKey() override;
  bool HasMouse() override { return hasMouse_; }
  MouseReading ReadMouse() override;
  void SetPointerVisible(bool visible) override { pointerWanted_ = visible; }
  // A caller that reads the clock is timing something (the plot run): its loop
  // must run at full pace, so a clock read counts as work, never as idling.
  double SecondsSinceMidnight() override {
    clockRead_ = true;
    return LocalSecondsSinceMidnight();
  }
  void StartTone(int frequencyHz, double durationSeconds) override;
  bool ToneSounding() override;
  void Bell() override { StartTone(kBellHz, kBellSeconds); }
  int AskYesNo(const std::string& prompt, const std::string& title) override;
  void Idle() override;

 private:
  enum class PollKind { Keyboard, Mouse, Other };
  struct PendingTone {
    int frequencyHz = 0;
    std::uint64_t samplesLeft = 0;
  };

  // Notes a quit request as soon as SDL queues it, behind however many events.
  static int SDLCALL WatchForQuit(void* host, SDL_Event* event);

  void Poll(PollKind kind);
  // Takes queued events as this poll's batch; true when any was handled.
  bool HandleEvents(PollKind kind, Clock::time_point now);
  void HandleEvent(const SDL_Event& event);
  void HandleKeyDown(const SDL_KeyboardEvent& key);
  void HandleKeyUp(const SDL_KeyboardEvent& key);
  void HandleText(const char* text);
  void HandleWindowEvent(const SDL_WindowEvent& window);
  void MovePointer(int windowX, int windowY);
  // Whether a text event follows in the events still queued, before the next key press.
  bool TextFollows() const;
  void PushKey(std::string key);
  void ToggleFullscreen();
  void UpdatePicture();
  void PresentIfDue(Clock::time_point now);
  void Present();
  void ApplyPointerVisibility();
  void TopUpTone();
  // Seconds until the previous tone no longer holds the speaker (0 when it does not).
  double ToneWaitSeconds() const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_AudioDeviceID audio_ = 0;
  bool videoStarted_ = false;
  bool hasMouse_ = true;
  bool logInput_ = false;  // keys read and button changes on standard error, for tests
  bool watchingForQuit_ = false;
  std::atomic<bool> quitRequested_ = false;
  MouseReading lastReading_;

  PictureRect picture_;
  bool presentNeeded_ = true;
  Clock::time_point lastPresent_{};

  Clock::time_point lastPump_{};
  Clock::time_point lastPollEnd_{};
  Clock::time_point quietSince_{};
  long quietPolls_ = 0;
  bool clockRead_ = false;
  Clock::time_point buttonWaitingSince_{};
  bool buttonWaiting_ = false;

  std::deque<std::string> keys_;
  bool leftAltDown_ = false;
  bool altCodeActive_ = false;
  int altCode_ = 0;

  MouseReading mouse_;
  bool leftLatched_ = false;
  bool rightLatched_ = false;
  bool pointerWanted_ = false;
  int pointerShown_ = -1;  // unknown until first applied

  double phase_ = 0.0;
  std::deque<PendingTone> pendingTones_;
  std::vector<std::int16_t> samples_;
  Clock::time_point silentToneEnd_{};
};

SdlHost::~SdlHost() {
  if (watchingForQuit_) SDL_DelEventWatch(WatchForQuit, this);
  if (audio_ != 0) SDL_CloseAudioDevice(audio_);
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_Quit();
}

bool SdlHost::Open() {
  const char* chosenDriver = std::getenv("SDL_VIDEODRIVER");
  const bool driverChosen = chosenDriver != nullptr && chosenDriver[0] != '\0';
  const char* noMouse = std::getenv("QUORVANTIX_NO_MOUSE");
  hasMouse_ = !(noMouse != nullptr && std::string_view(noMouse) == "1");
  const char* logInput = std::getenv("QUORVANTIX_LOG_INPUT");
  logInput_ = logInput != nullptr && std::string_view(logInput) == "1";

  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  // SDL would grab the pointer at every button press and release it after, each time
  // waiting for the X server twice: a burst of clicks then takes so long to work off
  // that a close request behind it waits seconds. The X server's own grab during a
  // press already keeps the release coming to the window.
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::cerr << "quorvantix: cannot open a window: " << SDL_GetError() << "\n";
    return false;
  }
  videoStarted_ = true;
  SDL_AddEventWatch(WatchForQuit, this);
  watchingForQuit_ = true;
  // Without a display SDL falls back to a video driver that shows nothing; a window
  // nobody can see would leave the user waiting, so say so and end instead.
  const std::string_view driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  if (!driverChosen && (driver == "offscreen" || driver == "dummy")) {
    std::cerr << "quorvantix: no display found (DISPLAY is not set or the X server cannot be reached); "
                 "the program needs a graphical desktop\n";
    return false;
  }

  // The largest of the usual sizes that fits the usable part of the display.
  int width = 640;
  int height = 480;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    for (const auto& [w, h] : {std::pair{1280, 960}, std::pair{960, 720}}) {
      if (w <= usable.w && h <= usable.h) {
        width = w;
        height = h;
        break;
      }
    }
  }
  window_ = SDL_CreateWindow("Quorvantix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) {
    std::cerr << "quorvantix: cannot open a window: " << SDL_GetError() << "\n";
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) {
    std::cerr << "quorvantix: cannot draw in the window: " << SDL_GetError() << "\n";
    return false;
  }
  texture_ =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
  if (texture_ == nullptr) {
    std::cerr << "quorvantix: cannot draw in the window: " << SDL_GetError() << "\n";
    return false;
  }
  // Sharp pixels whatever SDL_RENDER_SCALE_QUALITY says.
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  SDL_StartTextInput();
  UpdatePicture();

  // Sound is optional: without a device the tones keep their pace in silence.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = kBufferSamples;
    SDL_AudioSpec obtained{};
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (audio_ != 0) SDL_PauseAudioDevice(audio_, 0);
  }
  const auto now = Clock::now();
  lastPollEnd_ = now;
  quietSince_ = now;
  silentToneEnd_ = now;
  Present();
  return true;
}

// ---- Polling ---------------------------------------------------------------------

int SDLCALL SdlHost::WatchForQuit(void* host, SDL_Event* event) {
  if (event->type == SDL_QUIT) static_cast<SdlHost*>(host)->quitRequested_ = true;
  return 0;
}

void SdlHost::Poll(PollKind kind) {
  const auto start = Clock::now();
  bool active = screen.changed || clockRead_ || start - lastPollEnd_ > kBusyGap;
  clockRead_ = false;
  if (start - lastPump_ >= kPumpInterval) {
    SDL_PumpEvents();
    lastPump_ = start;
  }
  // The close button, Alt+F4, SIGINT and SIGTERM end the program at once, not after
  // the input queued before them (each button event waits for a poll of its own).
  if (quitRequested_) throw ProgramEnded{0};
  if (HandleEvents(kind, start)) active = true;
  TopUpTone();
  PresentIfDue(start);
  ApplyPointerVisibility();

  if (active) {
    quietSince_ = start;
    quietPolls_ = 0;
  } else if (++quietPolls_ > kQuietPolls && start - quietSince_ >= kQuietTime) {
    int waitMilliseconds = kIdleWaitMilliseconds;
    // A tone that is about to release the speaker must not be waited past.
    const double toneWait = ToneWaitSeconds();
    if (toneWait > 0) waitMilliseconds = std::min(waitMilliseconds, static_cast<int>(toneWait * 1000.0));
    if (waitMilliseconds > 0) {
      SDL_WaitEventTimeout(nullptr, waitMilliseconds);
      lastPump_ = Clock::now();
    }
  }
  lastPollEnd_ = Clock::now();
}

bool SdlHost::HandleEvents(PollKind kind, Clock::time_point now) {
  bool handled = false;
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    if (IsButtonEvent(event)) {
      // Each button event gets a poll of its own, so a burst of press, motion and
      // release is seen as it happened; it waits for a mouse read to take it.
      if (handled) break;
      if (kind != PollKind::Mouse) {
        if (!buttonWaiting_) {
          buttonWaiting_ = true;
          buttonWaitingSince_ = now;
        }
        if (now - buttonWaitingSince_ < kButtonPatience) break;
      }
      buttonWaiting_ = false;
      SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
      HandleEvent(event);
      return true;
    }
    SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    HandleEvent(event);
    handled = true;
  }
  return handled;
}

void SdlHost::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      // The close button, Alt+F4 from the window manager, SIGINT and SIGTERM.
      throw ProgramEnded{0};
    case SDL_KEYDOWN: HandleKeyDown(event.key); break;
    case SDL_KEYUP: HandleKeyUp(event.key); break;
    case SDL_TEXTINPUT: HandleText(event.text.text); break;
    case SDL_MOUSEMOTION: MovePointer(event.motion.x, event.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      MovePointer(event.button.x, event.button.y);
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      if (event.button.button == SDL_BUTTON_LEFT) {
        mouse_.left = down;
        if (down) leftLatched_ = true;
      } else if (event.button.button == SDL_BUTTON_RIGHT) {
        mouse_.right = down;
        if (down) rightLatched_ = true;
      }
      break;
    }
    case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
    default: break;
  }
}

std::string SdlHost::ReadKey() {
  Poll(PollKind::Keyboard);
  if (keys_.empty()) return "";
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  if (logInput_) {
    std::cerr << "quorvantix: key";
    for (char c : key) std::cerr << ' ' << static_cast<int>(static_cast<unsigned char>(c));
    std::cerr << "\n";
  }
  return key;
}

MouseReading SdlHost::ReadMouse() {
  Poll(PollKind::Mouse);
  MouseReading reading = mouse_;
  reading.left = reading.left || leftLatched_;
  reading.right = reading.right || rightLatched_;
  leftLatched_ = false;
  rightLatched_ = false;
  if (logInput_ && (reading.left != lastReading_.left || reading.right != lastReading_.right)) {
    std::cerr << "quorvantix: mouse " << reading.x << ' ' << reading.y << ' ' << (reading.left ? 1 : 0) << ' '
              << (reading.right ? 1 : 0) << "\n";
  }
  lastReading_ = reading;
  return reading;
}

void SdlHost::Idle() {
  Poll(PollKind::Other);
  // The program is waiting for a tone: sleep towards its end instead of spinning.
  const double toneWait = ToneWaitSeconds();
  const int waitMilliseconds = std::min(kIdleWaitMilliseconds, static_cast<int>(toneWait * 1000.0));
  if (waitMilliseconds > 0) {
    SDL_WaitEventTimeout(nullptr, waitMilliseconds);
    lastPollEnd_ = Clock::now();
  }
}

// ---- Keys ------------------------------------------------------------------------

void SdlHost::PushKey(std::string key) {
  if (keys_.size() < kKeyBufferSize) keys_.push_back(std::move(key));
}

bool SdlHost::TextFollows() const {
  std::array<SDL_Event, 8> ahead{};
  const int count =
      SDL_PeepEvents(ahead.data(), static_cast<int>(ahead.size()), SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
  for (int i = 0; i < count; ++i) {
    const Uint32 type = ahead[static_cast<std::size_t>(i)].type;
    if (type == SDL_TEXTINPUT) return true;
    if (type == SDL_KEYDOWN) return false;
  }
  return false;
}

void SdlHost::HandleKeyDown(const SDL_KeyboardEvent& key) {
  const SDL_Scancode scancode = key.keysym.scancode;
  const Uint16 mod = key.keysym.mod;
  leftAltDown_ = (mod & KMOD_LALT) != 0;
  const bool alt = (mod & KMOD_ALT) != 0;

  if ((scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER) && alt) {
    if (key.repeat == 0) ToggleFullscreen();
    return;
  }
  const int digit = KeypadDigit(scancode);
  if (alt && digit >= 0) {
    // Alt + keypad digits build a character code, given when Alt is released. The
    // keypad position counts, whatever NumLock says, as on a PC.
    altCodeActive_ = true;
    altCode_ = (altCode_ * 10 + digit) & 0xFF;
    return;
  }
  if (digit >= 0 || scancode == SDL_SCANCODE_KP_PERIOD) {
    // SDL's NumLock flag drifts from the X server's; the text event that comes with
    // a keypad digit tells which it was. Without one the key is a cursor key.
    if (TextFollows()) return;
    const char scanCode = KeypadCursorScanCode(scancode);
    if (scanCode != 0) PushKey(Extended(scanCode));
    return;
  }
  switch (scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: PushKey("\r"); return;
    case SDL_SCANCODE_ESCAPE: PushKey("\x1B"); return;
    case SDL_SCANCODE_BACKSPACE: PushKey("\b"); return;
    case SDL_SCANCODE_TAB: PushKey((mod & KMOD_SHIFT) != 0 ? Extended(kScanShiftTab) : std::string("\t")); return;
    default: break;
  }
  const char scanCode = ExtendedScanCode(scancode);
  if (scanCode != 0) {
    PushKey(Extended(scanCode));
    return;
  }
  // Ctrl + letter gives the control codes 1 to 26; no text event comes for it.
  const SDL_Keycode symbol = key.keysym.sym;
  if ((mod & KMOD_CTRL) != 0 && !alt && symbol >= SDLK_a && symbol <= SDLK_z) {
    PushKey(std::string(1, static_cast<char>(symbol - SDLK_a + 1)));
  }
}

void SdlHost::HandleKeyUp(const SDL_KeyboardEvent& key) {
  leftAltDown_ = (key.keysym.mod & KMOD_LALT) != 0;
  const SDL_Scancode scancode = key.keysym.scancode;
  if ((scancode == SDL_SCANCODE_LALT || scancode == SDL_SCANCODE_RALT) && altCodeActive_) {
    // Code 0 (Alt+0, Alt+256) is no character; it is dropped.
    if (altCode_ != 0) PushKey(std::string(1, static_cast<char>(altCode_)));
    altCodeActive_ = false;
    altCode_ = 0;
  }
}

void SdlHost::HandleText(const char* text) {
  // Left Alt chords and keypad codes are not text; right Alt may be AltGr, whose
  // characters pass.
  if (leftAltDown_ || altCodeActive_) return;
  for (char c : CodePage437FromUtf8(text)) PushKey(std::string(1, c));
}

// ---- Window and picture ----------------------------------------------------------

void SdlHost::HandleWindowEvent(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      UpdatePicture();
      presentNeeded_ = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED: presentNeeded_ = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // The Alt release may go to another window (Alt+Tab): drop a half-typed code.
      leftAltDown_ = false;
      altCodeActive_ = false;
      altCode_ = 0;
      break;
    default: break;
  }
}

void SdlHost::ToggleFullscreen() {
  const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  UpdatePicture();
  presentNeeded_ = true;
}

void SdlHost::UpdatePicture() {
  int outputWidth = 0;
  int outputHeight = 0;
  if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0) return;
  const PictureRect picture = PictureInOutput(outputWidth, outputHeight);
  const bool moved = picture.x != picture_.x || picture.y != picture_.y || picture.width != picture_.width ||
                     picture.height != picture_.height;
  picture_ = picture;
  // Tests read this line to find the logical pixels in a screenshot.
  if (moved) {
    std::cerr << "quorvantix: picture " << picture_.x << ' ' << picture_.y << ' ' << picture_.width << ' '
              << picture_.height << std::endl;
  }
}

void SdlHost::MovePointer(int windowX, int windowY) {
  int windowWidth = 0;
  int windowHeight = 0;
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0) return;
  mouse_.x = LogicalFromWindow(windowX, windowWidth, outputWidth, picture_.x, picture_.width, kScreenWidth);
  mouse_.y = LogicalFromWindow(windowY, windowHeight, outputHeight, picture_.y, picture_.height, kScreenHeight);
}

void SdlHost::PresentIfDue(Clock::time_point now) {
  if (presentNeeded_ || (screen.changed && now - lastPresent_ >= kPresentInterval)) {
    lastPresent_ = now;
    Present();
  }
}

void SdlHost::Present() {
  void* texels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &texels, &pitch) == 0) {
    auto* rows = static_cast<std::uint8_t*>(texels);
    for (int y = 0; y < kScreenHeight; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(rows + static_cast<std::ptrdiff_t>(y) * pitch);
      const std::uint8_t* source = &screen.pixels[static_cast<std::size_t>(y * kScreenWidth)];
      for (int x = 0; x < kScreenWidth; ++x) row[x] = kTexels[source[x] & 0x0F];
    }
    SDL_UnlockTexture(texture_);
  }
  screen.changed = false;
  presentNeeded_ = false;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect target{picture_.x, picture_.y, picture_.width, picture_.height};
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

void SdlHost::ApplyPointerVisibility() {
  // The program hides and shows the pointer around every drawing; only the state at
  // a poll is ever seen, so only that is handed to the window system.
  const int wanted = pointerWanted_ ? 1 : 0;
  if (wanted == pointerShown_) return;
  SDL_ShowCursor(pointerWanted_ ? SDL_ENABLE : SDL_DISABLE);
  pointerShown_ = wanted;
}

// ---- Sound -----------------------------------------------------------------------

void SdlHost::StartTone(int frequencyHz, double durationSeconds) {
  if (!(durationSeconds > 0)) return;
  durationSeconds = std::min(durationSeconds, kLongestToneSeconds);
  if (audio_ == 0) {
    const auto now = Clock::now();
    const auto length = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(durationSeconds));
    silentToneEnd_ = std::max(silentToneEnd_, now) + length;
    return;
  }
  const auto samples = static_cast<std::uint64_t>(std::llround(durationSeconds * kSampleRate));
  if (samples == 0) return;
  pendingTones_.push_back(PendingTone{std::max(frequencyHz, 0), samples});
  TopUpTone();
}

void SdlHost::TopUpTone() {
  if (audio_ == 0) return;
  while (!pendingTones_.empty() && SDL_GetQueuedAudioSize(audio_) / sizeof(std::int16_t) < kQueueAheadSamples) {
    PendingTone& tone = pendingTones_.front();
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(tone.samplesLeft, kChunkSamples));
    samples_.resize(count);
    // The phase runs on from tone to tone, so a stream of tones has no clicks.
    const double step = static_cast<double>(tone.frequencyHz) / kSampleRate;
    for (std::size_t i = 0; i < count; ++i) {
      if (tone.frequencyHz == 0) {
        samples_[i] = 0;
        continue;
      }
      samples_[i] = phase_ < 0.5 ? kToneAmplitude : static_cast<std::int16_t>(-kToneAmplitude);
      phase_ += step;
      phase_ -= std::floor(phase_);
    }
    if (SDL_QueueAudio(audio_, samples_.data(), static_cast<Uint32>(count * sizeof(std::int16_t))) != 0) {
      pendingTones_.clear();  // the device is gone: the remaining tones go unheard
      return;
    }
    tone.samplesLeft -= count;
    if (tone.samplesLeft == 0) pendingTones_.pop_front();
  }
}

double SdlHost::ToneWaitSeconds() const {
  constexpr double kLookaheadSeconds = static_cast<double>(kToneLookaheadSamples) / kSampleRate;
  if (audio_ == 0) {
    const double left = std::chrono::duration<double>(silentToneEnd_ - Clock::now()).count();
    return std::max(left - kLookaheadSeconds, 0.0);
  }
  double samples = static_cast<double>(SDL_GetQueuedAudioSize(audio_) / sizeof(std::int16_t));
  for (const PendingTone& tone : pendingTones_) samples += static_cast<double>(tone.samplesLeft);
  return std::max((samples - kToneLookaheadSamples) / kSampleRate, 0.0);
}

bool SdlHost::ToneSounding() {
  Poll(PollKind::Other);
  // Waiting for an empty queue would leave a gap after every tone; the next tone is
  // let in while the lookahead is still queued.
  return ToneWaitSeconds() > 0;
}

// ---- The question box ------------------------------------------------------------

int SdlHost::AskYesNo(const std::string& prompt, const std::string& title) {
  Present();
  // When no box can be shown the program goes on, as with No. While the box is open
  // the window is served as usual, so a quit ends the program (and the box) at once.
  int answer = kAnswerNo;
  {
    QuestionProcess question(prompt, title);
    if (question.Started()) {
      while (!question.Finished(answer)) {
        Poll(PollKind::Other);
        SDL_WaitEventTimeout(nullptr, kQuestionWaitMilliseconds);
      }
    }
  }
  // Keys and clicks made for the box are not the program's.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
  keys_.clear();
  altCodeActive_ = false;
  altCode_ = 0;
  mouse_.left = mouse_.right = false;
  leftLatched_ = rightLatched_ = false;
  buttonWaiting_ = false;
  presentNeeded_ = true;
  Present();
  return answer == kAnswerYes ? kAnswerYes : kAnswerNo;
}

}  // namespace

int RunQuestionProcess(int argc, char** argv) {
  if (argc != 4 || std::string_view(argv[1]) != kQuestionOption) return -1;
  // SDL shows its box from a child process of its own, which must not outlive this one.
  pthread_atfork(nullptr, nullptr, [] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kAnswerYes, "Yes"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kAnswerNo, "No"},
  };
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_WARNING | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                               nullptr,
                               argv[2],
                               argv[3],
                               static_cast<int>(std::size(buttons)),
                               buttons,
                               nullptr};
  int answer = kAnswerNo;
  if (SDL_ShowMessageBox(&box, &answer) < 0) {
    std::cerr << "quorvantix: cannot show the question \"" << argv[3] << "\" (" << SDL_GetError()
              << "); going on as if No was chosen\n";
    return kQuestionFailed;
  }
  return answer == kAnswerYes ? kAnswerYes : kAnswerNo;
}

std::unique_ptr<Host> CreateSdlHost() {
  auto host = std::make_unique<SdlHost>();
  if (!host->Open()) return nullptr;
  return host;
}

}  // namespace quorvantix
