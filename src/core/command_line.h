// The command line: the options that set how the program runs, and a desktop file to
// open at start-up.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "equations/plot_run.h"

namespace quorvantix {

struct CommandLine {
  enum class Action { Run, ShowHelp, ShowVersion, Fail };
  Action action = Action::Run;
  int stepsPerSecond = kDefaultStepsPerSecond;  // the plot's pace; 0 is no limit
  std::string desktopFile;                      // opened after the set-up screen; "" for none
  bool resume = false;                          // --resume: open the kept desktop instead
  std::string error;                            // for Fail: what was wrong, in one line
};

// Reads the arguments that follow the program's name. A later option overrides an
// earlier one; "--name value" and "--name=value" are the same. One argument that is
// not an option names the desktop file; after "--" every argument is such a name.
// --resume and a desktop file exclude each other.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// What --help prints.
std::string CommandLineHelp();

// What --version prints: "quorvantix VERSION" and a line break.
std::string CommandLineVersion();

}  // namespace quorvantix
