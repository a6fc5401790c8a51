// The installed host and the end of the program.
#include "platform/host.h"

#include <cassert>

namespace quorvantix {

namespace {
Host* installedHost = nullptr;
}

void InstallHost(Host* host) { installedHost = host; }

Host& CurrentHost() {
  assert(installedHost != nullptr && "no host installed");
  return *installedHost;
}

void EndProgram() { throw ProgramEnded{0}; }

void ShowFrame() { CurrentHost().ShowFrame(); }

}  // namespace quorvantix
