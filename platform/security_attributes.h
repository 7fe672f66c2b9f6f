// Security attributes: the security descriptor given to an object when it is created.
//
// Here a descriptor decides the mode bits of a created file or folder: a descriptor that
// grants access to the current user alone gives 0600 (0700 for a folder), read access for
// everyone adds o+r; no descriptor gives the default mode under the process's umask.
#pragma once

#include <sys/types.h>

#include "platform/types.h"

namespace platform {

using PSECURITY_DESCRIPTOR = void*;

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    PSECURITY_DESCRIPTOR lpSecurityDescriptor;
    BOOL bInheritHandle;
};

// The mode bits for a file (isDirectory false) or folder created with these attributes;
// null attributes or a null descriptor give 0666 or 0777 (the umask then applies).
mode_t FileModeFromSecurityAttributes(const SECURITY_ATTRIBUTES* attributes, bool isDirectory);

}  // namespace platform
