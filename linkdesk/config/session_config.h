// SessionConfig: every setting of one session, and the only way the rest of the system
// reads or changes a session. It is the counted ISessionConfig (session_config_interface.h)
// and at the same time one configuration value, so that load, save, checkpoint, roll-back,
// the modified test and apply-delta work on the whole session as on one value.
//
// Members, in the order they are saved, compared and looked up by index: "Is Session", the
// terminal-side holder ("Protocol Name"), the transfer-side holder ("Transfer Protocol
// Name"), the terminal settings (terminal_config.h), then the session's own options in the
// order of their table (session_options.h): 83 in all. Outside them, never stored: the
// temporary and command-line flags, the last-error text, the name and path, and the
// common configuration the two holders share (host, user and firewall).
//
// Options are read and written by their keys: config.Get(opt::DisableZModem), and the
// terminal settings' keys through the session as well: config.Get(opt::Emulation).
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
#include "linkdesk/config/option_record.h"
#include "linkdesk/config/session_config_interface.h"
#include "linkdesk/config/session_options.h"
#include "linkdesk/config/terminal_config.h"

class SessionConfig : public YUnknown<ISessionConfig>, public ScopedOptionRecord<SessionScope> {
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
    bool IsModified() const override { return OptionRecord::IsModified(); }
    // The transfer connection's remote starting folder lives in its plug-in's configuration;
    // it is checkpointed and rolled back with the session's own options.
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
    // The session's own option whose value name equals `name` without regard to case
    // ("Is Session", the table's options and the printer port's settings), or null.
    YProfileData* Lookup(const char16_t* name) const override { return FindOption(name); }

    // --- The configuration value ------------------------------------------------------------
    // The record's ApplyDelta (member by member, when the other session's member is
    // modified) and Lookup by index (member 0-82, null outside).
    using OptionRecord::Lookup;

    // --- Options ----------------------------------------------------------------------------
    // The session's own options by key (the record's Get, Set and Option), and the terminal
    // settings' options by theirs.
    using ScopedOptionRecord::Get;
    using ScopedOptionRecord::Option;
    using ScopedOptionRecord::Set;
    // A tri-state with the global option in place of "use the global setting".
    bool GetResolved(OptionKey<SessionScope, OptionKind::TriState> key) const;
    template <OptionKind K>
    typename OptionKindTraits<K>::Option& Option(OptionKey<TerminalScope, K> key) {
        return terminalConfig_->Option(key);
    }
    template <OptionKind K>
    const typename OptionKindTraits<K>::Option& Option(OptionKey<TerminalScope, K> key) const {
        return terminalConfig_->Option(key);
    }
    template <OptionKind K>
    requires OptionKindWithValue<K>
    typename OptionKindTraits<K>::Value Get(OptionKey<TerminalScope, K> key) const {
        return terminalConfig_->Get(key);
    }
    template <OptionKind K>
    requires OptionKindWithValue<K>
    void Set(OptionKey<TerminalScope, K> key, const typename OptionKindTraits<K>::Value& value) {
        terminalConfig_->Set(key, value);
    }

    // The first that knows the name: the session's own values, the terminal holder, its
    // configuration, the transfer holder, its configuration, the terminal settings, the
    // printer port's settings. Null when none does, with the report (when given) naming it.
    YProfileData* GetOption(const char16_t* name, IReportMessageParams* report = nullptr);
    TerminalConfig& GetTerminalConfig() { return *terminalConfig_; }
    const TerminalConfig& GetTerminalConfig() const { return *terminalConfig_; }

    // --- The relevant side: the terminal side in a terminal program -------------------------
    // The terminal side unless the library's application is another program (its name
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
    bool IsTemporary() const { return temporary_; }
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
    bool LogonListUndecodable() const { return olderListUndecodable_; }

private:
    // The members in their order: "Is Session", the holders, the terminal settings, then
    // the table's other rows.
    void BuildMembers();
    // The load rules of the session's own options (session_config_load.cpp).
    void ApplyLoadRules(YProfileKey* key, bool defaultLayouts);
    void LoadLogonList(YProfileKey* key);
    // The older "Login Script" is no option and is never changed, but it is a secret like
    // the others: read in the encoded form, it is rewritten sealed into the key here. True
    // when there was nothing to write or it was written.
    bool SaveOlderLogonList(YProfileKey& key);
    void ApplyRemoteLayouts(bool defaultLayouts);
    ConnectConfigPtr& Relevant() const;

    YUnicodeString name_;
    YUnicodeString path_;
    bool temporary_ = false;
    bool commandLine_ = false;
    YUnicodeString lastError_;
    YUnicodeString checkpointInitialDirectory_;
    std::unique_ptr<CommonConfig> common_;
    std::unique_ptr<ConnectConfigPtr> terminal_;
    std::unique_ptr<ConnectConfigPtr> transfer_;
    std::unique_ptr<TerminalConfig> terminalConfig_;
    bool olderListUndecodable_ = false;
    // The older "Login Script" when the key holds it in the encoded form.
    std::unique_ptr<YProfileEncodedString> encodedOlderList_;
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
