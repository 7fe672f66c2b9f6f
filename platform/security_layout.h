// Byte-level helpers shared by the security calls: reading and writing the little-endian
// fields of SIDs, ACLs and descriptors without assuming more than the layouts promise.
#pragma once

#include <cstring>

#include "platform/security.h"

namespace platform::security_layout {

inline DWORD ReadDword(const void* at) {
    DWORD value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

inline void WriteDword(void* at, DWORD value) {
    std::memcpy(at, &value, sizeof value);
}

inline WORD ReadWord(const void* at) {
    WORD value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

inline void WriteWord(void* at, WORD value) {
    std::memcpy(at, &value, sizeof value);
}

constexpr DWORD kSidHeaderBytes = 8;

inline DWORD SidLengthFor(DWORD subAuthorities) {
    return kSidHeaderBytes + 4 * subAuthorities;
}

// The length of the SID at `bytes` when it is valid and lies within `available` bytes,
// else 0.
inline DWORD CheckedSidLength(const void* bytes, std::size_t available) {
    if (bytes == nullptr || available < kSidHeaderBytes) {
        return 0;
    }
    const auto* header = static_cast<const BYTE*>(bytes);
    if (header[0] != SID_REVISION || header[1] > SID_MAX_SUB_AUTHORITIES) {
        return 0;
    }
    const DWORD length = SidLengthFor(header[1]);
    return length <= available ? length : 0;
}

// A SID's sub-authority by index (the caller has checked the count).
inline DWORD SubAuthority(const void* sid, DWORD index) {
    return ReadDword(static_cast<const BYTE*>(sid) + kSidHeaderBytes + 4 * index);
}

inline BYTE SubAuthorityCount(const void* sid) {
    return static_cast<const BYTE*>(sid)[1];
}

// The 48-bit identifier authority as a number.
inline ULONGLONG AuthorityValue(const void* sid) {
    const auto* value = static_cast<const BYTE*>(sid) + 2;
    ULONGLONG result = 0;
    for (int i = 0; i < 6; ++i) {
        result = (result << 8) | value[i];
    }
    return result;
}

// Writes a SID into `out` (which has room for SidLengthFor(count) bytes).
inline void WriteSid(void* out, const SID_IDENTIFIER_AUTHORITY& authority, BYTE count,
                     const DWORD* subAuthorities) {
    auto* bytes = static_cast<BYTE*>(out);
    bytes[0] = SID_REVISION;
    bytes[1] = count;
    std::memcpy(bytes + 2, authority.Value, 6);
    for (DWORD i = 0; i < count; ++i) {
        WriteDword(bytes + kSidHeaderBytes + 4 * i, subAuthorities[i]);
    }
}

}  // namespace platform::security_layout
