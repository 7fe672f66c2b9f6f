// The account database: SIDs and names of users, groups, the built-in accounts and the
// account domain, over passwd and group.
#include "platform/accounts.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <mutex>
#include <optional>
#include <type_traits>

#include "platform/errors.h"
#include "platform/security_layout.h"
#include "platform/text.h"

namespace platform {

using namespace security_layout;

namespace {

// Upper bound of the growth: from 1024 bytes, ten doublings reach it, and a lookup that still
// reports ERANGE then counts as no entry.
constexpr std::size_t kMaxEntryBuffer = 1 << 20;

// Calls a getpw*_r/getgr*_r function with a buffer that grows while it is too small.
// Returns the entry's name, or nothing when there is no entry.
template <class Entry, class Call>
std::optional<std::string> EntryName(Call call) {
    std::vector<char> buffer(1024);
    for (;;) {
        Entry entry{};
        Entry* result = nullptr;
        // The call may run several times, so it must be repeatable. Each round starts with a fresh
        // entry, since the old one could point into the buffer that resize replaced.
        const int error = call(&entry, buffer.data(), buffer.size(), &result);
        if (error == ERANGE && buffer.size() < kMaxEntryBuffer) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        // These functions report a missing entry as error 0 with a null result, so both values
        // have to be tested.
        if (error != 0 || result == nullptr) {
            return std::nullopt;
        }
        // The branch must be chosen at compile time, as passwd has no gr_name and group has no
        // pw_name. The name points into the local buffer and is copied before that buffer goes.
        if constexpr (std::is_same_v<Entry, passwd>) {
            return std::string(entry.pw_name);
        } else {
            return std::string(entry.gr_name);
        }
    }
}

// Borrows EntryName for its growing buffer and drops the name it returns. The lambda captures the
// uid on the round that finds the entry; an ERANGE round leaves it unset.
std::optional<uid_t> UidOfName(const std::string& name) {
    std::optional<uid_t> uid;
    EntryName<passwd>([&](passwd* entry, char* buffer, std::size_t size, passwd** result) {
        const int error = getpwnam_r(name.c_str(), entry, buffer, size, result);
        if (error == 0 && *result != nullptr) {
            uid = (*result)->pw_uid;
        }
        return error;
    });
    return uid;
}

// Works as UidOfName does, on the group database.
std::optional<gid_t> GidOfName(const std::string& name) {
    std::optional<gid_t> gid;
    EntryName<group>([&](group* entry, char* buffer, std::size_t size, group** result) {
        const int error = getgrnam_r(name.c_str(), entry, buffer, size, result);
        if (error == 0 && *result != nullptr) {
            gid = (*result)->gr_gid;
        }
        return error;
    });
    return gid;
}

std::optional<std::string> NameOfUid(uid_t uid) {
    return EntryName<passwd>([&](passwd* entry, char* buffer, std::size_t size, passwd** result) {
        return getpwuid_r(uid, entry, buffer, size, result);
    });
}

std::optional<std::string> NameOfGid(gid_t gid) {
    return EntryName<group>([&](group* entry, char* buffer, std::size_t size, group** result) {
        return getgrgid_r(gid, entry, buffer, size, result);
    });
}

bool Equal(const SidBytes& a, const SidBytes& b) {
    return a == b;
}

bool SameNoCase(std::u16string_view a, std::u16string_view b) {
    return CompareNoCase(a, b) == 0;
}

// A built-in account: its SID, domain SID, domain name and name.
struct BuiltIn {
    SidBytes sid;
    SidBytes domainSid;
    std::u16string domain;
    std::u16string name;
    SID_NAME_USE use;
};

// Built once, on first use. Both lookups take the first match in table order. The last entry is a
// domain, so its own SID and its domain SID are the same.
const std::vector<BuiltIn>& BuiltIns() {
    static const std::vector<BuiltIn> table = {
        {MakeSid(SECURITY_WORLD_SID_AUTHORITY, {SECURITY_WORLD_RID}),
         MakeSid(SECURITY_WORLD_SID_AUTHORITY, {}), u"", u"Everyone", SidTypeWellKnownGroup},
        {MakeSid(SECURITY_CREATOR_SID_AUTHORITY, {SECURITY_CREATOR_OWNER_RID}),
         MakeSid(SECURITY_CREATOR_SID_AUTHORITY, {}), u"", u"CREATOR OWNER", SidTypeWellKnownGroup},
        {MakeSid(SECURITY_NT_AUTHORITY, {SECURITY_LOCAL_SYSTEM_RID}),
         MakeSid(SECURITY_NT_AUTHORITY, {}), u"NT AUTHORITY", u"SYSTEM", SidTypeWellKnownGroup},
        {MakeSid(SECURITY_NT_AUTHORITY, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS}),
         MakeSid(SECURITY_NT_AUTHORITY, {SECURITY_BUILTIN_DOMAIN_RID}), u"BUILTIN",
         u"Administrators", SidTypeAlias},
        {MakeSid(SECURITY_NT_AUTHORITY, {SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS}),
         MakeSid(SECURITY_NT_AUTHORITY, {SECURITY_BUILTIN_DOMAIN_RID}), u"BUILTIN", u"Users",
         SidTypeAlias},
        {MakeSid(SECURITY_NT_AUTHORITY, {SECURITY_BUILTIN_DOMAIN_RID}),
         MakeSid(SECURITY_NT_AUTHORITY, {SECURITY_BUILTIN_DOMAIN_RID}), u"BUILTIN", u"BUILTIN",
         SidTypeDomain},
    };
    return table;
}

// The values come by copy and are then moved, so a caller may pass the same SID as both account
// and domain, as the domain entries do.
void Fill(AccountInfo& account, SidBytes sid, SidBytes domainSid, std::u16string domain,
          std::u16string name, SID_NAME_USE use) {
    account.sid = std::move(sid);
    account.domainSid = std::move(domainSid);
    account.domain = std::move(domain);
    account.name = std::move(name);
    account.use = use;
}

// Lets a lookup set the error and return false in one statement. The two LookupComputer helpers
// return false without setting it, because their caller may still try something else.
bool NotMapped() {
    SetLastError(ERROR_NONE_MAPPED);
    return false;
}

// Byte 1 of a SID counts its sub-authorities and must grow with the data. A domain SID with four
// of them has 8 + 4 * 4 = 24 bytes; the result has a count of five and 28 bytes, with the RID in
// the last four.
SidBytes WithRid(const SidBytes& domain, DWORD rid) {
    SidBytes sid = domain;
    sid[1] = static_cast<BYTE>(sid[1] + 1);
    sid.resize(sid.size() + 4);
    WriteDword(sid.data() + sid.size() - 4, rid);
    return sid;
}

// The accounts of the computer's own domains under a name: the account domain's
// Administrator, then users, then groups.
bool LookupComputerAccount(std::u16string_view name, AccountInfo& account) {
    const std::u16string computer = ComputerName();
    SidBytes machine;
    // Tested before passwd, so this name means the machine's Administrator even if a user is
    // called the same. Without a machine SID the search goes on to users and groups.
    if (SameNoCase(name, u"Administrator") && GetMachineSid(machine)) {
        Fill(account, WithRid(machine, DOMAIN_USER_RID_ADMIN), machine, computer, u"Administrator",
             SidTypeUser);
        return true;
    }
    const std::string narrow = FromUtf16(name, CP_UTF8);
    // The lookups below take a C string, so an embedded null would cut the name short: "root", a
    // null and "x" would find root.
    if (narrow.empty() || narrow.find('\0') != std::string::npos) {
        return false;
    }
    // Users come before groups, so a name that is both, as is common for a user's private group,
    // yields the user. The account keeps the spelling the caller gave.
    if (const auto uid = UidOfName(narrow)) {
        Fill(account, UserSid(*uid), MakeSid(SECURITY_UNIX_AUTHORITY, {SECURITY_UNIX_USER_RID}),
             computer, std::u16string(name), SidTypeUser);
        return true;
    }
    if (const auto gid = GidOfName(narrow)) {
        Fill(account, GroupSid(*gid), MakeSid(SECURITY_UNIX_AUTHORITY, {SECURITY_UNIX_GROUP_RID}),
             computer, std::u16string(name), SidTypeGroup);
        return true;
    }
    return false;
}

bool LookupComputerDomain(std::u16string_view name, AccountInfo& account) {
    const std::u16string computer = ComputerName();
    SidBytes machine;
    // HostName can fail and leave the computer name empty; an empty name must not match anything.
    if (!computer.empty() && SameNoCase(name, computer) && GetMachineSid(machine)) {
        Fill(account, machine, machine, computer, computer, SidTypeDomain);
        return true;
    }
    return false;
}

// Guards ComputerNameOverride. Both are local statics, so they exist on first use, even during the
// start-up of other static objects.
std::mutex& ComputerNameLock() {
    static std::mutex lock;
    return lock;
}

// Hands out a reference to shared state: hold ComputerNameLock for as long as it is used.
std::optional<std::u16string>& ComputerNameOverride() {
    static std::optional<std::u16string> name;
    return name;
}

}  // namespace

