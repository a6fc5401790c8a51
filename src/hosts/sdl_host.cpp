// The SDL2 host: shows the screen array in a window at the 4:3 shape of its monitor,
// turns SDL's events into PC keys and mouse readings, plays square-wave tones and
// asks the Yes/No question. The program polls; everything here happens in the polls.
#include "hosts/sdl_host.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "hosts/file_access.h"
#include "hosts/host_input.h"
#include "hosts/kept_desktop.h"
#include "hosts/local_clock.h"
#include "hosts/pc_keyboard.h"
#include "hosts/poll_rules.h"
#include "hosts/texels.h"
#include "platform/keyboard.h"
#include "platform/message_box.h"
#include "platform/picture.h"
#include "platform/screen.h"

// Last: the X11 headers it brings define KeyStroke and None as macros.
#include <SDL_syswm.h>

namespace quorvantix {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The poll rules count in seconds.
double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }
double Seconds(Clock::time_point time) { return Seconds(time.time_since_epoch()); }

// Presents come from inside the polls, at most about 60 a second, timed from the
// start of the previous present (no vsync: with it every present would block a poll).
constexpr auto kPresentInterval = 16ms;
// One pump costs a few microseconds; the program may poll millions of times a second.
constexpr auto kPumpInterval = 1ms;
// While the question box is open the window is served in polls this far apart at most.
constexpr int kQuestionWaitMilliseconds = 10;
// The arguments that start this program's binary as the question process.
constexpr std::string_view kQuestionOption = "--question-box";
constexpr int kQuestionFailed = 1;

constexpr int kSampleRate = 44100;
constexpr int kBufferSamples = 512;
// A tone holds the speaker while more than this much sound is still scheduled, so
// the next tone is handed over early and a stream of tones has no gaps. The program
// may be late by up to this much (a present under Xvfb can block it for tens of
// milliseconds, a busy machine's scheduler for more) before a stream breaks; the
// stream is then heard at most this much after its steps are drawn.
constexpr double kToneLookaheadSeconds = 0.25;
constexpr int kToneLookaheadSamples = static_cast<int>(kToneLookaheadSeconds * kSampleRate);
// A tone that comes after silence starts this much later. The device takes its
// samples a buffer ahead, and a plot steps only a little faster than its tones
// last, so without this lead the first tones of a stream would have to be handed
// over within milliseconds; with it they have the room a late main thread needs (a
// stall of 0.1 s was seen on a machine with two runnable threads for every core).
constexpr double kToneLeadSeconds = 0.2;
constexpr auto kToneLeadSamples = static_cast<std::uint64_t>(kToneLeadSeconds * kSampleRate);
constexpr std::int16_t kToneAmplitude = 6000;

// The window is never smaller than this, so the picture stays legible.
constexpr int kMinimumWindowWidth = 640;
constexpr int kMinimumWindowHeight = 480;

// The key that an SDL scancode stands for in the PC key translation.
KeyboardKey KeyboardKeyOf(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return KeyboardKey::Enter;
    case SDL_SCANCODE_ESCAPE: return KeyboardKey::Escape;
    case SDL_SCANCODE_BACKSPACE: return KeyboardKey::Backspace;
    case SDL_SCANCODE_TAB: return KeyboardKey::Tab;
    case SDL_SCANCODE_HOME: return KeyboardKey::Home;
    case SDL_SCANCODE_UP: return KeyboardKey::Up;
    case SDL_SCANCODE_PAGEUP: return KeyboardKey::PageUp;
    case SDL_SCANCODE_LEFT: return KeyboardKey::Left;
    case SDL_SCANCODE_RIGHT: return KeyboardKey::Right;
    case SDL_SCANCODE_END: return KeyboardKey::End;
    case SDL_SCANCODE_DOWN: return KeyboardKey::Down;
    case SDL_SCANCODE_PAGEDOWN: return KeyboardKey::PageDown;
    case SDL_SCANCODE_INSERT: return KeyboardKey::Insert;
    case SDL_SCANCODE_DELETE: return KeyboardKey::Delete;
    case SDL_SCANCODE_KP_PERIOD: return KeyboardKey::KeypadPeriod;
    case SDL_SCANCODE_KP_0: return KeyboardKey::Keypad0;
    case SDL_SCANCODE_LALT: return KeyboardKey::LeftAlt;
    case SDL_SCANCODE_RALT: return KeyboardKey::RightAlt;
    default: break;
  }
  // SDL numbers F1..F10 and the keypad's 1..9 consecutively, as the translation does.
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
    return static_cast<KeyboardKey>(static_cast<int>(KeyboardKey::F1) + (scancode - SDL_SCANCODE_F1));
  }
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
    return static_cast<KeyboardKey>(static_cast<int>(KeyboardKey::Keypad1) + (scancode - SDL_SCANCODE_KP_1));
  }
  return KeyboardKey::Other;
}

