// The temporary folder: $TMPDIR when it names an absolute path, else /tmp. Every user of
// the temporary folder takes it from here.
#pragma once

#include <string>

#include "platform/types.h"

namespace platform {

// The folder as a native path, without a trailing '/' (but "/" itself).
std::string GetTempFolderPath();

// GetTempPathW: the folder with a trailing '/'. Copies it with its terminator into the
// buffer and returns its length without the terminator; when it does not fit, returns the
// size needed (terminator included) and writes nothing.
DWORD GetTempPathW(DWORD size, char16_t* buffer);

}  // namespace platform