// The buffer is sized from the number of sub-authorities before WriteSid fills it. An empty list
// is valid and gives the bare authority, which the built-in table uses as a domain SID.
SidBytes MakeSid(const SID_IDENTIFIER_AUTHORITY& authority,
                 std::initializer_list<DWORD> subAuthorities) {
    SidBytes sid(SidLengthFor(static_cast<DWORD>(subAuthorities.size())));
    WriteSid(sid.data(), authority, static_cast<BYTE>(subAuthorities.size()),
             subAuthorities.begin());
    return sid;
}

// The kind comes first and the id second, so dropping the last part gives the domain SID that the
// lookups report. UidFromSid reads the same layout back.
SidBytes UserSid(uid_t uid) {
    return MakeSid(SECURITY_UNIX_AUTHORITY, {SECURITY_UNIX_USER_RID, static_cast<DWORD>(uid)});
}

SidBytes GroupSid(gid_t gid) {
    return MakeSid(SECURITY_UNIX_AUTHORITY, {SECURITY_UNIX_GROUP_RID, static_cast<DWORD>(gid)});
}

// Uses the effective id, the one that decides access, not the real one.
SidBytes CurrentUserSid() {
    return UserSid(geteuid());
}

SidBytes CurrentGroupSid() {
    return GroupSid(getegid());
}

