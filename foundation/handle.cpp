// YHandle: closing owned handles.
#include "foundation/handle.h"

#include "platform/errors.h"

// Ownership moves through Detach, which leaves INVALID_HANDLE_VALUE behind, so a moved-from object
// has nothing left to close.
YHandle& YHandle::operator=(YHandle&& other) noexcept {
    if (this != &other) {
        Attach(other.Detach());
    }
    return *this;
}

YHandle::~YHandle() {
    if (IsValid()) {
        platform::PreserveLastError keep;
        platform::CloseHandle(handle_);
    }
}

void YHandle::Attach(platform::HANDLE handle) {
    if (IsValid()) {
        platform::PreserveLastError keep;
        platform::CloseHandle(handle_);
    }
    handle_ = handle;
}

platform::HANDLE YHandle::Detach() {
    platform::HANDLE handle = handle_;
    handle_ = platform::INVALID_HANDLE_VALUE;
    return handle;
}

// Detaching first means the destructor cannot close the handle again, even when CloseHandle fails;
// the last error stays for the caller to read.
platform::BOOL YHandle::Close() {
    platform::HANDLE handle = Detach();
    return platform::CloseHandle(handle);
}