bool IsButtonEvent(const SDL_Event& event) {
  return event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP;
}

// Whether OpenGL here would be drawn by the processor: Mesa does so on an X
// server without the direct-rendering extensions (Xvfb, for one), and when told to.
bool OpenGlDrawnBySoftware(SDL_Window* window) {
  const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  if (forced != nullptr) {
    const std::string_view value(forced);
    if (!value.empty() && value != "0" && value != "false" && value != "no") return true;
  }
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
  int opcode = 0;
  int event = 0;
  int error = 0;
  return XQueryExtension(info.info.x11.display, "DRI3", &opcode, &event, &error) == 0 &&
         XQueryExtension(info.info.x11.display, "DRI2", &opcode, &event, &error) == 0;
}

// Names an X11 window in UTF-8 (_NET_WM_NAME) and, for window managers that read
// only the old property, in Latin-1 with a '-' for what it lacks. SDL converts
// through the C library's locale, which this program leaves at "C", where a title
// beyond ASCII reaches neither property whole.
void SetX11Title(SDL_Window* window, const std::string& title) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const Window xwindow = info.info.x11.window;
  const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  XChangeProperty(display, xwindow, name, utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
  std::string latin1;
  for (std::size_t i = 0; i < title.size();) {
    const auto lead = static_cast<unsigned char>(title[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (length == 1) {
      latin1 += static_cast<char>(lead);
    } else if (length == 2 && lead <= 0xC3 && i + 1 < title.size()) {
      latin1 += static_cast<char>(((lead & 0x1F) << 6) | (static_cast<unsigned char>(title[i + 1]) & 0x3F));
    } else {
      latin1 += '-';
    }
    i += length;
  }
  XStoreName(display, xwindow, latin1.c_str());
  XFlush(display);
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

class SdlHost final : public PolledHost {
 public:
  SdlHost() = default;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;
  ~SdlHost() override;

  // Opens the window, the renderer and the audio device; false with a message on
  // standard error when there is no display to show the window on.
  bool Open();

  // Both log what they read when the input log is on.
  std::string ReadKey() override;
  bool HasMouse() override { return hasMouse_; }
  MouseReading ReadMouse() override;
  // A caller that reads the clock is timing something (the plot run): its loop
  // must run at full pace, so a clock read counts as work, never as idling.
  double SecondsSinceMidnight() override {
    clockRead_ = true;
    return localClock_.SecondsSinceMidnight(std::chrono::system_clock::now());
  }
  void StartTone(int frequencyHz, double durationSeconds) override;
  int AskYesNo(const std::string& prompt, const std::string& title) override;
  FileResult SaveBytes(const std::string& name, std::string_view bytes, Replace replace) override {
    return SaveFileAtomically(name, bytes, replace);
  }
  FileResult OpenBytes(std::string& name, std::string& bytes, std::size_t maxBytes) override {
    return ReadWholeFile(name, bytes, maxBytes);
  }
  FileResult SavePicture(const Screen& shown, std::string& name) override { return SavePictureFile(shown, name); }
  FileResult BeginStream(int stream, const std::string& name) override {
    if (stream < 0 || stream >= kStreamCount) return FileResult{FileStatus::Failed, "no such stream"};
    return BeginPiecewiseFile(streams_[static_cast<std::size_t>(stream)], name);
  }
  FileResult AppendStream(int stream, std::string_view bytes) override {
    if (stream < 0 || stream >= kStreamCount) return FileResult{FileStatus::Failed, "no such stream"};
    return AppendPiecewiseFile(streams_[static_cast<std::size_t>(stream)], bytes);
  }
  FileResult EndStream(int stream, Keep keep) override {
    if (stream < 0 || stream >= kStreamCount) return FileResult{};
    return EndPiecewiseFile(streams_[static_cast<std::size_t>(stream)], keep);
  }
  std::tm LocalTime() override {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
  }
  void SetTitle(const std::string& title) override {
    if (title == title_ || window_ == nullptr) return;
    title_ = title;
    SDL_SetWindowTitle(window_, title.c_str());
    SetX11Title(window_, title);
  }
  void ShowFrame() override;
  std::string ClipboardText() override;
  bool SetClipboardText(const std::string& text) override { return SDL_SetClipboardText(text.c_str()) == 0; }
  FileResult CopyDesktopLink(std::string_view, std::size_t&) override {
    return FileResult{FileStatus::Failed, "only the browser edition has a web address"};
  }
  // The window edition keeps the desktop after each step and at the end; typing
  // and saves are kept with the next of those.
  void KeepDesktop(std::string_view text, KeepMoment moment) override {
    if (moment == KeepMoment::Step) kept_.Keep(text);
  }
  FileResult OpenKeptDesktop(std::string& name, std::string& bytes, std::size_t maxBytes) override {
    return kept_.Open(name, bytes, maxBytes);
  }

 private:
  // The steps of Open, in this order; each false step has said why on standard error.
  void ReadSettings();  // the environment's switches for the mouse and the input log
  bool StartVideo();    // SDL's video, refused when there is no display to show it on
  bool OpenWindow();
  bool OpenDrawing();  // the window's surface, or a renderer and its texture
  void OpenAudio();
  struct PendingTone {
    int frequencyHz = 0;
    std::uint64_t samplesLeft = 0;
  };
  // The tones the audio device's callback plays one after the other, on its own
  // thread, so that a late main thread cannot open a gap between two scheduled
  // tones. Guarded by the device lock.
  struct ToneSchedule {
    std::deque<PendingTone> tones;
    std::uint64_t samplesLeft = 0;  // of all the tones
    double phase = 0.0;             // runs on from tone to tone, so a stream has no clicks
  };
  static void SDLCALL PlaySchedule(void* schedule, Uint8* stream, int bytes);

  // Notes a quit request as soon as SDL queues it, behind however many events.
  static int SDLCALL WatchForQuit(void* host, SDL_Event* event);

  void Poll(PollKind kind) override;
  double NowSeconds() override { return Seconds(Clock::now()); }
  void WaitForInput(int milliseconds) override { SDL_WaitEventTimeout(nullptr, milliseconds); }
  void Pause(double seconds) override {
    std::this_thread::sleep_for(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
  }
  void PollEnded() override { lastPollEnd_ = Clock::now(); }
  double ToneWaitSeconds() const override;
  // Takes queued events as this poll's batch; true when any was handled.
  bool HandleEvents(PollKind kind, Clock::time_point now);
  void HandleEvent(const SDL_Event& event);
  void HandleKeyDown(const SDL_KeyboardEvent& key);
  void HandleKeyUp(const SDL_KeyboardEvent& key);
  void HandleText(const char* text);
  void HandleWindowEvent(const SDL_WindowEvent& window);
  // Ends the presses whose button is up although no release came: one made outside
  // the window, which sends no events there while its mouse is not captured.
  void ReleaseButtonsUpOutside();
  void MovePointer(int windowX, int windowY);
  // Whether a text event follows in the events still queued, before the next key press.
  bool TextFollows() const;
  void ToggleFullscreen();
  // The size of what the picture is drawn into, in pixels.
  bool OutputSize(int& width, int& height);
  // Narrows an output size to the part of it the window really shows.
  void KeepToWindowShown(int& width, int& height);
  void UpdatePicture();
  void PresentIfDue(Clock::time_point now);
  void Present();
  // The rows that differ from those last shown, as runs first..last - 1, with
  // runs a few rows apart joined; all rows when the whole picture is to be shown.
  template <typename Run>
  void ForEachChangedRun(bool whole, Run run);
  void PresentWithRenderer(bool whole);
  void PresentToSurface(bool whole);
  void ScaleRows(SDL_Surface* surface, int first, int last);
  void ApplyPointerVisibility();

  SDL_Window* window_ = nullptr;
  std::string title_ = "Quorvantix";
  // Files written piece by piece; an unfinished one is dropped when the host closes.
  std::array<PiecewiseFile, kStreamCount> streams_{};
  // Either a renderer with a 640 x 350 texture that it scales, or (where OpenGL
  // would be drawn by the processor) the window's own surface, into which the
  // changed rows are scaled here: far less work than the GL driver's.
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool drawsToSurface_ = false;
  std::array<Uint32, 16> surfaceColours_{};
  std::vector<int> columnRepeats_;   // per screen column, how many picture columns show it
  std::vector<int> firstOutputRow_;  // per screen row and one past, its first picture row
  std::vector<std::uint8_t> shown_;  // the screen as last presented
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
  bool frameShown_ = false;  // ShowFrame was called since the last poll
  FrameWatch frames_;

  Clock::time_point lastPump_{};
  Clock::time_point lastPollEnd_{};
  IdleWatch idle_;
  bool clockRead_ = false;
  LocalClock localClock_;

  bool pointerOutside_ = false;  // the pointer has left the window and not come back

  ToneSchedule schedule_;
  Clock::time_point silentToneEnd_{};

  KeptDesktopFile kept_{KeptDesktopPath(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")), std::cerr};
};

SdlHost::~SdlHost() {
  if (watchingForQuit_) SDL_DelEventWatch(WatchForQuit, this);
  if (audio_ != 0) SDL_CloseAudioDevice(audio_);
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  for (PiecewiseFile& file : streams_) EndPiecewiseFile(file, Keep::No);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_Quit();
}

bool SdlHost::Open() {
  ReadSettings();
  if (!StartVideo() || !OpenWindow() || !OpenDrawing()) return false;
  shown_.assign(screen.pixels.begin(), screen.pixels.end());
  SDL_StartTextInput();
  UpdatePicture();
  OpenAudio();
  const auto now = Clock::now();
  lastPollEnd_ = now;
  StartQuiet(idle_, Seconds(now));
  silentToneEnd_ = now;
  Present();
  return true;
}

void SdlHost::ReadSettings() {
  const char* noMouse = std::getenv("QUORVANTIX_NO_MOUSE");
  hasMouse_ = !(noMouse != nullptr && std::string_view(noMouse) == "1");
  const char* logInput = std::getenv("QUORVANTIX_LOG_INPUT");
  logInput_ = logInput != nullptr && std::string_view(logInput) == "1";
}

bool SdlHost::StartVideo() {
  const char* chosenDriver = std::getenv("SDL_VIDEODRIVER");
  const bool driverChosen = chosenDriver != nullptr && chosenDriver[0] != '\0';
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  // The window's surface is the X server's shared memory, not a GL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // SDL would grab the pointer at every button press and release it after, each time
  // waiting for the X server twice: a burst of clicks then takes so long to work off
  // that a close request behind it waits seconds. The X server's own grab during a
  // press keeps the release coming to the window, except once the pointer has left
  // the window and come back: ReleaseButtonsUpOutside covers that.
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
  return true;
}

bool SdlHost::OpenWindow() {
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
  SDL_SetWindowMinimumSize(window_, kMinimumWindowWidth, kMinimumWindowHeight);
  return true;
}

bool SdlHost::OpenDrawing() {
  // A renderer named in SDL_RENDER_DRIVER is used as asked; otherwise the window's
  // surface is drawn into where OpenGL would be drawn by the processor anyway,
  // which also spares loading the GL driver at start-up.
  const char* chosenRenderer = std::getenv("SDL_RENDER_DRIVER");
  const bool rendererChosen = chosenRenderer != nullptr && chosenRenderer[0] != '\0';
  if (!rendererChosen && OpenGlDrawnBySoftware(window_)) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    drawsToSurface_ = surface != nullptr && surface->format->BytesPerPixel == 4;
    if (drawsToSurface_) {
      for (std::size_t i = 0; i < surfaceColours_.size(); ++i) {
        const std::uint32_t rgb = kPalette[i];
        surfaceColours_[i] = SDL_MapRGB(surface->format, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                                        static_cast<Uint8>(rgb));
      }
    }
  }
  if (!drawsToSurface_) {
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) {
      std::cerr << "quorvantix: cannot draw in the window: " << SDL_GetError() << "\n";
      return false;
    }
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                 kScreenHeight);
    if (texture_ == nullptr) {
      std::cerr << "quorvantix: cannot draw in the window: " << SDL_GetError() << "\n";
      return false;
    }
    // Sharp pixels whatever SDL_RENDER_SCALE_QUALITY says.
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  }
  return true;
}

void SdlHost::OpenAudio() {
  // Sound is optional: without a device the tones keep their pace in silence.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = kBufferSamples;
    wanted.callback = PlaySchedule;
    wanted.userdata = &schedule_;
    SDL_AudioSpec obtained{};
    audio_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (audio_ != 0) SDL_PauseAudioDevice(audio_, 0);
  }
}

// ---- Polling ---------------------------------------------------------------------

int SDLCALL SdlHost::WatchForQuit(void* host, SDL_Event* event) {
  if (event->type == SDL_QUIT) static_cast<SdlHost*>(host)->quitRequested_ = true;
  return 0;
}

void SdlHost::Poll(PollKind kind) {
  // One clock reading a poll: the poll ends when it starts, unless it waits. A
  // present in it makes the gap to the next poll look busy, which it was.
  const auto start = Clock::now();
  auto end = start;
  bool active = screen.changed || clockRead_;
  clockRead_ = false;
  const bool pumped = start - lastPump_ >= kPumpInterval;
  if (pumped) {
    SDL_PumpEvents();
    lastPump_ = start;
  }
  // The close button, Alt+F4, SIGINT and SIGTERM end the program at once, not after
  // the input queued before them (each button event waits for a poll of its own).
  if (quitRequested_) EndProgram();
  const bool input = HandleEvents(kind, start);
  if (input) {
    active = true;
    StopStill(frames_);
  }
  if (pumped && pointerOutside_) ReleaseButtonsUpOutside();
  // A loop that marks its whole pictures has its frames shown at those marks; here
  // its screen may be half erased.
  const bool afterFrame = frameShown_;
  if (!frameShown_) PresentIfDue(start);
  frameShown_ = false;
  ApplyPointerVisibility();

  const bool idle = CountPoll(idle_, Seconds(start), Seconds(start - lastPollEnd_), active);
  if (idle || (afterFrame && !input && FramesStill(frames_, Seconds(start)))) {
    const int waitMilliseconds = IdlePollWaitMilliseconds(ToneWaitSeconds());
    if (waitMilliseconds > 0) {
      SDL_WaitEventTimeout(nullptr, waitMilliseconds);
      end = Clock::now();
      lastPump_ = end;
    }
  }
  lastPollEnd_ = end;
}

bool SdlHost::HandleEvents(PollKind kind, Clock::time_point now) {
  SDL_Event event;
  const auto peek = [&event] {
    if (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) return QueuedEvent::Empty;
    return IsButtonEvent(event) ? QueuedEvent::Button : QueuedEvent::Other;
  };
  const auto take = [this, &event] {
    SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    HandleEvent(event);
  };
  return TakeEventBatch(Pacer(), kind == PollKind::Mouse, Seconds(now), peek, take);
}

void SdlHost::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      // The close button, Alt+F4 from the window manager, SIGINT and SIGTERM.
      EndProgram();
    case SDL_KEYDOWN: HandleKeyDown(event.key); break;
    case SDL_KEYUP: HandleKeyUp(event.key); break;
    case SDL_TEXTINPUT: HandleText(event.text.text); break;
    case SDL_MOUSEMOTION: MovePointer(event.motion.x, event.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      MovePointer(event.button.x, event.button.y);
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      if (event.button.button == SDL_BUTTON_LEFT) {
        PressButton(MouseButton::Left, down);
      } else if (event.button.button == SDL_BUTTON_RIGHT) {
        PressButton(MouseButton::Right, down);
      }
      break;
    }
    case SDL_MOUSEWHEEL:
      TurnWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
      break;
    case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
    case SDL_DROPFILE:
      // Of several files dropped at once the last is opened.
      if (event.drop.file != nullptr) {
        DropFile(event.drop.file);
        SDL_free(event.drop.file);
      }
      break;
    default: break;
  }
}

