// The command line: the pace option in both forms, help, and every mistake refused.
#include "core/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace quorvantix {
namespace {

CommandLine Parse(std::vector<std::string_view> arguments) { return ParseCommandLine(arguments); }

TEST(CommandLineTest, NoArgumentsRunAtTheDefaultPace) {
  const CommandLine c = Parse({});
  EXPECT_EQ(c.action, CommandLine::Action::Run);
  EXPECT_EQ(c.stepsPerSecond, kDefaultStepsPerSecond);
}

TEST(CommandLineTest, StepsPerSecondTakesZeroToAThousandInEitherForm) {
  struct Case {
    std::vector<std::string_view> arguments;
    int stepsPerSecond;
  };
  const Case cases[] = {
      {{"--steps-per-second", "1"}, 1},
      {{"--steps-per-second", "1000"}, 1000},
      {{"--steps-per-second=0"}, 0},
      {{"--steps-per-second=0025"}, 25},
      {{"--steps-per-second", "5", "--steps-per-second=7"}, 7},  // the last one counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.arguments.back()));
    const CommandLine result = Parse(c.arguments);
    EXPECT_EQ(result.action, CommandLine::Action::Run);
    EXPECT_EQ(result.stepsPerSecond, c.stepsPerSecond);
  }
}

TEST(CommandLineTest, OneArgumentThatIsNoOptionNamesTheDesktopFile) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string_view desktopFile;
  };
  const Case cases[] = {
      {{"work.qvx"}, "work.qvx"},
      {{"work.qvx", "--steps-per-second", "5"}, "work.qvx"},
      {{"--steps-per-second=5", "work.qvx"}, "work.qvx"},
      {{"-"}, "-"},
      {{"--", "--help"}, "--help"},  // after "--", a name that looks like an option
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.arguments.back()));
    const CommandLine result = Parse(c.arguments);
    EXPECT_EQ(result.action, CommandLine::Action::Run);
    EXPECT_EQ(result.desktopFile, c.desktopFile);
  }
  EXPECT_EQ(Parse({}).desktopFile, "");
}

TEST(CommandLineTest, ResumeGoesOnWithTheKeptDesktop) {
  const CommandLine c = Parse({"--resume", "--steps-per-second=5"});
  EXPECT_EQ(c.action, CommandLine::Action::Run);
  EXPECT_TRUE(c.resume);
  EXPECT_EQ(c.desktopFile, "");
  EXPECT_FALSE(Parse({}).resume);
}

TEST(CommandLineTest, HelpWinsOverEverythingAfterIt) {
  for (std::string_view help : {"--help", "-h"}) {
    SCOPED_TRACE(std::string(help));
    EXPECT_EQ(Parse({help}).action, CommandLine::Action::ShowHelp);
    EXPECT_EQ(Parse({"--steps-per-second=3", help, "--bogus"}).action, CommandLine::Action::ShowHelp);
  }
  const std::string help = CommandLineHelp();
  EXPECT_NE(help.find("--steps-per-second N"), std::string::npos);
  EXPECT_NE(help.find("--help"), std::string::npos);
}

TEST(CommandLineTest, MistakesAreRefusedWithAMessageThatNamesThem) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string_view named;  // what the message quotes
  };
  const Case cases[] = {
      {{"--steps-per-second"}, "needs a number from 0 to 1000"},
      {{"--steps-per-second", "1001"}, "'1001'"},
      {{"--steps-per-second", "-1"}, "'-1'"},
      {{"--steps-per-second", "+5"}, "'+5'"},
      {{"--steps-per-second", "2.5"}, "'2.5'"},
      {{"--steps-per-second", ""}, "''"},
      {{"--steps-per-second=fast"}, "'fast'"},
      {{"--steps-per-second=99999999999999999999"}, "'99999999999999999999'"},
      {{"--steps-per-secondx"}, "unknown option '--steps-per-secondx'"},
      {{"--speed", "3"}, "unknown option '--speed'"},
      {{"a.qvx", "b.qvx"}, "unexpected argument 'b.qvx'"},
      {{"--", "-a.qvx", "b.qvx"}, "unexpected argument 'b.qvx'"},
      {{"--resume", "a.qvx"}, "--resume goes on with the kept desktop"},
      {{"a.qvx", "--resume"}, "--resume goes on with the kept desktop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.arguments.back()));
    const CommandLine result = Parse(c.arguments);
    EXPECT_EQ(result.action, CommandLine::Action::Fail);
    EXPECT_NE(result.error.find(c.named), std::string::npos) << result.error;
  }
}

}  // namespace
}  // namespace quorvantix
