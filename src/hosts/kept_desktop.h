// The window edition's kept desktop: the latest desktop of a session in a file of
// the user's state folder, $XDG_STATE_HOME/quorvantix/last.qvx, written as F2 writes
// (a new file renamed over the old).
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace quorvantix {

// The kept desktop's path: under XDG_STATE_HOME when it names an absolute folder,
// else under HOME's .local/state; "" when neither gives one. Either may be null.
std::string KeptDesktopPath(const char* stateHome, const char* home);

class KeptDesktopFile {
 public:
  // Keeps the desktop at path ("" for none), reporting to `errors`.
  KeptDesktopFile(std::string path, std::ostream& errors);

  // Writes the text unless it is what the file last received, making the folder
  // when it is missing. The first failure is reported, later ones are not.
  void Keep(std::string_view text);
  // Reads the kept file; name is set to its path.
  FileResult Open(std::string& name, std::string& bytes, std::size_t maxBytes) const;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::ostream& errors_;
  std::string written_;
  bool anyWritten_ = false;
  bool failureReported_ = false;
};

}  // namespace quorvantix
