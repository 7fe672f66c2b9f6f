// The session database's firewall operations: lookups and saves through the firewall
// definitions' store functions, deletion, and the list of names handed to plug-ins.
#include "foundation/interfaces.h"
#include "linkdesk/config/firewall_config_store.h"
#include "linkdesk/config/session_database.h"
#include "profile/profile_store.h"

// Loading, testing and saving a firewall pass straight to the firewall definitions' store
// functions, while deletion and the list of names work on the subkeys of the firewalls key
// themselves. The list comes back to FirewallExists for each subkey it finds.
FirewallConfig* SessionDatabase::GetFirewall(const YUnicodeString& name) {
    return LoadFirewallConfig(name);
}

bool SessionDatabase::FirewallExists(const YUnicodeString& name) {
    return FirewallConfigExists(name);
}

bool SessionDatabase::SaveFirewall(FirewallConfig* config, bool force,
                                   IReportMessageParams* report) {
    // A null configuration gives false before it is dereferenced.
    return config != nullptr && SaveFirewallConfig(*config, force, report);
}

bool SessionDatabase::DeleteFirewall(const YUnicodeString& name) {
    if (!CheckName(name, nullptr)) {
        return false;
    }
    YProfileStore store;
    YProfileKey firewalls(store.GetRootKey(), kFirewallsKey);
    // The existence test makes deleting an unknown name a failure.
    return firewalls.SubKeyExists(name) && firewalls.DeleteSubKey(name);
}

bool SessionDatabase::GetSerializedFirewallNames(IBuffer* buffer) {
    if (buffer == nullptr || !buffer->SetLength(0)) {
        return false;
    }
    YStringArray names;
    // "None" leads the list even when no firewall is stored.
    names.Add(u"None");
    YProfileStore store;
    YProfileKey firewalls(store.GetRootKey(), kFirewallsKey);
    YProfileKeyIterator children(firewalls, false);
    YUnicodeString name;
    while (children.Next(name)) {
        // A subkey that does not pass as a firewall is left out of the list.
        if (FirewallExists(name)) {
            names.Add(name);
        }
    }
    return names.WriteTo(buffer);
}
