// Local files through POSIX calls, with errors turned into short reasons.
#include "platform/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/screen_picture.h"

namespace quorvantix {

namespace {

// Pictures saved in one second get the suffixes -2 .. -99; after that F4 reports the clash.
constexpr int kPictureAttempts = 99;

enum class Access { Save, Open };

// A short reason for a report line. A missing file reads as such, a missing folder
// on a save as "no such folder".
std::string Reason(int error, Access access) {
  switch (error) {
    case ENOENT: return access == Access::Open ? "no such file" : "no such folder";
    case EACCES:
    case EPERM: return "permission denied";
    case EISDIR: return "is a folder";
    case ENOTDIR: return "no such folder";
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case EROFS: return "the disk is read-only";
    case ENAMETOOLONG: return "the name is too long";
    default: break;
  }
  std::string text = std::strerror(error);
  if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
  return text;
}

FileResult Failure(int error, Access access) { return FileResult{FileStatus::Failed, Reason(error, access)}; }

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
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

// Opens a new file beside path whose name no other file has; -1 with errno set on failure.
int CreateTemporaryBeside(const std::string& path, std::string& temporary) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    // 0666 less the umask: the mode a file saved by any other program gets.
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  errno = EEXIST;
  return -1;
}

// Makes the rename of a file into the folder reach the disk with the folder's entry.
void SyncFolderOf(const std::string& path) {
  const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

}  // namespace

FileResult SaveFileAtomically(const std::string& path, std::string_view bytes, Replace replace) {
  if (path.empty()) return FileResult{FileStatus::Failed, "no file name"};
  struct stat existing {};
  if (replace == Replace::No && ::lstat(path.c_str(), &existing) == 0) return FileResult{FileStatus::Exists, ""};

  std::string temporary;
  const int descriptor = CreateTemporaryBeside(path, temporary);
  if (descriptor < 0) return Failure(errno, Access::Save);
  bool written = WriteAll(descriptor, bytes) && ::fsync(descriptor) == 0;
  int error = errno;
  if (::close(descriptor) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    if (written) error = errno;
    ::unlink(temporary.c_str());
    return Failure(error, Access::Save);
  }
  // The rename itself reaches the disk with the folder's entry.
  const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return FileResult{};
}

FileResult BeginPiecewiseFile(PiecewiseFile& file, const std::string& path) {
  EndPiecewiseFile(file, Keep::No);
  if (path.empty()) return FileResult{FileStatus::Failed, "no file name"};
  struct stat existing {};
  if (::lstat(path.c_str(), &existing) == 0) return FileResult{FileStatus::Exists, ""};
  file.descriptor = CreateTemporaryBeside(path, file.temporary);
  if (file.descriptor < 0) return Failure(errno, Access::Save);
  file.path = path;
  return FileResult{};
}

FileResult AppendPiecewiseFile(PiecewiseFile& file, std::string_view bytes) {
  if (file.descriptor < 0) return FileResult{FileStatus::Failed, "the file is not open"};
  if (WriteAll(file.descriptor, bytes)) return FileResult{};
  const int error = errno;
  EndPiecewiseFile(file, Keep::No);
  return Failure(error, Access::Save);
}

FileResult EndPiecewiseFile(PiecewiseFile& file, Keep keep) {
  if (file.descriptor < 0) return FileResult{};
  const int descriptor = file.descriptor;
  file.descriptor = -1;
  bool written = keep == Keep::Yes && ::fsync(descriptor) == 0;
  int error = errno;
  if (::close(descriptor) != 0 && written) {
    written = false;
    error = errno;
  }
  if (keep == Keep::No) {
    ::unlink(file.temporary.c_str());
    return FileResult{};
  }
  if (!written || ::rename(file.temporary.c_str(), file.path.c_str()) != 0) {
    if (written) error = errno;
    ::unlink(file.temporary.c_str());
    return Failure(error, Access::Save);
  }
  SyncFolderOf(file.path);
  return FileResult{};
}

FileResult ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes) {
  bytes.clear();
  if (path.empty()) return FileResult{FileStatus::Failed, "no file name"};
  // Non-blocking, so that a named pipe cannot hold the program at the open.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return Failure(errno, Access::Open);
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) {
    const int error = errno;
    ::close(descriptor);
    return Failure(error, Access::Open);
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
      return Failure(error, Access::Open);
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
