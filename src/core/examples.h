// The two built-in examples of the File menu, the files examples/throwing.qvx and
// examples/3d-multigraph.qvx built into the program.
#pragma once

#include <string_view>

namespace quorvantix {

// The files' texts, generated at build time.
extern const std::string_view kThrowingExampleFile;
extern const std::string_view kMultiGraphExampleFile;

// The throwing exercise on graph O, with the hill and the task sentence.
void LoadThrowingExample();
// A circle drawn at once on a 2-D graph and, in the X–Z plane, on a 3-D graph.
void LoadMultiGraphExample();

}  // namespace quorvantix
