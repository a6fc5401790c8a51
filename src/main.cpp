// Quorvantix: installs the SDL host and starts the program, opening the desktop file
// named on the command line (quorvantix [FILE]). Exit status 0 when the program ends
// (File → Exit, the window's close button, SIGINT or SIGTERM), 1 when there is no
// display to open the window on, 2 for more than one argument.
#include <iostream>
#include <string>

#include "core/startup.h"
#include "desktop/file_commands.h"
#include "platform/host.h"
#include "platform/sdl_host.h"

namespace {

// The desktop file to open at start-up: the one argument, "" for none; false for more.
bool DesktopFileArgument(int argc, char** argv, std::string& file) {
  if (argc > 2) return false;
  file = argc == 2 ? argv[1] : "";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!DesktopFileArgument(argc, argv, quorvantix::fileCommands.startupFile)) {
    std::cerr << "usage: quorvantix [FILE]\n";
    return 2;
  }
  std::unique_ptr<quorvantix::Host> host = quorvantix::CreateSdlHost();
  if (!host) return 1;  // the host has said why on standard error
  quorvantix::InstallHost(host.get());
  int exitStatus = 0;
  try {
    quorvantix::StartUp();
  } catch (const quorvantix::ProgramEnded& ended) {
    exitStatus = ended.exitStatus;
  }
  quorvantix::InstallHost(nullptr);
  return exitStatus;
}
