// Asking for the credentials a firewall definition lacks.
#include "net/firewall_credentials.h"

#include <atomic>

namespace {

// Fills in the credentials a firewall definition lacks by asking the installed prompt, user name
// first. The prompt pointer is atomic and not owned, so installing and asking may happen on
// different threads.
std::atomic<IFirewallCredentialPrompt*> firewallCredentialPrompt{nullptr};

// Whether the definition lacks the credential (its getter refuses).
bool LacksCredential(IFirewallUI& firewall, FirewallCredential which) {
    YUnicodeStringI held;
    return which == FirewallCredential::Username ? !firewall.GetFirewallUsername(&held)
                                                 : !firewall.GetFirewallPassword(&held);
}

}  // namespace

IFirewallCredentialPrompt* SetFirewallCredentialPrompt(IFirewallCredentialPrompt* prompt) {
    return firewallCredentialPrompt.exchange(prompt);
}

IFirewallCredentialPrompt* GetFirewallCredentialPrompt() {
    return firewallCredentialPrompt.load();
}

namespace net {

bool AskMissingFirewallCredentials(IFirewallUI& firewall) {
    for (const FirewallCredential which :
         {FirewallCredential::Username, FirewallCredential::Password}) {
        if (!LacksCredential(firewall, which)) {
            continue;
        }
        // Looked up anew for each missing credential; a definition that holds both succeeds
        // without a prompt.
        IFirewallCredentialPrompt* prompt = GetFirewallCredentialPrompt();
        if (prompt == nullptr) {
            return false;
        }
        const bool saveAllowed = firewall.MayStoreFirewallCredential(which);
        YUnicodeString entered;
        entered.MakeSecure();
        bool save = false;
        // Cancelling at the password leaves a user name entered just before already handed to the
        // definition.
        if (!prompt->AskFirewallCredential(which, saveAllowed, entered, save)) {
            return false;
        }
        // A ticked box counts only with permission: save true and saveAllowed false passes false.
        firewall.SetFirewallCredential(which, entered, save && saveAllowed);
    }
    return true;
}

}  // namespace net
