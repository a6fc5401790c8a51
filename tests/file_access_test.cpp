// Local files for the window's host, in a folder of the test's own: saves that never
// leave a half-written file, replacing only when asked, and reads with a size limit.
#include "hosts/file_access.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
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
      {"replace a missing folder's file", SaveFileAtomically(Path("none/desk.qvx"), "x", Replace::Yes),
       FileStatus::Failed, "no such folder"},
      {"save over a folder", SaveFileAtomically(Path("folder"), "x", Replace::Yes), FileStatus::Failed, "is a folder"},
      // Said before anyone is asked whether to replace it.
      {"save to a folder's name", SaveFileAtomically(Path("folder"), "x", Replace::No), FileStatus::Failed,
       "is a folder"},
      {"save to a pipe's name", SaveFileAtomically(Path("pipe"), "x", Replace::No), FileStatus::Failed,
       "not a regular file"},
      {"save where no file can be made", SaveFileAtomically("/proc/quorvantix.qvx", "x", Replace::No),
       FileStatus::Failed, "the folder takes no new files"},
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

// What a replaced file keeps: its permission bits, its owner where the system allows,
// and the links that lead to it. A file with other hard links is replaced under the
// saved name only, and the other names keep the old content.
TEST_F(FileAccessTest, ReplacingKeepsProtectionOwnerAndLinks) {
  struct stat status {};
  const bool mayGiveAway = ::geteuid() == 0;
  struct Case {
    const char* name;
    std::function<void(const std::string& saved)> arrange;  // makes `saved` hold "old"
    std::string target;                                     // the file that gets the new content, from the folder
    unsigned mode;                                          // its permission bits after the save
    std::string untouched;                                  // a name that still holds "old", or ""
  };
  const auto file = [](const std::string& path, mode_t mode) {
    std::ofstream(path) << "old";
    ::chmod(path.c_str(), mode);
  };
  const Case cases[] = {
      {"a private file", [&](const std::string& saved) { file(saved, 0600); }, "desk.qvx", 0600, ""},
      {"a read-only file", [&](const std::string& saved) { file(saved, 0444); }, "desk.qvx", 0444, ""},
      {"a file for all", [&](const std::string& saved) { file(saved, 0664); }, "desk.qvx", 0664, ""},
      {"a symbolic link",
       [&](const std::string& saved) {
         file(Path("real.qvx"), 0640);
         fs::create_symlink("real.qvx", saved);
       },
       "real.qvx", 0640, ""},
      {"a link to a link in a subfolder",
       [&](const std::string& saved) {
         fs::create_directories(folder_ / "sub");
         file(Path("sub/real.qvx"), 0600);
         fs::create_symlink("real.qvx", folder_ / "sub/link.qvx");
         fs::create_symlink("sub/link.qvx", saved);
       },
       "sub/real.qvx", 0600, ""},
      {"a link to a file not there yet", [&](const std::string& saved) { fs::create_symlink("new.qvx", saved); },
       "new.qvx", 0, ""},
      {"a file with another hard link",
       [&](const std::string& saved) {
         file(saved, 0640);
         fs::create_hard_link(saved, folder_ / "other.qvx");
       },
       "desk.qvx", 0640, "other.qvx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    const std::string saved = Path("desk.qvx");
    c.arrange(saved);
    const bool wasLink = fs::is_symlink(saved);
    if (mayGiveAway && fs::exists(saved)) {
      ASSERT_EQ(::chown(saved.c_str(), 65534, 65534), 0);
    }
    EXPECT_EQ(SaveFileAtomically(saved, "new", Replace::No).status, FileStatus::Exists);
    const FileResult result = SaveFileAtomically(saved, "new", Replace::Yes);
    EXPECT_EQ(result.status, FileStatus::Done) << result.reason;
    EXPECT_EQ(Content(Path(c.target)), "new");
    EXPECT_EQ(fs::is_symlink(saved), wasLink);
    if (!c.untouched.empty()) {
      EXPECT_EQ(Content(Path(c.untouched)), "old");
    }
    ASSERT_EQ(::stat(Path(c.target).c_str(), &status), 0);
    if (c.mode != 0) {
      EXPECT_EQ(status.st_mode & 07777, c.mode);
      if (mayGiveAway) {
        EXPECT_EQ(status.st_uid, 65534u);
      }
    }
    for (const std::string& name : Names()) EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
  }
}

// A save cut short (SIGKILL, a power cut) may have left a temporary file beside the
// target; the next save there removes those of processes that have ended, and no
// other file.
TEST_F(FileAccessTest, ASaveRemovesTheTemporaryFilesOfEndedSaves) {
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ASSERT_GT(ended, 0);
  ::waitpid(ended, nullptr, 0);
  const std::string dead = std::to_string(ended);
  const std::string alive = std::to_string(::getppid());
  for (const std::string& name :
       {"desk.qvx.tmp-" + dead + "-0", "desk.qvx.tmp-" + dead + "-7", "desk.qvx.tmp-" + alive + "-0",
        "desk.qvx.tmp-" + dead + "-x", "other.qvx.tmp-" + dead + "-0", std::string("desk.qvx")}) {
    std::ofstream(Path(name)) << "left over";
  }
  const FileResult result = SaveFileAtomically(Path("desk.qvx"), "new", Replace::Yes);
  EXPECT_EQ(result.status, FileStatus::Done) << result.reason;
  std::vector<std::string> kept = {"desk.qvx", "desk.qvx.tmp-" + alive + "-0", "desk.qvx.tmp-" + dead + "-x",
                                   "other.qvx.tmp-" + dead + "-0"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(Names(), kept);
}

// A name beginning with "~/" is in the home folder, as a shell reads it.
TEST_F(FileAccessTest, ATildeNamesTheHomeFolder) {
  const char* home = std::getenv("HOME");
  const std::string savedHome = home != nullptr ? home : "";
  ::setenv("HOME", folder_.c_str(), 1);
  const FileResult saved = SaveFileAtomically("~/desk.qvx", "at home", Replace::No);
  std::string bytes;
  const FileResult read = ReadWholeFile("~/desk.qvx", bytes, 100);
  const std::string literal = ExpandHomeFolder("a~/b");
  if (home != nullptr) {
    ::setenv("HOME", savedHome.c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
  EXPECT_EQ(saved.status, FileStatus::Done) << saved.reason;
  EXPECT_EQ(read.status, FileStatus::Done) << read.reason;
  EXPECT_EQ(bytes, "at home");
  EXPECT_EQ(Content(Path("desk.qvx")), "at home");
  EXPECT_EQ(literal, "a~/b");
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
  for (const std::string& name : Names()) EXPECT_NE(name.find(".tmp-"), std::string::npos) << name;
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
