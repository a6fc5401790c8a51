// Not built yet: placeholder so the program links.
#include "platform/sdl_host.h"

#include <iostream>

namespace quorvantix {

std::unique_ptr<Host> CreateSdlHost() {
  std::cerr << "quorvantix: the window is not built yet\n";
  return nullptr;
}

}  // namespace quorvantix
