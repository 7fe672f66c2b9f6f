// The credentials a proxy needs and its firewall definition lacks, asked of the user when
// the proxy socket is built (proxy_factory.h), and kept as the user and the administrator
// allow.
//
// The question goes to the process's installed prompt (the firewall user-name and password
// dialogs of the configuration's dialogs), on the thread that builds the socket; one that
// shows a window takes the request to its window's thread. Without an installed prompt
// every request is cancelled, so that nothing waits for a user who cannot answer.
#pragma once

#include "net/firewall_ui.h"

class IFirewallCredentialPrompt {
public:
    // Asks for the credential. True on OK, with the text entered and whether the user ticked
    // the box that keeps it in the definition; `saveAllowed` false means the box is offered
    // cleared and disabled (the administrator forbids keeping it). False on Cancel.
    virtual bool AskFirewallCredential(FirewallCredential which, bool saveAllowed,
                                       YUnicodeString& text, bool& save) = 0;

protected:
    ~IFirewallCredentialPrompt() = default;
};

// Installs the process's prompt (null: none) and returns the one installed before. The
// prompt must outlive its installation.
IFirewallCredentialPrompt* SetFirewallCredentialPrompt(IFirewallCredentialPrompt* prompt);
IFirewallCredentialPrompt* GetFirewallCredentialPrompt();

namespace net {

// Asks for the user name, then the password, each when the definition lacks one its type
// needs, and hands each answer to the definition (kept there when the user ticked the box
// and the administrator allows it). False when the user cancelled (nothing further is
// asked) or no prompt is installed; the socket is then built with what the definition holds.
bool AskMissingFirewallCredentials(IFirewallUI& firewall);

}  // namespace net