std::string SdlHost::ClipboardText() {
  char* text = SDL_GetClipboardText();
  if (text == nullptr) return "";
  std::string copy = text;
  SDL_free(text);
  return copy;
}

std::string SdlHost::ReadKey() {
  std::string key = PolledHost::ReadKey();
  if (logInput_ && !key.empty()) {
    std::cerr << "quorvantix: key";
    for (char c : key) std::cerr << ' ' << static_cast<int>(static_cast<unsigned char>(c));
    std::cerr << "\n";
  }
  return key;
}

MouseReading SdlHost::ReadMouse() {
  const MouseReading reading = PolledHost::ReadMouse();
  if (logInput_ && (reading.left != lastReading_.left || reading.right != lastReading_.right)) {
    std::cerr << "quorvantix: mouse " << reading.x << ' ' << reading.y << ' ' << (reading.left ? 1 : 0) << ' '
              << (reading.right ? 1 : 0) << "\n";
  }
  lastReading_ = reading;
  return reading;
}

void SdlHost::ShowFrame() {
  const auto now = Clock::now();
  const bool unchanged = !presentNeeded_ && std::memcmp(screen.pixels.data(), shown_.data(), shown_.size()) == 0;
  CountFrame(frames_, Seconds(now), unchanged);
  PresentIfDue(now);
  frameShown_ = true;
}

