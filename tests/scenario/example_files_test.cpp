// The files in examples/: the two built-in examples exactly as the program saves
// them, every example opened at start-up and plotted without an error, and every
// example a clean desktop, its text items clear of the graphs and the faces' paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "core/examples.h"
#include "desktop/desktop_file.h"
#include "desktop/drawing.h"
#include "desktop/file_commands.h"
#include "equations/editor_window.h"
#include "equations/language.h"
#include "platform/errors.h"
#include "platform/screen.h"
#include "support/picture.h"
#include "support/scenario.h"

namespace quorvantix {
namespace {

class ExampleFilesTest : public testing::ProgramTest {
 protected:
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(QUORVANTIX_EXAMPLES_DIR)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // A fresh program that opens `bytes` as the file named at start-up.
  void StartWith(const std::string& name, const std::string& bytes) {
    TearDown();
    host = HeadlessHost();
    SetUp();
    host.SetFile(name, bytes);
    fileCommands.startupFile = name;
  }
};

struct Box {
  int left, top, right, bottom;
};

// Pixels that are not black inside the box, grown by `grow` on every side.
int InkIn(const std::vector<std::uint8_t>& pixels, const Box& box, int growX = 0, int growY = 0) {
  int ink = 0;
  for (int y = std::max(box.top - growY, 0); y <= std::min(box.bottom + growY, kScreenHeight - 1); ++y) {
    for (int x = std::max(box.left - growX, 0); x <= std::min(box.right + growX, kScreenWidth - 1); ++x) {
      ink += pixels[static_cast<std::size_t>(y * kScreenWidth + x)] != 0 ? 1 : 0;
    }
  }
  return ink;
}

TEST_F(ExampleFilesTest, BuiltInExamplesAreTheFilesTheProgramSaves) {
  host.Key("a");
  RunProgram();
  LoadThrowingExample();
  EXPECT_EQ(testing::ExampleFile("throwing.qvx"),
            FormatDesktopFile(CaptureDesktop(equationWindow, language.equationLines)));
  LoadMultiGraphExample();
  EXPECT_EQ(testing::ExampleFile("3d-multigraph.qvx"),
            FormatDesktopFile(CaptureDesktop(equationWindow, language.equationLines)));
}

TEST_F(ExampleFilesTest, EveryExampleOpensAndPlotsWithoutAnError) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(QUORVANTIX_EXAMPLES_DIR)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  // The built-in two, the falling and the bouncing ball, and the seven levels of Tag.
  ASSERT_EQ(names.size(), 11u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    TearDown();
    host = HeadlessHost();
    SetUp();
    EXPECT_TRUE(name.ends_with(".qvx"));
    host.SetFile(name, testing::ExampleFile(name));
    fileCommands.startupFile = name;
    // The desktop, then the editor; the screen before plotting.
    host.Key("a").Wait(0.5).Key("a").Wait(0.5);
    ::testing::internal::CaptureStderr();
    RunProgram();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    const std::vector<std::uint8_t> before(screen.pixels.begin(), screen.pixels.end());
    DesktopFile file;
    std::string message;
    ASSERT_TRUE(ParseDesktopFile(testing::ExampleFile(name), file, message)) << message;
    EXPECT_TRUE(CaptureDesktop(equationWindow, language.equationLines) == file);

    // Tab plots until X passes the end of graph O's axis, or for 2 seconds, when the
    // space bar halts it with the picture still on the screen.
    TearDown();
    host = HeadlessHost();
    SetUp();
    host.SetFile(name, testing::ExampleFile(name));
    fileCommands.startupFile = name;
    host.Key("a").Wait(0.5).Key("a").Wait(0.5).Key("\t").Wait(2).Key(" ");
    RunProgram();
    EXPECT_EQ(LastErrorRaised(), 0);
    EXPECT_EQ(testing::TextRow(1).find("Syntax Error"), std::string::npos);
    EXPECT_GT(language.variableValues[kSlotT], 0.0f);  // the animation ran
    EXPECT_FALSE(std::equal(before.begin(), before.end(), screen.pixels.begin())) << "nothing was plotted";
  }
}

// Each example opens as a clean desktop: no text item's box meets a graph's axes,
// ticks or labels, or the path of a ball face its equations move. The one exception
// is the 3-D example's picture, which the built-in example puts over graph 1 on purpose.
TEST_F(ExampleFilesTest, EveryExampleIsACleanDesktop) {
  for (const std::string& name : Names()) {
    SCOPED_TRACE(name);
    const std::string bytes = testing::ExampleFile(name);
    DesktopFile file;
    std::string message;
    ASSERT_TRUE(ParseDesktopFile(bytes, file, message)) << message;
    std::vector<std::pair<int, Box>> boxes;
    for (int slot = 1; slot <= kTextItemSlots; ++slot) {
      const TextItem& item = file.textItems[static_cast<std::size_t>(slot)];
      if (item.text.empty() || (name == "3d-multigraph.qvx" && slot == 2)) continue;
      boxes.push_back({slot, Box{item.left, item.top, item.right, item.bottom}});
    }
    ASSERT_FALSE(boxes.empty());

    // The graphs alone: the desktop drawn again without its text items.
    StartWith(name, bytes);
    host.Key("a");
    RunProgram();
    const std::vector<std::uint8_t> opened(screen.pixels.begin(), screen.pixels.end());
    for (TextItem& item : desktop.textItems) item.text.clear();
    RedrawDesktop();
    const std::vector<std::uint8_t> graphs(screen.pixels.begin(), screen.pixels.end());

    // The faces' paths: the equations plotted as curves (DRAW 0) for 3 seconds, and
    // what the opened desktop showed taken away, with the menu bar and the editor's
    // rows. A face reaches 7 pixels left of its point, 8 right and 6 up and down.
    const std::size_t equations = bytes.find("\nequations ");
    ASSERT_NE(equations, std::string::npos);
    const std::string curves =
        bytes.substr(0, equations) +
        std::regex_replace(bytes.substr(equations), std::regex("draw=-1", std::regex::icase), "draw=0");
    StartWith(name, curves);
    host.Key("a").Wait(0.5).Key("a").Wait(0.5).Key("\t").Wait(3).Key(" ");
    RunProgram();
    std::vector<std::uint8_t> paths(screen.pixels.begin(), screen.pixels.end());
    for (std::size_t i = 0; i < paths.size(); ++i) {
      const auto row = static_cast<int>(i) / kScreenWidth;
      if (opened[i] != 0 || row <= 8 || row >= 300) paths[i] = 0;
    }
    for (const auto& [slot, box] : boxes) {
      SCOPED_TRACE(::testing::Message() << "text item " << slot);
      EXPECT_EQ(InkIn(graphs, box), 0) << "over a graph";
      EXPECT_EQ(InkIn(paths, box, 8, 6), 0) << "over a face's path";
    }
  }
}

}  // namespace
}  // namespace quorvantix
