// The pace of an animation on the headless host's virtual clock: a step waits out
// the rest of its period, keeps the beat when a little late, and does not hurry
// after a stall or when the clock goes back.
#include "platform/pacing.h"

#include <gtest/gtest.h>

#include "hosts/headless_host.h"

namespace quorvantix {
namespace {

class PacingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.SetClock(1000.0);
    InstallHost(&host);
  }
  void TearDown() override { InstallHost(nullptr); }

  // Seconds the next step sleeps at 40 steps a second, after `work` seconds of work.
  double NextWait(double work) {
    host.SetClock(host.Now() + work);
    const double before = host.SleptSeconds();
    WaitForNextStep(pacer, 40);
    return host.SleptSeconds() - before;
  }

  HeadlessHost host;
  StepPacer pacer;
};

TEST_F(PacingTest, EachStepWaitsOutTheRestOfItsPeriod) {
  StartPacing(pacer);
  EXPECT_NEAR(NextWait(0.0), 0.025, 1e-9);
  EXPECT_NEAR(NextWait(0.010), 0.015, 1e-9);
  EXPECT_NEAR(pacer.lastStepSeconds, 1000.050, 1e-9);
}

TEST_F(PacingTest, ALittleLateKeepsTheBeatAStallStartsItAgain) {
  StartPacing(pacer);
  EXPECT_EQ(NextWait(0.035), 0.0);  // 10 ms late: the next step comes on the beat
  EXPECT_NEAR(NextWait(0.0), 0.015, 1e-9);
  EXPECT_EQ(NextWait(0.5), 0.0);  // a stall: no burst of steps to catch up
  EXPECT_NEAR(NextWait(0.0), 0.025, 1e-9);
}

TEST_F(PacingTest, NoLimitAndAClockThatGoesBackNeverSleep) {
  StartPacing(pacer);
  host.SetClock(10.0);  // past midnight
  const double before = host.SleptSeconds();
  WaitForNextStep(pacer, 40);
  EXPECT_EQ(host.SleptSeconds(), before);
  EXPECT_NEAR(NextWait(0.0), 0.025, 1e-9);  // counting from the new reading
  for (int i = 0; i < 5; ++i) WaitForNextStep(pacer, 0);
  EXPECT_NEAR(host.SleptSeconds(), before + 0.025, 1e-9);
}

}  // namespace
}  // namespace quorvantix
