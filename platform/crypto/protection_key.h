// The user's protection key: the 32 random bytes that the data-protection calls seal
// under, kept in a private file (see data_protection.h for where and how it is checked).
#pragma once

#include <array>
#include <string>

#include "platform/types.h"

namespace platform {

inline constexpr std::size_t kProtectionKeySize = 32;

// A key that wipes itself when it ends.
struct ProtectionKey {
    std::array<BYTE, kProtectionKeySize> bytes{};
    ProtectionKey() = default;
    ProtectionKey(const ProtectionKey&) = delete;
    ProtectionKey& operator=(const ProtectionKey&) = delete;
    ~ProtectionKey();
};

// The key file's path; empty with ERROR_PATH_NOT_FOUND when no folder is known. The
// default folder is made (mode 0700) and checked to be the user's own.
std::string ProtectionKeyPath();

// Reads the key; when the file is missing and `create` is set, makes it first. False with
// the last error otherwise (ERROR_FILE_NOT_FOUND for a missing file not made).
bool LoadProtectionKey(bool create, ProtectionKey& key);

}  // namespace platform
