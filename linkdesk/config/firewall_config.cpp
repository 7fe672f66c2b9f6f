// The firewall type table and a firewall definition's options.
#include "linkdesk/config/firewall_config.h"

#include "profile/profile_members.h"

namespace {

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

const FirewallTypeRow* FindFirewallType(const char16_t* storedName) {
    const YUnicodeString name(storedName);
    for (const FirewallTypeRow& row : kFirewallTypes) {
        if (name.CompareNoCase(row.storedName) == 0) {
            return &row;
        }
    }
    return nullptr;
}

FirewallConfig::FirewallConfig(const YUnicodeString& name, YProfileKey* key) : name_(name) {
    type_.Init(key, u"Firewall Type", YUnicodeString(kNoFirewallName));
    address_.Init(key, u"Firewall Address", YUnicodeString());
    port_.Init(key, u"Firewall Port", kDefaultFirewallPort);
    prompt_.Init(key, u"Proxy Prompt", YUnicodeString());
    command_.Init(key, u"Proxy Command", YUnicodeString());
    user_.Init(key, u"Firewall User", YUnicodeString());
    password_.Init(key, u"Firewall Password", u"");
}

FirewallConfig::FirewallConfig(const FirewallConfig& other)
    : YUnknown(other),
      YProfileData(other),
      type_(other.type_),
      address_(other.address_),
      port_(other.port_),
      prompt_(other.prompt_),
      command_(other.command_),
      user_(other.user_),
      password_(other.password_),
      name_(other.name_) {}

FirewallConfig& FirewallConfig::operator=(const FirewallConfig& other) {
    if (this == &other) {
        return *this;
    }
    YProfileData::operator=(other);
    type_ = other.type_;
    address_ = other.address_;
    port_ = other.port_;
    prompt_ = other.prompt_;
    command_ = other.command_;
    user_ = other.user_;
    password_ = other.password_;
    name_ = other.name_;
    temporaryUser_.Empty();
    temporaryPassword_.Empty();
    return *this;
}

FirewallConfig::~FirewallConfig() = default;

YUnicodeString FirewallConfig::GetFirewallType() {
    return type_.GetValue();
}

YString FirewallConfig::GetFirewallHostname() {
    return YString(address_.GetValue());
}

platform::WORD FirewallConfig::GetFirewallPort() {
    const platform::DWORD port = port_.GetValue();
    return port >= 1 && port <= kFirewallHighestPort ? static_cast<platform::WORD>(port) : 0;
}

bool FirewallConfig::GetFirewallUsername(IString* out) {
    return GetCredential(FirewallCredential::Username, out);
}

bool FirewallConfig::GetFirewallPassword(IString* out) {
    return GetCredential(FirewallCredential::Password, out);
}

YString FirewallConfig::GetFirewallPrompt() {
    return YString(prompt_.GetValue());
}

YString FirewallConfig::GetFirewallCommand() {
    return YString(command_.GetValue());
}

YProfileData* FirewallConfig::Lookup(const char16_t* name) {
    return FindProfileMember(Options(), name);
}

int FirewallConfig::GetIntFirewallType() {
    const FirewallTypeRow* row = FindFirewallType(type_.GetValue());
    return row ? row->type : 0;
}

YUnicodeString FirewallConfig::GetFirewallTypeDisplayName() {
    const FirewallTypeRow* row = FindFirewallType(type_.GetValue());
    return row ? YUnicodeString(row->displayName) : YUnicodeString();
}

bool FirewallConfig::NeedsCredentials() {
    const FirewallTypeRow* row = FindFirewallType(type_.GetValue());
    return row && row->needsCredentials;
}

bool FirewallConfig::Save(YProfileKey* key, bool force) {
    SaveHook(key, force);
    return SaveProfileConfiguration(*this, Options(), key, force);
}

bool FirewallConfig::IsModified() const {
    return AnyProfileMemberModified(const_cast<FirewallConfig*>(this)->Options());
}

void FirewallConfig::Checkpoint() {
    CheckpointProfileMembers(Options());
}

void FirewallConfig::Rollback() {
    RollbackProfileMembers(Options());
}

void FirewallConfig::ApplyDelta(const YProfileData* source) {
    const auto* other = dynamic_cast<const FirewallConfig*>(source);
    if (other && other != this) {
        ApplyModifiedProfileMembers(Options(), const_cast<FirewallConfig*>(other)->Options());
    }
}

YProfileData* FirewallConfig::Lookup(int index) {
    return ProfileMemberAt(Options(), index);
}

std::array<YProfileData*, FirewallConfig::kOptionCount> FirewallConfig::Options() {
    return {&type_, &address_, &port_, &prompt_, &command_, &user_, &password_};
}
