// Opening a system library on first use, over dlopen.
#include "platform/system_library.h"

#include <dlfcn.h>

#include "platform/errors.h"

namespace platform {

bool SystemLibrary::Load() {
    if (!tried_) {
        // Set before the attempt, so a failed open is not repeated.
        tried_ = true;
        handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
        if (handle_ == nullptr) {
            const char* reason = dlerror();
            failure_ = reason != nullptr ? reason : std::string(soname_) + " cannot be loaded";
        }
    }
    // Outside the block above, so every later call after a failure sets the last error again.
    if (handle_ == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
    }
    return handle_ != nullptr;
}

void* SystemLibrary::FindAddress(const char* name) {
    // With glibc, dlsym on a null handle searches the program's global symbols, hence the test.
    void* address = handle_ != nullptr ? dlsym(handle_, name) : nullptr;
    if (address == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
    }
    return address;
}

}  // namespace platform