namespace {

bool UnixIdFromSid(PSID sid, DWORD kind, DWORD& id) {
    // The length test comes first because it ensures that sub-authorities 0 and 1 exist. It also
    // refuses the bare domain SID, which has the kind but no id. On false, id is left as it was.
    if (GetLengthSid(sid) != SidLengthFor(2) || AuthorityValue(sid) != 22 ||
        SubAuthority(sid, 0) != kind) {
        return false;
    }
    id = SubAuthority(sid, 1);
    return true;
}

}  // namespace

bool UidFromSid(PSID sid, uid_t& uid) {
    DWORD id = 0;
    if (!UnixIdFromSid(sid, SECURITY_UNIX_USER_RID, id)) {
        return false;
    }
    uid = static_cast<uid_t>(id);
    return true;
}

bool GidFromSid(PSID sid, gid_t& gid) {
    DWORD id = 0;
    if (!UnixIdFromSid(sid, SECURITY_UNIX_GROUP_RID, id)) {
        return false;
    }
    gid = static_cast<gid_t>(id);
    return true;
}

bool LookupAccountBySid(PSID sid, AccountInfo& account) {
    const DWORD length = GetLengthSid(sid);
    // Length 0 marks an invalid SID and gets its own error, so callers can tell it from a valid
    // SID that has no account.
    if (length == 0) {
        SetLastError(ERROR_INVALID_SID);
        return false;
    }
    // Copied into a vector so that whole SIDs, length included, compare with ==.
    const SidBytes wanted(static_cast<BYTE*>(sid), static_cast<BYTE*>(sid) + length);
    for (const BuiltIn& entry : BuiltIns()) {
        if (Equal(entry.sid, wanted)) {
            Fill(account, entry.sid, entry.domainSid, entry.domain, entry.name, entry.use);
            return true;
        }
    }
    uid_t uid = 0;
    gid_t gid = 0;
    if (UidFromSid(sid, uid)) {
        if (const auto name = NameOfUid(uid)) {
            Fill(account, wanted, MakeSid(SECURITY_UNIX_AUTHORITY, {SECURITY_UNIX_USER_RID}),
                 ComputerName(), ToUtf16(*name, CP_UTF8), SidTypeUser);
            return true;
        }
        // A user SID whose uid has no passwd entry ends here; the later steps concern other kinds
        // of SID.
        return NotMapped();
    }
    if (GidFromSid(sid, gid)) {
        if (const auto name = NameOfGid(gid)) {
            Fill(account, wanted, MakeSid(SECURITY_UNIX_AUTHORITY, {SECURITY_UNIX_GROUP_RID}),
                 ComputerName(), ToUtf16(*name, CP_UTF8), SidTypeGroup);
            return true;
        }
        return NotMapped();
    }
    SidBytes machine;
    if (GetMachineSid(machine)) {
        const std::u16string computer = ComputerName();
        if (Equal(machine, wanted)) {
            Fill(account, machine, machine, computer, computer, SidTypeDomain);
            return true;
        }
        // Administrator is the one account known under the machine SID. Any other RID below it
        // falls through to NotMapped.
        if (Equal(WithRid(machine, DOMAIN_USER_RID_ADMIN), wanted)) {
            Fill(account, wanted, machine, computer, u"Administrator", SidTypeUser);
            return true;
        }
    }
    return NotMapped();
}

