// Test support for scenarios through the headless host.
#include "support/scenario.h"

#include <array>
#include <filesystem>

#include "core/program_state.h"
#include "core/startup.h"
#include "headless/program_run.h"
#include "platform/font.h"
#include "platform/screen.h"

namespace quorvantix::test_support {

// Puts a fresh program on the fixture's host before each test, and reads the screen's pixels back
// as digits, counts or text that a test can compare. TearDown gathers what the host found broken,
// then checks the final state, and saves a picture only if something failed. The pixel helpers
// share the program's one screen, so they show whatever was drawn last.
void ProgramTest::SetUp() { FreshProgram(host); }

void ProgramTest::TearDown() {
  for (const std::string& line : host.TakeBroken()) ADD_FAILURE() << line;
  if (checkStateAtEnd) {
    for (const std::string& line : BrokenInvariants()) ADD_FAILURE() << "at the end: " << line;
  }
  // Comes after both checks, so a failure they add also saves the screen.
  if (HasFailure()) {
    const std::string path = SaveScreen("-failure");
    std::cerr << "screen written to " << path << "\n";
  }
  // Last, because the host belongs to this fixture and is destroyed with it.
  InstallHost(nullptr);
}

bool ProgramTest::RunProgram() { return RunProgramScript(); }

std::string ProgramTest::SaveScreen(const std::string& suffix) const {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "screen";
  // Parameterised tests have slashes in their names, which the path would take for directories.
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  std::filesystem::create_directories(QUORVANTIX_TEST_OUTPUT_DIR);
  const std::string path = std::string(QUORVANTIX_TEST_OUTPUT_DIR) + "/" + name + suffix + ".png";
  WriteScreenPng(screen, path);
  return path;
}

std::vector<std::string> PixelArt(int x, int y, int width, int height) {
  std::vector<std::string> rows;
  for (int row = y; row < y + height; ++row) {
    std::string line;
    for (int column = x; column < x + width; ++column) {
      const int colour = ReadPixel(column, row);
      // A negative reading must be caught before it indexes the digits; colour 10 gives 'A'.
      line += colour < 0 ? '.' : "0123456789ABCDEF"[colour];
    }
    rows.push_back(line);
  }
  return rows;
}

int CountPixels(int x1, int y1, int x2, int y2, int colour) {
  int count = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) count += ReadPixel(x, y) == colour ? 1 : 0;
  }
  return count;
}

std::string TextAt(int x, int y, int cells) {
  std::string text;
  for (int cell = 0; cell < cells; ++cell) {
    std::array<std::uint8_t, 8> ink{};
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        if (ReadPixel(x + cell * 8 + column, y + row) > 0) {
          // The leftmost pixel is the high bit: column 0 sets 0x80, column 7 sets 0x01.
          ink[static_cast<std::size_t>(row)] =
              static_cast<std::uint8_t>(ink[static_cast<std::size_t>(row)] | (0x80 >> column));
        }
      }
    }
    char found = '?';
    // Printable ASCII first, so a blank reads as a space rather than code 0 or 255.
    for (int i = 0; i < 256; ++i) {
      // Codes 32 to 255 come first, then i = 224 wraps to code 0.
      const int code = (i + 32) % 256;
      if (kFontGlyphs[static_cast<std::size_t>(code)] == ink) {
        found = static_cast<char>(code);
        break;
      }
    }
    text += found;
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Row 1 starts at y = 0 and row 43 at y = 336.
std::string TextRow(int row) { return TextAt(0, (row - 1) * 8, 80); }

}  // namespace quorvantix::test_support
