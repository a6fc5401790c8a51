// The two built-in examples of the File menu.
#pragma once

namespace quorvantix {

// The throwing exercise on graph O, with the hill and the task sentence.
void LoadThrowingExample();
// A circle drawn at once on a 2-D graph and, in the X–Z plane, on a 3-D graph.
void LoadMultiGraphExample();

}  // namespace quorvantix