// ---- Keys ------------------------------------------------------------------------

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
  const Uint16 mod = key.keysym.mod;
  const SDL_Keycode symbol = key.keysym.sym;
  KeyStroke press;
  press.key = KeyboardKeyOf(key.keysym.scancode);
  press.letter = symbol >= SDLK_a && symbol <= SDLK_z ? static_cast<char>('a' + (symbol - SDLK_a)) : '\0';
  press.shift = (mod & KMOD_SHIFT) != 0;
  press.ctrl = (mod & KMOD_CTRL) != 0;
  press.alt = (mod & KMOD_ALT) != 0;
  press.leftAlt = (mod & KMOD_LALT) != 0;
  press.repeat = key.repeat != 0;
  // SDL's NumLock flag drifts from the X server's; the text event that comes with
  // a keypad digit tells which it was.
  press.typesText = IsKeypadNumberKey(press.key) && TextFollows();
  if (PressKey(press)) ToggleFullscreen();
}

void SdlHost::HandleKeyUp(const SDL_KeyboardEvent& key) {
  ReleaseKey(KeyboardKeyOf(key.keysym.scancode), (key.keysym.mod & KMOD_LALT) != 0);
}

void SdlHost::HandleText(const char* text) { TypeText(text); }

// ---- Window and picture ----------------------------------------------------------

