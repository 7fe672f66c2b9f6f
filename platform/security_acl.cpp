// Access control lists: a header followed by entries, edited in place within the list's
// fixed size.
#include <cstring>
#include <vector>

#include "platform/errors.h"
#include "platform/security.h"
#include "platform/security_layout.h"

namespace platform {

using namespace security_layout;

namespace {

// The bytes in use of a valid list (header and entries), or 0 when the list is invalid.
DWORD UsedBytes(const ACL* acl) {
    if (acl == nullptr || acl->AclRevision < ACL_REVISION || acl->AclRevision > ACL_REVISION_DS ||
        acl->AclSize < sizeof(ACL) || acl->AclSize % 4 != 0) {
        return 0;
    }
    const auto* bytes = reinterpret_cast<const BYTE*>(acl);
    DWORD offset = sizeof(ACL);
    for (DWORD i = 0; i < acl->AceCount; ++i) {
        // The subtraction cannot wrap: offset starts at 8, the least AclSize allowed above, and
        // grows only by sizes found to fit.
        if (acl->AclSize - offset < sizeof(ACE_HEADER)) {
            return 0;
        }
        const WORD size = ReadWord(bytes + offset + 2);
        // The minimum of 4 keeps the walk moving forward, and the multiple of 4 keeps the next
        // header aligned.
        if (size < sizeof(ACE_HEADER) || size % 4 != 0 || size > acl->AclSize - offset) {
            return 0;
        }
        offset += size;
    }
    // A valid empty list gives 8, so 0 is free to mean invalid.
    return offset;
}

// The offset of entry `index` (or of the end when index is the count) in a valid list.
DWORD OffsetOfAce(const ACL* acl, DWORD index) {
    const auto* bytes = reinterpret_cast<const BYTE*>(acl);
    DWORD offset = sizeof(ACL);
    // Nothing is checked here: callers first pass the list through UsedBytes and keep index within
    // the count. With two 20-byte entries, index 1 gives 28 and index 2 gives 48, the end.
    for (DWORD i = 0; i < index; ++i) {
        offset += ReadWord(bytes + offset + 2);
    }
    return offset;
}

// The number of whole entries in `length` bytes, or -1 when they are not whole entries.
long CountEntries(const BYTE* entries, DWORD length) {
    long count = 0;
    DWORD offset = 0;
    // A length of 0 gives a count of 0, not -1, so AddAce then succeeds without adding anything.
    while (offset < length) {
        if (length - offset < sizeof(ACE_HEADER)) {
            return -1;
        }
        const WORD size = ReadWord(entries + offset + 2);
        if (size < sizeof(ACE_HEADER) || size % 4 != 0 || size > length - offset) {
            return -1;
        }
        offset += size;
        ++count;
    }
    return count;
}

// Builds the entry in a temporary buffer and leaves the checks of the list, revision and free
// space to AddAce.
BOOL AddSidAce(PACL acl, DWORD revision, BYTE type, DWORD flags, ACCESS_MASK mask, PSID sid) {
    const DWORD sidLength = GetLengthSid(sid);
    if (sidLength == 0) {
        SetLastError(ERROR_INVALID_SID);
        return FALSE;
    }
    // Refusing other bits also means that the cast to BYTE below loses nothing.
    if ((flags & ~static_cast<DWORD>(VALID_INHERIT_FLAGS)) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A SID with one sub-authority has 12 bytes and makes an entry of 20; the longest, with 15,
    // has 68 and makes 76, well within the WORD size field.
    const DWORD size = sizeof(ACE_HEADER) + sizeof(ACCESS_MASK) + sidLength;
    std::vector<BYTE> entry(size);
    entry[0] = type;
    entry[1] = static_cast<BYTE>(flags);
    WriteWord(entry.data() + 2, static_cast<WORD>(size));
    WriteDword(entry.data() + 4, mask);
    std::memcpy(entry.data() + 8, sid, sidLength);
    return AddAce(acl, revision, MAXDWORD, entry.data(), size);
}

}  // namespace

BOOL InitializeAcl(PACL acl, DWORD length, DWORD revision) {
    if (acl == nullptr || length < sizeof(ACL) || length > MAX_ACL_SIZE || length % 4 != 0) {
        // A length of 0x10000 gives ERROR_INVALID_PARAMETER, while 4 or 10 gives
        // ERROR_INSUFFICIENT_BUFFER.
        SetLastError(length > MAX_ACL_SIZE ? ERROR_INVALID_PARAMETER : ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    if (revision < ACL_REVISION || revision > ACL_REVISION_DS) {
        SetLastError(ERROR_UNKNOWN_REVISION);
        return FALSE;
    }
    // Zeroing the whole length also sets the entry count to 0.
    std::memset(acl, 0, length);
    acl->AclRevision = static_cast<BYTE>(revision);
    acl->AclSize = static_cast<WORD>(length);
    return TRUE;
}

BOOL IsValidAcl(PACL acl) {
    return UsedBytes(acl) != 0 ? TRUE : FALSE;
}

BOOL GetAclInformation(PACL acl, void* information, DWORD length, ACL_INFORMATION_CLASS kind) {
    const DWORD used = UsedBytes(acl);
    if (used == 0) {
        SetLastError(ERROR_INVALID_ACL);
        return FALSE;
    }
    if (kind == AclRevisionInformation && length >= sizeof(ACL_REVISION_INFORMATION)) {
        static_cast<ACL_REVISION_INFORMATION*>(information)->AclRevision = acl->AclRevision;
        return TRUE;
    }
    if (kind == AclSizeInformation && length >= sizeof(ACL_SIZE_INFORMATION)) {
        auto* size = static_cast<ACL_SIZE_INFORMATION*>(information);
        size->AceCount = acl->AceCount;
        size->AclBytesInUse = used;
        size->AclBytesFree = acl->AclSize - used;
        return TRUE;
    }
    // A known kind gets this far only when length is too small for its record.
    SetLastError(information == nullptr || kind == AclRevisionInformation ||
                         kind == AclSizeInformation
                     ? ERROR_INSUFFICIENT_BUFFER
                     : ERROR_INVALID_PARAMETER);
    return FALSE;
}

BOOL AddAce(PACL acl, DWORD revision, DWORD startIndex, void* entries, DWORD listLength) {
    const DWORD used = UsedBytes(acl);
    if (used == 0) {
        SetLastError(ERROR_INVALID_ACL);
        return FALSE;
    }
    if (revision < ACL_REVISION || revision > ACL_REVISION_DS) {
        SetLastError(ERROR_UNKNOWN_REVISION);
        return FALSE;
    }
    const auto* source = static_cast<const BYTE*>(entries);
    const long added = source != nullptr ? CountEntries(source, listLength) : -1;
    // The count field has 16 bits. All checks come before the first write, so a failed call leaves
    // the list as it was.
    if (added < 0 || acl->AceCount + added > 0xFFFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (listLength > static_cast<DWORD>(acl->AclSize) - used) {
        SetLastError(ERROR_ALLOTTED_SPACE_EXCEEDED);
        return FALSE;
    }
    // With three entries, a startIndex of 3, 7 or MAXDWORD appends.
    const DWORD index = startIndex > acl->AceCount ? acl->AceCount : startIndex;
    const DWORD offset = OffsetOfAce(acl, index);
    auto* bytes = reinterpret_cast<BYTE*>(acl);
    // The tail must move up before the new entries are written over its old place. Inserting 20
    // bytes at index 1 of two 20-byte entries moves bytes 28 to 47 to offset 48, then fills from
    // 28. The ranges may overlap, hence memmove.
    std::memmove(bytes + offset + listLength, bytes + offset, used - offset);
    std::memmove(bytes + offset, source, listLength);
    acl->AceCount = static_cast<WORD>(acl->AceCount + added);
    // The revision is only raised: adding with revision 2 to a list of revision 4 leaves it at 4.
    if (revision > acl->AclRevision) {
        acl->AclRevision = static_cast<BYTE>(revision);
    }
    return TRUE;
}

// The entry returned is a pointer into the list, not a copy, so inserting or deleting at or before
// its index leaves it pointing at other bytes.
BOOL GetAce(PACL acl, DWORD index, void** entry) {
    // Cleared first, so that a failure below leaves the caller with null.
    if (entry != nullptr) {
        *entry = nullptr;
    }
    if (UsedBytes(acl) == 0 || entry == nullptr || index >= acl->AceCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *entry = reinterpret_cast<BYTE*>(acl) + OffsetOfAce(acl, index);
    return TRUE;
}

BOOL DeleteAce(PACL acl, DWORD index) {
    const DWORD used = UsedBytes(acl);
    if (used == 0 || index >= acl->AceCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto* bytes = reinterpret_cast<BYTE*>(acl);
    const DWORD offset = OffsetOfAce(acl, index);
    const WORD size = ReadWord(bytes + offset + 2);
    // Deleting index 0 of two 20-byte entries moves the 20 bytes at offset 28 down to 8; the
    // memset then clears 28 to 47. AclSize stays, so those bytes become free space.
    std::memmove(bytes + offset, bytes + offset + size, used - offset - size);
    std::memset(bytes + used - size, 0, size);
    --acl->AceCount;
    return TRUE;
}

BOOL AddAccessAllowedAce(PACL acl, DWORD revision, ACCESS_MASK mask, PSID sid) {
    return AddSidAce(acl, revision, ACCESS_ALLOWED_ACE_TYPE, 0, mask, sid);
}

BOOL AddAccessAllowedAceEx(PACL acl, DWORD revision, DWORD flags, ACCESS_MASK mask, PSID sid) {
    // Flags of OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE, for example, are stored as 3.
    return AddSidAce(acl, revision, ACCESS_ALLOWED_ACE_TYPE, flags, mask, sid);
}

BOOL AddAccessDeniedAce(PACL acl, DWORD revision, ACCESS_MASK mask, PSID sid) {
    // Denied entries are appended too, not placed ahead of allowed ones, so the order of the calls
    // is the order in the list.
    return AddSidAce(acl, revision, ACCESS_DENIED_ACE_TYPE, 0, mask, sid);
}

BOOL AddAccessDeniedAceEx(PACL acl, DWORD revision, DWORD flags, ACCESS_MASK mask, PSID sid) {
    return AddSidAce(acl, revision, ACCESS_DENIED_ACE_TYPE, flags, mask, sid);
}

}  // namespace platform
