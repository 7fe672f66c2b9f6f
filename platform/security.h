// Security identifiers (SIDs), access control lists (ACLs) and security descriptors.
//
// The records keep their exact byte layouts, little-endian, because descriptors are
// stored (self-relative form in files and settings) and compared byte for byte:
//   SID:  revision (1), sub-authority count (at most 15), a 6-byte big-endian identifier
//         authority, then the 32-bit sub-authorities.
//   ACL:  an 8-byte header (revision 2, size, entry count) followed by its entries; each
//         entry starts with a 4-byte header (type, flags, size), the allowed and denied
//         entries (types 0 and 1) go on with a 32-bit access mask and the SID.
//   SECURITY_DESCRIPTOR_RELATIVE: revision 1, control bits (SE_SELF_RELATIVE set), then
//         32-bit offsets of owner, group, SACL and DACL from the start (0 = absent).
// The absolute SECURITY_DESCRIPTOR holds pointers to its parts and so is pointer-sized.
//
// SIDs of this system: a user is S-1-22-1-uid, a group S-1-22-2-gid; the well-known SIDs
// (Everyone S-1-1-0, CREATOR OWNER S-1-3-0, SYSTEM S-1-5-18, BUILTIN\Administrators
// S-1-5-32-544, BUILTIN\Users S-1-5-32-545) keep their usual values. Account names are
// looked up in platform/accounts.h and through the LSA calls of platform/lsa.h.
//
// Every call that returns BOOL sets the last error when it fails. Memory handed out by
// ConvertSidToStringSidW, ConvertStringSidToSidW and SetEntriesInAclW is freed with
// LocalFree (platform/security_memory.h); AllocateAndInitializeSid's with FreeSid.
// SIDs, ACLs and descriptors given to these calls must be 4-byte aligned.
#pragma once

#include "platform/access_rights.h"
#include "platform/handles.h"
#include "platform/security_attributes.h"
#include "platform/types.h"

