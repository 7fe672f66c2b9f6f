// A session's remote host settings, their firewall and the credential policies.
#include "linkdesk/config/remote_host_config.h"

#include "linkdesk/config/firewall_config_store.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/values/credential_policies.h"
#include "profile/profile_store.h"

// Keeps firewall_ matched to the name GetFirewallName returns, where a temporary name hides the
// stored one. The constructor loads the rows, lets an older session's setting supply the
// firewall's default, and only then resolves, so the lookup sees the final name. The setters,
// Rollback and ApplyDelta change a name first and resolve afterwards. User names and passwords are
// subject to the policy functions, which the constructor also asks.
RemoteHostConfig::RemoteHostConfig(YProfileKey* key)
    : ScopedOptionRecord(kRemoteHostOptionRows, OptionCorrection::Modify,
                         ProfileRecordSave::Nested) {
    LoadRows(key);
    // An older session that used the global firewall names the one it became.
    platform::DWORD usedFirewall = 0;
    if (key && key->GetDword(u"Use Firewall", usedFirewall) && usedFirewall != 0) {
        TakeDefault(Option(opt::FirewallName), key, YUnicodeString(kDefaultTerminalFirewallName));
    }
    ResolveFirewall();
    if (!::CanSaveUsernames(nullptr)) {
        Set(opt::Username, YUnicodeString());
    }
}

RemoteHostConfig::RemoteHostConfig(const RemoteHostConfig& other)
    : YUnknown(other), ScopedOptionRecord(other) {
    ResolveFirewall();
}

RemoteHostConfig::~RemoteHostConfig() = default;

RemoteHostConfig* RemoteHostConfig::Clone() {
    return new RemoteHostConfig(*this);
}

// A firewall option is returned without a reference of its own, so don't keep the pointer across a
// name change, which replaces firewall_.
YProfileData* RemoteHostConfig::GetOption(const char16_t* name) {
    if (YProfileData* own = Lookup(name)) {
        return own;
    }
    return firewall_.IsValid() ? firewall_->Lookup(name) : nullptr;
}

FirewallConfig* RemoteHostConfig::GetFirewall() {
    FirewallConfig* firewall = firewall_.Get();
    if (firewall) {
        // The added reference keeps the caller's firewall alive when a later name change replaces
        // firewall_; the caller must release it.
        firewall->AddRef();
    }
    return firewall;
}

YUnicodeString RemoteHostConfig::GetFirewallName() {
    return temporaryFirewallName_.IsEmpty() ? Get(opt::FirewallName) : temporaryFirewallName_;
}

// While a temporary name is set, this changes only the stored name: the firewall resolved again is
// still the temporary one.
void RemoteHostConfig::SetFirewallName(const char16_t* name) {
    Set(opt::FirewallName, YUnicodeString(name));
    ResolveFirewall();
}

// An empty name ends the override, and the stored name counts again.
void RemoteHostConfig::SetTemporaryFirewallName(const char16_t* name) {
    temporaryFirewallName_ = name;
    ResolveFirewall();
}

void RemoteHostConfig::SetUsername(const char16_t* user) {
    Set(opt::Username, YUnicodeString(user));
}

bool RemoteHostConfig::CanSaveUsernames(const char16_t* application) {
    // The :: is needed: without it the method would call itself without end.
    return ::CanSaveUsernames(application);
}

bool RemoteHostConfig::CanSavePasswords(const char16_t* application, bool checkGlobal) {
    if (checkGlobal) {
        YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
        // Declared after the counted pointer, so the lock is released before the pointer gives up
        // its reference.
        YLock lock(config.Get());
        if (!config->GetAutoSaveOptions()) {
            return false;
        }
    }
    return ::CanSavePasswords(application);
}

void RemoteHostConfig::Rollback() {
    // Taken before the values change. With "A" set over a checkpointed "None", the name goes from
    // "A" to "None" and the firewall is resolved again; under a temporary "T" it is "T" both times
    // and nothing is reloaded.
    const YUnicodeString before = GetFirewallName();
    OptionRecord::Rollback();
    ResolveFirewallIfRenamed(before);
}

void RemoteHostConfig::ApplyDelta(const YProfileData* source) {
    const YUnicodeString before = GetFirewallName();
    OptionRecord::ApplyDelta(source);
    ResolveFirewallIfRenamed(before);
}

void RemoteHostConfig::ResolveFirewall() {
    firewall_.Attach(LoadFirewallConfig(GetFirewallName()));
}

void RemoteHostConfig::ResolveFirewallIfRenamed(const YUnicodeString& before) {
    if (GetFirewallName() != before) {
        ResolveFirewall();
    }
}
