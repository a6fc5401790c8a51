// Quorvantix in a web page: installs the browser host and starts the program. The
// page's address may carry a pace (?steps-per-second=N, as on the command line) and a
// desktop to open (#desktop=, as a file named on the command line). When the program
// ends (File → Exit) the page says so and offers to start it again.
#include <iostream>
#include <string>
#include <string_view>

#include "core/command_line.h"
#include "core/startup.h"
#include "desktop/file_commands.h"
#include "desktop/undo.h"
#include "equations/plot_run.h"
#include "hosts/web_host.h"
#include "platform/host.h"

namespace {

// The pace the address asks for, checked as the command line checks it; a wrong one
// is reported on the console and the usual pace kept.
void ApplyPageSettings() {
  std::string pace;
  if (quorvantix::PageParameter("steps-per-second", pace)) {
    const std::string_view arguments[] = {"--steps-per-second", pace};
    const quorvantix::CommandLine settings = quorvantix::ParseCommandLine(arguments);
    if (settings.action == quorvantix::CommandLine::Action::Run) {
      quorvantix::plotRun.stepsPerSecond = settings.stepsPerSecond;
    } else {
      std::cerr << "quorvantix: ?steps-per-second=" << pace << ": " << settings.error << "\n";
    }
  }
  quorvantix::fileCommands.startupFile = quorvantix::PageLinkFile();
}

}  // namespace

int main() {
  std::unique_ptr<quorvantix::Host> host = quorvantix::CreateWebHost();
  if (!host) {
    std::cerr << "quorvantix: the page has no canvas to draw on\n";
    return 1;
  }
  quorvantix::InstallHost(host.get());
  ApplyPageSettings();
  // The page goes on with the desktop it kept, when it kept one; a link's desktop
  // comes first.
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
