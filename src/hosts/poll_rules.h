// The rules both real hosts follow at each poll of the program's input: when an
// idle program may wait for input instead of spinning, and how mouse button events
// are paced so that every press is seen by a mouse read where it happened. Times
// are in seconds on the host's own clock.
#pragma once

#include "platform/host.h"

namespace quorvantix {

// ---- Idling ----------------------------------------------------------------------

// The program counts as idle after kQuietTime with no event, no drawing and no clock
// read, in which it polled more than kQuietPolls times with almost no work of its own
// in between (gaps between polls of at most kBusyGap). Then a poll may wait for input
// for up to kIdleWaitMilliseconds; input ends the wait at once, so its length only
// sets how often an idle program wakes. Loops that compute, draw or read the clock
// between polls (the plot run) never qualify, so they are not slowed.
constexpr double kQuietTime = 0.002;
constexpr long kQuietPolls = 200;
constexpr double kBusyGap = 20e-6;
constexpr int kIdleWaitMilliseconds = 30;

// How the program's own work between polls is judged. A clock that resolves
// microseconds judges each gap; a coarse one (a browser rounds its clock to 0.1 ms
// or 1 ms) judges the mean gap over the quiet stretch.
enum class GapJudgement { EachGap, MeanGap };

struct IdleWatch {
  GapJudgement judgement = GapJudgement::EachGap;
  double quietSince = 0;  // start of the quiet stretch
  long quietPolls = 0;    // polls in it
  double quietGaps = 0;   // the program's own time between those polls
};

// Starts a quiet stretch at `now` (the host's opening).
void StartQuiet(IdleWatch& watch, double now);

// Counts the poll that started at `start`, `gap` after the previous poll ended;
// `active` when the poll saw an event, drawing or a clock read. True when this poll
// may wait for input.
bool CountPoll(IdleWatch& watch, double start, double gap, bool active);

// How long an idle poll waits: kIdleWaitMilliseconds, but not past the moment a tone
// releases the speaker (`toneWaitSeconds` from now; 0 when no tone holds it). 0 means
// no wait.
int IdlePollWaitMilliseconds(double toneWaitSeconds);

// How long the program's own Idle call sleeps towards a tone's end: up to
// kIdleWaitMilliseconds, 0 when no tone holds the speaker.
int ToneIdleWaitMilliseconds(double toneWaitSeconds);

// ---- Still frames -----------------------------------------------------------------

// A drag whose object is held still erases and redraws it at every pass, so the
// screen is drawn on although no pixel differs from what the window shows, and the
// work between polls is too much for the idle rule above. Such a pass is no change:
// once the whole pictures the drag marks (Host::ShowFrame) have equalled the one
// shown for kQuietTime and at least kStillFrames marks, the poll after a mark may
// wait for input as an idle poll does. Input ends the wait at once.
constexpr long kStillFrames = 3;

struct FrameWatch {
  long stillFrames = 0;   // marks in a row whose picture equalled the one shown
  double stillSince = 0;  // the first of them
};

// Counts a whole picture marked at `now`; `unchanged` when it equals the one shown.
void CountFrame(FrameWatch& watch, double now, bool unchanged);

// Forgets the still frames: input came, so the next picture may differ.
void StopStill(FrameWatch& watch);

// Whether the poll at `now`, which follows a mark and saw no input, may wait.
bool FramesStill(const FrameWatch& watch, double now);

// ---- Mouse buttons ---------------------------------------------------------------

// A button event waits for a mouse read so that the read sees the press where it
// happened; a loop that reads only keys takes it after this long, so keys queued
// behind a click are never stuck.
constexpr double kButtonPatience = 0.100;

struct ButtonPacer {
  bool waiting = false;     // a button event heads the queue, kept for a mouse read
  double waitingSince = 0;  // since when
};

// What heads the host's event queue.
enum class QueuedEvent { Empty, Button, Other };  // (X11 defines None)

// Takes this poll's batch of events and returns whether any was handled. Each
// button event gets a poll of its own, so a burst of press, motion and release is
// seen as it happened; it waits for a mouse read (`mouseRead`) to take it, or for
// kButtonPatience. `peek` tells what heads the queue; `take` removes the head event
// and handles it.
template <typename Peek, typename Take>
bool TakeEventBatch(ButtonPacer& pacer, bool mouseRead, double now, Peek peek, Take take) {
  bool handled = false;
  for (QueuedEvent next = peek(); next != QueuedEvent::Empty; next = peek()) {
    if (next == QueuedEvent::Button) {
      if (handled) break;
      if (!mouseRead) {
        if (!pacer.waiting) {
          pacer.waiting = true;
          pacer.waitingSince = now;
        }
        if (now - pacer.waitingSince < kButtonPatience) break;
      }
      pacer.waiting = false;
      take();
      return true;
    }
    take();
    handled = true;
  }
  return handled;
}

// The buttons as the events left them, with each press kept until the next mouse
// read, so a click between two reads is never lost.
struct MouseButtons {
  bool left = false;
  bool right = false;
  bool leftLatched = false;
  bool rightLatched = false;
};

enum class MouseButton { Left, Right };

void SetButton(MouseButtons& buttons, MouseButton button, bool down);

// The buttons a mouse read reports (held now or pressed since the previous read);
// the latched presses are used up.
void ReadButtons(MouseButtons& buttons, MouseReading& reading);

// A key read forgets the presses that no mouse read took while they were held and
// whose release has come: the program was busy elsewhere (reading only keys), and
// handed over later, at the pointer's new place, such a press would act as a new
// click. A press still held is kept; a mouse read reports it as held anyway.
void ForgetStalePresses(MouseButtons& buttons);

// Forgets held buttons and latched presses (input that was not the program's).
void ForgetButtons(MouseButtons& buttons);

}  // namespace quorvantix
