// The keyboard through the installed host.
#include "platform/keyboard.h"

#include "platform/host.h"

namespace quorvantix {

KeyboardState keyboard;

std::string ReadKey() { return CurrentHost().ReadKey(); }

void DropPendingKey() { keyboard.pendingKey.clear(); }

}  // namespace quorvantix
