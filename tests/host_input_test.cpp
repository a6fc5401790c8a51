// The input core the window and page hosts share: the key buffer's limit, drops,
// the reads, the sleep's slices and what the Yes/No box makes it forget.
#include "hosts/host_input.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/message_box.h"

namespace quorvantix {
namespace {

// A machine without events: its clock moves only when the core pauses or waits.
class FakeHost final : public PolledHost {
 public:
  using PolledHost::DropFile;
  using PolledHost::ForgetInput;
  using PolledHost::PlacePointer;
  using PolledHost::PressButton;
  using PolledHost::PushKey;
  using PolledHost::TurnWheel;

  // Every slice the core sleeps, in order, so the sleep test can compare the whole split and not
  // just its total.
  std::vector<double> pauses;
  int polls = 0;
  double now = 0;

  bool HasMouse() override { return true; }
  double SecondsSinceMidnight() override { return now; }
  void StartTone(int, double) override {}
  int AskYesNo(const std::string&, const std::string&) override { return kAnswerNo; }
  FileResult SaveBytes(const std::string&, std::string_view, Replace) override { return {}; }
  FileResult OpenBytes(std::string&, std::string&, std::size_t) override { return {}; }
  FileResult SavePicture(const Screen&, std::string&) override { return {}; }
  std::string ClipboardText() override { return ""; }
  bool SetClipboardText(const std::string&) override { return false; }
  FileResult CopyDesktopLink(std::string_view, std::size_t&) override { return {}; }
  FileResult BeginStream(int, const std::string&) override { return {}; }
  FileResult AppendStream(int, std::string_view) override { return {}; }
  FileResult EndStream(int, Keep) override { return {}; }
  std::tm LocalTime() override { return {}; }
  void SetTitle(const std::string&) override {}
  void ShowFrame() override {}
  void KeepDesktop(std::string_view, KeepMoment) override {}
  FileResult OpenKeptDesktop(std::string&, std::string&, std::size_t) override { return {}; }

 private:
  // Counts the call and brings no input, so a test's host holds just what the test pushed into it.
  void Poll(PollKind) override { ++polls; }
  double NowSeconds() override { return now; }
  // The clock moves on by the full wait, as if nothing had arrived; with a clock that stood still,
  // code waiting for a time to come would never get there.
  void WaitForInput(int milliseconds) override { now += milliseconds / 1000.0; }
  void Pause(double seconds) override {
    pauses.push_back(seconds);
    now += seconds;
  }
  void PollEnded() override {}
  double ToneWaitSeconds() const override { return 0; }
};

TEST(HostInputTest, AFullBufferDropsKeysAndTheDropWithItsKey) {
  FakeHost host;
  // Five keys more than the buffer holds, so the last five find no room and must be dropped, not
  // overwrite the earlier ones.
  for (std::size_t i = 0; i < kKeyBufferSize + 5; ++i) host.PushKey(std::string(1, static_cast<char>('a' + i % 26)));
  // The drop needs a place in the buffer for its key. With none free the file must go too, or it
  // would later be handed over with no key to announce it.
  host.DropFile("late.qvx");
  std::size_t read = 0;
  while (!host.ReadKey().empty()) ++read;
  EXPECT_EQ(read, kKeyBufferSize);
  EXPECT_EQ(host.TakeDroppedFile(), "");

  // With room, the drop's key comes behind the keys before it, and the file is the
  // program's once that key is read.
  host.PushKey("x");
  host.DropFile("dropped.qvx");
  EXPECT_EQ(host.ReadKey(), "x");
  EXPECT_EQ(host.TakeDroppedFile(), "");
  // A zero byte and a scan code, two characters in all. The braces build the string from
  // characters, so the zero does not end it early.
  EXPECT_EQ(host.ReadKey(), (std::string{'\0', kScanF3}));
  EXPECT_EQ(host.TakeDroppedFile(), "dropped.qvx");
}

TEST(HostInputTest, AMouseReadReportsAPressOnceAndTheWheelSinceTheLastRead) {
  FakeHost host;
  host.PlacePointer(12, 34);
  host.PressButton(MouseButton::Left, true);
  // Pressed and released before any read: the button is already up, yet the next read must still
  // report the click.
  host.PressButton(MouseButton::Left, false);
  host.TurnWheel(kMostWheelNotches);
  // The count already stands at its limit, so these five notches must add nothing.
  host.TurnWheel(5);
  MouseReading reading = host.ReadMouse();
  EXPECT_EQ(reading.x, 12);
  EXPECT_EQ(reading.y, 34);
  EXPECT_TRUE(reading.left);
  EXPECT_EQ(reading.wheelNotches, kMostWheelNotches);
  reading = host.ReadMouse();
  EXPECT_FALSE(reading.left);
  EXPECT_EQ(reading.wheelNotches, 0);
}

TEST(HostInputTest, ForgettingTakesKeysDropButtonsAndWheel) {
  FakeHost host;
  host.PushKey("y");
  host.DropFile("dropped.qvx");
  // Left held down on purpose: forgetting must clear a button whose release has not come, not just
  // finished clicks.
  host.PressButton(MouseButton::Right, true);
  host.TurnWheel(-3);
  host.ForgetInput();
  EXPECT_EQ(host.ReadKey(), "");
  EXPECT_EQ(host.TakeDroppedFile(), "");
  const MouseReading reading = host.ReadMouse();
  EXPECT_FALSE(reading.right);
  EXPECT_EQ(reading.wheelNotches, 0);
}

TEST(HostInputTest, SleepPollsBetweenSlicesAndKeepsToItsBounds) {
  struct Case {
    double seconds;
    std::vector<double> pauses;
  };
  // Slices are at most 10 ms, so 0.025 s gives two full ones and a rest of 5 ms. Zero and negative
  // times give no pause at all.
  const Case cases[] = {
      {0.025, {0.010, 0.010, 0.005}},
      {-1.0, {}},
      {0.0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    FakeHost host;
    host.Sleep(c.seconds);
    ASSERT_EQ(host.pauses.size(), c.pauses.size());
    for (std::size_t i = 0; i < c.pauses.size(); ++i) EXPECT_NEAR(host.pauses[i], c.pauses[i], 1e-9);
    // One poll more than there are pauses: four for the three slices of 0.025 s, and still one
    // when there is nothing to sleep, so even an empty sleep takes in events.
    EXPECT_EQ(host.polls, static_cast<int>(c.pauses.size()) + 1);
  }
  FakeHost longest;
  // The fake clock starts at 0 and moves by the pauses, so its reading afterwards is the whole
  // time slept, cut down to the limit.
  longest.Sleep(1e9);
  EXPECT_NEAR(longest.now, kLongestSleepSeconds, 1e-6);
}

}  // namespace
}  // namespace quorvantix
