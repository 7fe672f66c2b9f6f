// The local computer's security-authority policy handle.
#include "foundation/security_lsa_policy.h"

#include "platform/errors.h"

using namespace platform;

// Opens the policy handle on construction and closes it at most once, through Close or the
// destructor. Status codes are translated to Win32 errors in the thread's last error.
YLsaPolicy::YLsaPolicy(ACCESS_MASK access) {
    LSA_OBJECT_ATTRIBUTES attributes{};
    LSA_HANDLE handle = nullptr;
    const NTSTATUS status = LsaOpenPolicy(nullptr, &attributes, access, &handle);
    if (LSA_SUCCESS(status)) {
        handle_ = handle;
    } else {
        SetLastError(LsaNtStatusToWinError(status));
    }
}

YLsaPolicy::~YLsaPolicy() {
    Close();
}

void YLsaPolicy::Close() {
    if (handle_ == nullptr) {
        return;
    }
    const NTSTATUS status = LsaClose(handle_);
    // Nulling the handle makes a second Close, such as the destructor's after an explicit one,
    // return early.
    handle_ = nullptr;
    if (GetLastError() == ERROR_SUCCESS) {
        SetLastError(LsaNtStatusToWinError(status));
    }
}
