// A file dropped on the window or the page, as the hosts keep it. The host queues
// F3's key with the drop; once the program has read that key, the file is the
// program's to take (the editor opens it as F3 does). A reader that drops keys (the
// manual viewer) never takes it: the next key read after it forgets the file.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace quorvantix {

struct DroppedFile {
  std::string name;      // the host's name for the file; "" when none waits
  long keysAhead = -1;   // keys queued before the drop's key; -1 when that key is not queued
  bool keyRead = false;  // the drop's key has been read and the file not yet taken
};

// A drop of `name`, whose key the host queues now behind `keysQueued` keys.
inline void NoteDrop(DroppedFile& dropped, std::string name, std::size_t keysQueued) {
  dropped.name = std::move(name);
  dropped.keysAhead = static_cast<long>(keysQueued);
  dropped.keyRead = false;
}

// The host hands a key from its queue to the program.
inline void NoteKeyRead(DroppedFile& dropped) {
  if (dropped.keysAhead > 0) {
    --dropped.keysAhead;
  } else if (dropped.keysAhead == 0) {
    dropped.keysAhead = -1;
    dropped.keyRead = true;
  } else if (dropped.keyRead) {
    dropped = DroppedFile{};
  }
}

// The file's name once its key has been read, and forgets it; "" otherwise.
inline std::string TakeDrop(DroppedFile& dropped) {
  if (!dropped.keyRead) return "";
  return std::exchange(dropped, DroppedFile{}).name;
}

}  // namespace quorvantix
