// The provider calls over getrandom(2).
#include "platform/crypto/crypt_random.h"

#include <sys/random.h>

#include <atomic>
#include <cerrno>

#include "platform/errors.h"

namespace platform {

namespace {

// The one provider handle handed out: any non-zero value would do.
constexpr HCRYPTPROV kKernelProvider = 1;
constexpr DWORD kErrorGenFailure = 31;  // ERROR_GEN_FAILURE

// Atomic, so a test can switch it while other threads make calls.
std::atomic<bool> failForTesting{false};

BOOL FailRandom(DWORD error) {
    SetLastError(error);
    return FALSE;
}

}  // namespace

BOOL CryptAcquireContextW(HCRYPTPROV* provider, const char16_t* container, const char16_t*,
                          DWORD providerType, DWORD flags) {
    if (provider == nullptr) {
        return FailRandom(ERROR_INVALID_PARAMETER);
    }
    *provider = 0;
    // The handle is already 0 by now, so a failed call leaves a value that CryptGenRandom refuses.
    if (failForTesting.load() || providerType != PROV_RSA_FULL) {
        return FailRandom(NTE_BAD_PROV_TYPE);
    }
    // The flags must match exactly; an empty container name counts as none.
    if (flags != CRYPT_VERIFYCONTEXT || (container != nullptr && *container != 0)) {
        return FailRandom(NTE_BAD_FLAGS);
    }
    *provider = kKernelProvider;
    return TRUE;
}

BOOL CryptGenRandom(HCRYPTPROV provider, DWORD length, BYTE* buffer) {
    if (provider != kKernelProvider) {
        return FailRandom(ERROR_INVALID_HANDLE);
    }
    if (buffer == nullptr && length != 0) {
        return FailRandom(ERROR_INVALID_PARAMETER);
    }
    if (failForTesting.load()) {
        return FailRandom(kErrorGenFailure);
    }
    DWORD filled = 0;
    // getrandom may give fewer bytes than asked for, so the loop goes on from where it stopped. A
    // length of 0 succeeds without a call to it.
    while (filled < length) {
        const ssize_t got = getrandom(buffer + filled, length - filled, 0);
        if (got < 0) {
            // A signal that interrupts the wait is no failure, and the same stretch is asked for
            // again.
            if (errno == EINTR) {
                continue;
            }
            return FailRandom(SetLastErrorFromErrno());
        }
        filled += static_cast<DWORD>(got);
    }
    return TRUE;
}

// Nothing is held for a handle, so releasing it changes no state and only checks its value.
BOOL CryptReleaseContext(HCRYPTPROV provider, DWORD) {
    return provider == kKernelProvider ? TRUE : FailRandom(ERROR_INVALID_HANDLE);
}

void SetCryptRandomFailureForTesting(bool fail) {
    failForTesting.store(fail);
}

}  // namespace platform
