// The request for a firewall credential that a definition lacks: when a proxy socket asks a
// definition whose type needs a user name and password for one it does not hold, the
// definition asks the installed prompt (the firewall user-name and password dialogs).
//
// The prompt runs on the thread that asked for the credential; one that shows a window
// takes the request to its window's thread. Without an installed prompt every request is
// cancelled, so that nothing waits for a user who cannot answer.
#pragma once

#include "foundation/strings.h"

enum class FirewallCredential {
    Username,
    Password,
};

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
