// Shared libraries: LoadLibraryW, GetProcAddress and FreeLibrary over dlopen.
//
// A library is always loaded from a full path (the program's folder or a folder the
// caller names), never by a bare name through a search path that someone else could put
// a file into: a path that does not start with '/' fails with ERROR_MOD_NOT_FOUND and
// nothing is loaded. A loaded library's handle is its own kind, not the module handle of
// the message tables (platform/module.h). Symbols bind immediately (RTLD_NOW), so a
// library with unresolved references fails to load rather than later at a call.
#pragma once

#include "platform/types.h"

namespace platform {

struct LoadedLibrary;
using HLIBRARY = LoadedLibrary*;
using FARPROC = void (*)();

// Loads the library at the full path; null with ERROR_MOD_NOT_FOUND when it cannot be
// loaded (the loader's own text is not kept).
HLIBRARY LoadLibraryW(const char16_t* fullPath);
// The address of an exported function; null with ERROR_PROC_NOT_FOUND.
FARPROC GetProcAddress(HLIBRARY library, const char* name);
// Drops one load of the library; FALSE with ERROR_INVALID_HANDLE for a null handle.
BOOL FreeLibrary(HLIBRARY library);

}  // namespace platform
