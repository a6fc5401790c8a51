// Local files through POSIX calls, with errors turned into short reasons.
#include "hosts/file_access.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>
#include <utility>

#include "platform/screen_picture.h"

namespace quorvantix {

namespace {

// Pictures saved in one second get the suffixes -2 .. -99; after that F4 reports the clash.
constexpr int kPictureAttempts = 99;
// Symbolic links followed to the file a save replaces, as the system itself allows.
constexpr int kMaxLinksFollowed = 40;
// A temporary name is the saved name, this, the saving process's id, "-" and a number.
constexpr std::string_view kTemporaryMark = ".tmp-";

enum class Access { Save, Open };

bool IsFolder(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string LastName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string SystemText(int error) {
  std::string text = std::strerror(error);
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

// A short reason for a report line, in the system's words where they are clear. A
// missing file reads as such; on a save, a missing name means a missing folder, unless
// the folder is there and takes no new files (as in /proc).
std::string Reason(int error, Access access, const std::string& path) {
  switch (error) {
    case ENOENT:
      if (access == Access::Open) return "no such file";
      return IsFolder(FolderOf(path)) ? "the folder takes no new files" : "no such folder";
    case EACCES:
    case EPERM: return "permission denied";
    case EISDIR: return "is a folder";
    case ENOTDIR: return "no such folder";
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case EROFS: return "read-only file system";
    case ENAMETOOLONG: return "the name is too long";
    default: return SystemText(error);
  }
}

FileResult Failure(int error, Access access, const std::string& path) {
  return FileResult{FileStatus::Failed, Reason(error, access, path)};
}

bool WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The file a save to path writes: path itself, or the end of the chain of symbolic
// links it names (which need not exist yet). False with errno set for a loop.
bool FollowLinks(const std::string& path, std::string& target) {
  target = path;
  for (int followed = 0; followed < kMaxLinksFollowed; ++followed) {
    struct stat status {};
    if (::lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return true;
    std::string link(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
    const ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
    if (length < 0) return false;
    link.resize(static_cast<std::size_t>(length));
    if (link.empty()) {
      errno = ENOENT;
      return false;
    }
    target = link.front() == '/' || target.find('/') == std::string::npos ? link : FolderOf(target) + "/" + link;
  }
  errno = ELOOP;
  return false;
}

std::string TemporaryName(const std::string& target, long process, int attempt) {
  return target + std::string(kTemporaryMark) + std::to_string(process) + "-" + std::to_string(attempt);
}

// Removes the temporary files that saves to target by processes no longer running
// left beside it (a save cut short by SIGKILL or a power cut).
void RemoveStaleTemporaries(const std::string& target) {
  const std::string folder = FolderOf(target);
  const std::string prefix = LastName(target) + std::string(kTemporaryMark);
  DIR* entries = ::opendir(folder.c_str());
  if (entries == nullptr) return;
  while (const dirent* entry = ::readdir(entries)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix)) continue;
    const std::string_view rest = name.substr(prefix.size());
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) continue;
    if (rest.find_first_not_of("0123456789-") != std::string_view::npos || rest.find('-', dash + 1) != rest.npos) {
      continue;
    }
    const long process = std::strtol(std::string(rest.substr(0, dash)).c_str(), nullptr, 10);
    if (process <= 0 || process == ::getpid() || ::kill(static_cast<pid_t>(process), 0) == 0 || errno != ESRCH) {
      continue;
    }
    ::unlinkat(::dirfd(entries), entry->d_name, 0);
  }
  ::closedir(entries);
}

// The new file being written: unnamed where the file system allows, else under a
// temporary name beside the target.
class NewFile {
 public:
  explicit NewFile(const std::string& target) : target_(target) {
    descriptor_ = ::open(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (descriptor_ >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return;
    for (int attempt = 0; attempt < 100; ++attempt) {
      name_ = TemporaryName(target, ::getpid(), attempt);
      // 0666 less the umask: the mode a file saved by any other program gets.
      descriptor_ = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (descriptor_ >= 0) return;
      if (errno != EEXIST) break;
    }
    name_.clear();
  }
  ~NewFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
    if (!name_.empty()) ::unlink(name_.c_str());
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  int Descriptor() const { return descriptor_; }

  // Puts the written file in place of the target in one step; false with errno set.
  bool Replace() {
    if (name_.empty() && !Name()) return false;
    if (::close(std::exchange(descriptor_, -1)) != 0) return false;
    if (::rename(name_.c_str(), target_.c_str()) != 0) return false;
    name_.clear();
    return true;
  }

 private:
  // Gives the unnamed file its temporary name, which the rename then moves.
  bool Name() {
    const std::string self = "/proc/self/fd/" + std::to_string(descriptor_);
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::string name = TemporaryName(target_, ::getpid(), attempt);
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
          ::linkat(descriptor_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) {
        name_ = name;
        return true;
      }
      if (errno != EEXIST) return false;
    }
    return false;
  }

  std::string target_;
  std::string name_;  // the temporary name, "" while unnamed or once moved
  int descriptor_ = -1;
};

// Why a save may not replace what the name holds now: a folder or something that
// is not a file (a device, a pipe); "" when it may.
std::string Unreplaceable(const struct stat& status) {
  if (S_ISDIR(status.st_mode)) return "is a folder";
  if (!S_ISREG(status.st_mode)) return "not a regular file";
  return "";
}

// Makes a new name in the folder reach the disk with the folder's entry.
void SyncFolderOf(const std::string& path) {
  const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

}  // namespace

std::string ExpandHomeFolder(const std::string& path) {
  if (path != "~" && !path.starts_with("~/")) return path;
  const char* home = std::getenv("HOME");
  std::string folder = home != nullptr ? home : "";
  if (folder.empty()) {
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) folder = user->pw_dir;
  }
  if (folder.empty()) return path;
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder + path.substr(1);
}

FileResult WriteFileReplacing(const std::string& path, std::string_view bytes) {
  if (path.empty()) return FileResult{FileStatus::Failed, "no file name"};
  std::string target;
  if (!FollowLinks(ExpandHomeFolder(path), target)) return Failure(errno, Access::Save, target);
  struct stat old {};
  const bool replacing = ::stat(target.c_str(), &old) == 0;
  if (replacing) {
    if (std::string why = Unreplaceable(old); !why.empty()) return FileResult{FileStatus::Failed, std::move(why)};
  }
  RemoveStaleTemporaries(target);

  NewFile file(target);
  if (file.Descriptor() < 0) return Failure(errno, Access::Save, target);
  if (replacing) {
    // The owner only where the system allows (a process of another user cannot give
    // its file away); the permission bits then as they were.
    if (::fchown(file.Descriptor(), old.st_uid, old.st_gid) != 0)
      (void)::fchown(file.Descriptor(), static_cast<uid_t>(-1), old.st_gid);
    if (::fchmod(file.Descriptor(), old.st_mode & 0777) != 0) return Failure(errno, Access::Save, target);
  }
  if (!WriteAll(file.Descriptor(), bytes) || ::fsync(file.Descriptor()) != 0 || !file.Replace()) {
    return Failure(errno, Access::Save, target);
  }
  SyncFolderOf(target);
  return FileResult{};
}

FileResult SaveFileAtomically(const std::string& path, std::string_view bytes, Replace replace) {
  if (path.empty()) return FileResult{FileStatus::Failed, "no file name"};
  if (replace == Replace::No) {
    std::string target;
    if (!FollowLinks(ExpandHomeFolder(path), target)) return Failure(errno, Access::Save, target);
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
      std::string why = Unreplaceable(existing);
      if (!why.empty()) return FileResult{FileStatus::Failed, std::move(why)};
      return FileResult{FileStatus::Exists, ""};
    }
    if (errno != ENOENT) return Failure(errno, Access::Save, target);
    // A link to a file not yet there is a name in use all the same.
    struct stat link {};
    if (::lstat(ExpandHomeFolder(path).c_str(), &link) == 0) return FileResult{FileStatus::Exists, ""};
    if (!IsFolder(FolderOf(target))) return FileResult{FileStatus::Failed, "no such folder"};
  }
  return WriteFileReplacing(path, bytes);
}

FileResult BeginPiecewiseFile(PiecewiseFile& file, const std::string& path) {
  EndPiecewiseFile(file, Keep::No);
  if (path.empty()) return FileResult{FileStatus::Failed, "no file name"};
  const std::string target = ExpandHomeFolder(path);
  struct stat existing {};
  if (::lstat(target.c_str(), &existing) == 0) return FileResult{FileStatus::Exists, ""};
  if (!IsFolder(FolderOf(target))) return FileResult{FileStatus::Failed, "no such folder"};
  RemoveStaleTemporaries(target);
  // Unnamed where the file system allows, so that a recording cut short leaves nothing.
  file.descriptor = ::open(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  file.temporary.clear();
  if (file.descriptor < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      file.temporary = TemporaryName(target, ::getpid(), attempt);
      file.descriptor = ::open(file.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (file.descriptor >= 0 || errno != EEXIST) break;
    }
  }
  if (file.descriptor < 0) {
    const int error = errno;
    file.temporary.clear();
    return Failure(error, Access::Save, target);
  }
  file.path = target;
  return FileResult{};
}

FileResult AppendPiecewiseFile(PiecewiseFile& file, std::string_view bytes) {
  if (file.descriptor < 0) return FileResult{FileStatus::Failed, "the file is not open"};
  if (WriteAll(file.descriptor, bytes)) return FileResult{};
  const int error = errno;
  EndPiecewiseFile(file, Keep::No);
  return Failure(error, Access::Save, file.path);
}

FileResult EndPiecewiseFile(PiecewiseFile& file, Keep keep) {
  if (file.descriptor < 0) return FileResult{};
  const int descriptor = std::exchange(file.descriptor, -1);
  const std::string temporary = std::exchange(file.temporary, std::string());
  bool done = keep == Keep::Yes && ::fsync(descriptor) == 0;
  int error = errno;
  bool linked = false;  // the unnamed file has taken the path's name
  if (done && temporary.empty()) {
    // An existing name is never replaced: the link fails instead.
    const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
    linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, file.path.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
             ::linkat(descriptor, "", AT_FDCWD, file.path.c_str(), AT_EMPTY_PATH) == 0;
    done = linked;
    error = errno;
  }
  if (::close(descriptor) != 0 && done) {
    done = false;
    error = errno;
  }
  if (done && !temporary.empty()) {
    done = ::rename(temporary.c_str(), file.path.c_str()) == 0;
    error = errno;
  }
  if (!done) {
    if (!temporary.empty()) ::unlink(temporary.c_str());
    if (linked) ::unlink(file.path.c_str());
  }
  if (keep == Keep::No) return FileResult{};
  if (!done) return Failure(error, Access::Save, file.path);
  SyncFolderOf(file.path);
  return FileResult{};
}

FileResult ReadWholeFile(const std::string& name, std::string& bytes, std::size_t maxBytes) {
  bytes.clear();
  if (name.empty()) return FileResult{FileStatus::Failed, "no file name"};
  const std::string path = ExpandHomeFolder(name);
  // Non-blocking, so that a named pipe cannot hold the program at the open.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return Failure(errno, Access::Open, path);
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) {
    const int error = errno;
    ::close(descriptor);
    return Failure(error, Access::Open, path);
  }
  if (!S_ISREG(status.st_mode)) {
    ::close(descriptor);
    return FileResult{FileStatus::Failed, S_ISDIR(status.st_mode) ? "is a folder" : "not a regular file"};
  }
  // The size may change while the file is read: the limit is checked on what arrives.
  std::string content;
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(descriptor);
      return Failure(error, Access::Open, path);
    }
    if (count == 0) break;
    if (content.size() + static_cast<std::size_t>(count) > maxBytes) {
      ::close(descriptor);
      return FileResult{FileStatus::TooLarge, ""};
    }
    content.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(descriptor);
  bytes = std::move(content);
  return FileResult{};
}

FileResult SavePictureFile(const Screen& shown, std::string& name) {
  const std::string picture = EncodeScreenPicture(shown);
  if (picture.empty()) return FileResult{FileStatus::Failed, "the picture could not be made"};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return FileResult{FileStatus::Failed, "the clock cannot be read"};
  for (int attempt = 1; attempt <= kPictureAttempts; ++attempt) {
    name = PictureName(local, attempt);
    const FileResult result = SaveFileAtomically(name, picture, Replace::No);
    if (result.status != FileStatus::Exists) return result;
  }
  return FileResult{FileStatus::Failed, "too many pictures in this second"};
}

}  // namespace quorvantix