void SdlHost::HandleWindowEvent(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // The minimum size is only a hint to the window manager; without one (or
      // with one that ignores it) the window is put back to the minimum here.
      if ((window.data1 < kMinimumWindowWidth || window.data2 < kMinimumWindowHeight) &&
          (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) == 0) {
        SDL_SetWindowSize(window_, std::max(window.data1, kMinimumWindowWidth),
                          std::max(window.data2, kMinimumWindowHeight));
      }
      UpdatePicture();
      presentNeeded_ = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED: presentNeeded_ = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: LoseFocus(); break;
    case SDL_WINDOWEVENT_LEAVE: pointerOutside_ = true; break;
    case SDL_WINDOWEVENT_ENTER:
      // A release made outside is not reported when the pointer comes back either.
      ReleaseButtonsUpOutside();
      pointerOutside_ = false;
      break;
    default: break;
  }
}

void SdlHost::ReleaseButtonsUpOutside() {
  const MouseButtons& buttons = Buttons();
  if (!buttons.left && !buttons.right) return;
  const Uint32 held = SDL_GetGlobalMouseState(nullptr, nullptr);
  if (buttons.left && (held & SDL_BUTTON_LMASK) == 0) PressButton(MouseButton::Left, false);
  if (buttons.right && (held & SDL_BUTTON_RMASK) == 0) PressButton(MouseButton::Right, false);
}