namespace platform {

// --- Access masks --------------------------------------------------------------------------

// ACCESS_MASK and the standard rights are in platform/access_rights.h.
constexpr ACCESS_MASK ACCESS_SYSTEM_SECURITY = 0x01000000;
constexpr ACCESS_MASK MAXIMUM_ALLOWED = 0x02000000;
constexpr ACCESS_MASK GENERIC_ALL = 0x10000000;
constexpr ACCESS_MASK GENERIC_EXECUTE = 0x20000000;
constexpr ACCESS_MASK GENERIC_WRITE = 0x40000000;
constexpr ACCESS_MASK GENERIC_READ = 0x80000000;

// File and folder rights (a folder's list right is the file's read right, its traverse
// right the file's execute right).
constexpr ACCESS_MASK FILE_READ_DATA = 0x0001;
constexpr ACCESS_MASK FILE_LIST_DIRECTORY = 0x0001;
constexpr ACCESS_MASK FILE_WRITE_DATA = 0x0002;
constexpr ACCESS_MASK FILE_ADD_FILE = 0x0002;
constexpr ACCESS_MASK FILE_APPEND_DATA = 0x0004;
constexpr ACCESS_MASK FILE_ADD_SUBDIRECTORY = 0x0004;
constexpr ACCESS_MASK FILE_READ_EA = 0x0008;
constexpr ACCESS_MASK FILE_WRITE_EA = 0x0010;
constexpr ACCESS_MASK FILE_EXECUTE = 0x0020;
constexpr ACCESS_MASK FILE_TRAVERSE = 0x0020;
constexpr ACCESS_MASK FILE_DELETE_CHILD = 0x0040;
constexpr ACCESS_MASK FILE_READ_ATTRIBUTES = 0x0080;
constexpr ACCESS_MASK FILE_WRITE_ATTRIBUTES = 0x0100;
constexpr ACCESS_MASK FILE_ALL_ACCESS = STANDARD_RIGHTS_REQUIRED | SYNCHRONIZE | 0x1FF;
constexpr ACCESS_MASK FILE_GENERIC_READ =
    READ_CONTROL | FILE_READ_DATA | FILE_READ_ATTRIBUTES | FILE_READ_EA | SYNCHRONIZE;
constexpr ACCESS_MASK FILE_GENERIC_WRITE = READ_CONTROL | FILE_WRITE_DATA | FILE_WRITE_ATTRIBUTES |
                                           FILE_WRITE_EA | FILE_APPEND_DATA | SYNCHRONIZE;
constexpr ACCESS_MASK FILE_GENERIC_EXECUTE =
    READ_CONTROL | FILE_READ_ATTRIBUTES | FILE_EXECUTE | SYNCHRONIZE;

// --- SIDs ----------------------------------------------------------------------------------

struct SID_IDENTIFIER_AUTHORITY {
    BYTE Value[6];  // big-endian
};
static_assert(sizeof(SID_IDENTIFIER_AUTHORITY) == 6);

// A SID with its first sub-authority; the others follow in memory.
struct SID {
    BYTE Revision;
    BYTE SubAuthorityCount;
    SID_IDENTIFIER_AUTHORITY IdentifierAuthority;
    DWORD SubAuthority[1];
};
static_assert(sizeof(SID) == 12);

using PSID = void*;
using PSID_IDENTIFIER_AUTHORITY = SID_IDENTIFIER_AUTHORITY*;

constexpr BYTE SID_REVISION = 1;
constexpr BYTE SID_MAX_SUB_AUTHORITIES = 15;
// AllocateAndInitializeSid takes at most this many.
constexpr BYTE SID_MAX_INITIAL_SUB_AUTHORITIES = 8;

inline constexpr SID_IDENTIFIER_AUTHORITY SECURITY_NULL_SID_AUTHORITY = {{0, 0, 0, 0, 0, 0}};
inline constexpr SID_IDENTIFIER_AUTHORITY SECURITY_WORLD_SID_AUTHORITY = {{0, 0, 0, 0, 0, 1}};
inline constexpr SID_IDENTIFIER_AUTHORITY SECURITY_CREATOR_SID_AUTHORITY = {{0, 0, 0, 0, 0, 3}};
inline constexpr SID_IDENTIFIER_AUTHORITY SECURITY_NT_AUTHORITY = {{0, 0, 0, 0, 0, 5}};
// The authority of the SIDs that stand for POSIX users (sub-authority 1) and groups (2).
inline constexpr SID_IDENTIFIER_AUTHORITY SECURITY_UNIX_AUTHORITY = {{0, 0, 0, 0, 0, 22}};

constexpr DWORD SECURITY_WORLD_RID = 0;
constexpr DWORD SECURITY_CREATOR_OWNER_RID = 0;
constexpr DWORD SECURITY_LOCAL_SYSTEM_RID = 18;
constexpr DWORD SECURITY_BUILTIN_DOMAIN_RID = 32;
constexpr DWORD SECURITY_NT_NON_UNIQUE = 21;
constexpr DWORD DOMAIN_ALIAS_RID_ADMINS = 544;
constexpr DWORD DOMAIN_ALIAS_RID_USERS = 545;
constexpr DWORD DOMAIN_USER_RID_ADMIN = 500;
constexpr DWORD SECURITY_UNIX_USER_RID = 1;
constexpr DWORD SECURITY_UNIX_GROUP_RID = 2;

// How a name or SID is used, as lookups report it.
enum SID_NAME_USE : int {
    SidTypeUser = 1,
    SidTypeGroup = 2,
    SidTypeDomain = 3,
    SidTypeAlias = 4,
    SidTypeWellKnownGroup = 5,
    SidTypeDeletedAccount = 6,
    SidTypeInvalid = 7,
    SidTypeUnknown = 8,
    SidTypeComputer = 9,
    SidTypeLabel = 10,
};
using PSID_NAME_USE = SID_NAME_USE*;

// A new SID of `count` (at most 8) sub-authorities; ERROR_INVALID_PARAMETER for more.
BOOL AllocateAndInitializeSid(const SID_IDENTIFIER_AUTHORITY* authority, BYTE count, DWORD sub0,
                              DWORD sub1, DWORD sub2, DWORD sub3, DWORD sub4, DWORD sub5,
                              DWORD sub6, DWORD sub7, PSID* sid);
// Frees a SID of AllocateAndInitializeSid; returns null.
void* FreeSid(PSID sid);

BOOL IsValidSid(PSID sid);
// The bytes of a valid SID (8 + 4 per sub-authority), 0 for an invalid one.
DWORD GetLengthSid(PSID sid);
DWORD GetSidLengthRequired(BYTE subAuthorityCount);
// Copies the SID; ERROR_INSUFFICIENT_BUFFER when the destination is shorter than it.
BOOL CopySid(DWORD destinationLength, PSID destination, PSID source);
// Byte equality of two valid SIDs (FALSE when either is invalid).
BOOL EqualSid(PSID sid1, PSID sid2);
SID_IDENTIFIER_AUTHORITY* GetSidIdentifierAuthority(PSID sid);
BYTE* GetSidSubAuthorityCount(PSID sid);
DWORD* GetSidSubAuthority(PSID sid, DWORD index);

// The text form "S-1-<authority>-<sub>..." (the authority in decimal below 2^32, else as
// 0x and 12 hex digits); the string is freed with LocalFree.
BOOL ConvertSidToStringSidW(PSID sid, char16_t** text);
// Parses that form ("S" in either case, the authority in decimal or 0x-hex, 1 to 15
// sub-authorities); ERROR_INVALID_SID for anything else. Freed with LocalFree.
BOOL ConvertStringSidToSidW(const char16_t* text, PSID* sid);

// --- ACLs ----------------------------------------------------------------------------------

struct ACL {
    BYTE AclRevision;
    BYTE Sbz1;
    WORD AclSize;  // bytes of the whole list, used and free
    WORD AceCount;
    WORD Sbz2;
};
static_assert(sizeof(ACL) == 8);
using PACL = ACL*;

struct ACE_HEADER {
    BYTE AceType;
    BYTE AceFlags;
    WORD AceSize;
};
static_assert(sizeof(ACE_HEADER) == 4);

struct ACCESS_ALLOWED_ACE {
    ACE_HEADER Header;
    ACCESS_MASK Mask;
    DWORD SidStart;  // the first 4 bytes of the SID
};
static_assert(sizeof(ACCESS_ALLOWED_ACE) == 12);
using ACCESS_DENIED_ACE = ACCESS_ALLOWED_ACE;

constexpr DWORD ACL_REVISION = 2;
constexpr DWORD ACL_REVISION_DS = 4;
// The largest list: the size field is 16 bits and lists are whole DWORDs.
constexpr DWORD MAX_ACL_SIZE = 0xFFFC;

constexpr BYTE ACCESS_ALLOWED_ACE_TYPE = 0;
constexpr BYTE ACCESS_DENIED_ACE_TYPE = 1;
constexpr BYTE SYSTEM_AUDIT_ACE_TYPE = 2;

constexpr BYTE OBJECT_INHERIT_ACE = 0x1;
constexpr BYTE CONTAINER_INHERIT_ACE = 0x2;
constexpr BYTE NO_PROPAGATE_INHERIT_ACE = 0x4;
constexpr BYTE INHERIT_ONLY_ACE = 0x8;
constexpr BYTE INHERITED_ACE = 0x10;
constexpr BYTE VALID_INHERIT_FLAGS = 0x1F;

// Appends to AddAce.
constexpr DWORD MAXDWORD = 0xFFFFFFFF;

enum ACL_INFORMATION_CLASS : int {
    AclRevisionInformation = 1,
    AclSizeInformation = 2,
};
struct ACL_REVISION_INFORMATION {
    DWORD AclRevision;
};
struct ACL_SIZE_INFORMATION {
    DWORD AceCount;
    DWORD AclBytesInUse;
    DWORD AclBytesFree;
};

// An empty list of `length` bytes (8 to MAX_ACL_SIZE, a multiple of 4).
BOOL InitializeAcl(PACL acl, DWORD length, DWORD revision);
// Checks the header and that the entries fit the list.
BOOL IsValidAcl(PACL acl);
BOOL GetAclInformation(PACL acl, void* information, DWORD length, ACL_INFORMATION_CLASS kind);
// Inserts the entries (listLength bytes of whole entries) before entry `startIndex`
// (MAXDWORD or the count appends); ERROR_ALLOTTED_SPACE_EXCEEDED when they do not fit.
BOOL AddAce(PACL acl, DWORD revision, DWORD startIndex, void* entries, DWORD listLength);
BOOL GetAce(PACL acl, DWORD index, void** entry);
BOOL DeleteAce(PACL acl, DWORD index);
BOOL AddAccessAllowedAce(PACL acl, DWORD revision, ACCESS_MASK mask, PSID sid);
BOOL AddAccessAllowedAceEx(PACL acl, DWORD revision, DWORD flags, ACCESS_MASK mask, PSID sid);
BOOL AddAccessDeniedAce(PACL acl, DWORD revision, ACCESS_MASK mask, PSID sid);
BOOL AddAccessDeniedAceEx(PACL acl, DWORD revision, DWORD flags, ACCESS_MASK mask, PSID sid);

// --- Security descriptors ------------------------------------------------------------------

using SECURITY_DESCRIPTOR_CONTROL = WORD;
using SECURITY_INFORMATION = DWORD;

constexpr SECURITY_DESCRIPTOR_CONTROL SE_OWNER_DEFAULTED = 0x0001;
constexpr SECURITY_DESCRIPTOR_CONTROL SE_GROUP_DEFAULTED = 0x0002;
constexpr SECURITY_DESCRIPTOR_CONTROL SE_DACL_PRESENT = 0x0004;
constexpr SECURITY_DESCRIPTOR_CONTROL SE_DACL_DEFAULTED = 0x0008;
constexpr SECURITY_DESCRIPTOR_CONTROL SE_SACL_PRESENT = 0x0010;
constexpr SECURITY_DESCRIPTOR_CONTROL SE_SACL_DEFAULTED = 0x0020;
constexpr SECURITY_DESCRIPTOR_CONTROL SE_DACL_AUTO_INHERITED = 0x0400;
constexpr SECURITY_DESCRIPTOR_CONTROL SE_SACL_AUTO_INHERITED = 0x0800;
constexpr SECURITY_DESCRIPTOR_CONTROL SE_DACL_PROTECTED = 0x1000;
constexpr SECURITY_DESCRIPTOR_CONTROL SE_SACL_PROTECTED = 0x2000;
constexpr SECURITY_DESCRIPTOR_CONTROL SE_SELF_RELATIVE = 0x8000;

constexpr SECURITY_INFORMATION OWNER_SECURITY_INFORMATION = 0x1;
constexpr SECURITY_INFORMATION GROUP_SECURITY_INFORMATION = 0x2;
constexpr SECURITY_INFORMATION DACL_SECURITY_INFORMATION = 0x4;
constexpr SECURITY_INFORMATION SACL_SECURITY_INFORMATION = 0x8;

constexpr DWORD SECURITY_DESCRIPTOR_REVISION = 1;

// The absolute form: the parts live elsewhere.
struct SECURITY_DESCRIPTOR {
    BYTE Revision;
    BYTE Sbz1;
    SECURITY_DESCRIPTOR_CONTROL Control;
    PSID Owner;
    PSID Group;
    PACL Sacl;
    PACL Dacl;
};
static_assert(sizeof(SECURITY_DESCRIPTOR) == 5 * sizeof(void*));

// The self-relative form: one block, the parts at offsets from its start.
struct SECURITY_DESCRIPTOR_RELATIVE {
    BYTE Revision;
    BYTE Sbz1;
    SECURITY_DESCRIPTOR_CONTROL Control;
    DWORD Owner;
    DWORD Group;
    DWORD Sacl;
    DWORD Dacl;
};
static_assert(sizeof(SECURITY_DESCRIPTOR_RELATIVE) == 20);

constexpr DWORD SECURITY_DESCRIPTOR_MIN_LENGTH = sizeof(SECURITY_DESCRIPTOR);

// An absolute descriptor with no parts.
BOOL InitializeSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor, DWORD revision);
// Either form: revision 1 and valid parts. A self-relative descriptor is trusted to be
// whole; one read from outside is checked with IsValidRelativeSecurityDescriptor.
BOOL IsValidSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor);
// Checks a self-relative descriptor of `length` bytes: every part lies inside the block,
// is aligned and valid. `required` lists parts that must be present.
BOOL IsValidRelativeSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor, ULONG length,
                                       SECURITY_INFORMATION required);
