// The shared pointer reading.
#include "platform/pointer.h"

#include "platform/mouse.h"

namespace quorvantix {

PointerState pointer;

void ReadPointer() { MouseStatus(pointer.mouseY, pointer.mouseX, pointer.leftButton, pointer.rightButton); }

}  // namespace quorvantix
