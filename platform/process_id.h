// GetCurrentProcessId: the calling process's identifier.
#pragma once

#include "platform/types.h"

namespace platform {

DWORD GetCurrentProcessId();

}  // namespace platform
