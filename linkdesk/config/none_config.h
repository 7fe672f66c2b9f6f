// The configuration of the protocol "None" (a session that does not connect): it stores
// nothing, cannot connect and names the firewall "None".
#pragma once

#include "linkdesk/config/connect_config.h"

class NoneConfig : public ConnectConfig {
public:
    NoneConfig() = default;
    NoneConfig(const NoneConfig& other) = default;

    // The configuration factory of the "None" rows of the protocol table.
    static ConnectConfig* Create(YProfileKey* key, ICommonConfig* common);

    using ConnectConfig::Lookup;
    NoneConfig* Clone(ICommonConfig* common) const override;
    // A new firewall definition "None" without a key.
    FirewallConfig* GetFirewall() override;
    YUnicodeString GetFirewallName() override;
};