void SdlHost::ToggleFullscreen() {
  const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  UpdatePicture();
  presentNeeded_ = true;
}

bool SdlHost::OutputSize(int& width, int& height) {
  if (renderer_ != nullptr) return SDL_GetRendererOutputSize(renderer_, &width, &height) == 0;
  SDL_GetWindowSizeInPixels(window_, &width, &height);
  return true;
}

void SdlHost::KeepToWindowShown(int& width, int& height) {
  // SDL takes the size it asked for as the window's size: without a window manager
  // full screen is asked for and never granted, and SDL goes on drawing for the whole
  // display into a window that kept its size. The picture keeps to what is shown.
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0) return;
  if (attributes.width > 0) width = std::min(width, attributes.width);
  if (attributes.height > 0) height = std::min(height, attributes.height);
}

void SdlHost::UpdatePicture() {
  int outputWidth = 0;
  int outputHeight = 0;
  if (!OutputSize(outputWidth, outputHeight)) return;
  KeepToWindowShown(outputWidth, outputHeight);
  const PictureRect picture = PictureInOutput(outputWidth, outputHeight);
  const bool moved = picture.x != picture_.x || picture.y != picture_.y || picture.width != picture_.width ||
                     picture.height != picture_.height;
  picture_ = picture;
  columnRepeats_.assign(kScreenWidth, 0);
  for (const int column : ScreenPixelsOfPicture(picture_.width, kScreenWidth)) {
    ++columnRepeats_[static_cast<std::size_t>(column)];
  }
  // Per screen row, the first picture row that shows it or a later row.
  const std::vector<int> sourceRow = ScreenPixelsOfPicture(picture_.height, kScreenHeight);
  firstOutputRow_.assign(kScreenHeight + 1, picture_.height);
  for (int y = picture_.height - 1; y >= 0; --y) {
    for (int r = sourceRow[static_cast<std::size_t>(y)]; r >= 0 && firstOutputRow_[static_cast<std::size_t>(r)] > y;
         --r) {
      firstOutputRow_[static_cast<std::size_t>(r)] = y;
    }
  }
  // Tests read this line to find the logical pixels in a screenshot.
  if (moved && logInput_) {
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
  if (!OutputSize(outputWidth, outputHeight)) return;
  PlacePointer(LogicalFromWindow(windowX, windowWidth, outputWidth, picture_.x, picture_.width, kScreenWidth),
               LogicalFromWindow(windowY, windowHeight, outputHeight, picture_.y, picture_.height, kScreenHeight));
}

void SdlHost::PresentIfDue(Clock::time_point now) {
  if (presentNeeded_ || (screen.changed && now - lastPresent_ >= kPresentInterval)) {
    lastPresent_ = now;
    Present();
  }
}

void SdlHost::Present() {
  const bool whole = presentNeeded_;
  if (drawsToSurface_) {
    PresentToSurface(whole);
  } else {
    PresentWithRenderer(whole);
  }
  screen.changed = false;
  presentNeeded_ = false;
}

template <typename Run>
void SdlHost::ForEachChangedRun(bool whole, Run run) {
  if (whole) {
    run(0, kScreenHeight);
    return;
  }
  // Runs this close are sent as one: a row costs less than another request.
  constexpr int kJoinedGap = 4;
  const std::uint8_t* now = screen.pixels.data();
  const std::uint8_t* before = shown_.data();
  int first = -1;
  int last = -1;
  for (int y = 0; y < kScreenHeight; ++y) {
    const std::size_t offset = static_cast<std::size_t>(y) * kScreenWidth;
    if (std::memcmp(now + offset, before + offset, kScreenWidth) == 0) continue;
    if (first >= 0 && y - last > kJoinedGap) {
      run(first, last);
      first = -1;
    }
    if (first < 0) first = y;
    last = y + 1;
  }
  if (first >= 0) run(first, last);
}

void SdlHost::PresentWithRenderer(bool whole) {
  bool changed = whole;
  ForEachChangedRun(whole, [&](int first, int last) {
    changed = true;
    const SDL_Rect rows{0, first, kScreenWidth, last - first};
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, &rows, &texels, &pitch) != 0) return;
    ScreenRowsToTexels(screen, TexelFormat::Argb8888, first, last, static_cast<std::uint8_t*>(texels), pitch);
    SDL_UnlockTexture(texture_);
    std::copy_n(&screen.pixels[static_cast<std::size_t>(first * kScreenWidth)], (last - first) * kScreenWidth,
                &shown_[static_cast<std::size_t>(first * kScreenWidth)]);
  });
  // Drawing that changed nothing in the end (a face put and taken away) needs no present.
  if (!changed) return;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect target{picture_.x, picture_.y, picture_.width, picture_.height};
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

