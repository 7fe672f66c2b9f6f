// Calls that work on path names: full and long path names, and moving files.
//
// Paths are native POSIX paths given as UTF-16 (passed to the system as UTF-8).
// - GetFullPathNameW works on the text alone, as the platform's does: a relative path is
//   taken from the current folder, "." segments and doubled '/' go, ".." takes away the
//   segment before it (never above "/"), a trailing '/' stays.
// - GetLongPathNameW: there are no short 8.3 names here, so the long name of a path that
//   exists is the path itself; a path that does not exist fails as the platform's does.
// - MoveFileW and MoveFileExW rename within one file system. Without
//   MOVEFILE_REPLACE_EXISTING an existing target fails with ERROR_ALREADY_EXISTS and stays;
//   with it a file target is replaced in one step, so the target's name never stands
//   empty. Moving to another file system fails with ERROR_NOT_SAME_DEVICE (no copy is
//   made). A file that an open of this process does not share for deletion cannot be moved
//   (ERROR_SHARING_VIOLATION), as on the platform.
#pragma once

#include "platform/types.h"

namespace platform {

constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x00000001;
constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x00000002;
constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x00000008;

// The full path into `buffer` (room `size` characters with the terminator): its length on
// success; the room needed with the terminator when `size` is too small (nothing is
// written); 0 with the last error on failure (an empty path: ERROR_INVALID_NAME). When
// `filePart` is given it receives the address of the last segment in the buffer, or null
// when the path ends with '/'.
DWORD GetFullPathNameW(const char16_t* path, DWORD size, char16_t* buffer, char16_t** filePart);

// The long form of an existing path, with the same results as GetFullPathNameW. A path
// that does not exist gives 0 with ERROR_FILE_NOT_FOUND, or ERROR_PATH_NOT_FOUND when its
// folder is missing.
DWORD GetLongPathNameW(const char16_t* shortPath, char16_t* longPath, DWORD size);

BOOL MoveFileW(const char16_t* existingName, const char16_t* newName);
BOOL MoveFileExW(const char16_t* existingName, const char16_t* newName, DWORD flags);

}  // namespace platform
