// SessionConfig: every setting of one session, and the only way the rest of the system
// reads or changes a session. It is the counted ISessionConfig (session_config_interface.h)
// and at the same time one configuration value, so that load, save, checkpoint, roll-back,
// the modified test and apply-delta work on the whole session as on one value.
//
// Members, in the order they are saved, compared and looked up by index: "Is Session", the
// terminal-side holder ("Protocol Name"), the transfer-side holder ("Transfer Protocol
// Name"), the terminal settings (terminal_config.h), then the session's own options in the
// order of their catalogue (session_options.h): 83 in all. Outside them, never stored: the
// temporary and command-line flags, the last-error text, the name and path, and the
// common configuration the two holders share (host, user and firewall).
//
// Loading never fails and never writes, with one exception kept on purpose: constructing
// the session "Default" without a key when the store has none stores it, so that a Default
// session always exists. Used by one thread at a time; only the count is interlocked.
#pragma once

#include <memory>

#include "foundation/counted_object.h"
#include "foundation/report.h"
#include "linkdesk/config/common_config.h"
#include "linkdesk/config/connect_config_ptr.h"
#include "linkdesk/config/expect_send.h"
#include "linkdesk/config/session_config_interface.h"
#include "linkdesk/config/session_options.h"
#include "linkdesk/config/terminal_config.h"

class SessionConfig : public YUnknown<ISessionConfig>, public YProfileData {
public:
    static constexpr int kMemberCount = 83;

    // Loads the session named `name` from the key (null: every default); its path is the
    // name. See above for "Default".
    SessionConfig(const YUnicodeString& name, YProfileKey* key);
    // Copies every value, flag, name and path; the common configuration is cloned and each
    // holder clones only its current configuration onto it.
    SessionConfig(const SessionConfig& other);
    SessionConfig& operator=(const SessionConfig&) = delete;
    ~SessionConfig() override;

    // --- ISessionConfig ---------------------------------------------------------------------
    bool IsModified() const override;
    void Checkpoint() override;
    void Rollback() override;
    // Saves every member into the key and flushes it: true when the values reached the
    // store. A save that fails writes nothing (profile/profile_members.h).
    bool Save(YProfileKey* key, bool force) override;
    const YUnicodeString& GetSessionPath() const override { return path_; }
    void SetSessionPath(const YUnicodeString& path) override;
    const YUnicodeString& GetSessionName() const override { return name_; }
    void SetSessionName(const YUnicodeString& name) override { name_ = name; }
    YUnicodeString GetConnectDialogDescription() const override;
    ISessionConfig* Clone() const override;
    void RenameRestartParamsFile(const YUnicodeString&) override {}
    void DeleteRestartParamsFile() override {}
    bool CanConnectTerminalConfig() const override;
    bool CanConnectTransferConfig() const override;
    bool HasValidTerminalConfig() const override;
    bool HasValidTransferConfig() const override;
    YUnicodeString GetFirewallName() override;
    void SetFirewallName(const char16_t* name) override;
    void SetTemporaryFirewallName(const char16_t* name) override;
    ConnectConfig* GetTermConnectConfig() override { return terminal_->GetConnectConfig(); }
    const ConnectConfig* GetTermConnectConfig() const override {
        return terminal_->GetConnectConfig();
    }
    ConnectConfig* GetTransferConnectConfig() override { return transfer_->GetConnectConfig(); }
    const ConnectConfig* GetTransferConnectConfig() const override {
        return transfer_->GetConnectConfig();
    }
    void SetTerminalProtocol(const char16_t* name) override;
    YUnicodeString GetTerminalProtocol() const override { return terminal_->Protocol(); }
    YUnicodeString GetTransferProtocol() const override { return transfer_->Protocol(); }
    void SetInitialDirectory(const char16_t* folder) override;
    bool GetSerializedFirewallNames(IBuffer* buffer) override;
    bool IsDefaultSession() const override;
    bool IsPersistent() const override { return !temporary_; }
    // The member whose value name equals `name` without regard to case (the session's own
    // options and "Is Session"), or null.
    YProfileData* Lookup(const char16_t* name) const override;

    // --- The configuration value ------------------------------------------------------------
    // Member by member, when the other session's member is modified.
    void ApplyDelta(const YProfileData* source) override;
    // Member `index` (0-82), null outside.
    YProfileData* Lookup(int index) override;

    // --- Options by name --------------------------------------------------------------------
    // The first that knows the name: the session's own values, the terminal holder, its
    // configuration, the transfer holder, its configuration, the terminal settings, the
    // printer port's settings. Null when none does.
    YProfileData* GetOption(const char16_t* name);
    // Typed reads and writes of options by name (false, 0 or empty for a name of another
    // kind). A switch reads as on when it is a flag that is on, a tri-state that is on or a
    // number that is not 0 (some switches are stored as numbers). A write changes the
    // current value only.
    bool GetFlag(const char16_t* name) const;
    void SetFlag(const char16_t* name, bool value);
    int GetNumber(const char16_t* name) const;
    void SetNumber(const char16_t* name, int value);
    YUnicodeString GetText(const char16_t* name) const;
    void SetText(const char16_t* name, const YUnicodeString& value);
    TerminalConfig& GetTerminalConfig() { return *terminalConfig_; }
    const TerminalConfig& GetTerminalConfig() const { return *terminalConfig_; }
    const SessionOptions& GetOptions() const { return *options_; }

