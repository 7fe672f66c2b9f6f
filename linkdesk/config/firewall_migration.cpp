// The older global proxy settings turned into the firewall "DefaultTerminalFirewall".
#include "linkdesk/config/firewall_migration.h"

#include "linkdesk/config/firewall_config_store.h"
#include "linkdesk/config/remote_host_config.h"
#include "profile/profile_store.h"

namespace {

// The proxy types an older release could hold, as the firewall type table names them.
constexpr const char16_t* kMigratedFirewallTypes[] = {
    u"Generic Proxy", u"SOCKSv4", u"SOCKSv5", u"SOCKSv5_USERPASS", u"HTTP", u"HTTP_BASICAUTH",
};

// A value that can be read is returned as it is, even when it is empty; the default stands in only
// when GetString reports failure.
YUnicodeString MigratedFirewallText(YProfileKey& global, const char16_t* name,
                                    const char16_t* defaultText = u"") {
    YUnicodeString text;
    return global.GetString(name, text) ? text : YUnicodeString(defaultText);
}

platform::DWORD MigratedFirewallNumber(YProfileKey& global, const char16_t* name,
                                       platform::DWORD defaultValue) {
    platform::DWORD value = 0;
    return global.GetDword(name, value) ? value : defaultValue;
}

// The stored type when it names one of the older proxy types in any case, else "None".
YUnicodeString MigratedFirewallType(const YUnicodeString& stored) {
    // The match ignores case but the stored text is what goes back, so "socksv5" is accepted and
    // stays "socksv5".
    for (const char16_t* type : kMigratedFirewallTypes) {
        if (stored.CompareNoCase(type) == 0) {
            return stored;
        }
    }
    return YUnicodeString(kNoFirewallName);
}

}  // namespace

void MigrateQLTNFirewall() {
    const YUnicodeString name(kDefaultTerminalFirewallName);
    // A definition that exists already is left alone, so running the move again cannot overwrite
    // what the user changed there since.
    if (FirewallConfigExists(name)) {
        return;
    }
    YProfileStore store;
    YProfileKey global(store.GetRootKey(), u"Global");
    const YUnicodeString socksHost = MigratedFirewallText(global, u"SOCKS Hostname");
    const YUnicodeString proxyHost = MigratedFirewallText(global, u"Proxy Hostname");
    if (socksHost.IsEmpty() && proxyHost.IsEmpty()) {
        return;
    }
    // A missing type reads as "None", which is not in the type table and so comes out as "None"
    // again.
    const YUnicodeString type =
        MigratedFirewallType(MigratedFirewallText(global, u"Firewall Type", kNoFirewallName));
    // Compared without case because the type keeps its stored spelling; "generic proxy" must pick
    // the proxy host and port too.
    const bool generic = type.CompareNoCase(u"Generic Proxy") == 0;

    YUnknownPointer<FirewallConfig> firewall(new FirewallConfig(name, nullptr), true);
    firewall->Set(opt::FirewallType, type);
    firewall->Set(opt::FirewallAddress, generic ? proxyHost : socksHost);
    // The fallbacks differ: without a stored port a generic proxy gets 0, while every other type,
    // "None" included, gets 1080.
    firewall->Set(opt::FirewallPort,
                  generic ? MigratedFirewallNumber(global, u"Proxy Port", 0)
                          : MigratedFirewallNumber(global, u"SOCKS Port", kDefaultFirewallPort));
    firewall->Set(opt::ProxyPrompt, MigratedFirewallText(global, u"Proxy Prompt"));
    firewall->Set(opt::ProxyCommand, MigratedFirewallText(global, u"Proxy Command"));
    // The firewall has no key of its own yet, so the store makes a copy on the new key and saves
    // that; this object is released on return.
    SaveFirewallConfig(*firewall.Get(), true);
}
