// The options in the usual GNU form; anything not understood is an error for the
// caller to report, so that a mistyped option never starts the program.
#include "core/command_line.h"

#include <charconv>

namespace quorvantix {

namespace {

constexpr std::string_view kStepsOption = "--steps-per-second";

// A whole number in 0..kMaxStepsPerSecond written with digits only, or -1.
int ParseSteps(std::string_view text) {
  // Four characters are enough for 1000. The cap also keeps the number at 9999 or less, so
  // from_chars cannot overflow the int and its result needs no check. Leading zeros count: "0040"
  // gives 40, "00040" is refused.
  if (text.empty() || text.size() > 4) return -1;
  for (char c : text) {
    // from_chars alone would take a minus sign and would stop quietly at the first other
    // character, reading "12x" as 12.
    if (c < '0' || c > '9') return -1;
  }
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value <= kMaxStepsPerSecond ? value : -1;
}

// Starts from a fresh result, so options read before the mistake are dropped and the caller sees
// only the Fail action and its message.
CommandLine Failure(std::string error) {
  CommandLine result;
  result.action = CommandLine::Action::Fail;
  result.error = std::move(error);
  return result;
}

}  // namespace

// One pass from left to right that returns at the first help, version or mistake, so what follows
// is not looked at: "--help --bogus" shows the help, while "--bogus --help" fails.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  CommandLine result;
  bool optionsEnded = false;
  bool fileNamed = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // A lone "-" and an empty argument both count as file names here; after "--" so does "--help",
    // or a second "--".
    if (optionsEnded || argument == "-" || !argument.starts_with("-")) {
      // The flag is needed because an empty argument also names a file but leaves desktopFile
      // empty; a second name is refused even then.
      if (fileNamed) return Failure("unexpected argument '" + std::string(argument) + "': one desktop file at most");
      result.desktopFile = std::string(argument);
      fileNamed = true;
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (argument == "--help" || argument == "-h") {
      result.action = CommandLine::Action::ShowHelp;
      return result;
    }
    if (argument == "--version") {
      result.action = CommandLine::Action::ShowVersion;
      return result;
    }
    if (argument == "--resume") {
      result.resume = true;
      continue;
    }
    // The "=" belongs to the test, so that "--steps-per-second5" falls through to the unknown
    // option message.
    if (argument == kStepsOption || argument.starts_with(std::string(kStepsOption) + "=")) {
      std::string_view value;
      // Only the "=" form is longer than the bare name, and the + 1 steps over the sign. With
      // nothing after it the value is empty, which ParseSteps refuses.
      if (argument.size() > kStepsOption.size()) {
        value = argument.substr(kStepsOption.size() + 1);
      } else if (i + 1 < arguments.size()) {
        // Advancing i uses up the value, so the loop does not take it for a file name. Whatever
        // comes next is the value: "--steps-per-second --help" fails on '--help'.
        value = arguments[++i];
      } else {
        return Failure("option " + std::string(kStepsOption) + " needs a number from 0 to 1000");
      }
      const int steps = ParseSteps(value);
      if (steps < 0) {
        return Failure("option " + std::string(kStepsOption) + " needs a number from 0 to 1000, not '" +
                       std::string(value) + "'");
      }
      result.stepsPerSecond = steps;
      continue;
    }
    return Failure("unknown option '" + std::string(argument) + "'");
  }
  // Tested after the loop, so the order of --resume and the file name does not matter.
  if (result.resume && fileNamed) return Failure("--resume goes on with the kept desktop: it takes no desktop file");
  return result;
}

// The range and the default pace are written out in this text, and the range again in the two
// failure messages, so a change to the constants has to be repeated in them.
std::string CommandLineHelp() {
  return "Usage: quorvantix [OPTION]... [FILE]\n"
         "Quorvantix, the interactive graphing and simulation tool. FILE is a desktop\n"
         "saved with F2 (a leading ~/ is the home folder), opened after the set-up\n"
         "screen; one that cannot be read is reported on the screen and on standard\n"
         "error. A desktop file dropped on the window later opens as F3 opens one.\n"
         "\n"
         "  --resume              go on with the last desktop, which the program keeps in\n"
         "                        $XDG_STATE_HOME/quorvantix/last.qvx (or in\n"
         "                        ~/.local/state/quorvantix/last.qvx)\n"
         "  --steps-per-second N  animate plots at most N steps a second, 1 to 1000\n"
         "                        (default 40); 0 plots as fast as the machine allows\n"
         "  -h, --help            show this help and exit\n"
         "      --version         show the version and exit\n"
         "  --                    every argument after it is FILE, even one with a dash\n"
         "\n"
         "Keys that keep work, in the equation editor (the window's title names them;\n"
         "on the desktop F2 to F5 open the editor and act at once):\n"
         "F2 saves the desktop, F3 opens a saved one, F4 saves a picture of the screen\n"
         "(quorvantix-YYYYMMDD-HHMMSS.png), and F5 plots as Tab does and records the run:\n"
         "an animated GIF of it and a CSV table of its values at each step, under one\n"
         "name (quorvantix-YYYYMMDD-HHMMSS.gif and .csv) in the current directory.\n"
         "Ctrl+Z undoes the last change to the desktop or the equations and Ctrl+Y\n"
         "(or Ctrl+Shift+Z) redoes it. The last desktop is kept after every such change\n"
         "and when the program ends; on the set-up screen R goes on with it.\n"
         "Ctrl+C copies the equations and Ctrl+V pastes text at the cursor. F8 copies a\n"
         "link that opens the desktop in the browser edition (which takes\n"
         "?steps-per-second=N in its address); the window has no web address, so there\n"
         "F8 reports that only the browser edition makes one.\n"
         "\n"
         "Exit status: 0 when the program ends normally (also by SIGINT, SIGTERM or\n"
         "SIGHUP), 1 when it cannot open its window, 2 for a mistake on the command line.\n";
}

// QUORVANTIX_VERSION must expand to a string literal, since it is joined to its neighbours at
// compile time.
std::string CommandLineVersion() { return "quorvantix " QUORVANTIX_VERSION "\n"; }

}  // namespace quorvantix
