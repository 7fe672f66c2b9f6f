// The global configuration: the options of the whole program (key "Global" of the
// configuration store, table in global_options.h), the printer's serial settings, the
// colour schemes and the QuickSync settings, as one counted object that is also one
// configuration value.
//
// One instance per process is handed out by GetGlobalConfig as a counted reference.
// ReloadGlobalConfig builds a new instance from the store and publishes it; holders of the
// old instance keep a valid object until they release it.
//
// Thread discipline: every read and every change of the options of a published instance
// holds the configuration lock (YLock on the instance: Lock and Unlock forward to the one
// process-wide recursive lock), and so does every publication (get, reload, reset, save,
// merge). An instance is never changed by a reload: a reload builds a new one and swaps
// the published pointer under the lock, so a thread that holds the old instance reads an
// object that no thread writes any more. A separate instance (CreateGlobalConfig) belongs
// to its creator's thread.
//
// Loading: a missing value takes its default and is written at the next save; a stored
// number outside its range is used as the nearer bound but is saved back as it was stored
// unless the user changes it; values the catalogue does not know stay in the store.
//
// The QuickSync settings live under the top-level key "QuickSync" of the default store,
// outside the option table: they are loaded with the options, written by Save(force) only
// when they were changed, and read again by Merge.
#pragma once

#include <array>

#include "foundation/counted_object.h"
#include "foundation/interfaces.h"
#include "foundation/locks.h"
#include "linkdesk/config/color_scheme_list.h"
#include "linkdesk/config/global_options.h"
#include "linkdesk/config/option_record.h"
#include "linkdesk/config/synchronize_profile.h"
#include "linkdesk/values/serial_device_config.h"

// The sets of options a host may fill with values meant for this run only; Save then
// writes their stored values, not these.
enum class GlobalTemporaryValues : int {
    TransferType,     // "Transfer Type"
    OverwriteAction,  // "Overwrite Action"
    LogFile,          // "Enable Log File" and "Log File"
    Retry,            // "Retry Attempts" and "Retry Delay"
};

class GlobalConfig : public YUnknown<ISynchObject>, public ScopedOptionRecord<GlobalScope> {
public:
    // Loads every option from `key` (null: every option takes its default). The
    // application's name decides between the terminal and the file-transfer keys (the
    // latter when it does not contain "Ondrel").
    GlobalConfig(YProfileKey* key, const YUnicodeString& applicationName);
    GlobalConfig(const GlobalConfig&) = delete;
    GlobalConfig& operator=(const GlobalConfig&) = delete;
    ~GlobalConfig() override;

    // The process-wide configuration lock.
    platform::DWORD Lock() override;
    void Unlock() override;

    // --- The configuration value over the option table --------------------------------------
    // The record's Save, IsModified, Checkpoint, Rollback, ApplyDelta and Lookup (by index)
    // over the option table: every row but "Line Send Delay" and "Character Send Delay".
    // Save (key, force) saves the table into `key` (the colour schemes into their own
    // top-level key) and flushes it: true when every value reached the store; a failed save
    // writes nothing into `key`.
    using OptionRecord::Save;
    int GetOptionCount() const { return GetMemberCount(); }

    // Saves into the key "Global" of the default store: the temporary values rolled back,
    // the explorer-frame states rebuilt from their numbers, the QuickSync settings when
    // they were changed, then the option table. True when all of it reached the store.
    bool Save(bool force = false);
    // Every option of the table whose value `key` holds takes that value as its current
    // and checkpointed value, unmodified (a settings import); the window transparency, the
    // right-click marker and the toolbar-file markers are left alone. The QuickSync
    // settings are then read again from their own key of the default store.
    void Merge(YProfileKey& key);

    // The option whose stored name equals `name` without regard to case: the option table,
    // then the printer's serial settings; null when none does ("Line Send Delay" and
    // "Character Send Delay" are not in the table), with the report (when given) naming it.
    YProfileData* GetOption(const char16_t* name, IReportMessageParams* report = nullptr) {
        return FindOption(name, report);
    }

    ProfileColorSchemeList& GetColorSchemes() { return Option(opt::global::ColorSchemes); }
    YSerialDeviceConfig& GetPrinterSerialSettings() {
        return Option(opt::global::PrinterPortSettings);
    }
    SynchronizeProfile& GetQuickSync() { return quickSync_; }

    static platform::UINT GetGlobalConfigChangeMessage();
    static platform::UINT GetKindrowShowSelectionMessage();

    bool DisableAllScripting() const { return scriptingDisabled_; }
    void SetDisableAllScripting(bool disabled) { scriptingDisabled_ = disabled; }
    // Both window transparencies are 255.
    bool IsAlwaysOpaque() const;
    bool InstalledFtpSites() const { return Get(opt::global::InstalledFtpSites); }
    void InstalledFtpSites(bool installed) { Set(opt::global::InstalledFtpSites, installed); }

