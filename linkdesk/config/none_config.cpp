// The configuration of the protocol "None".
#include "linkdesk/config/none_config.h"

#include "linkdesk/config/firewall_config.h"

// Supplies the configuration of a session without a connection: creation and cloning ignore their
// arguments, and each firewall request makes a new keyless object.
ConnectConfig* NoneConfig::Create(YProfileKey*, ICommonConfig*) {
    return new NoneConfig();
}

NoneConfig* NoneConfig::Clone(ICommonConfig*) const {
    return new NoneConfig(*this);
}

FirewallConfig* NoneConfig::GetFirewall() {
    return new FirewallConfig(YUnicodeString(kNoFirewallName), nullptr);
}

YUnicodeString NoneConfig::GetFirewallName() {
    return YUnicodeString(kNoFirewallName);
}
