// Mode bits of created files and folders from their security attributes.
#include "platform/security_attributes.h"

#include <cstring>

#include "platform/accounts.h"
#include "platform/security.h"
#include "platform/security_layout.h"

namespace platform {

using namespace security_layout;

namespace {

// The rwx bits (as 4, 2, 1) that an access mask gives.
mode_t BitsOfMask(ACCESS_MASK mask, bool isDirectory) {
    mode_t bits = 0;
    // Generic and specific rights are tested side by side, as no step maps one to the other.
    // GENERIC_ALL passes each test that applies, so it gives 4 + 2 = 6 on a file and 5 | 2 | 1 = 7
    // on a folder.
    if ((mask & (GENERIC_ALL | GENERIC_READ | FILE_READ_DATA)) != 0) {
        bits |= isDirectory ? 5 : 4;
    }
    if ((mask & (GENERIC_ALL | GENERIC_WRITE | FILE_WRITE_DATA | FILE_APPEND_DATA)) != 0) {
        bits |= 2;
    }
    if (isDirectory && (mask & (GENERIC_ALL | GENERIC_EXECUTE | FILE_TRAVERSE)) != 0) {
        bits |= 1;
    }
    return bits;
}

// The lengths are compared first, so memcmp reads no further than either SID goes. The caller must
// have checked that the SID lies whole in its entry.
bool SidIs(const void* sid, const SidBytes& other) {
    return GetLengthSid(const_cast<void*>(sid)) == other.size() &&
           std::memcmp(sid, other.data(), other.size()) == 0;
}

// The mode classes (as a mask of 0700, 0070, 0007) an entry's SID stands for.
mode_t ClassesOf(const void* sid) {
    static const SidBytes everyone = MakeSid(SECURITY_WORLD_SID_AUTHORITY, {SECURITY_WORLD_RID});
    static const SidBytes users =
        MakeSid(SECURITY_NT_AUTHORITY, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS});
    static const SidBytes creatorOwner =
        MakeSid(SECURITY_CREATOR_SID_AUTHORITY, {SECURITY_CREATOR_OWNER_RID});
    if (SidIs(sid, CurrentUserSid()) || SidIs(sid, creatorOwner)) {
        return 0700;
    }
    if (SidIs(sid, CurrentGroupSid())) {
        return 0070;
    }
    if (SidIs(sid, everyone) || SidIs(sid, users)) {
        return 0077;
    }
    return 0;
}

}  // namespace

mode_t FileModeFromSecurityAttributes(const SECURITY_ATTRIBUTES* attributes, bool isDirectory) {
    const mode_t open = isDirectory ? 0777 : 0666;
    if (attributes == nullptr || attributes->lpSecurityDescriptor == nullptr) {
        return open;
    }
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL dacl = nullptr;
    if (!IsValidSecurityDescriptor(attributes->lpSecurityDescriptor) ||
        !GetSecurityDescriptorDacl(attributes->lpSecurityDescriptor, &present, &dacl, &defaulted)) {
        return isDirectory ? 0700 : 0600;
    }
    // A null DACL is not an empty one: a list with no entries runs the loop zero times and ends in
    // mode 0.
    if (!present || dacl == nullptr) {
        return open;
    }
    mode_t allowed = 0;
    mode_t denied = 0;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        if (!GetAce(dacl, i, &ace)) {
            break;
        }
        const auto* bytes = static_cast<const BYTE*>(ace);
        const WORD size = ReadWord(bytes + 2);
        // The size test stands first so that size - 8u cannot wrap. The SID starts at byte 8,
        // after type, flags, size and mask, and takes at least 8 bytes itself.
        if ((bytes[1] & INHERIT_ONLY_ACE) != 0 || size < 8 + 8 ||
            CheckedSidLength(bytes + 8, size - 8u) == 0) {
            continue;
        }
        const mode_t bits = BitsOfMask(ReadDword(bytes + 4), isDirectory);
        const mode_t classes = ClassesOf(bytes + 8);
        // The bits are copied into all three classes and cut to those of the SID: read on a file
        // for Everyone is 0444 & 0077 = 0044.
        const mode_t spread = static_cast<mode_t>((bits << 6) | (bits << 3) | bits) & classes;
        if (bytes[0] == ACCESS_ALLOWED_ACE_TYPE) {
            allowed |= spread;
        } else if (bytes[0] == ACCESS_DENIED_ACE_TYPE) {
            denied |= spread;
        }
    }
    // Denied bits are removed after the loop, which makes the result independent of entry order.
    return allowed & ~denied;
}

}  // namespace platform
