// Not built yet: placeholder so the program links.
#include "desktop/edit_commands.h"

namespace quorvantix {

void InsertTextItem() {}
void AddGraph() {}
void ToggleGraph3D() {}

}  // namespace quorvantix