// The bytes of the self-relative form that the descriptor has or would have.
DWORD GetSecurityDescriptorLength(PSECURITY_DESCRIPTOR descriptor);
BOOL GetSecurityDescriptorControl(PSECURITY_DESCRIPTOR descriptor,
                                  SECURITY_DESCRIPTOR_CONTROL* control, DWORD* revision);

// The getters read either form (pointers into a self-relative block); the setters need
// the absolute form (ERROR_INVALID_SECURITY_DESCR otherwise) and keep the given pointer.
BOOL GetSecurityDescriptorOwner(PSECURITY_DESCRIPTOR descriptor, PSID* owner, BOOL* defaulted);
BOOL SetSecurityDescriptorOwner(PSECURITY_DESCRIPTOR descriptor, PSID owner, BOOL defaulted);
BOOL GetSecurityDescriptorGroup(PSECURITY_DESCRIPTOR descriptor, PSID* group, BOOL* defaulted);
BOOL SetSecurityDescriptorGroup(PSECURITY_DESCRIPTOR descriptor, PSID group, BOOL defaulted);
BOOL GetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR descriptor, BOOL* present, PACL* dacl,
                               BOOL* defaulted);
BOOL SetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR descriptor, BOOL present, PACL dacl,
                               BOOL defaulted);
