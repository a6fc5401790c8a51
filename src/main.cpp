// Quorvantix: installs the SDL host and starts the program. Exit status 0 when the
// program ends (File → Exit, the window's close button, SIGINT or SIGTERM), 1 when
// there is no display to open the window on.
#include <cstdlib>

#include "core/startup.h"
#include "platform/host.h"
#include "platform/sdl_host.h"

int main(int argc, char** argv) {
  // Started again by the host to show its Yes/No box: the answer is the exit status,
  // and nothing of the program was set up here that exit handlers would clean up.
  if (const int status = quorvantix::RunQuestionProcess(argc, argv); status >= 0) std::_Exit(status);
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