bool LookupAccountByName(std::u16string_view name, AccountInfo& account) {
    std::u16string_view domain;
    std::u16string_view user = name;
    bool hasDomain = false;
    // The backslash is looked for first, so "a\b@c" is user "b@c" in domain "a". Each form splits
    // at its first separator: "a@b@c" is user "a" in domain "b@c".
    if (const auto slash = name.find(u'\\'); slash != std::u16string_view::npos) {
        domain = name.substr(0, slash);
        user = name.substr(slash + 1);
        hasDomain = true;
    } else if (const auto at = name.find(u'@'); at != std::u16string_view::npos) {
        user = name.substr(0, at);
        domain = name.substr(at + 1);
        hasDomain = true;
    }
    // Catches an empty name as well as a domain without a user, such as "BUILTIN\".
    if (user.empty()) {
        return NotMapped();
    }
    for (const BuiltIn& entry : BuiltIns()) {
        // hasDomain tells an empty domain from none: "\Everyone" matches because that entry's
        // domain is empty, "\Users" does not match BUILTIN. A plain "users" stops here, so a Unix
        // group of that name is reached only with the computer's name in front.
        if (SameNoCase(entry.name, user) && (!hasDomain || SameNoCase(entry.domain, domain))) {
            Fill(account, entry.sid, entry.domainSid, entry.domain, entry.name, entry.use);
            return true;
        }
    }
    // A bare name equal to the computer's means the domain, even if a user has that name too. With
    // the name in front, as in "BOX\box", this step is skipped and the user is found.
    if (!hasDomain && LookupComputerDomain(user, account)) {
        return true;
    }
    // Users and groups belong to the computer's own domain, so any other domain is refused without
    // asking passwd.
    if ((!hasDomain || SameNoCase(domain, ComputerName())) &&
        LookupComputerAccount(user, account)) {
        return true;
    }
    return NotMapped();
}

BOOL GetComputerNameW(char16_t* buffer, DWORD* size) {
    if (size == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::u16string name = ComputerName();
    // The <= keeps room for the null. An 8-character name needs a size of 9, and 9 is what a
    // failed call reports; a successful one reports 8, without the null. A null buffer is a way to
    // ask for the size.
    if (buffer == nullptr || *size <= name.size()) {
        *size = static_cast<DWORD>(name.size() + 1);
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return FALSE;
    }
    name.copy(buffer, name.size());
    // copy writes no terminator, so it is added here.
    buffer[name.size()] = 0;
    *size = static_cast<DWORD>(name.size());
    return TRUE;
}

std::string HostName() {
    std::vector<char> host(256);
    for (;;) {
        // A cut name need not end in a null, so success alone is not enough: a null inside the
        // buffer shows that the name fits.
        if (gethostname(host.data(), host.size()) == 0 &&
            std::find(host.begin(), host.end(), '\0') != host.end()) {
            return host.data();
        }
        // Every failure is retried with twice the space, from 256 up to 65536 bytes; after that
        // the result is empty.
        if (host.size() >= 65536) {
            return {};
        }
        host.resize(host.size() * 2);
    }
}

std::u16string ComputerName() {
    {
        // The override is copied while the lock is held, and the lock is released before the
        // system is asked. An override is returned as set, without the shortening below.
        std::lock_guard<std::mutex> guard(ComputerNameLock());
        if (ComputerNameOverride()) {
            return *ComputerNameOverride();
        }
    }
    std::string name = HostName();
    // Keeps the first label: "box.lan" becomes "box". Without a dot, find returns npos and the
    // whole name stays.
    name = name.substr(0, name.find('.'));
    std::u16string result = ToUtf16(name, CP_UTF8);
    if (result.size() > MAX_COMPUTERNAME_LENGTH) {
        result.resize(MAX_COMPUTERNAME_LENGTH);
    }
    return result;
}

// Applies to the whole process until a null name removes the override and the host's name counts
// again.
void SetComputerNameForTesting(const char16_t* name) {
    std::lock_guard<std::mutex> guard(ComputerNameLock());
    if (name != nullptr) {
        ComputerNameOverride() = std::u16string(name);
    } else {
        ComputerNameOverride().reset();
    }
}

}  // namespace platform