BOOL GetSecurityDescriptorSacl(PSECURITY_DESCRIPTOR descriptor, BOOL* present, PACL* sacl,
                               BOOL* defaulted);
BOOL SetSecurityDescriptorSacl(PSECURITY_DESCRIPTOR descriptor, BOOL present, PACL sacl,
                               BOOL defaulted);

// Writes the self-relative form of an absolute descriptor. When *length is too small:
// ERROR_INSUFFICIENT_BUFFER with *length set to the bytes needed.
// ERROR_BAD_DESCRIPTOR_FORMAT for a descriptor that is already self-relative.
BOOL MakeSelfRelativeSD(PSECURITY_DESCRIPTOR absolute, PSECURITY_DESCRIPTOR relative,
                        DWORD* length);
// Splits a self-relative descriptor into an absolute one and its four parts. When any
// buffer is too small: ERROR_INSUFFICIENT_BUFFER with every size set to what is needed
// (0 for an absent part). ERROR_BAD_DESCRIPTOR_FORMAT for an absolute descriptor.
BOOL MakeAbsoluteSD(PSECURITY_DESCRIPTOR relative, PSECURITY_DESCRIPTOR absolute,
                    DWORD* absoluteLength, PACL dacl, DWORD* daclLength, PACL sacl,
                    DWORD* saclLength, PSID owner, DWORD* ownerLength, PSID group,
                    DWORD* groupLength);

