// Files on the local file system, for the window's host: whole files read with a
// size limit, and saves that write a new file beside the old one and rename it over.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace quorvantix {

struct Screen;

// Saves the bytes as the file at path: they go to a new temporary file in the same
// folder, are flushed to the disk, and the temporary file is renamed to path, so the
// old file stays whole until the new one is complete. With Replace::No an existing
// path is left alone (Exists).
FileResult SaveFileAtomically(const std::string& path, std::string_view bytes, Replace replace);

// Reads the whole regular file at path; TooLarge, with bytes empty, when it is longer
// than maxBytes.
FileResult ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes);

// Saves the 4:3 picture of the screen in the current directory under the first free
// name for the local time now (quorvantix-YYYYMMDD-HHMMSS.png, then -2, -3, ...).
FileResult SavePictureFile(const Screen& shown, std::string& name);

}  // namespace quorvantix
