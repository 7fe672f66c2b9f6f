// Random bytes through the platform's cryptographic provider calls.
//
// A provider handle stands for the kernel's random source: CryptAcquireContextW hands one
// out for a verify-only context (CRYPT_VERIFYCONTEXT; no key container exists here) and
// CryptGenRandom fills a buffer from getrandom(2), blocking until the kernel's pool is
// initialised. A buffer is either filled entirely or the call fails; on failure its
// contents are unspecified, so callers never use them.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

using HCRYPTPROV = std::uintptr_t;

constexpr DWORD PROV_RSA_FULL = 1;
constexpr DWORD CRYPT_VERIFYCONTEXT = 0xF0000000;
// The provider type or flags asked for are not offered.
constexpr DWORD NTE_BAD_FLAGS = 0x80090009;
constexpr DWORD NTE_BAD_PROV_TYPE = 0x80090014;

// Only a verify context of PROV_RSA_FULL without a container name is offered; any provider
// name is accepted. FALSE with the last error otherwise (ERROR_INVALID_PARAMETER for a null
// out-pointer).
BOOL CryptAcquireContextW(HCRYPTPROV* provider, const char16_t* container,
                          const char16_t* providerName, DWORD providerType, DWORD flags);
// Fills `length` bytes; FALSE with the last error for a handle that was not acquired, a
// null buffer with a non-zero length, or a failure of the kernel's source.
BOOL CryptGenRandom(HCRYPTPROV provider, DWORD length, BYTE* buffer);
BOOL CryptReleaseContext(HCRYPTPROV provider, DWORD flags);

// While set, CryptAcquireContextW fails with NTE_BAD_PROV_TYPE and CryptGenRandom with
// ERROR_GEN_FAILURE, so that tests reach the callers' failure paths.
void SetCryptRandomFailureForTesting(bool fail);

}  // namespace platform
