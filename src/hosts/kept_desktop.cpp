// The kept file through the same writer and reader as F2 and F3.
#include "hosts/kept_desktop.h"

#include <filesystem>
#include <system_error>

#include "hosts/file_access.h"

namespace quorvantix {

namespace {

// Both parts begin with a slash, so they join straight onto a folder's path.
constexpr std::string_view kFolder = "/quorvantix";
constexpr std::string_view kFileName = "/last.qvx";

}  // namespace

std::string KeptDesktopPath(const char* stateHome, const char* home) {
  // A relative XDG_STATE_HOME is passed over in favour of HOME: "/h" gives
  // "/h/.local/state/quorvantix/last.qvx".
  if (stateHome != nullptr && stateHome[0] == '/')
    return std::string(stateHome) + std::string(kFolder) + std::string(kFileName);
  if (home != nullptr && home[0] == '/') {
    return std::string(home) + "/.local/state" + std::string(kFolder) + std::string(kFileName);
  }
  return "";
}

// The stream is held by reference and must outlive this object.
KeptDesktopFile::KeptDesktopFile(std::string path, std::ostream& errors) : path_(std::move(path)), errors_(errors) {}

void KeptDesktopFile::Keep(std::string_view text) {
  // The flag lets a first, empty text through, which would otherwise equal the empty written_.
  if (anyWritten_ && text == written_) return;
  FileResult result{FileStatus::Failed, "neither XDG_STATE_HOME nor HOME names a folder"};
  if (!path_.empty()) {
    std::error_code ignored;
    // An error here is not reported by itself; the save that follows supplies the result.
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ignored);
    result = SaveFileAtomically(path_, text, Replace::Yes);
  }
  if (result.status == FileStatus::Done) {
    // Remembered only on success, so a text that failed is tried again at the next Keep.
    written_ = std::string(text);
    anyWritten_ = true;
    return;
  }
  if (failureReported_) return;
  failureReported_ = true;
  errors_ << "quorvantix: cannot keep the desktop" << (path_.empty() ? "" : " in " + path_) << ": " << result.reason
          << "\n";
}

FileResult KeptDesktopFile::Open(std::string& name, std::string& bytes, std::size_t maxBytes) const {
  name = path_;
  bytes.clear();
  if (path_.empty()) return FileResult{FileStatus::Failed, kNothingKept};
  std::error_code error;
  // With an error code this does not throw, and a path that cannot be checked counts as nothing
  // kept.
  if (!std::filesystem::exists(path_, error)) return FileResult{FileStatus::Failed, kNothingKept};
  return ReadWholeFile(path_, bytes, maxBytes);
}

}  // namespace quorvantix