// The self-relative descriptor of a file or folder (path: a native path in UTF-16), made
// from its owner and mode bits: owner S-1-22-1-uid, group S-1-22-2-gid, and a DACL of
// allowed entries for the owner, the group and Everyone from the rwx bits (r gives
// FILE_GENERIC_READ, w FILE_GENERIC_WRITE | DELETE, x FILE_GENERIC_EXECUTE; the owner
// also holds WRITE_DAC and WRITE_OWNER); entries without rights are left out. The
// `information` flags pick the parts. When `length` is too small: ERROR_INSUFFICIENT_
// BUFFER with *needed set. Errors of the file system as the platform's codes.
BOOL GetFileSecurityW(const char16_t* path, SECURITY_INFORMATION information,
                      PSECURITY_DESCRIPTOR descriptor, DWORD length, DWORD* needed);

// --- Access tokens -------------------------------------------------------------------------

constexpr DWORD TOKEN_QUERY = 0x0008;

// The pseudo handle of the calling process, accepted by OpenProcessToken (the value the
// platform's GetCurrentProcess returns).
inline HANDLE const kCurrentProcessPseudoHandle =
    reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

enum TOKEN_INFORMATION_CLASS : int {
    TokenUser = 1,
    TokenGroups = 2,
    TokenOwner = 4,
    TokenPrimaryGroup = 5,
};

struct SID_AND_ATTRIBUTES {
    PSID Sid;
    DWORD Attributes;
};
struct TOKEN_USER {
    SID_AND_ATTRIBUTES User;
};
struct TOKEN_OWNER {
    PSID Owner;
};
struct TOKEN_PRIMARY_GROUP {
    PSID PrimaryGroup;
};

// A token handle (for the handle table, closed with CloseHandle) of the calling process:
// its effective user and group. Only the current process's pseudo handle is accepted
// (ERROR_INVALID_HANDLE otherwise).
BOOL OpenProcessToken(HANDLE process, DWORD desiredAccess, HANDLE* token);
// TokenUser and TokenOwner give the user's SID, TokenPrimaryGroup the group's; the record
// is followed in the buffer by the SID it points to. When `length` is too small:
// ERROR_INSUFFICIENT_BUFFER with *returnLength set. Other classes: ERROR_INVALID_PARAMETER.
BOOL GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS kind, void* information,
                         DWORD length, DWORD* returnLength);

}  // namespace platform
