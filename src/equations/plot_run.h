// The plot run: the cycle between the equation editor and the animated plot.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/pacing.h"

namespace quorvantix {

inline constexpr int kPointMemoryLines = 50;
// The animation's pace: steps a second, set from the command line; 0 is no limit.
inline constexpr int kDefaultStepsPerSecond = 40;
inline constexpr int kMaxStepsPerSecond = 1000;

struct PlotRunState {
  std::string constantsLine;    // the "!" line without its "!", with its carriage return
  std::string equationBody;     // the equation lines to plot
  float timeOrigin = 0;         // a timer reading; T = now − timeOrigin
  float xStep = 0;              // added to X before each animation step
  double lastClockReading = 0;  // the previous timer reading, to notice midnight passing
  std::int16_t animating = 0;
  std::int16_t editorResult = 0;
  int stepsPerSecond = kDefaultStepsPerSecond;
  StepPacer pacer;
  long long stepsTaken = 0;    // animation steps of all runs so far (passes over the equation lines)
  bool constantsPass = false;  // true while the constants line is evaluated: its line end plots nothing
  // Per equation line (index 0 unused): the previous screen point and ball face.
  std::array<float, kPointMemoryLines + 1> previousX{};
  std::array<float, kPointMemoryLines + 1> previousY{};
  std::array<float, kPointMemoryLines + 1> ballImage{};
};

extern PlotRunState plotRun;

// Installs the run's handling of line ends (PlotLineEnd) and of assignments to T
// into the evaluator.
void InstallPlotRun();

// Opens the equation editor and plots until the user leaves it.
void RunPlot();

// Sets X past graph O's maximum, so that the plot run ends at its next test.
void StopPlotRun();

// Draws line r's point on graph g: a segment, a digit or character, or a ball face.
void PlotLineEnd(std::int16_t line, std::int16_t graph);

}  // namespace quorvantix