void SdlHost::PresentToSurface(bool whole) {
  // The surface is made anew after the window's size changes.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  if (whole) {
    // The bands beside or above and below the picture.
    const SDL_Rect bands[] = {
        {0, 0, surface->w, picture_.y},
        {0, picture_.y + picture_.height, surface->w, surface->h - picture_.y - picture_.height},
        {0, picture_.y, picture_.x, picture_.height},
        {picture_.x + picture_.width, picture_.y, surface->w - picture_.x - picture_.width, picture_.height},
    };
    for (const SDL_Rect& band : bands) {
      if (band.w > 0 && band.h > 0) SDL_FillRect(surface, &band, surfaceColours_[0]);
    }
  }
  std::vector<SDL_Rect> rects;
  ForEachChangedRun(whole, [&](int first, int last) {
    ScaleRows(surface, first, last);
    std::copy_n(&screen.pixels[static_cast<std::size_t>(first * kScreenWidth)], (last - first) * kScreenWidth,
                &shown_[static_cast<std::size_t>(first * kScreenWidth)]);
    const int top = firstOutputRow_[static_cast<std::size_t>(first)];
    const int bottom = firstOutputRow_[static_cast<std::size_t>(last)];
    if (bottom > top) rects.push_back(SDL_Rect{picture_.x, picture_.y + top, picture_.width, bottom - top});
  });
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else if (!rects.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
  }
}

