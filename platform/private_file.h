// A new file that only the current user can reach, for diagnostic output in a per-user
// folder.
//
// CreatePrivateFileW creates the file, or empties an existing one, without following a
// symbolic link at its name, and refuses anything that is not a regular file owned by the
// effective user (ERROR_ACCESS_DENIED); the file gets mode 0600 whatever the umask. The
// handle appends and shares reading and writing; it works with WriteFile.
#pragma once

#include "platform/handles.h"
#include "platform/types.h"

namespace platform {

// INVALID_HANDLE_VALUE with the last error on failure (a link at the name:
// ERROR_ACCESS_DENIED too).
HANDLE CreatePrivateFileW(const char16_t* path);

}  // namespace platform