    // --- The relevant side: the terminal side in a terminal program -------------------------
    // The terminal side unless the registered application is another program (its name
    // holds neither "Ondrel" nor "Quelltern").
    static bool TerminalSideIsRelevant();
    YUnicodeString GetRelevantProtocol() const;
    void SetRelevantProtocol(const char16_t* name);
    ConnectConfig* GetRelevantConnectConfig() const;
    void SetTransferProtocol(const char16_t* name);
    // The transfer holder becomes a copy of the other session's, on this session's common
    // configuration.
    void SetTransferConnectConfig(const SessionConfig* other);
    YUnicodeString HostAddress() const;
    int HostPort() const;
    // 1 when an FTP kind of transfer logs in as "anonymous" or "ftp", else 0.
    int IsAnonymousLogin() const;
    YUnicodeString GetInitialDirectory() const;
    // Stores the flag in the relevant configuration's Default-session flag.
    void IsDefaultSession(int flag);
    const char16_t* GetLastErrorMessage() const { return lastError_; }

    bool GetShiftForcesLocalMouse() const;
    void SetShiftForcesLocalMouse(bool on);
    // The options "Initial Local Directory", "Last Directory" and "File Creation Mask".
    YProfileString& GetLocalDirectory();
    YProfileString& GetLastDirectory();
    YProfileString& GetUMask();

    // Not stored: a session for this run only (a quick connection).
    void SetTemporary(bool temporary) { temporary_ = temporary; }
    bool IsCommandLine() const { return commandLine_; }
    void SetCommandLine(bool commandLine) { commandLine_ = commandLine; }

    // --- Paths ------------------------------------------------------------------------------
    // The path with its variables replaced (path_variables.h), with the relevant side's
    // host and the session's name; the current time.
    YUnicodeString ExpandPath(const YUnicodeString& path) const;
    // `expanded`'s expansion equals `other` (not expanded) without regard to case.
    bool ExpandedPathEqual(const YUnicodeString& expanded, const YUnicodeString& other) const;
    // The log file name of the pattern (or of "Log Filename") at the local time. Empty, with
    // the failure in the report (when given), for an unknown field, a '%' at the end, or a
    // name longer than a path may be.
    YUnicodeString GetExpandedLogFilename(IReportMessageParams* report = nullptr) const;
    YUnicodeString GetExpandedLogFilename(const YUnicodeString& pattern,
                                          IReportMessageParams* report = nullptr) const;
    // The arguments that open this session in a sibling program: the connection's own
    // (after "/FIREWALL " when a firewall is chosen) for a session that passes them and can
    // connect, else /S "path".
    YUnicodeString CommandLine();
    // Copies the files every stored session names into the U3 folder and points the
    // sessions at the copies (session_config_u3.cpp). False when something was not moved.
    static bool CopySessionFilesAndUpdatePaths();

    // --- The logon list ---------------------------------------------------------------------
    // Appends the stored list's items.
    void GetExpectSendScript(ExpectSendList& items) const;
    void SetExpectSendScript(const ExpectSendList& items);
    // True when an older stored logon list could not be decoded here and loaded empty.
    bool LogonListUndecodable() const { return options_->OlderLogonListUndecodable(); }

private:
    void BuildMembers();
    ConnectConfigPtr& Relevant() const;
    template <class Option>
    Option& OptionAs(const char16_t* name) const {
        return *options_->As<Option>(name);
    }

    YUnicodeString name_;
    YUnicodeString path_;
    bool temporary_ = false;
    bool commandLine_ = false;
    YUnicodeString lastError_;
    std::unique_ptr<CommonConfig> common_;
    YProfile<bool> isSession_;
    std::unique_ptr<ConnectConfigPtr> terminal_;
    std::unique_ptr<ConnectConfigPtr> transfer_;
    std::unique_ptr<TerminalConfig> terminalConfig_;
    std::unique_ptr<SessionOptions> options_;
    std::vector<YProfileData*> members_;  // the 83 members in order
};

// A new session of that name loaded from the key (null: defaults), with a count of 1.
ISessionConfig* CreateSessionConfig(const char16_t* name, YProfileKey* key);
// A session for a transfer URL or a host name, made from the Default session: the host,
// port, user, password and folder from the URL (a host name alone keeps the Default
// session's transfer protocol), `transferType` 1 (ASCII), 2 (binary) or -1. Null with the
// failure in the report (0xE1040067, 0xE1040068, 0xE1040069, LDK_E_PROTOCOL_NOT_SUPPORTED);
// a result leaves the report at 0.
ISessionConfig* CreateSessionConfig(const char16_t* text, int& transferType,
                                    YReportMessageParams& report);
