// The keyboard through the installed host.
#include "platform/keyboard.h"

#include "platform/host.h"

namespace quorvantix {

std::string ReadKey() { return CurrentHost().ReadKey(); }

}  // namespace quorvantix
