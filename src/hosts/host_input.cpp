#include "hosts/host_input.h"

#include <algorithm>
#include <utility>

#include "platform/keyboard.h"

namespace quorvantix {

std::string PolledHost::ReadKey() {
  Poll(PollKind::Keyboard);
  ForgetStalePresses(buttons_);
  if (keys_.empty()) return "";
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  NoteKeyRead(dropped_);
  return key;
}

MouseReading PolledHost::ReadMouse() {
  Poll(PollKind::Mouse);
  MouseReading reading = mouse_;
  ReadButtons(buttons_, reading);
  reading.wheelNotches = wheelNotches_;
  wheelNotches_ = 0;
  return reading;
}

bool PolledHost::ToneSounding() {
  Poll(PollKind::Other);
  // Waiting for silence would leave a gap after every tone; the next tone is let in
  // while the host's lookahead is still scheduled.
  return ToneWaitSeconds() > 0;
}

void PolledHost::Idle() {
  Poll(PollKind::Other);
  // The program is waiting for a tone: sleep towards its end instead of spinning.
  const int waitMilliseconds = ToneIdleWaitMilliseconds(ToneWaitSeconds());
  if (waitMilliseconds > 0) {
    WaitForInput(waitMilliseconds);
    PollEnded();
  }
}

void PolledHost::Sleep(double seconds) {
  const double end = NowSeconds() + std::clamp(seconds, 0.0, kLongestSleepSeconds);
  for (;;) {
    Poll(PollKind::Other);
    const double left = end - NowSeconds();
    if (left <= 0) break;
    // Short slices keep the window answering (a close, a newly exposed window).
    Pause(std::min(left, kSleepSliceSeconds));
  }
  PollEnded();
}

void PolledHost::PushKey(std::string key) {
  if (keys_.size() < kKeyBufferSize) keys_.push_back(std::move(key));
}

bool PolledHost::PressKey(const KeyStroke& press) {
  const KeyOutcome outcome = keyboard_.KeyDown(press);
  if (!outcome.key.empty()) PushKey(outcome.key);
  return outcome.toggleFullscreen;
}

void PolledHost::ReleaseKey(KeyboardKey key, bool leftAlt) {
  std::string code = keyboard_.KeyUp(key, leftAlt);
  if (!code.empty()) PushKey(std::move(code));
}

void PolledHost::TypeText(std::string_view utf8) {
  for (char c : keyboard_.Text(utf8)) PushKey(std::string(1, c));
}

void PolledHost::DropFile(std::string name) {
  // The file opens as with F3: its key brings the program to take it.
  if (keys_.size() >= kKeyBufferSize) return;
  NoteDrop(dropped_, std::move(name), keys_.size());
  PushKey(std::string{'\0', kScanF3});
}

void PolledHost::PlacePointer(int x, int y) {
  mouse_.x = x;
  mouse_.y = y;
}

void PolledHost::TurnWheel(int notches) {
  wheelNotches_ = std::clamp(wheelNotches_ + notches, -kMostWheelNotches, kMostWheelNotches);
}

bool PolledHost::PointerChange(bool& visible) {
  const int wanted = pointerWanted_ ? 1 : 0;
  if (wanted == pointerShown_) return false;
  pointerShown_ = wanted;
  visible = pointerWanted_;
  return true;
}

void PolledHost::ForgetInput() {
  keys_.clear();
  dropped_ = DroppedFile{};
  keyboard_.CancelAltCode();
  ForgetButtons(buttons_);
  buttonPacer_.waiting = false;
  wheelNotches_ = 0;
}

}  // namespace quorvantix
