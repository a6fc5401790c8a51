// The hosts' poll rules: when an idle program may wait for input, and how button
// events are paced and their presses kept for the next mouse read.
#include "hosts/poll_rules.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <string_view>

namespace quorvantix {
namespace {

// Polls `count` times, one every `period` seconds with `gap` of the program's own
// work before each; returns whether the last poll may wait.
bool QuietPolls(IdleWatch& watch, double& now, long count, double period, double gap) {
  bool mayWait = false;
  for (long i = 0; i < count; ++i) {
    now += period;
    mayWait = CountPoll(watch, now, gap, false);
  }
  return mayWait;
}

TEST(IdleRuleTest, WaitsOnlyAfterEnoughQuietPollsAndTime) {
  struct Case {
    const char* name;
    GapJudgement judgement;
    long polls;
    double period;
    double gap;
    bool mayWait;
  };
  const Case cases[] = {
      {"enough polls and time", GapJudgement::EachGap, 301, 1e-5, 1e-6, true},
      {"too few polls", GapJudgement::EachGap, 200, 1e-4, 1e-6, false},
      {"too little time", GapJudgement::EachGap, 1000, 1e-6, 1e-7, false},
      {"each gap busy", GapJudgement::EachGap, 1000, 1e-4, 30e-6, false},
      {"mean gap quiet", GapJudgement::MeanGap, 301, 1e-5, 1e-6, true},
      {"mean gap busy", GapJudgement::MeanGap, 1000, 1e-4, 30e-6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IdleWatch watch{c.judgement};
    double now = 100.0;
    StartQuiet(watch, now);
    EXPECT_EQ(QuietPolls(watch, now, c.polls, c.period, c.gap), c.mayWait);
  }
}

TEST(IdleRuleTest, CoarseClockIsJudgedByTheMeanGap) {
  // A clock that shows 1 ms steps: most gaps read 0, every hundredth reads 1 ms. A
  // single such gap looks busy, while the mean (10 µs) stays below the limit.
  for (const GapJudgement judgement : {GapJudgement::EachGap, GapJudgement::MeanGap}) {
    IdleWatch watch{judgement};
    double now = 5.0;
    StartQuiet(watch, now);
    bool mayWait = false;
    for (int i = 1; i <= 1000; ++i) {
      now += 1e-5;
      mayWait = CountPoll(watch, now, i % 100 == 0 ? 1e-3 : 0.0, false);
    }
    EXPECT_EQ(mayWait, judgement == GapJudgement::MeanGap);
  }
}

TEST(IdleRuleTest, ActivityStartsTheQuietStretchAgain) {
  IdleWatch watch;
  double now = 0;
  StartQuiet(watch, now);
  ASSERT_TRUE(QuietPolls(watch, now, 300, 1e-5, 0));
  EXPECT_FALSE(CountPoll(watch, now + 1e-5, 0, true));
  EXPECT_EQ(watch.quietPolls, 0);
  now += 1e-5;
  EXPECT_FALSE(QuietPolls(watch, now, 200, 1e-5, 0));
  EXPECT_TRUE(QuietPolls(watch, now, 1, 1e-5, 0));
}

TEST(IdleRuleTest, WaitsStopBeforeATonesEnd) {
  struct Case {
    double toneWait;
    int pollWait;
    int idleWait;
  };
  const Case cases[] = {
      {0.0, kIdleWaitMilliseconds, 0},   {0.0105, 10, 10}, {0.0005, 0, 0}, {1.0, kIdleWaitMilliseconds, 30},
      {1e12, kIdleWaitMilliseconds, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toneWait);
    EXPECT_EQ(IdlePollWaitMilliseconds(c.toneWait), c.pollWait);
    EXPECT_EQ(ToneIdleWaitMilliseconds(c.toneWait), c.idleWait);
  }
}

// A queue of events, 'b' for a button event and 'k' for any other; taking one
// appends it to what was handled.
TEST(StillFrameRuleTest, WaitsOnlyAfterEnoughUnchangedFramesAndTime) {
  struct Case {
    const char* name;
    std::string frames;  // one mark a millisecond: 's' unchanged, 'c' changed, 'i' input
    bool mayWait;
  };
  const Case cases[] = {
      {"unchanged for long enough", "ssss", true},
      {"too few unchanged frames", "ss", false},
      {"a changed frame starts the count again", "ssssc", false},
      {"unchanged again after a change", "scssss", true},
      {"input starts the count again", "ssssi", false},
      {"unchanged again after input", "ssssissss", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameWatch watch;
    double now = 50.0;
    for (const char frame : std::string_view(c.frames)) {
      now += 1e-3;
      if (frame == 'i') {
        StopStill(watch);
      } else {
        CountFrame(watch, now, frame == 's');
      }
    }
    EXPECT_EQ(FramesStill(watch, now), c.mayWait);
  }
  // However many unchanged frames, not before kQuietTime has passed.
  FrameWatch watch;
  for (int i = 0; i < 100; ++i) CountFrame(watch, 7.0 + i * 1e-6, true);
  EXPECT_FALSE(FramesStill(watch, 7.0 + 100e-6));
  EXPECT_TRUE(FramesStill(watch, 7.0 + 1.5 * kQuietTime));
}

class ButtonPacingTest : public ::testing::Test {
 protected:
  bool Poll(bool mouseRead, double now) {
    const auto peek = [this] {
      if (queue.empty()) return QueuedEvent::Empty;
      return queue.front() == 'b' ? QueuedEvent::Button : QueuedEvent::Other;
    };
    const auto take = [this] {
      handled += queue.front();
      queue.pop_front();
    };
    return TakeEventBatch(pacer, mouseRead, now, peek, take);
  }

  ButtonPacer pacer;
  std::deque<char> queue;
  std::string handled;
};

TEST_F(ButtonPacingTest, EachButtonEventHasAMouseReadOfItsOwn) {
  queue = {'k', 'k', 'b', 'k', 'b', 'b'};
  EXPECT_TRUE(Poll(true, 0));
  EXPECT_EQ(handled, "kk");
  EXPECT_TRUE(Poll(true, 0));
  EXPECT_EQ(handled, "kkb");
  EXPECT_TRUE(Poll(true, 0));
  EXPECT_EQ(handled, "kkbk");
  EXPECT_TRUE(Poll(true, 0));
  EXPECT_TRUE(Poll(true, 0));
  EXPECT_EQ(handled, "kkbkbb");
  EXPECT_FALSE(Poll(true, 0));
}

TEST_F(ButtonPacingTest, KeyReadsTakeAButtonEventOnlyAfterThePatience) {
  queue = {'b', 'k'};
  EXPECT_FALSE(Poll(false, 10.0));
  EXPECT_FALSE(Poll(false, 10.0 + kButtonPatience / 2));
  EXPECT_EQ(handled, "");
  EXPECT_TRUE(Poll(false, 10.0 + kButtonPatience * 1.01));
  EXPECT_EQ(handled, "b");
  EXPECT_FALSE(pacer.waiting);
  EXPECT_TRUE(Poll(false, 10.0 + kButtonPatience * 1.01));
  EXPECT_EQ(handled, "bk");

  // The patience counts from when the next button event first waited.
  queue = {'b'};
  EXPECT_FALSE(Poll(false, 20.0));
  EXPECT_FALSE(Poll(false, 20.0 + kButtonPatience / 2));
  EXPECT_TRUE(Poll(true, 20.0 + kButtonPatience / 2));
  EXPECT_EQ(handled, "bkb");
}

TEST(MouseButtonsTest, APressIsKeptUntilTheNextRead) {
  MouseButtons buttons;
  MouseReading reading;
  SetButton(buttons, MouseButton::Left, true);
  SetButton(buttons, MouseButton::Left, false);
  ReadButtons(buttons, reading);
  EXPECT_TRUE(reading.left);
  EXPECT_FALSE(reading.right);
  ReadButtons(buttons, reading);
  EXPECT_FALSE(reading.left);

  SetButton(buttons, MouseButton::Right, true);
  ReadButtons(buttons, reading);
  ReadButtons(buttons, reading);
  EXPECT_TRUE(reading.right) << "a held button reads as held";
  SetButton(buttons, MouseButton::Left, true);
  ForgetButtons(buttons);
  ReadButtons(buttons, reading);
  EXPECT_FALSE(reading.left);
  EXPECT_FALSE(reading.right);
}

TEST(MouseButtonsTest, AKeyReadForgetsOnlyPressesWhoseReleaseHasCome) {
  struct Case {
    const char* name;
    bool releasedBeforeTheKeyRead;
    bool readAsPressed;  // by the mouse read after the key read
  };
  const Case cases[] = {
      {"pressed and released while only keys were read", true, false},
      {"still held at the key read", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const MouseButton button : {MouseButton::Left, MouseButton::Right}) {
      MouseButtons buttons;
      MouseReading reading;
      SetButton(buttons, button, true);
      if (c.releasedBeforeTheKeyRead) SetButton(buttons, button, false);
      ForgetStalePresses(buttons);
      ReadButtons(buttons, reading);
      EXPECT_EQ(button == MouseButton::Left ? reading.left : reading.right, c.readAsPressed);
    }
  }
}

}  // namespace
}  // namespace quorvantix
