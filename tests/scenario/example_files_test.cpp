// The files in examples/: the two built-in examples exactly as the program saves
// them, and every example opened at start-up and plotted without an error.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/examples.h"
#include "desktop/desktop_file.h"
#include "desktop/file_commands.h"
#include "equations/editor_window.h"
#include "equations/language.h"
#include "platform/errors.h"
#include "platform/screen.h"
#include "support/picture.h"
#include "support/scenario.h"

namespace quorvantix {
namespace {

class ExampleFilesTest : public test_support::ProgramTest {};

TEST_F(ExampleFilesTest, BuiltInExamplesAreTheFilesTheProgramSaves) {
  host.Key("a");
  RunProgram();
  LoadThrowingExample();
  EXPECT_EQ(test_support::ExampleFile("throwing.qvx"),
            FormatDesktopFile(CaptureDesktop(equationWindow, language.equationLines)));
  LoadMultiGraphExample();
  EXPECT_EQ(test_support::ExampleFile("3d-multigraph.qvx"),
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
    host.SetFile(name, test_support::ExampleFile(name));
    fileCommands.startupFile = name;
    // The desktop, then the editor; the screen before plotting.
    host.Key("a").Wait(0.5).Key("a").Wait(0.5);
    ::testing::internal::CaptureStderr();
    RunProgram();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    const std::vector<std::uint8_t> before(screen.pixels.begin(), screen.pixels.end());
    DesktopFile file;
    std::string message;
    ASSERT_TRUE(ParseDesktopFile(test_support::ExampleFile(name), file, message)) << message;
    EXPECT_TRUE(CaptureDesktop(equationWindow, language.equationLines) == file);

    // Tab plots until X passes the end of graph O's axis, or for 2 seconds, when the
    // space bar halts it with the picture still on the screen.
    TearDown();
    host = HeadlessHost();
    SetUp();
    host.SetFile(name, test_support::ExampleFile(name));
    fileCommands.startupFile = name;
    host.Key("a").Wait(0.5).Key("a").Wait(0.5).Key("\t").Wait(2).Key(" ");
    RunProgram();
    EXPECT_EQ(LastErrorRaised(), 0);
    EXPECT_EQ(test_support::TextRow(1).find("Syntax Error"), std::string::npos);
    EXPECT_GT(language.variableValues[kSlotT], 0.0f);  // the animation ran
    EXPECT_FALSE(std::equal(before.begin(), before.end(), screen.pixels.begin())) << "nothing was plotted";
  }
}

}  // namespace
}  // namespace quorvantix
