// LoadLibraryW, GetProcAddress and FreeLibrary over dlopen (see shared_library.h).
#include "platform/shared_library.h"

#include <dlfcn.h>

#include <string>

#include "platform/errors.h"
#include "platform/text.h"

namespace platform {

// Loads libraries with dlopen, finds symbols with dlsym and releases libraries with dlclose. The
// dlopen handle itself serves as the HLIBRARY, so no table of loaded libraries is kept here.
// dlopen counts repeated loads, so each successful load needs its own FreeLibrary, and an address
// from GetProcAddress must not be used once the library is unloaded.
HLIBRARY LoadLibraryW(const char16_t* fullPath) {
    if (fullPath == nullptr || fullPath[0] != u'/') {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    const std::string path = FromUtf16(fullPath, CP_UTF8);
    // RTLD_LOCAL keeps the library's symbols from resolving references in libraries loaded later.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return static_cast<HLIBRARY>(handle);
}

FARPROC GetProcAddress(HLIBRARY library, const char* name) {
    if (library == nullptr || name == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* symbol = ::dlsym(library, name);
    if (symbol == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HLIBRARY library) {
    if (library == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return ::dlclose(library) == 0 ? TRUE : FALSE;
}

}  // namespace platform
