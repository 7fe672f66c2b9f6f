// Security attributes: the security descriptor given to an object when it is created.
//
// Here a descriptor decides the mode bits of a created file or folder, from the allowed
// and denied entries of its DACL (platform/security.h) that apply to the object itself
// (inherit-only entries do not):
//   - entries for the current user or CREATOR OWNER give the user's bits, entries for
//     the process's group the group's bits, entries for Everyone or BUILTIN\Users the
//     group's and others' bits; entries for other accounts have no POSIX counterpart
//     and give nothing;
//   - read rights (GENERIC_ALL, GENERIC_READ, FILE_READ_DATA) give r, and r+x on a folder;
//     write rights (GENERIC_ALL, GENERIC_WRITE, FILE_WRITE_DATA, FILE_APPEND_DATA) give w;
//     on a folder GENERIC_ALL, GENERIC_EXECUTE and FILE_TRAVERSE give x; a file never gets
//     x bits;
//   - bits of denied entries are taken away, wherever the entries stand.
// So a DACL that grants GENERIC_ALL to the current user alone gives 0600 (0700 for a
// folder), and read for Everyone adds o+r (and o+x for a folder). No descriptor, no DACL
// or a null DACL (everyone has full access) gives 0666 or 0777; a descriptor that is not
// valid keeps the object to its owner. The process's umask applies on top.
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

// The mode bits for a file (isDirectory false) or folder created with these attributes.
mode_t FileModeFromSecurityAttributes(const SECURITY_ATTRIBUTES* attributes, bool isDirectory);

}  // namespace platform
