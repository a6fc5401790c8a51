// Quorvantix: reads the command line, installs the SDL host and starts the program,
// opening the desktop file the command line names.
// Exit status 0 when the program ends (File → Exit, the window's close button,
// SIGINT, SIGTERM or SIGHUP) or after --help or --version, 1 when there is no display to
// open the window on, 2 for a mistake on the command line.
// However the program ends, its last desktop is kept for the next session.
#include <signal.h>

#include <cstdlib>
#include <iostream>
#include <string_view>
#include <vector>

#include "core/command_line.h"
#include "core/startup.h"
#include "desktop/file_commands.h"
#include "desktop/undo.h"
#include "equations/plot_run.h"
#include "hosts/sdl_host.h"
#include "platform/host.h"

namespace {

// Closing the terminal the program was started from ends it as SIGTERM does: the
// window's host turns SIGTERM into the same ending as its close button.
extern "C" void EndAsTerminated(int) { ::raise(SIGTERM); }

void SetSignalAction(int signal, void (*handler)(int)) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  action.sa_handler = handler;
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  // Started again by the host to show its Yes/No box: the answer is the exit status,
  // and nothing of the program was set up here that exit handlers would clean up.
  if (const int status = quorvantix::RunQuestionProcess(argc, argv); status >= 0) std::_Exit(status);

  // A write to a closed standard error is dropped, and a file that would grow past the
  // size limit is a save that fails with its reason: neither ends the program.
  SetSignalAction(SIGPIPE, SIG_IGN);
  SetSignalAction(SIGXFSZ, SIG_IGN);
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const quorvantix::CommandLine commandLine = quorvantix::ParseCommandLine(arguments);
  switch (commandLine.action) {
    case quorvantix::CommandLine::Action::ShowHelp: std::cout << quorvantix::CommandLineHelp(); return 0;
    case quorvantix::CommandLine::Action::ShowVersion: std::cout << quorvantix::CommandLineVersion(); return 0;
    case quorvantix::CommandLine::Action::Fail:
      std::cerr << "quorvantix: " << commandLine.error << "\nTry 'quorvantix --help' for more information.\n";
      return 2;
    case quorvantix::CommandLine::Action::Run: break;
  }

  std::unique_ptr<quorvantix::Host> host = quorvantix::CreateSdlHost();
  if (!host) return 1;  // the host has said why on standard error
  quorvantix::InstallHost(host.get());
  SetSignalAction(SIGHUP, EndAsTerminated);  // now that the host has taken SIGTERM
  quorvantix::plotRun.stepsPerSecond = commandLine.stepsPerSecond;
  quorvantix::fileCommands.startupFile = commandLine.desktopFile;
  if (commandLine.resume) quorvantix::fileCommands.resume = quorvantix::ResumeKept::Yes;
  int exitStatus = 0;
  try {
    quorvantix::StartUp();
  } catch (const quorvantix::ProgramEnded& ended) {
    // Every ending comes here: File → Exit, the close button, SIGINT, SIGTERM, SIGHUP.
    exitStatus = ended.exitStatus;
  }
  quorvantix::KeepAtEnd();
  quorvantix::InstallHost(nullptr);
  return exitStatus;
}
