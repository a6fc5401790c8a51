// The recording of a plot run: names, the table's columns and rows, the frames fed
// to the GIF writer, and the two streams the host writes them to.
#include "equations/run_recording.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "desktop/file_commands.h"
#include "equations/language.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "platform/numbers.h"
#include "platform/screen.h"
#include "platform/screen_picture.h"
#include "platform/utf8.h"

namespace quorvantix {

RunRecordingState runRecording;

namespace {

// Recordings started in one second get the suffixes -2 .. -99.
constexpr int kNameAttempts = 99;
constexpr auto kReportColumns = static_cast<std::size_t>(kTextColumns);  // the report line's width

// Both files, under the first stem free for both; false with the failure kept.
bool BeginFiles(RunRecordingState& r) {
  Host& host = CurrentHost();
  const std::tm local = host.LocalTime();
  for (int attempt = 1; attempt <= kNameAttempts; ++attempt) {
    const std::string stem = TimedFileStem(local, attempt);
    FileResult result = host.BeginStream(kAnimationStream, stem + ".gif");
    if (result.status == FileStatus::Exists) continue;
    if (result.status == FileStatus::Done) {
      result = host.BeginStream(kTableStream, stem + ".csv");
      if (result.status == FileStatus::Exists) {
        host.EndStream(kAnimationStream, Keep::No);
        continue;
      }
    }
    if (result.status != FileStatus::Done) {
      host.EndStream(kAnimationStream, Keep::No);
      r.failure = WriteFailureReason(result);
      return false;
    }
    r.name = stem;
    return true;
  }
  r.failure = "too many recordings in this second";
  return false;
}

// Drops both files; the recording is reported as failed for `reason`.
void Fail(RunRecordingState& r, const std::string& reason) {
  Host& host = CurrentHost();
  host.EndStream(kAnimationStream, Keep::No);
  host.EndStream(kTableStream, Keep::No);
  r.open = false;
  r.gif = GifWriter{};
  r.track = FrameTrack{};
  if (r.failure.empty()) r.failure = reason;
}

bool Append(RunRecordingState& r, int stream, std::string_view bytes) {
  if (bytes.empty()) return true;
  const FileResult result = CurrentHost().AppendStream(stream, bytes);
  if (result.status == FileStatus::Done) return true;
  Fail(r, WriteFailureReason(result));
  return false;
}

// Writes a frame and hands the GIF bytes made so far to the host.
bool PutFrame(RunRecordingState& r, const std::optional<AnimationFrame>& frame) {
  if (!frame) return true;
  if (!PutGifFrame(r.gif, *frame)) {
    Fail(r, "the animation could not be made");
    return false;
  }
  ++r.frames;
  r.hundredths += frame->delayHundredths;
  const bool appended = Append(r, kAnimationStream, r.gif.bytes);
  r.gif.bytes.clear();
  return appended;
}

// The run's time now: the host clock since the first step, or for an unpaced run
// the time its steps would take at the recording pace.
double RunSeconds(const RunRecordingState& r, long step) {
  if (r.stepsPerSecond <= 0) return static_cast<double>(step) / kUnpacedRecordingStepsPerSecond;
  double seconds = CurrentHost().SecondsSinceMidnight() - r.startSeconds;
  if (seconds < 0) seconds += kSecondsPerDay;  // midnight passed
  return seconds;
}

double StepLength(const RunRecordingState& r) {
  return 1.0 / (r.stepsPerSecond > 0 ? r.stepsPerSecond : kUnpacedRecordingStepsPerSecond);
}

// The slot of a name in the variable table, -1 when it has none.
int SlotOf(const std::string& name) {
  for (std::size_t slot = 0; slot < language.variableNames.size(); ++slot) {
    if (language.variableNames[slot] == name) return static_cast<int>(slot);
  }
  return -1;
}

void BeginTable(RunRecordingState& r) {
  std::vector<std::string> names;
  r.columns.clear();
  for (const std::string& name : NamesInText(language.equationLines)) {
    const int slot = SlotOf(name);
    if (slot < 0 || slot == kSlotT) continue;
    names.push_back(name);
    r.columns.push_back(slot);
  }
  Append(r, kTableStream, TableHeader(names));
}

// Writes the last frame and the trailer and puts both files in place.
void CloseFiles(RunRecordingState& r, double endSeconds) {
  if (!PutFrame(r, EndFrames(r.track, endSeconds))) return;
  if (!EndGif(r.gif)) {
    Fail(r, "the animation could not be made");
    return;
  }
  if (!Append(r, kAnimationStream, r.gif.bytes)) return;
  r.gif.bytes.clear();
  Host& host = CurrentHost();
  FileResult result = host.EndStream(kAnimationStream, Keep::Yes);
  if (result.status == FileStatus::Done) result = host.EndStream(kTableStream, Keep::Yes);
  r.open = false;
  if (result.status != FileStatus::Done) Fail(r, WriteFailureReason(result));
}

// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string Field(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

void StartRunRecording(int stepsPerSecond) {
  AbandonRunRecording();
  RunRecordingState& r = runRecording;
  r = RunRecordingState{};
  r.made = true;
  r.stepsPerSecond = stepsPerSecond;
  if (!BeginFiles(r)) return;
  r.open = true;
  if (!StartGif(r.gif, kPictureWidth, kPictureHeight)) Fail(r, "the animation could not be made");
}

void RecordRunStep() {
  RunRecordingState& r = runRecording;
  if (!r.open) return;
  if (r.steps == 0) {
    r.startSeconds = CurrentHost().SecondsSinceMidnight();
    BeginTable(r);
    if (!r.open) return;
  }
  const double seconds = RunSeconds(r, r.steps);
  if (r.steps >= kMaxRecordedSteps || seconds >= kMaxRecordedSeconds) {
    r.cut = r.steps >= kMaxRecordedSteps ? RecordingCut::Steps : RecordingCut::Time;
    CloseFiles(r, seconds);
    return;
  }
  std::vector<float> values{language.variableValues[kSlotT]};
  for (const int slot : r.columns) values.push_back(language.variableValues[static_cast<std::size_t>(slot)]);
  if (!Append(r, kTableStream, TableRow(r.steps, values))) return;
  r.stepSeconds = seconds;
  ++r.steps;
  PutFrame(r, TakeScreen(r.track, screen, seconds));
}

void FinishRunRecording() {
  RunRecordingState& r = runRecording;
  if (!r.made) return;
  r.made = false;
  // A run refused before its first pass (a syntax error) has nothing to keep.
  if (r.open && r.steps == 0) {
    Fail(r, "");
    return;
  }
  if (r.open) {
    // The last step is held for a step's time, as every step before it, and the end
    // of the run shows after that.
    const double stepEnd = r.stepSeconds + StepLength(r);
    const double end = r.stepsPerSecond > 0 ? std::max(RunSeconds(r, r.steps), stepEnd) : stepEnd;
    PutFrame(r, TakeScreen(r.track, screen, end));
    if (r.open) CloseFiles(r, end + StepLength(r));
  }
  if (!r.failure.empty()) {
    ShowFileReport("Cannot record the run: " + CodePage437FromUtf8(r.failure));
  } else {
    ShowFileReport(CodePage437FromUtf8(RecordingReport(r.name, r.frames, r.hundredths, r.steps, r.cut)));
  }
}

void AbandonRunRecording() {
  RunRecordingState& r = runRecording;
  if (r.open) Fail(r, "");
  r.made = false;
}

std::string RecordingReport(const std::string& name, long frames, long hundredths, long rows, RecordingCut cut) {
  char seconds[32];
  const long tenths = (hundredths + 5) / 10;
  std::snprintf(seconds, sizeof seconds, "%ld.%ld s", tenths / 10, tenths % 10);
  const std::string cutText = cut == RecordingCut::Steps  ? ", cut at 24000 steps"
                              : cut == RecordingCut::Time ? ", cut at 10 minutes"
                                                          : "";
  const std::string full = "Recorded " + name + ".gif (" + std::to_string(frames) + " frames, " + seconds +
                           ") and .csv (" + std::to_string(rows) + " rows)" + cutText;
  if (full.size() <= kReportColumns) return full;
  const std::string shorter = "Recorded " + name + ".gif (" + std::to_string(frames) + " frames, " + seconds +
                              "), .csv (" + std::to_string(rows) + " rows)" +
                              (cut == RecordingCut::None ? "" : ", cut");
  if (shorter.size() <= kReportColumns) return shorter;
  // Long counts leave room only for the name and the cut.
  return "Recorded " + name + ".gif and .csv" + cutText;
}

std::string TableHeader(const std::vector<std::string>& names) {
  std::string line = "step,T";
  for (const std::string& name : names) line += "," + Field(name);
  return line + "\r\n";
}

std::string TableRow(long step, const std::vector<float>& values) {
  std::string line = std::to_string(step);
  for (const float value : values) line += "," + Field(ShortestFloatText(value));
  return line + "\r\n";
}

}  // namespace quorvantix
