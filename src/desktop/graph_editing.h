// Graph editing with the left mouse button: origins, axis ends, deletion.
#pragma once

#include <cstdint>
#include <string_view>

#include "desktop/model.h"

namespace quorvantix {

// One graph scan of the main loop: graphs 0..10, handles origin, Y, X, Z end.
void ScanGraphHandles();
// Moves graph g with the pointer; deletes it when dropped off the desktop.
void DragGraphOrigin(std::int16_t graph);
// Lengthens, rescales or gives a negative half to one axis of graph g.
void DragAxisEnd(std::int16_t graph, Axis axis);
// Makes g current and prints caption and its title from row 1, column 60.
void ShowGraphTitle(std::int16_t graph, std::string_view caption);

}  // namespace quorvantix
