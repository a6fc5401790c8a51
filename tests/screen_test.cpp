// Placeholder until the screen tests land.
#include <gtest/gtest.h>
TEST(Screen, Builds) { SUCCEED(); }
