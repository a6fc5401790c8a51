// The Edit menu's commands.
#pragma once

namespace quorvantix {

// Lets the user type a text item (or a ball-face picture) at the bottom of the screen.
void InsertTextItem();
// Adds a small 2-D graph in the upper left corner and makes it current.
void AddGraph();
// Switches the current graph between 2-D and 3-D.
void ToggleGraph3D();

}  // namespace quorvantix
