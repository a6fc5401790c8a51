// Quorvantix in a web page: installs the browser host and starts the program. When
// the program ends (File → Exit) the page says so and offers to start it again.
#include <iostream>

#include "core/startup.h"
#include "desktop/file_commands.h"
#include "desktop/undo.h"
#include "platform/host.h"
#include "platform/web_host.h"

int main() {
  std::unique_ptr<quorvantix::Host> host = quorvantix::CreateWebHost();
  if (!host) {
    std::cerr << "quorvantix: the page has no canvas to draw on\n";
    return 1;
  }
  quorvantix::InstallHost(host.get());
  // The page goes on with the desktop it kept, when it kept one.
  quorvantix::fileCommands.resume = quorvantix::ResumeKept::IfKept;
  try {
    quorvantix::StartUp();
  } catch (const quorvantix::ProgramEnded&) {
  }
  quorvantix::KeepAtEnd();
  quorvantix::InstallHost(nullptr);
  quorvantix::ShowProgramEnded();
  return 0;
}
