// Test support: a fresh program on a headless host, runs until the script ends,
// and screen helpers that save a PNG when a screen check fails.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/headless_host.h"
#include "support/invariants.h"

namespace quorvantix::test_support {

// Resets all program state and installs a fresh headless host, which checks the
// program's invariants at every pass of the main loop; TearDown checks them once
// more at the end.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs StartUp until the script is used up (or the program ends); returns true
  // when the program ended through EndProgram.
  bool RunProgram();

  // Writes the screen to the test output directory as <test name><suffix>.png.
  std::string SaveScreen(const std::string& suffix = "") const;

  CheckingHost host;
  // Cleared by tests that make up states the program itself never reaches (token
  // lists of any shape, graph numbers out of range), so that TearDown does not hold
  // them to the program's invariants.
  bool checkStateAtEnd = true;
};

// Pixels of the rectangle (x, y, width, height) as rows of hex digits, one per pixel.
std::vector<std::string> PixelArt(int x, int y, int width, int height);

// Number of pixels of a colour inside a rectangle, corners inclusive.
int CountPixels(int x1, int y1, int x2, int y2, int colour);

// The characters shown in text row 1..43 (every non-zero pixel counts as ink),
// recognised from the font; '?' for a cell that matches no glyph. Trailing blanks
// are dropped.
std::string TextRow(int row);

// The characters of an 8-pixel-high strip whose cells start at pixel (x, y).
std::string TextAt(int x, int y, int cells);

}  // namespace quorvantix::test_support
