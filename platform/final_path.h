// GetFinalPathNameByHandleW: the path of the file an open handle refers to, with every
// symbolic link resolved, as the system sees it now.
//
// Callers that must keep a file inside a folder open it first and then compare its final
// path with the folder's own final path: the check is made on the file actually opened, so
// no link can lead the open elsewhere unnoticed.
#pragma once

#include <string>

#include "platform/handles.h"
#include "platform/types.h"

namespace platform {

// Flags of GetFinalPathNameByHandleW; this system has one form of path.
constexpr DWORD FILE_NAME_NORMALIZED = 0x0;
constexpr DWORD VOLUME_NAME_DOS = 0x0;

// Writes the final path and a terminating zero into the buffer and returns its length
// without the zero; when the buffer is too small, returns the size needed including the
// zero and writes nothing. 0 on failure with the last error (ERROR_INVALID_HANDLE for a
// handle that names no open file, ERROR_INVALID_PARAMETER for other flags).
DWORD GetFinalPathNameByHandleW(HANDLE file, char16_t* buffer, DWORD bufferUnits, DWORD flags);

// The same as a string: empty on failure, with the last error.
std::u16string GetFinalPathName(HANDLE file);

}  // namespace platform
