// The process's firewall credential prompt.
#include "linkdesk/config/firewall_config_prompt.h"

#include <atomic>

namespace {

// Holds the process's one prompt pointer in an atomic, so installing and reading it from different
// threads needs no lock; ownership stays with the installer.
std::atomic<IFirewallCredentialPrompt*> firewallCredentialPrompt{nullptr};

}  // namespace

IFirewallCredentialPrompt* SetFirewallCredentialPrompt(IFirewallCredentialPrompt* prompt) {
    return firewallCredentialPrompt.exchange(prompt);
}

IFirewallCredentialPrompt* GetFirewallCredentialPrompt() {
    return firewallCredentialPrompt.load();
}
