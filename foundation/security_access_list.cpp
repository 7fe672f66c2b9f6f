// YAcl and its walker: merging allowed and denied rights per account.
#include "foundation/security_access_list.h"

#include <cstring>
#include <stdexcept>

#include "foundation/security_lsa.h"
#include "platform/errors.h"

using namespace platform;

namespace {

// Edits an access control list held as one block, where entries of varying size follow an 8-byte
// header. Allowing and denying, by SID or by account name, end in the same merge, which walks the
// list, adjusts the account's matching entries in place and inserts a new entry when none of the
// wanted type was found. The walker keeps an index and a byte offset and fetches the block from
// the list anew on each use, so the two must move together, also after a deletion.
WORD ReadSize(const BYTE* entry) {
    WORD size;
    std::memcpy(&size, entry + 2, sizeof size);
    return size;
}

}  // namespace

YAclWalker::YAclWalker(YAcl& acl) : acl_(acl) {}

int YAclWalker::GetCount() const {
    const PACL list = acl_.GetAcl();
    return list != nullptr ? list->AceCount : 0;
}

bool YAclWalker::Next() {
    const PACL list = acl_.GetAcl();
    const int count = GetCount();
    // Holds at once for an empty or null list, whose count is 0. Parking the index at the count
    // makes Entry give null and further calls return false.
    if (index_ + 1 >= count) {
        index_ = count;
        offset_ = 0;
        return false;
    }
    // Steps by the entry sizes rather than asking for each index, so that a walk costs
    // one pass over the list.
    if (index_ < 0) {
        offset_ = sizeof(ACL);
    } else if (!deleted_) {
        // An entry of 20 bytes at offset 8 is followed by one at 28. After a deletion the offset
        // stays, because the following entry has moved onto it.
        offset_ += ReadSize(reinterpret_cast<const BYTE*>(list) + offset_);
    }
    deleted_ = false;
    ++index_;
    const DWORD size = list->AclSize;
    // The header must fit before its size is read. A size below 4 would not cover the header, and
    // a size of 0 would keep the walk on the same bytes.
    if (offset_ + sizeof(ACE_HEADER) > size ||
        ReadSize(reinterpret_cast<const BYTE*>(list) + offset_) < 4 ||
        offset_ + ReadSize(reinterpret_cast<const BYTE*>(list) + offset_) > size) {
        index_ = count;  // a damaged list ends the walk
        offset_ = 0;
        return false;
    }
    return true;
}

BYTE* YAclWalker::Entry() const {
    if (index_ < 0 || index_ >= GetCount() || offset_ == 0 || deleted_) {
        return nullptr;
    }
    return reinterpret_cast<BYTE*>(acl_.GetAcl()) + offset_;
}

BYTE YAclWalker::GetType() const {
    const BYTE* entry = Entry();
    return entry != nullptr ? entry[0] : 0xFF;
}

BYTE YAclWalker::GetFlags() const {
    const BYTE* entry = Entry();
    return entry != nullptr ? entry[1] : 0;
}

PSID YAclWalker::GetSid() const {
    BYTE* entry = Entry();
    // The basic entry types (allowed, denied, audit, alarm) hold the SID after the mask.
    if (entry == nullptr || entry[0] > 3 || ReadSize(entry) < 16) {
        // 16 bytes are the 4-byte header, the 4-byte mask and the 8 fixed bytes of a SID.
        return nullptr;
    }
    return entry + offsetof(ACCESS_ALLOWED_ACE, SidStart);
}

ACCESS_MASK& YAclWalker::Mask() {
    BYTE* entry = Entry();
    if (entry == nullptr) {
        throw std::logic_error("YAclWalker::Mask without a current entry");
    }
    return reinterpret_cast<ACCESS_ALLOWED_ACE*>(entry)->Mask;
}

bool YAclWalker::Delete() {
    if (Entry() == nullptr || !DeleteAce(acl_.GetAcl(), static_cast<DWORD>(index_))) {
        return false;
    }
    // The next step visits the entry that moved into this place.
    --index_;
    // Keeps Next from adding the size of the entry now at this offset, which would skip it; until
    // that step Entry gives null.
    deleted_ = true;
    return true;
}

int YAclWalker::FindFirstAllowed() const {
    const PACL list = acl_.GetAcl();
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        void* entry = nullptr;
        if (GetAce(list, static_cast<DWORD>(i), &entry) &&
            static_cast<const BYTE*>(entry)[0] == ACCESS_ALLOWED_ACE_TYPE) {
            return i;
        }
    }
    return count;
}

YAcl::YAcl() : acl_(sizeof(ACL) / 4) {
    InitializeAcl(GetAcl(), sizeof(ACL), ACL_REVISION);
}

YAcl::YAcl(PACL acl) {
    if (acl != nullptr) {
        // Rounds up to whole 32-bit words: a list of 30 bytes takes 33 / 4 = 8 words.
        acl_.resize((acl->AclSize + 3u) / 4);
        std::memcpy(acl_.data(), acl, acl->AclSize);
    }
}

