// Files on the local file system, for the window's host: whole files read with a
// size limit, and saves that never leave a half-written or stray file behind.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace quorvantix {

struct Screen;

// A leading "~/" (or a name that is just "~") as the home folder, as a shell reads it;
// any other name unchanged.
std::string ExpandHomeFolder(const std::string& path);

// Writes the bytes as the whole file at path, creating it or replacing it so that the
// old file stays whole until the new one is complete and on the disk. The new file is
// written unnamed (or, where the file system cannot do that, under a temporary name that
// a later save removes if the saving process died) and then put in place in one step.
// A replaced file keeps its permission bits and, where the system allows, its owner
// and group. A symbolic link keeps pointing where it did: its target is replaced. A file
// with other hard links is replaced under this name only: the other names keep the old
// content. A failure leaves the old file as it was and no new file, and says why in the
// system's words ("permission denied", "read-only file system", "file too large").
FileResult WriteFileReplacing(const std::string& path, std::string_view bytes);

// Saves the bytes as the file at path through WriteFileReplacing. With Replace::No an
// existing file is left alone (Exists); a name that cannot be saved to (a folder, a
// name in a missing folder, a device) fails at once, before anyone is asked to replace it.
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
