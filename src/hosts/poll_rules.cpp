// The hosts' shared poll rules.
#include "hosts/poll_rules.h"

#include <algorithm>

namespace quorvantix {

// Judges polls, pictures and button events from small records that the caller keeps between calls:
// activity or a changed picture restarts a count, and a long enough run without either permits a
// wait for input.
void StartQuiet(IdleWatch& watch, double now) {
  watch.quietSince = now;
  watch.quietPolls = 0;
  watch.quietGaps = 0;
}

bool CountPoll(IdleWatch& watch, double start, double gap, bool active) {
  // A long gap restarts the stretch only here; under MeanGap it is just added to the sum, as one
  // coarse reading proves little.
  if (watch.judgement == GapJudgement::EachGap && gap > kBusyGap) active = true;
  if (active) {
    StartQuiet(watch, start);
    return false;
  }
  watch.quietGaps += gap;
  // The 201st quiet poll is the first that can pass; under MeanGap its gaps must then total less
  // than 4.02 ms.
  return ++watch.quietPolls > kQuietPolls && start - watch.quietSince >= kQuietTime &&
         (watch.judgement == GapJudgement::EachGap ||
          watch.quietGaps < kBusyGap * static_cast<double>(watch.quietPolls));
}

int IdlePollWaitMilliseconds(double toneWaitSeconds) {
  return toneWaitSeconds > 0 ? ToneIdleWaitMilliseconds(toneWaitSeconds) : kIdleWaitMilliseconds;
}

int ToneIdleWaitMilliseconds(double toneWaitSeconds) {
  if (!(toneWaitSeconds > 0)) return 0;
  // Capping at one second first keeps the cast within int's range. Fractions are cut: 0.0125 s
  // gives 12 ms, and under 1 ms gives 0, no wait.
  return std::min(kIdleWaitMilliseconds, static_cast<int>(std::min(toneWaitSeconds, 1.0) * 1000.0));
}

void CountFrame(FrameWatch& watch, double now, bool unchanged) {
  if (!unchanged) {
    StopStill(watch);
    return;
  }
  // Only the first still mark sets the time; later ones just count.
  if (watch.stillFrames++ == 0) watch.stillSince = now;
}

void StopStill(FrameWatch& watch) { watch = FrameWatch{}; }

bool FramesStill(const FrameWatch& watch, double now) {
  return watch.stillFrames >= kStillFrames && now - watch.stillSince >= kQuietTime;
}

void SetButton(MouseButtons& buttons, MouseButton button, bool down) {
  bool& held = button == MouseButton::Left ? buttons.left : buttons.right;
  bool& latched = button == MouseButton::Left ? buttons.leftLatched : buttons.rightLatched;
  held = down;
  // A release leaves the latch set, so down and up before a read still report one press.
  if (down) latched = true;
}

void ReadButtons(MouseButtons& buttons, MouseReading& reading) {
  reading.left = buttons.left || buttons.leftLatched;
  reading.right = buttons.right || buttons.rightLatched;
  buttons.leftLatched = false;
  buttons.rightLatched = false;
}

void ForgetStalePresses(MouseButtons& buttons) {
  // A held button keeps its latch, or a release before the next mouse read would lose the press.
  if (!buttons.left) buttons.leftLatched = false;
  if (!buttons.right) buttons.rightLatched = false;
}

void ForgetButtons(MouseButtons& buttons) { buttons = MouseButtons{}; }

}  // namespace quorvantix
