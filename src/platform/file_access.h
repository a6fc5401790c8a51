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

// A file saved piece by piece as SaveFileAtomically saves it whole: the pieces go to a
// new temporary file beside the path, which takes the path's name at the end.
struct PiecewiseFile {
  int descriptor = -1;  // the temporary file, -1 when none is open
  std::string path;
  std::string temporary;
};

// Starts the file at path; Exists (nothing started) when path is there already.
FileResult BeginPiecewiseFile(PiecewiseFile& file, const std::string& path);
// Adds bytes to a started file; on failure the temporary file is removed.
FileResult AppendPiecewiseFile(PiecewiseFile& file, std::string_view bytes);
// Flushes the temporary file to the disk and renames it to the path (Keep::Yes), or
// removes it (Keep::No). Does nothing for a file not started.
FileResult EndPiecewiseFile(PiecewiseFile& file, Keep keep);

// Reads the whole regular file at path; TooLarge, with bytes empty, when it is longer
// than maxBytes.
FileResult ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes);

// Saves the 4:3 picture of the screen in the current directory under the first free
// name for the local time now (quorvantix-YYYYMMDD-HHMMSS.png, then -2, -3, ...).
FileResult SavePictureFile(const Screen& shown, std::string& name);

}  // namespace quorvantix
