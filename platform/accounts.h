// The account database behind the security calls: which SID stands for which account and
// under which domain, and the computer's name.
//
// Accounts:
//   users of passwd      S-1-22-1-uid   COMPUTER\name   (domain SID S-1-22-1)
//   groups of group      S-1-22-2-gid   COMPUTER\name   (domain SID S-1-22-2)
//   Everyone             S-1-1-0        (no domain)
//   CREATOR OWNER        S-1-3-0        (no domain)
//   SYSTEM               S-1-5-18       NT AUTHORITY\SYSTEM
//   Administrators       S-1-5-32-544   BUILTIN\Administrators
//   Users                S-1-5-32-545   BUILTIN\Users
//   the account domain   S-1-5-21-a-b-c COMPUTER (the machine SID) and its accounts by
//                        relative identifier: Administrator (500)
// where COMPUTER is GetComputerNameW's name. Names are found as DOMAIN\name, name@domain
// or name alone (the built-in names first, then users, then groups); domain names and
// built-in names compare without regard to case, user and group names exactly. A user and
// a group of the same name: the user wins.
//
// The machine SID is made once with random sub-authorities and kept in the file
// "machine-sid" of the per-user folder $XDG_CONFIG_HOME/ondrel (else ~/.config/ondrel),
// made with modes 0700 and 0600, written atomically and read back on later runs; a file
// that is not the user's own, or writable by others, is refused. The environment variable
// ONDREL_ACCOUNTS_FOLDER, or SetAccountsFolderForTesting, names another folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "platform/security.h"

namespace platform {

// A SID's bytes.
using SidBytes = std::vector<BYTE>;

// One account as lookups report it.
struct AccountInfo {
    SidBytes sid;
    SidBytes domainSid;     // the SID of the domain that holds it (the SID itself for a domain)
    std::u16string domain;  // the domain's name, empty for the world and creator groups
    std::u16string name;    // the account's name (the domain's name for a domain)
    SID_NAME_USE use = SidTypeUnknown;
};

// The account of a SID; false (ERROR_NONE_MAPPED) when it stands for none.
bool LookupAccountBySid(PSID sid, AccountInfo& account);
// The account of a name; false (ERROR_NONE_MAPPED) when there is none.
bool LookupAccountByName(std::u16string_view name, AccountInfo& account);

// SIDs built from their parts.
SidBytes MakeSid(const SID_IDENTIFIER_AUTHORITY& authority,
                 std::initializer_list<DWORD> subAuthorities);
SidBytes UserSid(uid_t uid);
SidBytes GroupSid(gid_t gid);
// The effective user and group of the process.
SidBytes CurrentUserSid();
SidBytes CurrentGroupSid();
// The uid or gid that a S-1-22 SID stands for.
bool UidFromSid(PSID sid, uid_t& uid);
bool GidFromSid(PSID sid, gid_t& gid);

// The machine SID (S-1-5-21-a-b-c); false with the last error when it can be neither read
// nor made.
bool GetMachineSid(SidBytes& sid);
// Points the machine SID's folder elsewhere (null: back to the default) and forgets the
// SID read so far.
void SetAccountsFolderForTesting(const char* folder);

constexpr DWORD MAX_COMPUTERNAME_LENGTH = 15;

// The computer's name: the host name up to its first dot, cut to 15 characters. `size`
// holds the buffer's room in characters; on success it becomes the name's length, when
// the room is too small (or the buffer null) ERROR_BUFFER_OVERFLOW and the room needed
// with the terminator.
BOOL GetComputerNameW(char16_t* buffer, DWORD* size);
// The same as a string.
std::u16string ComputerName();
// The host name as the system knows it (not replaced for tests), or empty.
std::string HostName();
// Replaces the host name for tests (null: back to the host's).
void SetComputerNameForTesting(const char16_t* name);

}  // namespace platform
