// F5's recording of a plot run through the whole program on the virtual clock: the
// animation's frames, delays and rectangles, its last frame against F4's picture,
// the table's text, the bounds, and recordings that cannot be saved.
#include "equations/run_recording.h"

#include <gtest/gtest.h>

#include <numeric>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/file_commands.h"
#include "equations/language.h"
#include "equations/plot_run.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/screen_picture.h"
#include "support/gif_reading.h"
#include "support/picture.h"
#include "support/scenario.h"

namespace quorvantix {
namespace {

using testing::TextRow;

// The recording's two files and the picture F4 took after the run.
struct Recording {
  testing::DecodedAnimation animation;
  std::vector<std::string> lines;  // the table's lines without their CR LF
  std::string name;                // the stem both files share
  std::string picture;             // F4's PNG, "" when none was taken
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "a line without CR LF";
    if (end == std::string::npos) break;
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  for (std::string field; std::getline(stream, field, ',');) fields.push_back(field);
  return fields;
}

int Total(const std::vector<int>& delays) { return std::accumulate(delays.begin(), delays.end(), 0); }

class RunRecordingTest : public testing::ProgramTest {
 protected:
  // Past the start-up prompt into the editor, "Y=X" replaced by text.
  void OpenEditorWith(const std::string& text) {
    host.Key("a").Key("a");
    for (int i = 0; i < 3; ++i) host.ExtendedKey(kScanDelete);
    host.Type(text);
  }

  // The files the run left, and F4's picture when one was taken.
  Recording Read() {
    Recording r;
    for (const auto& [name, bytes] : host.Files()) {
      if (name.ends_with(".gif")) {
        r.name = name.substr(0, name.size() - 4);
        EXPECT_TRUE(testing::DecodeGif(bytes, r.animation)) << name;
      } else if (name.ends_with(".csv")) {
        r.lines = Lines(bytes);
      } else if (name.ends_with(".png")) {
        r.picture = bytes;
      }
    }
    EXPECT_NE(host.File(r.name + ".csv"), nullptr) << "no table beside " << r.name << ".gif";
    return r;
  }

  // Whether the animation's last picture is the PNG's, pixel for pixel.
  static ::testing::AssertionResult SamePicture(const Recording& r) {
    testing::DecodedPicture picture;
    if (!testing::DecodePng(r.picture, picture)) return ::testing::AssertionFailure() << "no picture";
    if (picture.width != r.animation.width || picture.height != r.animation.height) {
      return ::testing::AssertionFailure() << "the picture is " << picture.width << " x " << picture.height;
    }
    int wrong = 0;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
      wrong += r.animation.palette[r.animation.picture[i]] != picture.pixels[i] ? 1 : 0;
    }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ";
  }
};

// Y=X at the default pace: a frame for each of the 102 steps (X = 0 .. 101, the last
// one step past the axis end) and one for the end, 2 and 3 hundredths in turn, a
// whole first frame and small ones after, the last equal to F4's picture; the table
// has a row for each step.
TEST_F(RunRecordingTest, YEqualsXRecordsEveryStepAtItsPace) {
  host.Key("a").Key("a").ExtendedKey(kScanF5).Wait(4).ExtendedKey(kScanF4);
  RunProgram();
  ASSERT_EQ(host.Files().size(), 3u);
  const Recording r = Read();
  EXPECT_TRUE(std::regex_match(r.name, std::regex("quorvantix-20000101-1200[0-5][0-9]"))) << r.name;

  const testing::DecodedAnimation& a = r.animation;
  EXPECT_EQ(a.width, kPictureWidth);
  EXPECT_EQ(a.height, kPictureHeight);
  EXPECT_TRUE(a.loops);
  ASSERT_EQ(a.delays.size(), 103u);
  const PictureArea whole{0, 0, kPictureWidth, kPictureHeight};
  EXPECT_EQ(a.areas[0].width, whole.width);
  EXPECT_EQ(a.areas[0].height, whole.height);
  for (std::size_t f = 1; f < a.areas.size(); ++f) {
    SCOPED_TRACE(f);
    EXPECT_LT(a.areas[f].width * a.areas[f].height, kPictureWidth * kPictureHeight / 4);
  }
  for (std::size_t f = 0; f + 2 < a.delays.size(); f += 2) {
    SCOPED_TRACE(f);
    EXPECT_EQ(a.delays[f] + a.delays[f + 1], 5);
    EXPECT_GE(a.delays[f], 2);
    EXPECT_GE(a.delays[f + 1], 2);
  }
  // 102 steps at 40 a second, and the end held for one more step.
  EXPECT_NEAR(Total(a.delays), 103 * 2.5, 3);
  EXPECT_TRUE(SamePicture(r));

  ASSERT_EQ(r.lines.size(), 103u);
  EXPECT_EQ(r.lines[0], "step,T,Y,X");
  for (std::size_t row = 1; row < r.lines.size(); ++row) {
    SCOPED_TRACE(row);
    const std::vector<std::string> fields = Fields(r.lines[row]);
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[0], std::to_string(row - 1));
    EXPECT_EQ(fields[2], std::to_string(row - 1));
    EXPECT_EQ(fields[3], std::to_string(row - 1));
  }
  EXPECT_EQ(Fields(r.lines[1])[1], "0");
}

