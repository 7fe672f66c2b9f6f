// A firewall definition's user name and password for the proxy sockets, asked for when the
// type needs them and the definition has none.
#include "linkdesk/config/firewall_config.h"
#include "linkdesk/config/firewall_config_store.h"
#include "linkdesk/config/remote_host_config.h"

// Answers a proxy socket's request for a user name or password from what the definition holds, the
// temporary value before the stored one, and otherwise asks the installed prompt. What the user
// enters is kept as stored or temporary, so later requests need not ask again. A missing prompt or
// a cancel gives false and leaves `out` unwritten.
bool FirewallConfig::GetCredential(FirewallCredential which, IString* out) {
    const bool user = which == FirewallCredential::Username;
    YProfileString& stored = user ? static_cast<YProfileString&>(user_) : password_;
    YUnicodeString& temporary = user ? temporaryUser_ : temporaryPassword_;
    if (!stored.GetValue().IsEmpty() || !temporary.IsEmpty() || !NeedsCredentials()) {
        const YUnicodeString& text = temporary.IsEmpty() ? stored.GetValue() : temporary;
        out->Assign(text, text.GetLength(), true);
        return true;
    }
    IFirewallCredentialPrompt* prompt = GetFirewallCredentialPrompt();
    if (!prompt) {
        return false;
    }
    const bool saveAllowed = user ? CanSaveUsernames(nullptr) : CanSavePasswords(nullptr, false);
    YUnicodeString entered;
    entered.MakeSecure();
    bool save = false;
    if (!prompt->AskFirewallCredential(which, saveAllowed, entered, save)) {
        return false;
    }
    // The policy is tested again here, so a prompt that returns a ticked box despite the ban still
    // yields only a temporary credential.
    if (save && saveAllowed) {
        stored.SetValue(entered);
        SaveFirewallConfig(*this, true);
    } else {
        temporary = entered;
    }
    out->Assign(entered, entered.GetLength(), true);
    return true;
}
