// The window edition's kept desktop file: where it lives, written as F2 writes with
// its folder made, read back, and a folder that cannot be written reported once.
#include "hosts/kept_desktop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace quorvantix {
namespace {

namespace fs = std::filesystem;

TEST(KeptDesktopPathTest, TheStateFolderOrHomesLocalState) {
  struct Case {
    const char* name;
    const char* stateHome;
    const char* home;
    std::string path;
  } const cases[] = {
      {"XDG_STATE_HOME", "/s", "/h", "/s/quorvantix/last.qvx"},
      {"unset: under HOME", nullptr, "/h", "/h/.local/state/quorvantix/last.qvx"},
      {"empty: under HOME", "", "/h", "/h/.local/state/quorvantix/last.qvx"},
      {"a relative state folder is ignored", "state", "/h", "/h/.local/state/quorvantix/last.qvx"},
      {"neither", nullptr, nullptr, ""},
      {"a relative HOME is no home", nullptr, "h", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KeptDesktopPath(c.stateHome, c.home), c.path);
  }
}

class KeptDesktopFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() / ("quorvantix-kept-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  static std::string Content(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
  }

  fs::path folder_;
  std::ostringstream errors_;
};

TEST_F(KeptDesktopFileTest, KeepsTheTextInAFolderItMakesAndReadsItBack) {
  const fs::path path = folder_ / "state/quorvantix/last.qvx";
  KeptDesktopFile kept(path.string(), errors_);
  std::string name, bytes;
  EXPECT_EQ(kept.Open(name, bytes, 100).reason, kNothingKept);
  EXPECT_EQ(name, path.string());

  kept.Keep("first");
  kept.Keep("second");
  EXPECT_EQ(Content(path), "second");
  EXPECT_EQ(kept.Open(name, bytes, 100).status, FileStatus::Done);
  EXPECT_EQ(bytes, "second");
  EXPECT_EQ(kept.Open(name, bytes, 3).status, FileStatus::TooLarge);
  // The same text again is not written again: a file removed meanwhile stays away.
  fs::remove(path);
  kept.Keep("second");
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(errors_.str(), "");
}

TEST_F(KeptDesktopFileTest, AFolderThatCannotBeWrittenIsReportedOnceAndHarmless) {
  // A regular file where the state folder should be: no user can make a folder in it.
  std::ofstream(folder_ / "blocked") << "x";
  const fs::path path = folder_ / "blocked/quorvantix/last.qvx";
  struct Case {
    const char* name;
    std::string path;
    std::string report;
  } const cases[] = {
      {"unwritable", path.string(), "quorvantix: cannot keep the desktop in " + path.string() + ": no such folder\n"},
      {"no folder at all", "", "quorvantix: cannot keep the desktop: neither XDG_STATE_HOME nor HOME names a folder\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream errors;
    KeptDesktopFile kept(c.path, errors);
    kept.Keep("first");
    kept.Keep("second");
    EXPECT_EQ(errors.str(), c.report);
    std::string name, bytes;
    EXPECT_EQ(kept.Open(name, bytes, 100).status, FileStatus::Failed);
  }
}

}  // namespace
}  // namespace quorvantix