PACL YAcl::GetAcl() const {
    return acl_.empty() ? nullptr : reinterpret_cast<PACL>(const_cast<DWORD*>(acl_.data()));
}

// When the free bytes do not suffice, moves the list to a new block of the bytes in use plus those
// asked for, so pointers from an earlier GetAcl go stale. An empty list of 8 bytes that needs 20
// more becomes 28 bytes.
bool YAcl::Reserve(DWORD bytes) {
    ACL_SIZE_INFORMATION size{};
    if (!GetAclInformation(GetAcl(), &size, sizeof size, AclSizeInformation)) {
        return false;
    }
    if (size.AclBytesFree >= bytes) {
        return true;
    }
    // The 16-bit size field must hold the grown list; past it the merge fails instead of
    // wrapping round to a short list.
    const DWORD grown = size.AclBytesInUse + bytes;
    if (grown > MAX_ACL_SIZE) {
        SetLastError(ERROR_ALLOTTED_SPACE_EXCEEDED);
        return false;
    }
    std::vector<DWORD> larger(grown / 4, 0);
    std::memcpy(larger.data(), acl_.data(), size.AclBytesInUse);
    // The copied header still carries the old size, which would leave no room for the new entry.
    reinterpret_cast<PACL>(larger.data())->AclSize = static_cast<WORD>(grown);
    acl_ = std::move(larger);
    return true;
}

// Entries match on both SID and flags; one with other flags keeps its rights. Denying 0x1 to an
// account with an allowed mask of 0x3 leaves 0x2 there, and denying 0x3 removes that entry.
bool YAcl::Merge(PSID sid, ACCESS_MASK mask, BYTE flags, BYTE type) {
    if (GetAcl() == nullptr) {
        SetLastError(ERROR_INVALID_ACL);
        return false;
    }
    const DWORD sidLength = GetLengthSid(sid);
    if (sidLength == 0) {
        SetLastError(ERROR_INVALID_SID);
        return false;
    }
    const BYTE opposite =
        type == ACCESS_ALLOWED_ACE_TYPE ? ACCESS_DENIED_ACE_TYPE : ACCESS_ALLOWED_ACE_TYPE;
    bool placed = false;
    YAclWalker walker(*this);
    while (walker.Next()) {
        if (walker.GetFlags() != flags || !EqualSid(walker.GetSid(), sid)) {
            continue;
        }
        if (walker.GetType() == type) {
            walker.Mask() |= mask;
            placed = true;
        } else if (walker.GetType() == opposite) {
            walker.Mask() &= ~mask;
            if (walker.Mask() == 0) {
                walker.Delete();
            }
        }
    }
    // Tested after the whole walk, not at the first match, since an entry of the opposite type may
    // come later in the list.
    if (placed) {
        return true;
    }
    const DWORD entrySize = sizeof(ACE_HEADER) + sizeof(ACCESS_MASK) + sidLength;
    if (!Reserve(entrySize)) {
        return false;
    }
    std::vector<DWORD> entry(entrySize / 4);
    auto* header = reinterpret_cast<ACE_HEADER*>(entry.data());
    header->AceType = type;
    header->AceFlags = flags;
    header->AceSize = static_cast<WORD>(entrySize);
    reinterpret_cast<ACCESS_ALLOWED_ACE*>(entry.data())->Mask = mask;
    std::memcpy(reinterpret_cast<BYTE*>(entry.data()) + offsetof(ACCESS_ALLOWED_ACE, SidStart), sid,
                sidLength);
    // MAXDWORD appends. With two denied entries ahead of the first allowed one, a new denied entry
    // goes to index 2.
    const DWORD at = type == ACCESS_ALLOWED_ACE_TYPE
                         ? MAXDWORD
                         : static_cast<DWORD>(YAclWalker(*this).FindFirstAllowed());
    return AddAce(GetAcl(), ACL_REVISION, at, entry.data(), entrySize) != FALSE;
}

bool YAcl::AllowSid(PSID sid, ACCESS_MASK mask, BYTE flags) {
    return Merge(sid, mask, flags, ACCESS_ALLOWED_ACE_TYPE);
}

bool YAcl::DenySid(PSID sid, ACCESS_MASK mask, BYTE flags) {
    return Merge(sid, mask, flags, ACCESS_DENIED_ACE_TYPE);
}

// Merge copies the SID's bytes into the list, so the list does not refer to the lookup after it is
// gone.
bool YAcl::MergeAccount(const YUnicodeString& account, ACCESS_MASK mask, BYTE flags, BYTE type) {
    YAccountSidLookup lookup;
    PSID sid = nullptr;
    if (!lookup.LookupOne(account, &sid)) {
        return false;
    }
    return Merge(sid, mask, flags, type);
}

bool YAcl::AllowAccount(const YUnicodeString& account, ACCESS_MASK mask, BYTE flags) {
    return MergeAccount(account, mask, flags, ACCESS_ALLOWED_ACE_TYPE);
}

bool YAcl::DenyAccount(const YUnicodeString& account, ACCESS_MASK mask, BYTE flags) {
    return MergeAccount(account, mask, flags, ACCESS_DENIED_ACE_TYPE);
}
