// ISessionConfig: the counted interface through which the rest of the system reads and
// changes one session's settings (session_config.h implements it). Its operations keep
// this declaration order: plug-ins and the programs are built against it.
//
// Kept apart from the implementation so that the session database and the protocol table
// can name it without the settings classes behind it. NullSessionConfig below answers
// every operation neutrally: the base of stand-ins that need only a few of them.
#pragma once

#include "foundation/counted_object.h"
#include "foundation/strings.h"
#include "platform/unknown.h"

class ConnectConfig;
class IBuffer;
class YProfileData;
class YProfileKey;

class ISessionConfig : public platform::IUnknown {
public:
    // True when any value differs from the last load, checkpoint or save.
    virtual bool IsModified() const = 0;
    virtual void Checkpoint() = 0;
    virtual void Rollback() = 0;
    // Writes the changed values into the key (every value when forced); false when a
    // write failed.
    virtual bool Save(YProfileKey* key, bool force) = 0;
    // The path below "Sessions" (folders and name joined by backslashes).
    virtual const YUnicodeString& GetSessionPath() const = 0;
    // Also makes the session one to store, unless it is the Default session.
    virtual void SetSessionPath(const YUnicodeString& path) = 0;
    virtual const YUnicodeString& GetSessionName() const = 0;
    virtual void SetSessionName(const YUnicodeString& name) = 0;
    // The text under the session in the connect dialog: "Hostname: host" (or "Phone
    // number:", "Port:"), then a line feed and the description when there is one.
    virtual YUnicodeString GetConnectDialogDescription() const = 0;
    // A new, independent copy with a count of 1.
    virtual ISessionConfig* Clone() const = 0;
    // Kept for the programs built against this interface; they do nothing.
    virtual void RenameRestartParamsFile(const YUnicodeString& name) = 0;
    virtual void DeleteRestartParamsFile() = 0;
    // A side has a configuration of a protocol other than "None" that can connect.
    virtual bool CanConnectTerminalConfig() const = 0;
    virtual bool CanConnectTransferConfig() const = 0;
    // A side has a configuration and its protocol is not "None".
    virtual bool HasValidTerminalConfig() const = 0;
    virtual bool HasValidTransferConfig() const = 0;
    // The firewall of the relevant side's configuration (empty without one).
    virtual YUnicodeString GetFirewallName() = 0;
    virtual void SetFirewallName(const char16_t* name) = 0;
    virtual void SetTemporaryFirewallName(const char16_t* name) = 0;
    // The current configuration of a side, or null.
    virtual ConnectConfig* GetTermConnectConfig() = 0;
    virtual const ConnectConfig* GetTermConnectConfig() const = 0;
    virtual ConnectConfig* GetTransferConnectConfig() = 0;
    virtual const ConnectConfig* GetTransferConnectConfig() const = 0;
    virtual void SetTerminalProtocol(const char16_t* name) = 0;
    virtual YUnicodeString GetTerminalProtocol() const = 0;
    virtual YUnicodeString GetTransferProtocol() const = 0;
    // Forwarded to the transfer side's configuration.
    virtual void SetInitialDirectory(const char16_t* folder) = 0;
    // The stored firewall names in their list form (session_database.h).
    virtual bool GetSerializedFirewallNames(IBuffer* buffer) = 0;
    // Named "Default" at the path "Default" (exact comparisons).
    virtual bool IsDefaultSession() const = 0;
    // False for a session that is not to be stored (a quick connection).
    virtual bool IsPersistent() const = 0;
    // The session's own value whose name equals `name` without regard to case, or null.
    virtual YProfileData* Lookup(const char16_t* name) const = 0;

protected:
    // Objects are deleted by their last Release (YUnknown's DeleteThis).
    virtual ~ISessionConfig() = default;
};

// A session with no values and no protocols: nothing is stored, every test is false,
// every getter empty or null. Name and path are kept.
class NullSessionConfig : public YUnknown<ISessionConfig> {
public:
    bool IsModified() const override { return false; }
    void Checkpoint() override {}
    void Rollback() override {}
    bool Save(YProfileKey*, bool) override { return true; }
    const YUnicodeString& GetSessionPath() const override { return path_; }
    void SetSessionPath(const YUnicodeString& path) override { path_ = path; }
    const YUnicodeString& GetSessionName() const override { return name_; }
    void SetSessionName(const YUnicodeString& name) override { name_ = name; }
    YUnicodeString GetConnectDialogDescription() const override { return YUnicodeString(); }
    ISessionConfig* Clone() const override { return new NullSessionConfig(*this); }
    void RenameRestartParamsFile(const YUnicodeString&) override {}
    void DeleteRestartParamsFile() override {}
    bool CanConnectTerminalConfig() const override { return false; }
    bool CanConnectTransferConfig() const override { return false; }
    bool HasValidTerminalConfig() const override { return false; }
    bool HasValidTransferConfig() const override { return false; }
    YUnicodeString GetFirewallName() override { return YUnicodeString(); }
    void SetFirewallName(const char16_t*) override {}
    void SetTemporaryFirewallName(const char16_t*) override {}
    ConnectConfig* GetTermConnectConfig() override { return nullptr; }
    const ConnectConfig* GetTermConnectConfig() const override { return nullptr; }
    ConnectConfig* GetTransferConnectConfig() override { return nullptr; }
    const ConnectConfig* GetTransferConnectConfig() const override { return nullptr; }
    void SetTerminalProtocol(const char16_t*) override {}
    YUnicodeString GetTerminalProtocol() const override { return YUnicodeString(); }
    YUnicodeString GetTransferProtocol() const override { return YUnicodeString(); }
    void SetInitialDirectory(const char16_t*) override {}
    bool GetSerializedFirewallNames(IBuffer*) override { return false; }
    bool IsDefaultSession() const override { return false; }
    bool IsPersistent() const override { return true; }
    YProfileData* Lookup(const char16_t*) const override { return nullptr; }

private:
    YUnicodeString path_;
    YUnicodeString name_;
};
