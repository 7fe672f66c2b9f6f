// The firewall type table and a firewall definition: its options, its credentials.
#include "linkdesk/config/firewall_config.h"

#include "linkdesk/values/application_name.h"
#include "linkdesk/values/credential_policies.h"

namespace {

// Maps stored firewall type names to numbers, display names and the need for credentials, and
// implements a definition on top of that table. Options live in the inherited record and are read
// through Get; FindFirewallType turns the stored type name into a row whenever a number, a display
// name or the credential rule is wanted. Credentials come from two places, the record and a pair
// of temporary members, and GetCredential chooses between them.
constexpr FirewallTypeRow kFirewallTypes[] = {
    {0, false, u"None", u"None"},
    {1, false, u"Generic proxy", u"Generic Proxy"},
    {2, false, u"SOCKS version 4", u"SOCKSv4"},
    {3, false, u"SOCKS version 5 (no authentication)", u"SOCKSv5"},
    {4, true, u"SOCKS version 5 (username/password)", u"SOCKSv5_USERPASS"},
    {5, false, u"HTTP (no authentication)", u"HTTP"},
    {6, true, u"HTTP (Basic username/password)", u"HTTP_BASICAUTH"},
    {7, false, u"OPEN host", u"OPEN host"},
    {8, false, u"USER user@host:port", u"USER user@host:port"},
    {9, false, u"USER user@host port", u"USER user@host port"},
    {10, true, u"USER user@host port (with login)", u"USER user@host port (with login)"},
    {11, true, u"USER user@host login", u"USER user@host login"},
};

constexpr platform::DWORD kFirewallHighestPort = 65535;

}  // namespace

std::span<const FirewallTypeRow> FirewallTypeTable() {
    return kFirewallTypes;
}

// Returns a pointer into the static table, so it stays valid for the life of the process. The scan
// ignores case: "socksv5" finds the row of type 3.
const FirewallTypeRow* FindFirewallType(const char16_t* storedName) {
    const YUnicodeString name(storedName);
    for (const FirewallTypeRow& row : kFirewallTypes) {
        if (name.CompareNoCase(row.storedName) == 0) {
            return &row;
        }
    }
    return nullptr;
}

FirewallConfig::FirewallConfig(const YUnicodeString& name, YProfileKey* key)
    : ScopedOptionRecord(kFirewallOptionRows, OptionCorrection::Modify, ProfileRecordSave::Whole),
      name_(name) {
    LoadRows(key);
}

// The temporary credentials and the unsaved mark are left out of the initialiser list on purpose
// of the class's rule: a copy starts with them empty and false.
FirewallConfig::FirewallConfig(const FirewallConfig& other)
    : YUnknown(other), ScopedOptionRecord(other), name_(other.name_) {}

FirewallConfig& FirewallConfig::operator=(const FirewallConfig& other) {
    if (this == &other) {
        // Without this return, assigning a definition to itself would wipe its temporary
        // credentials below.
        return *this;
    }
    AssignRows(other);
    name_ = other.name_;
    temporaryUser_.Empty();
    temporaryPassword_.Empty();
    return *this;
}

FirewallConfig::~FirewallConfig() = default;

YUnicodeString FirewallConfig::GetFirewallType() {
    return Get(opt::FirewallType);
}

YString FirewallConfig::GetFirewallHostname() {
    return YString(Get(opt::FirewallAddress));
}

platform::WORD FirewallConfig::GetFirewallPort() {
    const platform::DWORD port = Get(opt::FirewallPort);
    // The range is checked before the narrowing cast, which would otherwise turn 70000 into 4464.
    // Zero stands for a stored port outside 1 to 65535.
    return port >= 1 && port <= kFirewallHighestPort ? static_cast<platform::WORD>(port) : 0;
}

bool FirewallConfig::GetFirewallUsername(IString* out) {
    return GetCredential(FirewallCredential::Username, out);
}

bool FirewallConfig::GetFirewallPassword(IString* out) {
    return GetCredential(FirewallCredential::Password, out);
}

YString FirewallConfig::GetFirewallPrompt() {
    return YString(Get(opt::ProxyPrompt));
}

YString FirewallConfig::GetFirewallCommand() {
    return YString(Get(opt::ProxyCommand));
}

int FirewallConfig::GetIntFirewallType() const {
    const FirewallTypeRow* row = FindFirewallType(Get(opt::FirewallType));
    // An unknown type name gives the same 0 as "None"; GetFirewallTypeDisplayName tells them
    // apart, since it is empty for the unknown name.
    return row ? row->type : 0;
}

YUnicodeString FirewallConfig::GetFirewallTypeDisplayName() const {
    const FirewallTypeRow* row = FindFirewallType(Get(opt::FirewallType));
    return row ? YUnicodeString(row->displayName) : YUnicodeString();
}

bool FirewallConfig::NeedsCredentials() const {
    const FirewallTypeRow* row = FindFirewallType(Get(opt::FirewallType));
    // An unknown type name counts as needing no credentials, so GetCredential then succeeds even
    // with empty text.
    return row && row->needsCredentials;
}

bool FirewallConfig::GetCredential(FirewallCredential which, IString* out) {
    const bool user = which == FirewallCredential::Username;
    const YUnicodeString stored = user ? Get(opt::FirewallUser) : Get(opt::FirewallPassword);
    const YUnicodeString& temporary = user ? temporaryUser_ : temporaryPassword_;
    // Fails only when all three conditions hold. A type without login, such as SOCKSv4, gets true
    // and an empty text; SOCKSv5_USERPASS with nothing held gets false, and `out` is left as it
    // was.
    if (stored.IsEmpty() && temporary.IsEmpty() && NeedsCredentials()) {
        return false;
    }
    // A temporary credential wins over the stored one.
    const YUnicodeString& text = temporary.IsEmpty() ? stored : temporary;
    out->Assign(text, text.GetLength(), true);
    return true;
}

bool FirewallConfig::MayStoreFirewallCredential(FirewallCredential which) {
    const YUnicodeString application = GetLibraryApplicationName();
    // User names and passwords have separate policies, so one may be storable while the other is
    // not.
    return which == FirewallCredential::Username ? CanSaveUsernames(application)
                                                 : CanSavePasswords(application);
}

bool FirewallConfig::SetFirewallCredential(FirewallCredential which, const YUnicodeString& text,
                                           bool store) {
    const bool user = which == FirewallCredential::Username;
    if (!store) {
        (user ? temporaryUser_ : temporaryPassword_) = text;
        // The temporary path leaves the record and the unsaved mark alone, so this credential does
        // not cause a save.
        return true;
    }
    if (user) {
        Set(opt::FirewallUser, text);
    } else {
        Set(opt::FirewallPassword, text);
    }
    // Set changes only the record in memory. This mark tells SaveKeptFirewallCredentials that a
    // save is due, and that function clears it once the save succeeds.
    unsavedCredential_ = true;
    return true;
}
