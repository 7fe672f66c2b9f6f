// ConnectConfig: the base of every protocol's settings object. A protocol plug-in's
// configuration factory (protocol_table.h) returns a class derived from it, and the rest of
// the system reads host, port, user, firewall and command-line arguments of a session only
// through its virtual operations. Every operation has a neutral answer here (nothing done,
// empty, null, 0, port -1), so a plug-in overrides only what its protocol has; only Clone
// has none, since the base cannot copy a derived object.
//
// A configuration is counted (one reference at construction; the last Release deletes it)
// and is a YProfileData whose values are those of its derived class; the base stores none.
// The operations keep this declaration order: plug-ins are built against this header.
//
// The values that every protocol of a session shares (host, user, firewall) live in the
// session's common configuration (common_config.h); when the protocol of a session changes,
// the old configuration leaves what the new one may take over in a carry-over map.
#pragma once

#include "foundation/counted_object.h"
#include "foundation/list.h"
#include "foundation/map.h"
#include "foundation/strings.h"
#include "platform/types.h"
#include "profile/profile_data.h"

namespace platform {
class Dialog;
class Wnd;
}  // namespace platform

class FirewallConfig;
class ICommonConfig;
class SessionConfig;
class YPluginDialog;

// The values one protocol's configuration hands to the next when a session changes
// protocol: keys and texts chosen by the configurations. The map owns its texts, so nothing
// in it outlives or dangles from the configuration that wrote it.
using ConnectCarryOverMap = YMap<YUnicodeString, YUnicodeString>;

// An object that shows prompts on behalf of a window.
class IParentable {
public:
    // The window prompts should be owned by, or null when none is set.
    virtual platform::Wnd* GetParentWindow() const = 0;
    virtual void SetParentWindow(platform::Wnd* parent) = 0;

protected:
    ~IParentable() = default;
};

class ConnectConfig : public YProfileData, public YUnknown<platform::IUnknown>, public IParentable {
public:
    // The parent window is the main window of the constructing thread (null when none).
    ConnectConfig();
    // Copies the flags, the trace level and the parent window; the count starts at 1.
    ConnectConfig(const ConnectConfig& other);
    ConnectConfig& operator=(const ConnectConfig&) = delete;
    ~ConnectConfig() override;

    // --- The configuration value (neutral: nothing stored, never modified) -----------------
    // Save calls only the save hook and succeeds.
    bool Save(YProfileKey* key, bool force) override;
    bool IsModified() const override;
    void Checkpoint() override;
    void Rollback() override;
    void ApplyDelta(const YProfileData* source) override;
    // Null: the base has no members.
    YProfileData* Lookup(int index) override;

    // --- Protocol settings -----------------------------------------------------------------
    // The value of that name, or null.
    virtual YProfileData* Lookup(const char16_t* name) const;
    // The option of that name, as a script or the session asks for it; Lookup here.
    virtual YProfileData* GetOption(const char16_t* name) const;
    // A copy with one reference that shares `common` in place of this one's common object.
    virtual ConnectConfig* Clone(ICommonConfig* common) const = 0;
    // Leave the values shared between protocols in the map, and take them from it.
    virtual void SaveToMap(ConnectCarryOverMap& map);
    virtual void LoadFromMap(const ConnectCarryOverMap& map);
    // Copies the files the settings name into the folder and points the settings there.
    virtual void CopyAndUpdatePaths(const YUnicodeString& folder);
    // Takes the protocol's arguments out of a command line.
    virtual void ProcessCommandLine(YList<YUnicodeString>& arguments);
    // Non-zero when the settings suffice to connect.
    virtual int CanConnect() const;
    virtual YUnicodeString GetHostname() const;
    virtual void SetHostname(const char16_t* host);
    virtual YUnicodeString GetUsername() const;
    virtual YUnicodeString GetPassword() const;
    // A new firewall definition with one reference for the caller, or null.
    virtual FirewallConfig* GetFirewall();
    virtual YUnicodeString GetFirewallName();
    virtual void SetFirewallName(const char16_t* name);
    // A firewall for this run only, never stored.
    virtual void SetTemporaryFirewallName(const char16_t* name);
    // The settings as arguments of a sibling program.
    virtual YUnicodeString CommandLine();
    // -1 when the protocol has no port.
    virtual int GetPort() const;
    virtual void SetPassword(const char16_t* password);
    virtual void SetTemporaryPassword(const char16_t* password);
    virtual void SetPort(int port);
    // Whether a usable password is present.
    virtual void SetPasswordValid(bool valid);
    virtual bool IsPasswordValid() const;
    // Null when the protocol has no account.
    virtual const char16_t* GetAccount() const;
    virtual void SetUsername(const char16_t* user);
    virtual void SetInitialDirectory(const char16_t* folder);
    virtual YUnicodeString GetInitialDirectory() const;
    virtual void SetAccount(const char16_t* account);
    virtual int GetDataConnectionType() const;
    virtual bool IsCertificateVerificationDisabled() const;
    virtual platform::ULONG GetListFlags() const;
    virtual void IsAnonymousLogin(bool anonymous);
    virtual bool IsAnonymousLogin() const;
    virtual bool UseDataConnectionType() const;
    // The dialog that edits the protocol's shell command, or null.
    virtual YPluginDialog* CreateShellCommandDialog(platform::Dialog* parent,
                                                    SessionConfig* session);
    // Whether authentication prompts show inside the terminal window.
    virtual bool GetAuthPromptsInWindow() const;

    // --- IParentable -----------------------------------------------------------------------
    // The parent window itself: the window core keeps no record of which pop-up of a
    // window was active last.
    platform::Wnd* GetParentWindow() const override;
    void SetParentWindow(platform::Wnd* parent) override;

    // Set when the configuration belongs to the Default session edited as such; passed on
    // to the next configuration when the protocol changes.
    int IsDefaultSession() const { return defaultSession_; }
    void SetDefaultSession(int flag) { defaultSession_ = flag; }
    // Set when the session's command line passes the connection's own arguments rather
    // than the session's path.
    int PassParameters() const { return passParameters_; }
    void SetPassParameters(int flag) { passParameters_ = flag; }
    // The protocol trace the program asks for before it connects; only plug-ins read it.
    int GetTraceLevel() const { return traceLevel_; }
    void SetTraceLevel(int level) { traceLevel_ = level; }

private:
    int defaultSession_ = 0;
    int passParameters_ = 0;
    int traceLevel_ = 0;
    platform::Wnd* parent_ = nullptr;
};
