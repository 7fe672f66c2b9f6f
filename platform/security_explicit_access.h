// Explicit access entries: access lists built from trustee names and access modes.
//
// A trustee is named by an account name (see platform/accounts.h) or "CURRENT_USER" (the
// process's effective user), or given as a SID. SetEntriesInAclW makes a new list from an
// old one (or none) and the entries: GRANT_ACCESS adds the rights to the trustee's allowed
// entry, SET_ACCESS replaces the trustee's allowed and denied entries by one allowed
// entry, DENY_ACCESS adds a denied entry, REVOKE_ACCESS removes the trustee's entries.
// The new list has the denied entries first, then the allowed ones, each in order.
#pragma once

#include "platform/security.h"

namespace platform {

enum ACCESS_MODE : int {
    NOT_USED_ACCESS = 0,
    GRANT_ACCESS = 1,
    SET_ACCESS = 2,
    DENY_ACCESS = 3,
    REVOKE_ACCESS = 4,
};

constexpr DWORD NO_INHERITANCE = 0x0;
constexpr DWORD SUB_OBJECTS_ONLY_INHERIT = 0x1;
constexpr DWORD SUB_CONTAINERS_ONLY_INHERIT = 0x2;
constexpr DWORD SUB_CONTAINERS_AND_OBJECTS_INHERIT = 0x3;

enum MULTIPLE_TRUSTEE_OPERATION : int {
    NO_MULTIPLE_TRUSTEE = 0,
    TRUSTEE_IS_IMPERSONATE = 1,
};

enum TRUSTEE_FORM : int {
    TRUSTEE_IS_SID = 0,
    TRUSTEE_IS_NAME = 1,
    TRUSTEE_BAD_FORM = 2,
};

enum TRUSTEE_TYPE : int {
    TRUSTEE_IS_UNKNOWN = 0,
    TRUSTEE_IS_USER = 1,
    TRUSTEE_IS_GROUP = 2,
    TRUSTEE_IS_DOMAIN = 3,
    TRUSTEE_IS_ALIAS = 4,
    TRUSTEE_IS_WELL_KNOWN_GROUP = 5,
};

struct TRUSTEE_W {
    TRUSTEE_W* pMultipleTrustee;
    MULTIPLE_TRUSTEE_OPERATION MultipleTrusteeOperation;
    TRUSTEE_FORM TrusteeForm;
    TRUSTEE_TYPE TrusteeType;
    char16_t* ptstrName;  // the name, or the SID for TRUSTEE_IS_SID
};

struct EXPLICIT_ACCESS_W {
    DWORD grfAccessPermissions;
    ACCESS_MODE grfAccessMode;
    DWORD grfInheritance;  // entry flags: OBJECT_INHERIT_ACE, CONTAINER_INHERIT_ACE, ...
    TRUSTEE_W Trustee;
};
using PEXPLICIT_ACCESS_W = EXPLICIT_ACCESS_W*;

// Fills an entry for a trustee named `name` (kept by pointer, not copied).
void BuildExplicitAccessWithNameW(PEXPLICIT_ACCESS_W access, const char16_t* name,
                                  DWORD permissions, ACCESS_MODE mode, DWORD inheritance);

// The new list (freed with LocalFree) in *newAcl. Returns the error code: ERROR_SUCCESS,
// ERROR_NONE_MAPPED for a trustee name that does not resolve, ERROR_INVALID_ACL,
// ERROR_INVALID_PARAMETER, ERROR_ALLOTTED_SPACE_EXCEEDED when the list would pass the
// largest size.
DWORD SetEntriesInAclW(ULONG count, PEXPLICIT_ACCESS_W entries, PACL oldAcl, PACL* newAcl);

}  // namespace platform