// A run that T drives, halted by a key after 2 s: the rows made so far, delays that
// add up to the run's time, and the report of it on the prompt line.
TEST_F(RunRecordingTest, AHaltedRunKeepsWhatWasRecorded) {
  OpenEditorWith("x=10*t : y=x");
  host.ExtendedKey(kScanF5).Wait(2).Key(" ").Wait(0.5);
  RunProgram();
  const Recording r = Read();
  const std::size_t rows = r.lines.size() - 1;
  EXPECT_NEAR(static_cast<double>(rows), 81, 2);
  EXPECT_EQ(r.lines[0], "step,T,X,Y");
  const float lastT = std::stof(Fields(r.lines.back())[1]);
  EXPECT_NEAR(lastT, 2.0f, 0.1f);
  // Each step held for its 2.5 hundredths, and the end for one step more.
  EXPECT_NEAR(Total(r.animation.delays), 2.5 * static_cast<double>(rows + 1), 3);
  EXPECT_EQ(TextRow(kFilePromptRow),
            RecordingReport(r.name, static_cast<long>(r.animation.delays.size()), Total(r.animation.delays),
                            static_cast<long>(rows), RecordingCut::None));
}

// A step that changes nothing lengthens the frame before: a point that stays put
// makes the first frame, the one of its first step (a dot) for the rest of the run,
// and one for its end.
TEST_F(RunRecordingTest, StepsThatChangeNothingAddTheirTimeToTheFrameBefore) {
  OpenEditorWith("x=50 : y=50");
  host.ExtendedKey(kScanF5).Wait(1).Key(" ").Wait(0.5);
  RunProgram();
  const Recording r = Read();
  const auto rows = static_cast<double>(r.lines.size() - 1);
  EXPECT_NEAR(rows, 40, 2);
  ASSERT_EQ(r.animation.delays.size(), 3u);
  EXPECT_EQ(r.animation.delays[0], 2);
  EXPECT_NEAR(r.animation.delays[1], 2.5 * rows - 2, 3);
}

// An unpaced run is recorded at 40 steps a second, whatever the clock did.
TEST_F(RunRecordingTest, AnUnpacedRunPlaysAtFortyStepsASecond) {
  host.Key("a").Key("a").ExtendedKey(kScanF5).Wait(4);
  plotRun.stepsPerSecond = 0;
  RunProgram();
  const Recording r = Read();
  ASSERT_EQ(r.animation.delays.size(), 103u);
  EXPECT_EQ(Total(r.animation.delays), 103 * 5 / 2);
}

// At the bounds the recording ends and the run goes on; the report says so.
TEST_F(RunRecordingTest, RecordingStopsAtItsBoundsAndTheRunGoesOn) {
  struct Case {
    const char* name;
    int stepsPerSecond;
    double runSeconds;
    long rows;
    RecordingCut cut;
  };
  const Case cases[] = {
      {"unpaced: 24000 steps", 0, 60, kMaxRecordedSteps, RecordingCut::Steps},
      {"paced: 10 minutes", 20, 605, 12000, RecordingCut::Time},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    host = testing::CheckingHost();
    SetUp();
    OpenEditorWith("x=1 : y=1");
    host.ExtendedKey(kScanF5).Wait(c.runSeconds).Key(" ").Wait(0.5);
    plotRun.stepsPerSecond = c.stepsPerSecond;
    RunProgram();
    const Recording r = Read();
    EXPECT_EQ(static_cast<long>(r.lines.size()) - 1, c.rows);
    EXPECT_GT(Total(r.animation.delays), 59900);
    EXPECT_NE(TextRow(kFilePromptRow).find("cut"), std::string::npos) << TextRow(kFilePromptRow);
    EXPECT_GT(language.variableValues[kSlotT], c.runSeconds - 1);
  }
}

