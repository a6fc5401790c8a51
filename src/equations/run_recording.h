// F5's recording of a plot run: an animated picture of the screen, a frame for each
// step, and a table of the variables after each step, both written as the run goes,
// on the run's own clock, then put in place and reported when the editor opens again.
#pragma once

#include <string>
#include <vector>

#include "platform/animation_frames.h"
#include "platform/gif_writer.h"

namespace quorvantix {

// A recording ends at whichever comes first (a step at 10 minutes is past the
// bound); the run itself goes on.
inline constexpr long kMaxRecordedSteps = 24000;
inline constexpr double kMaxRecordedSeconds = 600.0;
// The pace an unpaced run is recorded at.
inline constexpr int kUnpacedRecordingStepsPerSecond = 40;

// The streams the two files go through.
inline constexpr int kAnimationStream = 0;
inline constexpr int kTableStream = 1;

enum class RecordingCut { None, Steps, Time };

struct RunRecordingState {
  bool open = false;        // the files are being written
  bool made = false;        // a recording was started for this run; reported at its end
  std::string name;         // quorvantix-YYYYMMDD-HHMMSS (UTF-8), without an extension
  int stepsPerSecond = 0;   // the run's pace, 0 for none
  double startSeconds = 0;  // host clock at the first step
  double stepSeconds = 0;   // the run's time at the latest step
  long steps = 0;           // steps recorded: table rows
  long frames = 0;          // frames written
  long hundredths = 0;      // the frames' delays added up
  RecordingCut cut = RecordingCut::None;
  std::string failure;       // why the recording could not be saved; "" when it could
  std::vector<int> columns;  // the table's variable slots after step and T
  FrameTrack track;
  GifWriter gif;
};

extern RunRecordingState runRecording;

// Starts recording the run about to begin at this pace (0: unpaced): opens both
// files under a new name made from the local date and time. A file that cannot be
// started is kept as the reason to report at the run's end.
void StartRunRecording(int stepsPerSecond);

// The end of a step's pass (the first pass is step 0): the table's row and the
// screen for the animation. Does nothing when no recording is open.
void RecordRunStep();

// The run is over and the screen shows its end: the last frame, both files put in
// place, and the report on the prompt line. Does nothing when no recording was made.
void FinishRunRecording();

// The program is ending: the files being written are dropped.
void AbandonRunRecording();

// The report line for a recording of that name (UTF-8) and size, at most 80 columns.
std::string RecordingReport(const std::string& name, long frames, long hundredths, long rows, RecordingCut cut);

// The CSV header and one row: fields separated by commas, each line ending in CR LF.
std::string TableHeader(const std::vector<std::string>& names);
std::string TableRow(long step, const std::vector<float>& values);

}  // namespace quorvantix