    void SetTemporaryValues(GlobalTemporaryValues which, bool temporary);
    // True when the options that exist once per product use the file-transfer program's
    // keys (" FRW", "FRW ").
    bool UsesTransferKeys() const { return transferProgram_; }

    // One-shot requests of the web-browser page (make this program the default Telnet,
    // SSH1 and SSH2 application); not stored.
    bool makeDefaultTelnetApplication = false;
    bool makeDefaultSsh1Application = false;
    bool makeDefaultSsh2Application = false;

    // --- The connect dialog's options ---------------------------------------------------------
    bool GetShowConnectDialog() const { return Get(opt::global::ShowConnectDialog); }
    void SetShowConnectDialog(bool on) { Set(opt::global::ShowConnectDialog, on); }
    bool GetShowDetailsOnConnectDialog() const {
        return Get(opt::global::ShowDetailsOnConnectDialog);
    }
    void SetShowDetailsOnConnectDialog(bool on) {
        Set(opt::global::ShowDetailsOnConnectDialog, on);
    }
    bool GetShowQuickConnectDialog() const { return Get(opt::global::ShowQuickConnectDialog); }
    void SetShowQuickConnectDialog(bool on) { Set(opt::global::ShowQuickConnectDialog, on); }
    bool GetShowTransferOnlySessions() const { return Get(opt::global::ShowTransferOnlySessions); }
    void SetShowTransferOnlySessions(bool on) { Set(opt::global::ShowTransferOnlySessions, on); }
    bool GetShowTerminalOnlySessions() const { return Get(opt::global::ShowTerminalOnlySessions); }
    void SetShowTerminalOnlySessions(bool on) { Set(opt::global::ShowTerminalOnlySessions, on); }
    bool GetSortAlphabetical() const { return Get(opt::global::SortAlphabetical); }
    void SetSortAlphabetical(bool on) { Set(opt::global::SortAlphabetical, on); }
    bool GetIsExpanded() const { return Get(opt::global::IsExpanded); }
    void SetIsExpanded(bool on) { Set(opt::global::IsExpanded, on); }
    bool GetAutoSaveOptions() const { return Get(opt::global::AutoSaveOptions); }
    YUnicodeString GetSessionOptionsTreeSelected() const {
        return Get(opt::global::SessionOptionsTreeSelected);
    }
    void SetSessionOptionsTreeSelected(const YUnicodeString& path) {
        Set(opt::global::SessionOptionsTreeSelected, path);
    }
    YUnicodeString GetConnectExpandPath() const { return Get(opt::global::ConnectExpandPath); }
    void SetConnectExpandPath(const YUnicodeString& path) {
        Set(opt::global::ConnectExpandPath, path);
    }
    bool GetSaveConnectDialogFolderState() const {
        return Get(opt::global::SaveConnectDialogFolderState) != 0;
    }
    platform::WINDOWPLACEMENT GetConnectDialogSize() const {
        return Get(opt::global::ConnectDialogSize);
    }
    void SetConnectDialogSize(const platform::WINDOWPLACEMENT& placement) {
        Set(opt::global::ConnectDialogSize, placement);
    }

protected:
    const char16_t* StoredName(const OptionRow& row) const override;

private:
    void ApplyLoadRules(YProfileKey* key, bool versionExisted);
    void LoadQuickSync();

    SynchronizeProfile quickSync_;
    bool transferProgram_ = false;
    bool scriptingDisabled_ = false;
    std::array<bool, 4> temporary_{};
};

// --- The process's instance -----------------------------------------------------------------

// The process-wide configuration lock (recursive), shared by every GlobalConfig.
YCriticalSection& GlobalConfigLock();

// The published instance, created from the key "Global" of the default store on the
// first call.
YUnknownPointer<GlobalConfig> GetGlobalConfig();
// Builds a new instance from the store and publishes it in place of the current one (when
// there is one); returns the new one.
YUnknownPointer<GlobalConfig> ReloadGlobalConfig();
// Drops the published instance: the next GetGlobalConfig reads the store again.
void ResetGlobalConfig();
// Saves the published instance (when there is one). A save that fails is reported once,
// naming the file (settings_not_saved.h).
bool SaveGlobalConfig(bool force);
// Merges the values of `key` into the published instance (GlobalConfig::Merge).
void MergeGlobalConfig(YProfileKey& key);
// A separate configuration loaded from `key`, owned by the caller.
YUnknownPointer<GlobalConfig> CreateGlobalConfig(YProfileKey* key);
