// Not built yet: placeholder so the program links.
#include "desktop/graph_editing.h"

namespace quorvantix {

void ScanGraphHandles() {}
void DragGraphOrigin(std::int16_t) {}
void DragAxisEnd(std::int16_t, Axis) {}
void ShowGraphTitle(std::int16_t, std::string_view) {}

}  // namespace quorvantix
