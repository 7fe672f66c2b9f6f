// Firewall definitions read from and saved to the key "Firewalls" of the current store.
#include "linkdesk/config/firewall_config_store.h"

#include "linkdesk/config/store_names.h"
#include "profile/profile_store.h"

namespace {

// The value whose presence tells a definition from a folder; the INI store answers it for
// every key that has a values file.
constexpr char16_t kFirewallDefinitionMarker[] = u"Is Session";

bool FirewallKeyIsDefinition(YProfileKey& firewalls, const YUnicodeString& name) {
    if (!firewalls.SubKeyExists(name)) {
        return false;
    }
    YProfileKey key(firewalls, name);
    platform::DWORD marker = 0;
    return key.GetDword(kFirewallDefinitionMarker, marker);
}

}  // namespace

FirewallConfig* LoadFirewallConfig(const YUnicodeString& name) {
    if (name == kNoFirewallName) {
        return new FirewallConfig(name, nullptr);
    }
    if (!FirewallConfigExists(name)) {
        return nullptr;
    }
    YProfileStore store;
    YProfileKey key(store.GetRootKey(), YUnicodeString(kFirewallsKey) + u"\\" + name);
    return new FirewallConfig(name, &key);
}

bool FirewallConfigExists(const YUnicodeString& name) {
    if (name == kNoFirewallName) {
        return true;
    }
    if (!CheckStoreName(name, nullptr)) {
        return false;
    }
    YProfileStore store;
    YProfileKey firewalls(store.GetRootKey(), kFirewallsKey);
    return FirewallKeyIsDefinition(firewalls, name);
}

bool SaveFirewallConfig(FirewallConfig& config, bool force, IReportMessageParams* report) {
    const YUnicodeString& name = config.GetFirewallName();
    if (name == kNoFirewallName) {
        return true;
    }
    if (!CheckStoreName(name, report)) {
        return false;
    }
    YProfileStore store;
    YProfileKey firewalls(store.GetRootKey(), kFirewallsKey);
    const bool exists = FirewallKeyIsDefinition(firewalls, name);
    YProfileKey key(firewalls, name);
    if (exists) {
        return config.Save(&key, force);
    }
    YUnknownPointer<FirewallConfig> copy(new FirewallConfig(name, &key), true);
    *copy.Get() = config;
    return copy->Save(&key, force);
}

bool SaveKeptFirewallCredentials(FirewallConfig& config) {
    // A definition still lacking a credential had a prompt cancelled: nothing is kept then.
    YUnicodeStringI held;
    if (!config.HoldsUnsavedCredential() || !config.GetFirewallUsername(&held) ||
        !config.GetFirewallPassword(&held)) {
        return true;
    }
    if (!SaveFirewallConfig(config, true)) {
        return false;
    }
    config.ClearUnsavedCredential();
    return true;
}
