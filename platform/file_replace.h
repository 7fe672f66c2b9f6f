// Atomic file replacement: a file's new content is written whole into a temporary file
// beside it and then put in its place in one step, so a reader (or a process that dies
// mid-write) sees either the old file or the new one, never part of one.
//
// The temporary file is named after the file: its name, a dot and six ASCII letters or
// digits ("hive.txt.a1B2c3"), in the same folder so that the rename stays on one file
// system. It is created exclusively and given exactly the mode asked for, whatever the
// umask, before any byte is written; its data is flushed to the device before it takes the
// file's place. The writer holds an exclusive lock (flock) on its temporary from just after
// making it until the temporary is in place or gone (where the file system has locks), so
// a temporary whose lock can be taken was left by a process that died mid-write.
//
// Every write of a file first removes such leftovers of earlier writes of the same file:
// only files named as a write of it names them, regular files of the process's user (never
// a link, nor another user's file), whose lock is free. Without a lock that every writer
// of the file takes, a leftover must also be older than kLiveTemporaryAge, so that a
// temporary made a moment ago by another process, not yet locked, is never taken for one.
//
// Errors are the platform's codes (ErrorFromErrno), with one refinement: a missing folder
// of the path is ERROR_PATH_NOT_FOUND.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform {

// How old an unlocked temporary must be before a write that holds no lock of the file's
// takes it for a leftover: far longer than a writer takes from making its temporary to
// locking it.
constexpr int kLiveTemporaryAgeSeconds = 60;

// Which leftover temporaries a write removes first (see above).
enum class LeftoverSweep {
    // Those older than kLiveTemporaryAgeSeconds: for writers without a lock of the file.
    OldOnly,
    // All of them: for callers that hold a lock every writer of the file takes, so that no
    // other write of it is under way.
    All,
};

// Removes leftover temporaries of `path` (see above), writes `bytes` into a new temporary
// file beside it (mode 0600 unless told), flushes it and renames it over `path`. On failure
// the temporary is removed, `path` is left as it was, and the error code is returned;
// ERROR_SUCCESS otherwise.
DWORD ReplaceFileContents(const std::string& path, std::string_view bytes, mode_t mode = 0600,
                          LeftoverSweep sweep = LeftoverSweep::OldOnly);

// As ReplaceFileContents, but the new file is linked at `path` only when nothing is there:
// an existing file (or anything else at the name) is left alone and the result is
// ERROR_ALREADY_EXISTS, so that of two processes making the file the first one wins.
DWORD CreateFileContents(const std::string& path, std::string_view bytes, mode_t mode = 0600);

// Removes the leftover temporaries of `path` as a write does with that sweep.
void RemoveLeftoverTemporaries(const std::string& path, LeftoverSweep sweep = LeftoverSweep::All);

// The mode a file created without one of its own gets: 0666 under the process's umask (read
// without changing it, so other threads never see a different umask).
mode_t DefaultNewFileMode();

}  // namespace platform
