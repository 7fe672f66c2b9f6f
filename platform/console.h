// The standard handles and console output.
//
// GetStdHandle gives a file handle on the process's descriptor 0, 1 or 2 (made on first
// use, on a duplicate of the descriptor, so closing it leaves the descriptor open); the
// handle works with ReadFile and WriteFile. SetStdHandle points a standard handle at
// another handle, which the caller keeps owning (tests point standard error at a file).
// GetFileType tells what a handle's descriptor is. WriteConsoleW writes UTF-16 text as
// UTF-8 to a terminal; a handle that is not a terminal is refused with
// ERROR_INVALID_HANDLE, as a handle that is not a console is on the platform.
#pragma once

#include "platform/handles.h"
#include "platform/types.h"

namespace platform {

constexpr DWORD STD_INPUT_HANDLE = static_cast<DWORD>(-10);
constexpr DWORD STD_OUTPUT_HANDLE = static_cast<DWORD>(-11);
constexpr DWORD STD_ERROR_HANDLE = static_cast<DWORD>(-12);

constexpr DWORD FILE_TYPE_UNKNOWN = 0;
constexpr DWORD FILE_TYPE_DISK = 1;
constexpr DWORD FILE_TYPE_CHAR = 2;
constexpr DWORD FILE_TYPE_PIPE = 3;

// The standard handle, or INVALID_HANDLE_VALUE with the last error (ERROR_INVALID_PARAMETER
// for another id, or the system's error when the descriptor is closed).
HANDLE GetStdHandle(DWORD stdHandle);
BOOL SetStdHandle(DWORD stdHandle, HANDLE handle);

// FILE_TYPE_DISK for a file, folder or block device, FILE_TYPE_CHAR for a character device
// (a terminal, /dev/null), FILE_TYPE_PIPE for a pipe or socket; FILE_TYPE_UNKNOWN with the
// last error when the handle names nothing with a descriptor.
DWORD GetFileType(HANDLE file);

// Writes `count` UTF-16 units to a terminal handle; `written` (may be null) gets the units
// written. `reserved` must be null.
BOOL WriteConsoleW(HANDLE console, const void* buffer, DWORD count, DWORD* written, void* reserved);

}  // namespace platform
