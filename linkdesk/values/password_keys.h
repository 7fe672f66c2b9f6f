// The two keys of the stored-password envelope (blowfish_string.h): settings whose defaults
// are constants chosen for this project. An administrator may set other keys as REG_BINARY
// values of exactly 32 bytes, "Password Inner Key" and "Password Outer Key", in the
// maker-wide policy locations (the policy key "Software\Policies\Yorlith" under
// HKEY_LOCAL_MACHINE, then under HKEY_CURRENT_USER, then "SOFTWARE\Yorlith\Global" under
// HKEY_LOCAL_MACHINE; the first that holds a value of the right size decides). Every
// deliverable that reads stored passwords must see the same keys.
//
// The envelope under these keys hides a password from casual reading only: anyone with the
// keys can open it. New secrets are therefore sealed for the user (profile_capi_string.h);
// the envelope is kept to read the forms already stored. The keys are never logged.
#pragma once

#include <array>

#include "platform/types.h"

inline constexpr char16_t kPasswordInnerKeyValue[] = u"Password Inner Key";
inline constexpr char16_t kPasswordOuterKeyValue[] = u"Password Outer Key";

struct StoredPasswordKeys {
    std::array<platform::BYTE, 32> inner{};
    std::array<platform::BYTE, 32> outer{};
    StoredPasswordKeys() = default;
    StoredPasswordKeys(const StoredPasswordKeys&) = delete;
    StoredPasswordKeys& operator=(const StoredPasswordKeys&) = delete;
    // Wiped when they end.
    ~StoredPasswordKeys();
};

// The keys in force, read on every call (the registry is cheap beside the key schedules).
void GetStoredPasswordKeys(StoredPasswordKeys& keys);
