// The global configuration: the options of the whole program (key "Global" of the
// configuration store, catalogue in global_options.h), the printer's serial settings, the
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
#include <memory>
#include <vector>

#include "foundation/counted_object.h"
#include "foundation/interfaces.h"
#include "foundation/locks.h"
#include "linkdesk/config/color_scheme_list.h"
#include "linkdesk/config/global_options.h"
#include "linkdesk/config/synchronize_profile.h"
#include "linkdesk/values/profile_dword.h"
#include "linkdesk/values/serial_device_config.h"
#include "linkdesk/values/text_states.h"

// The sets of options a host may fill with values meant for this run only; Save then
// writes their stored values, not these.
enum class GlobalTemporaryValues : int {
    TransferType,     // "Transfer Type"
    OverwriteAction,  // "Overwrite Action"
    LogFile,          // "Enable Log File" and "Log File"
    Retry,            // "Retry Attempts" and "Retry Delay"
};

class GlobalConfig : public YUnknown<ISynchObject>, public YProfileData {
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
    // Saves the option table into `key` (the colour schemes into their own top-level key)
    // and flushes it: true when every value reached the store; a failed save writes nothing
    // into `key`.
    bool Save(YProfileKey* key, bool force) override;
    bool IsModified() const override;
    void Checkpoint() override;
    void Rollback() override;
    // Takes, entry by entry, the other configuration's entries that are modified.
    void ApplyDelta(const YProfileData* source) override;
    // Entry `index` of the option table; null outside.
    YProfileData* Lookup(int index) override;
    int GetOptionCount() const { return static_cast<int>(table_.size()); }

    // Saves into the key "Global" of the default store: the temporary values rolled back,
    // the explorer-frame states rebuilt from their numbers, the QuickSync settings when
    // they were changed, then the option table. True when all of it reached the store.
    bool Save(bool force = false);
    // Every option of the catalogue whose value `key` holds takes that value as its current
    // and checkpointed value, unmodified (a settings import); the window transparency, the
    // right-click marker and the toolbar-file markers are left alone. The QuickSync
    // settings are then read again from their own key of the default store.
    void Merge(YProfileKey& key);

    // The option whose stored name equals `name` without regard to case: the option table,
    // then the printer's serial settings; null when none does ("Line Send Delay" and
    // "Character Send Delay" are not in the table).
    YProfileData* GetOption(const char16_t* name);
    // The same, as the option kind expected; null when absent or of another kind.
    template <class Option>
    Option* GetOptionAs(const char16_t* name) {
        return dynamic_cast<Option*>(FindOption(name, true));
    }
    // Any catalogue option, also those outside the table.
    YProfileData* GetCatalogueOption(const char16_t* name) { return FindOption(name, false); }

    // Typed reads and writes of catalogue options (false, 0 or empty for a name of another
    // kind; a switch stored as a number reads as on when it is not 0). A write changes the
    // current value only.
    bool GetFlag(const char16_t* name);
    void SetFlag(const char16_t* name, bool value);
    int GetNumber(const char16_t* name);
    void SetNumber(const char16_t* name, int value);
    YUnicodeString GetText(const char16_t* name);
    void SetText(const char16_t* name, const YUnicodeString& value);

    ProfileColorSchemeList& GetColorSchemes() { return *colorSchemes_; }
    YSerialDeviceConfig& GetPrinterSerialSettings() { return *printerSerial_; }
    SynchronizeProfile& GetQuickSync() { return quickSync_; }

    static platform::UINT GetGlobalConfigChangeMessage();
    static platform::UINT GetKindrowShowSelectionMessage();

    bool DisableAllScripting() const { return scriptingDisabled_; }
    void SetDisableAllScripting(bool disabled) { scriptingDisabled_ = disabled; }
    // Both window transparencies are 255.
    bool IsAlwaysOpaque();
    bool InstalledFtpSites() { return GetFlag(u"Installed FTP Sites"); }
    void InstalledFtpSites(bool installed) { SetFlag(u"Installed FTP Sites", installed); }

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
    bool GetShowConnectDialog() { return GetFlag(u"Show Connect Dialog"); }
    void SetShowConnectDialog(bool on) { SetFlag(u"Show Connect Dialog", on); }
    bool GetShowDetailsOnConnectDialog() { return GetFlag(u"Show Details on Connect Dialog"); }
    void SetShowDetailsOnConnectDialog(bool on) { SetFlag(u"Show Details on Connect Dialog", on); }
    bool GetShowQuickConnectDialog() { return GetFlag(u"Show Quick Connect Dialog"); }
    void SetShowQuickConnectDialog(bool on) { SetFlag(u"Show Quick Connect Dialog", on); }
    bool GetShowTransferOnlySessions() { return GetFlag(u"Show Transfer Only Sessions"); }
    void SetShowTransferOnlySessions(bool on) { SetFlag(u"Show Transfer Only Sessions", on); }
    bool GetShowTerminalOnlySessions() { return GetFlag(u"Show Terminal Only Sessions"); }
    void SetShowTerminalOnlySessions(bool on) { SetFlag(u"Show Terminal Only Sessions", on); }
    bool GetSortAlphabetical() { return GetFlag(u"Sort Alphabetical"); }
    void SetSortAlphabetical(bool on) { SetFlag(u"Sort Alphabetical", on); }
    bool GetIsExpanded() { return GetFlag(u"Is Expanded"); }
    void SetIsExpanded(bool on) { SetFlag(u"Is Expanded", on); }
    bool GetAutoSaveOptions() { return GetFlag(u"Auto Save Options"); }
    YUnicodeString GetSessionOptionsTreeSelected() {
        return GetText(u"Session Options Tree Selected");
    }
    void SetSessionOptionsTreeSelected(const YUnicodeString& path) {
        SetText(u"Session Options Tree Selected", path);
    }
    YUnicodeString GetConnectExpandPath() { return GetText(u"Connect Expand Path"); }
    void SetConnectExpandPath(const YUnicodeString& path) { SetText(u"Connect Expand Path", path); }
    bool GetSaveConnectDialogFolderState() {
        return GetNumber(u"Save Connect Dialog Folder State") != 0;
    }
    platform::WINDOWPLACEMENT GetConnectDialogSize();
    void SetConnectDialogSize(const platform::WINDOWPLACEMENT& placement);

private:
    YProfileData* FindOption(const char16_t* name, bool tableOnly);
    void LoadOptions(YProfileKey* key);
    void ApplyLoadRules(YProfileKey* key);
    void LoadQuickSync();

    struct Entry {
        const GlobalOptionEntry* catalogue;
        const char16_t* name;  // the key in the running application
        std::unique_ptr<YProfileData> option;
    };
    std::vector<Entry> entries_;        // catalogue order
    std::vector<YProfileData*> table_;  // the option table: entries saved as a whole
    ProfileColorSchemeList* colorSchemes_ = nullptr;
    YSerialDeviceConfig* printerSerial_ = nullptr;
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
// Saves the published instance (when there is one).
bool SaveGlobalConfig(bool force);
// Merges the values of `key` into the published instance (GlobalConfig::Merge).
void MergeGlobalConfig(YProfileKey& key);
// A separate configuration loaded from `key`, owned by the caller.
YUnknownPointer<GlobalConfig> CreateGlobalConfig(YProfileKey* key);