// A recording that cannot be saved is reported, leaves no file and does not stop the run.
TEST_F(RunRecordingTest, ARecordingThatCannotBeSavedIsReportedAndTheRunGoesOn) {
  struct Case {
    const char* name;
    const char* failure;  // every file fails so
    std::size_t room;     // bytes the streams may write
    const char* report;
  };
  const Case cases[] = {
      {"no permission", "permission denied", static_cast<std::size_t>(-1), "Cannot record the run: permission denied"},
      {"no room", "", 4000, "Cannot record the run: the disk is full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    host = testing::CheckingHost();
    SetUp();
    host.SetFileFailure(c.failure);
    host.SetStreamRoom(c.room);
    host.Key("a").Key("a").ExtendedKey(kScanF5).Wait(4);
    RunProgram();
    EXPECT_TRUE(host.Files().empty());
    EXPECT_FALSE(host.StreamOpen(kAnimationStream) || host.StreamOpen(kTableStream));
    EXPECT_EQ(TextRow(kFilePromptRow), c.report);
    EXPECT_EQ(language.variableValues[kSlotX], 101.0f);
  }
}

// An error that ends the run (a root of a negative number at X = 6) ends the
// recording with it: every step made is kept, the one that failed included, with
// the X past the axis end that ended the run.
TEST_F(RunRecordingTest, AnErrorThatEndsTheRunEndsTheRecording) {
  OpenEditorWith("y=(5-x)^.5");
  host.ExtendedKey(kScanF5).Wait(1);
  RunProgram();
  const Recording r = Read();
  ASSERT_EQ(r.lines.size(), 8u);
  EXPECT_EQ(Fields(r.lines[6])[3], "5");
  EXPECT_EQ(Fields(r.lines.back())[3], "101");
  EXPECT_EQ(TextRow(kFilePromptRow).rfind("Recorded " + r.name + ".gif", 0), 0u) << TextRow(kFilePromptRow);
}

// A text the parser refuses is never run: nothing is recorded, kept or reported.
TEST_F(RunRecordingTest, ARefusedTextRecordsNothing) {
  OpenEditorWith("y=x$");
  host.ExtendedKey(kScanF5).Wait(1);
  RunProgram();
  EXPECT_TRUE(host.Files().empty());
  EXPECT_FALSE(host.StreamOpen(kAnimationStream) || host.StreamOpen(kTableStream));
  EXPECT_EQ(TextRow(kFilePromptRow).find("ecord"), std::string::npos) << TextRow(kFilePromptRow);
}

// The editor's title names the keys that keep work, also while its plots run; the
// desktop's is the program's name.
TEST_F(RunRecordingTest, TheTitleNamesTheKeysInTheEditor) {
  const std::string keys = "Quorvantix \u2014 F2 save \u00b7 F3 open \u00b7 F4 picture \u00b7 F5 record";
  host.Key("a").Key("a").Key("\t").Wait(3).Key("\x1b").Wait(0.5);
  RunProgram();
  const std::vector<std::string> titles = host.Titles();
  ASSERT_GE(titles.size(), 2u);
  EXPECT_EQ(titles.front(), keys);
  // From the editor to the plot and back the title stays; Esc brings the name back.
  for (std::size_t i = 0; i + 1 < titles.size(); ++i) EXPECT_EQ(titles[i], keys) << i;
  EXPECT_EQ(titles.back(), "Quorvantix");
}

// The report fits the prompt line whatever the counts, and a cut recording says so.
TEST(RecordingReportTest, ReportsFitOneLine) {
  struct Case {
    const char* name;
    long frames, hundredths, rows;
    RecordingCut cut;
    const char* report;
  };
  const Case cases[] = {
      {"quorvantix-20261225-120000", 103, 258, 102, RecordingCut::None,
       "Recorded quorvantix-20261225-120000.gif (103 frames, 2.6 s) and .csv (102 rows)"},
      {"quorvantix-20261225-120000", 9999, 24998, 9998, RecordingCut::None,
       "Recorded quorvantix-20261225-120000.gif (9999 frames, 250.0 s), .csv (9998 rows)"},
      {"quorvantix-20261225-120000", 12001, 60002, 12000, RecordingCut::Time,
       "Recorded quorvantix-20261225-120000.gif and .csv, cut at 10 minutes"},
      {"quorvantix-20261225-120000-99", 24001, 60002, 24000, RecordingCut::Steps,
       "Recorded quorvantix-20261225-120000-99.gif and .csv, cut at 24000 steps"},
      {"quorvantix-20261225-120000", 7, 5, 3, RecordingCut::None,
       "Recorded quorvantix-20261225-120000.gif (7 frames, 0.1 s) and .csv (3 rows)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    const std::string report = RecordingReport(c.name, c.frames, c.hundredths, c.rows, c.cut);
    EXPECT_EQ(report, c.report);
    EXPECT_LE(report.size(), 80u);
  }
}

// Table lines are RFC 4180 records: comma separated, CR LF ended, numbers in the
// program's shortest float text, a field with a comma or quote quoted.
TEST(RecordingReportTest, TableLinesAreCsvRecords) {
  EXPECT_EQ(TableHeader({"X", "Y3", "DRAW"}), "step,T,X,Y3,DRAW\r\n");
  EXPECT_EQ(TableHeader({}), "step,T\r\n");
  EXPECT_EQ(TableHeader({"A,B", "Q\""}), "step,T,\"A,B\",\"Q\"\"\"\r\n");
  EXPECT_EQ(TableRow(0, {0.0f, 1.5f, -0.25f}), "0,0,1.5,-0.25\r\n");
  EXPECT_EQ(TableRow(23999, {0.1f, 1e20f, 3.4028235e38f}), "23999,0.1,1e+20,3.4028235e+38\r\n");
}

}  // namespace
}  // namespace quorvantix