void SdlHost::ScaleRows(SDL_Surface* surface, int first, int last) {
  if (picture_.width <= 0 || picture_.x + picture_.width > surface->w || picture_.y + picture_.height > surface->h) {
    return;
  }
  auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
  for (int y = first; y < last; ++y) {
    const int top = firstOutputRow_[static_cast<std::size_t>(y)];
    const int bottom = firstOutputRow_[static_cast<std::size_t>(y) + 1];
    if (bottom <= top) continue;  // a picture less than 350 rows high leaves rows out
    const std::uint8_t* source = &screen.pixels[static_cast<std::size_t>(y * kScreenWidth)];
    auto* row =
        reinterpret_cast<Uint32*>(pixels + static_cast<std::ptrdiff_t>(picture_.y + top) * surface->pitch) + picture_.x;
    Uint32* out = row;
    for (std::size_t x = 0; x < kScreenWidth; ++x) {
      const Uint32 colour = surfaceColours_[source[x] & 0x0F];
      for (int k = columnRepeats_[x]; k > 0; --k) *out++ = colour;
    }
    for (int copy = top + 1; copy < bottom; ++copy) {
      std::memcpy(pixels + static_cast<std::ptrdiff_t>(picture_.y + copy) * surface->pitch +
                      static_cast<std::ptrdiff_t>(picture_.x) * 4,
                  row, static_cast<std::size_t>(picture_.width) * 4);
    }
  }
}

void SdlHost::ApplyPointerVisibility() {
  // The program hides and shows the pointer around every drawing; only the state at
  // a poll is ever seen, so only that is handed to the window system.
  bool visible = false;
  if (PointerChange(visible)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

// ---- Sound -----------------------------------------------------------------------

void SdlHost::StartTone(int frequencyHz, double durationSeconds) {
  if (!(durationSeconds > 0)) return;
  durationSeconds = std::min(durationSeconds, kLongestToneSeconds);
  if (audio_ == 0) {
    const auto now = Clock::now();
    const auto length = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(durationSeconds));
    const auto lead = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kToneLeadSeconds));
    silentToneEnd_ = (silentToneEnd_ > now ? silentToneEnd_ : now + lead) + length;
    return;
  }
  const auto samples = static_cast<std::uint64_t>(std::llround(durationSeconds * kSampleRate));
  if (samples == 0) return;
  SDL_LockAudioDevice(audio_);
  if (schedule_.tones.empty()) {
    schedule_.tones.push_back(PendingTone{0, kToneLeadSamples});
    schedule_.samplesLeft += kToneLeadSamples;
  }
  schedule_.tones.push_back(PendingTone{std::max(frequencyHz, 0), samples});
  schedule_.samplesLeft += samples;
  SDL_UnlockAudioDevice(audio_);
}

void SDLCALL SdlHost::PlaySchedule(void* schedule, Uint8* stream, int bytes) {
  auto& s = *static_cast<ToneSchedule*>(schedule);
  auto* samples = reinterpret_cast<std::int16_t*>(stream);
  const int count = bytes / static_cast<int>(sizeof(std::int16_t));
  for (int i = 0; i < count; ++i) {
    std::int16_t sample = 0;  // silence when nothing is scheduled
    if (!s.tones.empty()) {
      PendingTone& tone = s.tones.front();
      if (tone.frequencyHz > 0) {
        sample = s.phase < 0.5 ? kToneAmplitude : static_cast<std::int16_t>(-kToneAmplitude);
        s.phase += static_cast<double>(tone.frequencyHz) / kSampleRate;
        s.phase -= std::floor(s.phase);
      }
      --s.samplesLeft;
      if (--tone.samplesLeft == 0) s.tones.pop_front();
    }
    samples[i] = sample;
  }
}

double SdlHost::ToneWaitSeconds() const {
  if (audio_ == 0) {
    const double left = std::chrono::duration<double>(silentToneEnd_ - Clock::now()).count();
    return std::max(left - kToneLookaheadSeconds, 0.0);
  }
  SDL_LockAudioDevice(audio_);
  const auto samples = static_cast<double>(schedule_.samplesLeft);
  SDL_UnlockAudioDevice(audio_);
  return std::max((samples - kToneLookaheadSamples) / kSampleRate, 0.0);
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
  ForgetInput();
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
