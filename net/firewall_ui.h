// IFirewallUI: the view of a firewall definition (a named proxy definition) that the proxy
// sockets take their settings from, once, when they are built. FirewallConfig implements it.
//
// Kept free of the configuration classes so that the network layer can use it alone.
#pragma once

#include "foundation/interfaces.h"
#include "foundation/strings.h"
#include "platform/types.h"
#include "platform/unknown.h"

class YProfileData;

enum class FirewallCredential {
    Username,
    Password,
};

class IFirewallUI : public platform::IUnknown {
public:
    // The stored type name ("SOCKSv5", ...), to be compared without regard to case.
    virtual YUnicodeString GetFirewallType() = 0;
    // The proxy's host name, as narrow text in the ANSI code page.
    virtual YString GetFirewallHostname() = 0;
    // The proxy's port; 0 when the stored port lies outside 1-65535, so that a damaged
    // definition never reaches another port.
    virtual platform::WORD GetFirewallPort() = 0;
    // The user name and the password the definition holds, written (secure) into `out`.
    // False, with nothing written, when its type needs one and it holds none: the code
    // that builds the proxy socket then asks the user (firewall_credentials.h).
    virtual bool GetFirewallUsername(IString* out) = 0;
    virtual bool GetFirewallPassword(IString* out) = 0;
    // The generic proxy's prompt and command template, as narrow text in the ANSI code page.
    virtual YString GetFirewallPrompt() = 0;
    virtual YString GetFirewallCommand() = 0;
    // The option stored under `name` (compared without regard to case); null when none.
    virtual YProfileData* Lookup(const char16_t* name) = 0;

    // Whether the administrator lets the definition keep a credential the user gives. A
    // definition that keeps none answers false.
    virtual bool MayStoreFirewallCredential(FirewallCredential) { return false; }
    // Takes a credential the user gave: with `store`, kept in the definition (saving the
    // definition is its owner's, once the prompts were answered); otherwise held for this
    // object's life only. False when it could not be taken.
    virtual bool SetFirewallCredential(FirewallCredential, const YUnicodeString&, bool) {
        return false;
    }

protected:
    ~IFirewallUI() = default;
};
