// The per-user runtime folder: where the user's named objects (mutexes, shared memory)
// live as files.
//
// The folder is "ondrel" inside $XDG_RUNTIME_DIR when that variable names a folder that
// belongs to the user (the effective user) and has mode 0700; otherwise it is
// "ondrel-<uid>" in the temp folder ($TMPDIR, else /tmp). The folder is made with mode
// 0700 when missing, and used only when it is a real folder (not a link) that the user owns
// with mode exactly 0700, in a parent folder that belongs to the user or root and is
// sticky or not writable by group or others (so nobody else can swap the folder once it
// is checked); anything else is refused, so another user can neither read nor plant
// objects in it. The environment is read on every call, so a test can point it at a
// folder of its own.
#pragma once

#include <string>

#include "platform/types.h"

namespace platform {

// The folder's path; false with the last error (ERROR_ACCESS_DENIED for a folder that is
// not safe, or the system's error) when no usable folder exists.
bool GetRuntimeFolder(std::string* path);

}  // namespace platform
