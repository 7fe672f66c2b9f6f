// A session's remote host settings, their firewall and the credential policies.
#include "linkdesk/config/remote_host_config.h"

#include "linkdesk/config/firewall_config_store.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/values/credential_policies.h"
#include "platform/framework/win_app.h"
#include "profile/profile_members.h"
#include "profile/profile_store.h"

namespace {

constexpr char16_t kRemoteHostPolicyKey[] = u"Global";

// The application whose policies apply: the one named, else the running one (none when
// the process has no application object).
YUnicodeString RemoteHostPolicyApplication(const char16_t* application) {
    if (application) {
        return YUnicodeString(application);
    }
    const platform::WinApp* app = platform::AfxGetApp();
    return app ? YUnicodeString(app->appName.c_str()) : YUnicodeString();
}

const char16_t* RemoteHostNameOrNull(const YUnicodeString& name) {
    return name.IsEmpty() ? nullptr : static_cast<const char16_t*>(name);
}

}  // namespace

bool CanSaveUsernames(const char16_t* application) {
    const YUnicodeString name = RemoteHostPolicyApplication(application);
    return AllowSaveUsernames(RemoteHostNameOrNull(name), kRemoteHostPolicyKey);
}

bool CanSavePasswords(const char16_t* application, bool checkGlobal) {
    if (checkGlobal) {
        YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
        YLock lock(config.Get());
        if (!config->GetAutoSaveOptions()) {
            return false;
        }
    }
    const YUnicodeString name = RemoteHostPolicyApplication(application);
    return AllowSavePasswords(RemoteHostNameOrNull(name), kRemoteHostPolicyKey);
}

bool YProfileSecureString::Init(YProfileKey* key, const char16_t* name,
                                const YUnicodeString& defaultText) {
    value_.MakeSecure();
    previous_.MakeSecure();
    return YProfileString::Init(key, name, defaultText);
}

RemoteHostConfig::RemoteHostConfig(YProfileKey* key) {
    host_.Init(key, u"Hostname", YUnicodeString());
    platform::DWORD usedFirewall = 0;
    const bool olderFirewallUser =
        key && key->GetDword(u"Use Firewall", usedFirewall) && usedFirewall != 0;
    firewallName_.Init(
        key, u"Firewall Name",
        YUnicodeString(olderFirewallUser ? kDefaultTerminalFirewallName : kNoFirewallName));
    ResolveFirewall();
    username_.Init(key, u"Username", YUnicodeString());
    if (!::CanSaveUsernames(nullptr)) {
        username_.SetValue(YUnicodeString());
    }
}

RemoteHostConfig::RemoteHostConfig(const RemoteHostConfig& other)
    : YUnknown(other),
      YProfileData(other),
      host_(other.host_),
      firewallName_(other.firewallName_),
      username_(other.username_) {
    ResolveFirewall();
}

RemoteHostConfig::~RemoteHostConfig() = default;

RemoteHostConfig* RemoteHostConfig::Clone() {
    return new RemoteHostConfig(*this);
}

YProfileData* RemoteHostConfig::GetOption(const char16_t* name) {
    if (YProfileData* own = Lookup(name)) {
        return own;
    }
    return firewall_.IsValid() ? firewall_->Lookup(name) : nullptr;
}

FirewallConfig* RemoteHostConfig::GetFirewall() {
    FirewallConfig* firewall = firewall_.Get();
    if (firewall) {
        firewall->AddRef();
    }
    return firewall;
}

YUnicodeString RemoteHostConfig::GetFirewallName() {
    return temporaryFirewallName_.IsEmpty() ? firewallName_.GetValue() : temporaryFirewallName_;
}

void RemoteHostConfig::SetFirewallName(const char16_t* name) {
    firewallName_.SetValue(YUnicodeString(name));
    ResolveFirewall();
}

void RemoteHostConfig::SetTemporaryFirewallName(const char16_t* name) {
    temporaryFirewallName_ = name;
    ResolveFirewall();
}

void RemoteHostConfig::SetUsername(const char16_t* user) {
    username_.SetValue(YUnicodeString(user));
}

bool RemoteHostConfig::CanSaveUsernames(const char16_t* application) {
    return ::CanSaveUsernames(application);
}

bool RemoteHostConfig::CanSavePasswords(const char16_t* application, bool checkGlobal) {
    return ::CanSavePasswords(application, checkGlobal);
}

YProfileData* RemoteHostConfig::Lookup(const char16_t* name) {
    return FindProfileMember(Options(), name);
}

bool RemoteHostConfig::Save(YProfileKey* key, bool force) {
    SaveHook(key, force);
    return SaveProfileMembers(Options(), key, force);
}

bool RemoteHostConfig::IsModified() const {
    return AnyProfileMemberModified(const_cast<RemoteHostConfig*>(this)->Options());
}

void RemoteHostConfig::Checkpoint() {
    CheckpointProfileMembers(Options());
}

void RemoteHostConfig::Rollback() {
    const YUnicodeString before = GetFirewallName();
    RollbackProfileMembers(Options());
    ResolveFirewallIfRenamed(before);
}

void RemoteHostConfig::ApplyDelta(const YProfileData* source) {
    const auto* other = dynamic_cast<const RemoteHostConfig*>(source);
    if (!other || other == this) {
        return;
    }
    const YUnicodeString before = GetFirewallName();
    ApplyModifiedProfileMembers(Options(), const_cast<RemoteHostConfig*>(other)->Options());
    ResolveFirewallIfRenamed(before);
}

YProfileData* RemoteHostConfig::Lookup(int index) {
    return ProfileMemberAt(Options(), index);
}

std::array<YProfileData*, RemoteHostConfig::kOptionCount> RemoteHostConfig::Options() {
    return {&host_, &firewallName_, &username_};
}

void RemoteHostConfig::ResolveFirewall() {
    firewall_.Attach(LoadFirewallConfig(GetFirewallName()));
}

void RemoteHostConfig::ResolveFirewallIfRenamed(const YUnicodeString& before) {
    if (GetFirewallName() != before) {
        ResolveFirewall();
    }
}
