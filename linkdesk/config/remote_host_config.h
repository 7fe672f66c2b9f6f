// The remote host settings every protocol of a session shares: the host name, the name of
// the firewall to connect through and the user name, stored in the session's key as
// "Hostname", "Firewall Name" and "Username" (the rows of remote_host_options.h). The session's
// common configuration makes one RemoteHostConfig and hands it, counted, to each protocol's
// configuration, so a change of protocol keeps them.
//
// The firewall name resolves to a firewall definition (firewall_config_store.h): the
// temporary name when one is set (a firewall for this run only, never stored), else the
// stored name. It is resolved again whenever either name changes.
#pragma once

#include "foundation/counted_object.h"
#include "linkdesk/config/firewall_config.h"
#include "linkdesk/config/remote_host_options.h"

// An object that makes a copy of itself.
class IClonable {
public:
    // A new copy with one reference, owned by the caller.
    virtual IClonable* Clone() = 0;

protected:
    ~IClonable() = default;
};

class IRemoteHostConfig : public platform::IUnknown, public IClonable {
public:
    // The own value of that name (without regard to case), else the resolved firewall's
    // option of that name; null when neither has one.
    virtual YProfileData* GetOption(const char16_t* name) = 0;
    virtual YUnicodeString GetHostname() = 0;
    virtual void SetHostname(const char16_t* host) = 0;
    // The resolved firewall with a reference for the caller, or null.
    virtual FirewallConfig* GetFirewall() = 0;
    // The temporary firewall name when it is not empty, else the stored one.
    virtual YUnicodeString GetFirewallName() = 0;
    // Set the stored or the temporary name, then resolve the firewall again.
    virtual void SetFirewallName(const char16_t* name) = 0;
    virtual void SetTemporaryFirewallName(const char16_t* name) = 0;
    virtual YUnicodeString GetUsername() = 0;
    virtual void SetUsername(const char16_t* user) = 0;
    // Whether the administrator lets the configuration of `application` (null: the
    // library's application) keep user names, and passwords
    // (linkdesk/values/credential_policies.h); passwords never when `checkGlobal` is set and
    // the global option "Auto Save Options" is off.
    virtual bool CanSaveUsernames(const char16_t* application) = 0;
    virtual bool CanSavePasswords(const char16_t* application, bool checkGlobal) = 0;
    // The own value of that name (without regard to case), or null.
    virtual YProfileData* Lookup(const char16_t* name) = 0;
};

inline constexpr char16_t kDefaultTerminalFirewallName[] = u"DefaultTerminalFirewall";

class RemoteHostConfig : public YUnknown<IRemoteHostConfig>,
                         public ScopedOptionRecord<RemoteHostScope> {
public:
    // Loads the three values from `key` (null: defaults). "Firewall Name" defaults to
    // "DefaultTerminalFirewall" for an older session that holds a non-zero "Use Firewall",
    // else to "None". A user name that policy forbids keeping loads empty, so that the
    // next save stores it empty.
    explicit RemoteHostConfig(YProfileKey* key);
    // Copies the values with their checkpoints; the temporary firewall name is not
    // inherited, and the firewall is resolved anew from the stored name.
    RemoteHostConfig(const RemoteHostConfig& other);
    RemoteHostConfig& operator=(const RemoteHostConfig&) = delete;
    ~RemoteHostConfig() override;

    // --- IRemoteHostConfig ------------------------------------------------------------------
    RemoteHostConfig* Clone() override;
    YProfileData* GetOption(const char16_t* name) override;
    YUnicodeString GetHostname() override { return Get(opt::Hostname); }
    void SetHostname(const char16_t* host) override { Set(opt::Hostname, YUnicodeString(host)); }
    FirewallConfig* GetFirewall() override;
    YUnicodeString GetFirewallName() override;
    void SetFirewallName(const char16_t* name) override;
    void SetTemporaryFirewallName(const char16_t* name) override;
    YUnicodeString GetUsername() override { return Get(opt::Username); }
    void SetUsername(const char16_t* user) override;
    bool CanSaveUsernames(const char16_t* application) override;
    bool CanSavePasswords(const char16_t* application, bool checkGlobal) override;
    YProfileData* Lookup(const char16_t* name) override { return FindOption(name); }

    // --- The configuration value over "Hostname", "Firewall Name", "Username" -------------
    // The record's life cycle; Rollback and ApplyDelta resolve the firewall again when its
    // name changed.
    void Rollback() override;
    void ApplyDelta(const YProfileData* source) override;
    using OptionRecord::Lookup;

private:
    void ResolveFirewall();
    void ResolveFirewallIfRenamed(const YUnicodeString& before);

    YUnicodeString temporaryFirewallName_;
    YUnknownPointer<FirewallConfig> firewall_;
};
