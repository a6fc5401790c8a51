// Local files for the window's host, in a folder of the test's own: saves that never
// leave a half-written file, replacing only when asked, and reads with a size limit.
#include "platform/file_access.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace quorvantix {
namespace {

namespace fs = std::filesystem;

class FileAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() / ("quorvantix-files-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  static std::string Content(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
  }

  // The names in the folder: a save leaves nothing but its file behind.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
};

TEST_F(FileAccessTest, SavesReplaceOnlyWhenAsked) {
  const std::string path = Path("desk.qvx");
  EXPECT_EQ(SaveFileAtomically(path, "first", Replace::No).status, FileStatus::Done);
  EXPECT_EQ(Content(path), "first");
  EXPECT_EQ(SaveFileAtomically(path, "second", Replace::No).status, FileStatus::Exists);
  EXPECT_EQ(Content(path), "first");
  EXPECT_EQ(SaveFileAtomically(path, "second", Replace::Yes).status, FileStatus::Done);
  EXPECT_EQ(Content(path), "second");
  EXPECT_EQ(Names(), std::vector<std::string>{"desk.qvx"});
  // The mode any program's new file gets: 0666 less the umask.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
}

TEST_F(FileAccessTest, AFailedWriteLeavesTheOldFileWholeAndNothingElse) {
  const std::string path = Path("desk.qvx");
  ASSERT_EQ(SaveFileAtomically(path, "old and whole", Replace::No).status, FileStatus::Done);
  // A file size limit makes the write of the new content fail half-way.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const FileResult result = SaveFileAtomically(path, std::string(100000, 'x'), Replace::Yes);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(result.status, FileStatus::Failed);
  EXPECT_EQ(result.reason, "file too large");
  EXPECT_EQ(Content(path), "old and whole");
  EXPECT_EQ(Names(), std::vector<std::string>{"desk.qvx"});
}

TEST_F(FileAccessTest, FailuresSayWhy) {
  fs::create_directories(folder_ / "folder");
  ::mkfifo(Path("pipe").c_str(), 0600);
  std::ofstream(Path("big")) << std::string(2000, 'x');
  struct Case {
    const char* name;
    FileResult result;
    FileStatus status;
    std::string reason;
  };
  std::string bytes = "left over";
  const Case cases[] = {
      {"save into a missing folder", SaveFileAtomically(Path("none/desk.qvx"), "x", Replace::No), FileStatus::Failed,
       "no such folder"},
      {"save over a folder", SaveFileAtomically(Path("folder"), "x", Replace::Yes), FileStatus::Failed, "is a folder"},
      {"save with no name", SaveFileAtomically("", "x", Replace::No), FileStatus::Failed, "no file name"},
      {"open a missing file", ReadWholeFile(Path("none.qvx"), bytes, 100), FileStatus::Failed, "no such file"},
      {"open a folder", ReadWholeFile(Path("folder"), bytes, 100), FileStatus::Failed, "is a folder"},
      // A named pipe would hold the program at the open.
      {"open a pipe", ReadWholeFile(Path("pipe"), bytes, 100), FileStatus::Failed, "not a regular file"},
      {"open a file over the limit", ReadWholeFile(Path("big"), bytes, 1999), FileStatus::TooLarge, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.result.status, c.status);
    EXPECT_EQ(c.result.reason, c.reason);
  }
  EXPECT_EQ(bytes, "");
  EXPECT_EQ(ReadWholeFile(Path("big"), bytes, 2000).status, FileStatus::Done);
  EXPECT_EQ(bytes.size(), 2000u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"big", "folder", "pipe"}));
}

// A file saved piece by piece shows under its name only when it is complete; one
// dropped or started over an existing name leaves the folder as it was.
TEST_F(FileAccessTest, PiecewiseFilesAppearWholeOrNotAtAll) {
  const std::string path = Path("run.gif");
  PiecewiseFile file;
  ASSERT_EQ(BeginPiecewiseFile(file, path).status, FileStatus::Done);
  ASSERT_EQ(AppendPiecewiseFile(file, "GIF89a").status, FileStatus::Done);
  ASSERT_EQ(AppendPiecewiseFile(file, std::string(70000, 'x')).status, FileStatus::Done);
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(Names().size(), 1u);
  ASSERT_EQ(EndPiecewiseFile(file, Keep::Yes).status, FileStatus::Done);
  EXPECT_EQ(Content(path), "GIF89a" + std::string(70000, 'x'));

  EXPECT_EQ(BeginPiecewiseFile(file, path).status, FileStatus::Exists);
  EXPECT_EQ(AppendPiecewiseFile(file, "x").status, FileStatus::Failed);
  ASSERT_EQ(BeginPiecewiseFile(file, Path("dropped.csv")).status, FileStatus::Done);
  ASSERT_EQ(AppendPiecewiseFile(file, "step,T").status, FileStatus::Done);
  EXPECT_EQ(EndPiecewiseFile(file, Keep::No).status, FileStatus::Done);
  EXPECT_EQ(EndPiecewiseFile(file, Keep::Yes).status, FileStatus::Done);  // nothing left to end
  EXPECT_EQ(BeginPiecewiseFile(file, Path("none/run.gif")).reason, "no such folder");
  EXPECT_EQ(Names(), (std::vector<std::string>{"run.gif"}));
}

}  // namespace
}  // namespace quorvantix
