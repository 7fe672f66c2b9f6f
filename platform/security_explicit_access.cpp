// Access lists built from explicit access entries.
#include "platform/security_explicit_access.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/accounts.h"
#include "platform/errors.h"
#include "platform/security_layout.h"
#include "platform/security_memory.h"

namespace platform {

using namespace security_layout;

namespace {

// One access entry in the making. It has its own copy of the SID, so entries can be merged, moved
// and dropped without touching the old list or the trustee's memory.
struct Entry {
    BYTE type;
    BYTE flags;
    ACCESS_MASK mask;
    SidBytes sid;
};

bool SameSid(const Entry& entry, const SidBytes& sid) {
    return entry.sid == sid;
}

// The SID of a trustee; false with the error code in `error`.
bool TrusteeSid(const TRUSTEE_W& trustee, SidBytes& sid, DWORD& error) {
    if (trustee.TrusteeForm == TRUSTEE_IS_SID) {
        // In this form ptstrName is not text but the address of a SID, hence the cast below. A
        // length of 0 is taken as an invalid SID.
        const DWORD length = GetLengthSid(trustee.ptstrName);
        if (length == 0) {
            error = ERROR_INVALID_SID;
            return false;
        }
        const auto* bytes = reinterpret_cast<const BYTE*>(trustee.ptstrName);
        sid.assign(bytes, bytes + length);
        return true;
    }
    if (trustee.TrusteeForm != TRUSTEE_IS_NAME || trustee.ptstrName == nullptr) {
        error = ERROR_INVALID_PARAMETER;
        return false;
    }
    const std::u16string_view name(trustee.ptstrName);
    // The reserved name is compared before the account lookup, so it wins over an account with the
    // same name. The match is exact, including case.
    if (name == u"CURRENT_USER") {
        sid = CurrentUserSid();
        return true;
    }
    AccountInfo account;
    if (!LookupAccountByName(name, account)) {
        error = ERROR_NONE_MAPPED;
        return false;
    }
    sid = account.sid;
    return true;
}

}  // namespace

void BuildExplicitAccessWithNameW(PEXPLICIT_ACCESS_W access, const char16_t* name,
                                  DWORD permissions, ACCESS_MODE mode, DWORD inheritance) {
    if (access == nullptr) {
        return;
    }
    *access = EXPLICIT_ACCESS_W{};
    access->grfAccessPermissions = permissions;
    access->grfAccessMode = mode;
    access->grfInheritance = inheritance;
    access->Trustee.TrusteeForm = TRUSTEE_IS_NAME;
    access->Trustee.TrusteeType = TRUSTEE_IS_UNKNOWN;
    // The cast only fits the field's type; TrusteeSid reads the name and does not change it. The
    // string must stay alive until the entry has been used.
    access->Trustee.ptstrName = const_cast<char16_t*>(name);
}

DWORD SetEntriesInAclW(ULONG count, PEXPLICIT_ACCESS_W entries, PACL oldAcl, PACL* newAcl) {
    if (newAcl == nullptr || (count != 0 && entries == nullptr)) {
        return ERROR_INVALID_PARAMETER;
    }
    *newAcl = nullptr;
    // Two lists are kept so that denied entries can be written before allowed ones, whatever their
    // order in the old list.
    std::vector<Entry> denied;
    std::vector<Entry> allowed;
    if (oldAcl != nullptr) {
        if (!IsValidAcl(oldAcl)) {
            return ERROR_INVALID_ACL;
        }
        for (DWORD i = 0; i < oldAcl->AceCount; ++i) {
            void* ace = nullptr;
            GetAce(oldAcl, i, &ace);
            const auto* bytes = static_cast<const BYTE*>(ace);
            const WORD size = ReadWord(bytes + 2);
            // The size is tested before 8 is subtracted, as a smaller value would wrap to a huge
            // length. A length of 0 makes the entry be skipped below.
            const DWORD sidLength = size >= 8 ? CheckedSidLength(bytes + 8, size - 8u) : 0;
            if ((bytes[0] != ACCESS_ALLOWED_ACE_TYPE && bytes[0] != ACCESS_DENIED_ACE_TYPE) ||
                sidLength == 0) {
                continue;  // only allowed and denied entries are carried over
            }
            Entry entry{bytes[0], bytes[1], ReadDword(bytes + 4),
                        SidBytes(bytes + 8, bytes + 8 + sidLength)};
            (entry.type == ACCESS_DENIED_ACE_TYPE ? denied : allowed).push_back(std::move(entry));
        }
    }
    // Entries are applied in turn, each to the result of those before it: a grant followed by a
    // revoke for the same trustee leaves nothing of the grant.
    for (ULONG i = 0; i < count; ++i) {
        const EXPLICIT_ACCESS_W& access = entries[i];
        // Skipped before the trustee is resolved, so an unused entry may name an account that does
        // not exist.
        if (access.grfAccessMode == NOT_USED_ACCESS) {
            continue;
        }
        SidBytes sid;
        DWORD error = ERROR_SUCCESS;
        if (!TrusteeSid(access.Trustee, sid, error)) {
            return error;
        }
        const auto flags = static_cast<BYTE>(access.grfInheritance & VALID_INHERIT_FLAGS);
        // Flags are not compared here, so inherited and inheritable entries of the trustee go as
        // well.
        auto drop = [&](std::vector<Entry>& list) {
            std::erase_if(list, [&](const Entry& entry) { return SameSid(entry, sid); });
        };
        switch (access.grfAccessMode) {
            case GRANT_ACCESS: {
                bool merged = false;
                for (Entry& entry : allowed) {
                    // Rights are merged only into an entry with the same inheritance, since a
                    // wider mask would otherwise also reach other child objects. Masks 1 and 2
                    // become 3. Denied entries stay as they are.
                    if (SameSid(entry, sid) && entry.flags == flags) {
                        entry.mask |= access.grfAccessPermissions;
                        merged = true;
                    }
                }
                if (!merged) {
                    allowed.push_back(
                        {ACCESS_ALLOWED_ACE_TYPE, flags, access.grfAccessPermissions, sid});
                }
                break;
            }
            case SET_ACCESS:
                drop(denied);
                drop(allowed);
                allowed.push_back(
                    {ACCESS_ALLOWED_ACE_TYPE, flags, access.grfAccessPermissions, sid});
                break;
            case DENY_ACCESS:
                // Neither merged with an earlier denial nor taken out of the allowed entries; the
                // denial takes effect by standing first.
                denied.push_back({ACCESS_DENIED_ACE_TYPE, flags, access.grfAccessPermissions, sid});
                break;
            case REVOKE_ACCESS:
                drop(denied);
                drop(allowed);
                break;
            default:
                // An unknown mode fails the whole call. Nothing has been allocated for the caller
                // so far, and *newAcl is still null.
                return ERROR_INVALID_PARAMETER;
        }
    }
    std::size_t size = sizeof(ACL);
    for (const auto* list : {&denied, &allowed}) {
        for (const Entry& entry : *list) {
            // The 8 bytes are the entry's header and mask. Two entries with 16-byte SIDs make 8 +
            // 24 + 24 = 56 bytes with the list header.
            size += 8 + entry.sid.size();
        }
    }
    if (size > MAX_ACL_SIZE) {
        return ERROR_ALLOTTED_SPACE_EXCEEDED;
    }
    auto* acl = static_cast<PACL>(LocalAlloc(LPTR, size));
    if (acl == nullptr) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    InitializeAcl(acl, static_cast<DWORD>(size), ACL_REVISION);
    // Entries are appended in this order, so the order of the two lists here is what puts denials
    // first.
    for (const auto* list : {&denied, &allowed}) {
        for (const Entry& entry : *list) {
            const BOOL added =
                entry.type == ACCESS_DENIED_ACE_TYPE
                    ? AddAccessDeniedAceEx(acl, ACL_REVISION, entry.flags, entry.mask,
                                           const_cast<BYTE*>(entry.sid.data()))
                    : AddAccessAllowedAceEx(acl, ACL_REVISION, entry.flags, entry.mask,
                                            const_cast<BYTE*>(entry.sid.data()));
            if (!added) {
                // The code is fetched before LocalFree, which could replace it.
                const DWORD error = GetLastError();
                LocalFree(acl);
                return error;
            }
        }
    }
    *newAcl = acl;
    return ERROR_SUCCESS;
}

}  // namespace platform
