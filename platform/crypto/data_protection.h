// The data-protection calls: secrets sealed for the current user.
//
// CryptProtectData seals bytes with AES-256-GCM under the user's protection key, a random
// 32-byte key kept in the file "protect-key" of the per-user folder $XDG_CONFIG_HOME/ondrel
// (else ~/.config/ondrel); the environment variable ONDREL_PROTECT_KEY_FILE names another
// file (tests give each simulated user a file of its own). The key is made on the first
// seal, exclusively (a key another process made first wins), mode 0600 in a folder of mode
// 0700. A key file that is not the user's own regular file, is readable or writable by
// group or others, or is not exactly 32 bytes is refused and never replaced, since
// replacing it would lose every secret sealed under it. Unsealing never makes a key.
//
// The sealed blob (little-endian):
//   "ODPB"  magic, 4 bytes
//   1       version, 1 byte
//   nonce   12 random bytes
//   n       description length in bytes, 4 bytes (UTF-16LE, no terminator)
//   text    the description, n bytes
//   data    the sealed bytes, as many as the input
//   tag     the GCM tag, 16 bytes
// Everything before the sealed bytes is authenticated with them, so a blob made under
// another user's key, or altered anywhere, fails to unseal and yields nothing.
//
// Errors (last error): ERROR_INVALID_PARAMETER (null blob pointers, optional entropy,
// which no caller uses and which is not offered), ERROR_INVALID_DATA (not a blob of this
// format, or one that does not authenticate), ERROR_FILE_NOT_FOUND (no key to unseal
// with), ERROR_ACCESS_DENIED (a key file refused as above), the system's error otherwise.
#pragma once

#include "platform/types.h"

namespace platform {

struct DATA_BLOB {
    DWORD cbData;
    BYTE* pbData;
};

constexpr DWORD CRYPTPROTECT_UI_FORBIDDEN = 0x1;
constexpr DWORD CRYPTPROTECT_LOCAL_MACHINE = 0x4;

// The environment variable that names the key file in place of the per-user default.
inline constexpr char kProtectKeyFileVariable[] = "ONDREL_PROTECT_KEY_FILE";

// Seals in->cbData bytes; *out receives a blob allocated with LocalAlloc (freed with
// LocalFree). Flags other than CRYPTPROTECT_UI_FORBIDDEN (nothing is ever shown) are
// refused with ERROR_INVALID_PARAMETER; the prompt structure is ignored.
BOOL CryptProtectData(const DATA_BLOB* in, const char16_t* description, const DATA_BLOB* entropy,
                      void* reserved, void* prompt, DWORD flags, DATA_BLOB* out);

// Unseals a blob; *out receives the bytes (LocalAlloc; the caller wipes and frees them),
// and *description, when asked, the zero-terminated description (LocalAlloc). Nothing is
// written to the outputs on failure.
BOOL CryptUnprotectData(const DATA_BLOB* in, char16_t** description, const DATA_BLOB* entropy,
                        void* reserved, void* prompt, DWORD flags, DATA_BLOB* out);

}  // namespace platform
