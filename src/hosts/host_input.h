// What the window host and the page host share of the program's input: the key
// queue, the buttons with their latched presses, the wheel, the pointer's place and
// its wanted visibility, the dropped file, and the reads, waits and sleeps the
// program calls. A host derives from PolledHost and only translates its machine's
// events into the calls below, presents the screen, and says how it polls and waits.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "hosts/dropped_file.h"
#include "hosts/pc_keyboard.h"
#include "hosts/poll_rules.h"
#include "platform/host.h"

namespace quorvantix {

// Keys waiting in the buffer beyond this many are dropped, as a full PC buffer did.
constexpr std::size_t kKeyBufferSize = 256;
// The wheel notches kept between two mouse reads, either way.
constexpr int kMostWheelNotches = 1000;
// Sleep polls between pauses of at most this long.
constexpr double kSleepSliceSeconds = 0.010;
constexpr double kLongestSleepSeconds = 3600.0;
// Longer tones are cut to this length (a day of samples still fits a tone's counters).
constexpr double kLongestToneSeconds = 86400.0;
// The console bell: a short A5.
constexpr int kBellHz = 880;
constexpr double kBellSeconds = 0.12;

class PolledHost : public Host {
 public:
  // Each read polls first, so the machine's events of the moment are in.
  std::string ReadKey() override;
  MouseReading ReadMouse() override;
  // Only the state at a poll is ever seen, so the host applies it there.
  void SetPointerVisible(bool visible) final { pointerWanted_ = visible; }
  bool ToneSounding() final;
  void Bell() final { StartTone(kBellHz, kBellSeconds); }
  void Idle() final;
  void Sleep(double seconds) final;
  std::string TakeDroppedFile() override { return TakeDrop(dropped_); }

 protected:
  enum class PollKind { Keyboard, Mouse, Other };

  // The machine's side. Poll takes this poll's events (TakeEventBatch with
  // `kind == PollKind::Mouse` for a mouse read) and presents what is due.
  virtual void Poll(PollKind kind) = 0;
  // The host's clock, in seconds.
  virtual double NowSeconds() = 0;
  // Lets up to `milliseconds` pass, ended early by input.
  virtual void WaitForInput(int milliseconds) = 0;
  // Lets `seconds` pass; the machine goes on queueing input meanwhile.
  virtual void Pause(double seconds) = 0;
  // The program's own work starts again now (after a wait outside a poll).
  virtual void PollEnded() = 0;
  // Seconds until the previous tone no longer holds the speaker (0 when it does not).
  virtual double ToneWaitSeconds() const = 0;

  // The translated events.
  void PushKey(std::string key);
  // A key press through the PC keyboard; true when it asks for full screen.
  bool PressKey(const KeyStroke& press);
  void ReleaseKey(KeyboardKey key, bool leftAlt);
  void TypeText(std::string_view utf8);
  void LoseFocus() { keyboard_.FocusLost(); }
  // A file dropped under `name`: F3's key is queued with it, when there is room.
  void DropFile(std::string name);
  // The pointer's place in logical screen pixels.
  void PlacePointer(int x, int y);
  void PressButton(MouseButton button, bool down) { SetButton(buttons_, button, down); }
  const MouseButtons& Buttons() const { return buttons_; }
  void TurnWheel(int notches);
  ButtonPacer& Pacer() { return buttonPacer_; }

  // When the wanted visibility differs from the one last applied: sets `visible` to
  // it, takes it as applied and returns true.
  bool PointerChange(bool& visible);

  // Forgets the keys, the drop, a half-typed Alt code, the buttons, a button event
  // kept for a mouse read and the wheel: input made for a box of the machine's own
  // (the Yes/No question, a file picker) is not the program's.
  void ForgetInput();

 private:
  std::deque<std::string> keys_;
  DroppedFile dropped_;  // the last file dropped, by the host's name for it
  PcKeyboard keyboard_;

  MouseReading mouse_;
  MouseButtons buttons_;
  ButtonPacer buttonPacer_;
  int wheelNotches_ = 0;  // turned since the last mouse read
  bool pointerWanted_ = false;
  int pointerShown_ = -1;  // unknown until first applied
};

}  // namespace quorvantix
