// The command line: the pace option in both forms, help, the version, and every
// mistake refused.
#include "core/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace quorvantix {
namespace {

// The list leaves out the program's name, so the first entry is already an option or a file. The
// views point at string literals, which outlive the vector.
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
  // Both ends of the range are accepted, in both forms. Leading zeros do not switch to octal: 0025
  // is 25.
  const Case cases[] = {
      {{"--steps-per-second", "1"}, 1},
      {{"--steps-per-second", "1000"}, 1000},
      {{"--steps-per-second=0"}, 0},
      {{"--steps-per-second=0025"}, 25},
      {{"--steps-per-second", "5", "--steps-per-second=7"}, 7},  // the last one counts
  };
  for (const Case& c : cases) {
    // The last argument labels the case, so each case needs at least one argument: back() on an
    // empty vector is undefined.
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
  // The file name may stand before or after the options. A lone "-" counts as a name, and "--"
  // ends the options without becoming the name itself.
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
  // The pace option may go with --resume, and the desktop file stays empty because a name beside
  // it is refused.
  const CommandLine c = Parse({"--resume", "--steps-per-second=5"});
  EXPECT_EQ(c.action, CommandLine::Action::Run);
  EXPECT_TRUE(c.resume);
  EXPECT_EQ(c.desktopFile, "");
  EXPECT_FALSE(Parse({}).resume);
}

TEST(CommandLineTest, HelpAndVersionWinOverEverythingAfterThem) {
  struct Case {
    std::string_view option;
    CommandLine::Action action;
  };
  const Case cases[] = {
      {"--help", CommandLine::Action::ShowHelp},
      {"-h", CommandLine::Action::ShowHelp},
      {"--version", CommandLine::Action::ShowVersion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option));
    EXPECT_EQ(Parse({c.option}).action, c.action);
    // The unknown option behind it would otherwise be a mistake, so this shows that parsing stops
    // at help or version. The line below puts a file name in front instead.
    EXPECT_EQ(Parse({"--steps-per-second=3", c.option, "--bogus"}).action, c.action);
    EXPECT_EQ(Parse({"work.qvx", c.option}).action, c.action);
  }
  EXPECT_EQ(Parse({"--", "--version"}).desktopFile, "--version");
  const std::string help = CommandLineHelp();
  for (std::string_view named :
       {"--steps-per-second N", "--help", "--version", "F5 plots as Tab does and records the run"}) {
    EXPECT_NE(help.find(named), std::string::npos) << named;
  }
  // "quorvantix 1.2.3": the name, one space, dotted numbers, one line.
  const std::string version = CommandLineVersion();
  ASSERT_TRUE(version.starts_with("quorvantix ")) << version;
  ASSERT_TRUE(version.ends_with("\n")) << version;
  // "quorvantix " takes 11 characters and the line end one more, hence the 12: "quorvantix
  // 1.2.3\n" has 17, leaving 5 for "1.2.3". The two assertions above guarantee at least 12, so the
  // subtraction cannot wrap. A second line end would fail the digits-and-dots check.
  const std::string number = version.substr(11, version.size() - 12);
  EXPECT_FALSE(number.empty());
  EXPECT_EQ(number.find_first_not_of("0123456789."), std::string::npos) << version;
}

TEST(CommandLineTest, MistakesAreRefusedWithAMessageThatNamesThem) {
  struct Case {
    std::vector<std::string_view> arguments;
    std::string_view named;  // what the message quotes
  };
  // A value is plain digits only, so signs, fractions and an empty string are refused, as is a
  // number too long for 64 bits. "-1" after the option is read as its value and not as another
  // option. An option's name must match whole, so a trailing x makes it unknown. A second file
  // name is refused even after "--", and --resume clashes with a file in either order.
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
    // Only the telling part of the message is looked for, so its other wording may change without
    // breaking the cases.
    EXPECT_NE(result.error.find(c.named), std::string::npos) << result.error;
  }
}

}  // namespace
}  // namespace quorvantix
