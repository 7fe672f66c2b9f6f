// GetTempPathW: the temporary folder, $TMPDIR when it is set and not empty, else /tmp,
// always with a trailing '/'.
#pragma once

#include "platform/types.h"

namespace platform {

// Copies the folder with its terminator into the buffer and returns its length without
// the terminator; when it does not fit, returns the size needed (terminator included)
// and writes nothing.
DWORD GetTempPathW(DWORD size, char16_t* buffer);

}  // namespace platform
