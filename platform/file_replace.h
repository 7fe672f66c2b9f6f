// Atomic file replacement: a file's new content is written whole into a temporary file
// beside it and then put in its place in one step, so a reader (or a process that dies
// mid-write) sees either the old file or the new one, never part of one.
//
// The temporary file is named after the file: its name, a dot and six ASCII letters or
// digits ("hive.txt.a1B2c3"), in the same folder so that the rename stays on one file
// system. It is created exclusively and given exactly the mode asked for, whatever the
// umask, before any byte is written; its data is flushed to the device before it takes the
// file's place. A temporary left by a process that died mid-write stays until
// RemoveLeftoverTemporaries removes it.
//
// Errors are the platform's codes (ErrorFromErrno), with one refinement: a missing folder
// of the path is ERROR_PATH_NOT_FOUND.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform {

// Writes `bytes` into a new temporary file beside `path` (mode 0600 unless told), flushes it
// and renames it over `path`. On failure the temporary is removed, `path` is left as it was,
// and the error code is returned; ERROR_SUCCESS otherwise.
DWORD ReplaceFileContents(const std::string& path, std::string_view bytes, mode_t mode = 0600);

// As ReplaceFileContents, but the new file is linked at `path` only when nothing is there:
// an existing file (or anything else at the name) is left alone and the result is
// ERROR_ALREADY_EXISTS, so that of two processes making the file the first one wins.
DWORD CreateFileContents(const std::string& path, std::string_view bytes, mode_t mode = 0600);

// Removes the temporary files that writes of `path` left behind when their process died
// before the rename: only names a write of `path` makes, and only regular files of the
// process's user (never a link, nor another user's file). Only for callers that know no
// other write of `path` is under way (they hold a lock that every writer takes).
void RemoveLeftoverTemporaries(const std::string& path);

// The mode a file created without one of its own gets: 0666 under the process's umask (read
// without changing it, so other threads never see a different umask).
mode_t DefaultNewFileMode();

}  // namespace platform
