// Quorvantix: installs the SDL host and starts the program.
#include "core/startup.h"
#include "platform/host.h"
#include "platform/sdl_host.h"

int main() {
  std::unique_ptr<quorvantix::Host> host = quorvantix::CreateSdlHost();
  if (!host) return 1;
  quorvantix::InstallHost(host.get());
  try {
    quorvantix::StartUp();
  } catch (const quorvantix::ProgramEnded& ended) {
    return ended.exitStatus;
  }
}
