// The global configuration: loading the table with its rules, saving, merging an import,
// and the options read together.
#include "linkdesk/config/global_config.h"

#include <ctime>

#include "linkdesk/config/option_factory.h"
#include "linkdesk/values/text_states.h"
#include "platform/framework/system_metrics.h"
#include "profile/profile_members.h"
#include "profile/profile_store.h"

namespace {

// The options each set of temporary values covers.
constexpr std::array<std::array<int, 2>, 4> kTemporaryOptions{{
    {opt::global::TransferType.index, -1},
    {opt::global::OverwriteAction.index, -1},
    {opt::global::EnableLogFile.index, opt::global::LogFile.index},
    {opt::global::RetryAttempts.index, opt::global::RetryDelay.index},
}};

constexpr char16_t kQuickSyncKey[] = u"QuickSync";

// Save writes these one by one before the rest of the table, so that a failure among them can stop
// the whole save.
constexpr OptionKey<GlobalScope, OptionKind::FrameState> kFrameStates[] = {
    opt::global::LocalExplorerFrameState,
    opt::global::RemoteExplorerFrameState,
    opt::global::SynchronizeExplorerFrameState,
};

// Decided by the absence of one word: any name without it, an empty one included, counts as the
// transfer program.
bool IsTransferProgram(const YUnicodeString& applicationName) {
    return applicationName.Find(u"Ondrel") < 0;
}

}  // namespace

// The program kind is set in the initializer list because StoredName depends on it when rows are
// looked up by name. The key may be null; the version then counts as missing.
GlobalConfig::GlobalConfig(YProfileKey* key, const YUnicodeString& applicationName)
    : ScopedOptionRecord(kGlobalOptionRows, OptionCorrection::KeepStored, ProfileRecordSave::Whole),
      transferProgram_(IsTransferProgram(applicationName)) {
    YUnicodeString version;
    const bool versionExisted = key && key->GetString(u"Version", version);
    LoadRows(key);
    ApplyLoadRules(key, versionExisted);
}

GlobalConfig::~GlobalConfig() = default;

// Both conditions are needed: a row without a variant name is stored under its usual name in
// either program.
const char16_t* GlobalConfig::StoredName(const OptionRow& row) const {
    return transferProgram_ && row.variantName ? row.variantName : row.name;
}

void GlobalConfig::ApplyLoadRules(YProfileKey* key, bool versionExisted) {
    // The right-click reminder was shown to users of an existing configuration.
    TakeDefault(Option(opt::global::RightClickPopupShown), key, versionExisted);
    // The starting date is the current time in seconds, cut to the 32 bits of a DWORD.
    TakeDefault(Option(opt::global::UpdatePromptDate), key,
                static_cast<unsigned long>(static_cast<platform::DWORD>(std::time(nullptr))));
    // Screen fonts are smoothed as the system smooths them until the user chooses.
    platform::BOOL smoothing = platform::FALSE;
    const bool known = platform::SystemParametersInfoW(platform::SPI_GETFONTSMOOTHING, 0,
                                                       &smoothing, 0) != platform::FALSE;
    // When the system cannot be asked, smoothing defaults to off.
    TakeDefault(Option(opt::global::EnableFontSmoothing), key,
                known && smoothing != platform::FALSE);
    // Raw printing goes to the printer, never to the port.
    if (Get(opt::global::UseRawMode) != 0) {
        Set(opt::global::UsePrinterPort, 0);
    }
    LoadQuickSync();
    scriptingDisabled_ = false;
}

// These settings have a top-level key of their own in the current store, so they are opened here
// and not read from the key the caller loads or merges from.
void GlobalConfig::LoadQuickSync() {
    YProfileStore store;
    YProfileKey key(store.GetRootKey(), kQuickSyncKey);
    quickSync_.Load(&key, kQuickSyncKey);
}

// The lock comes from GlobalConfigLock and is not held in the object. Each Lock needs its matching
// Unlock; YLock pairs them.
platform::DWORD GlobalConfig::Lock() {
    return GlobalConfigLock().Lock();
}

void GlobalConfig::Unlock() {
    GlobalConfigLock().Unlock();
}

// Runs in a fixed order: temporary values are rolled back, then the quick sync settings, the frame
// states and finally the table are saved. True needs all of the saves to succeed.
bool GlobalConfig::Save(bool force) {
    for (std::size_t set = 0; set < temporary_.size(); ++set) {
        if (!temporary_[set]) {
            continue;
        }
        // Rolled back before anything is written, so that values meant for this run do not reach
        // the store. The log set, for example, covers both the switch and the file name; -1 fills
        // the unused place of a set with one option.
        for (const int index : kTemporaryOptions[set]) {
            if (index >= 0) {
                RowOption(index).Rollback();
            }
        }
    }
    YProfileStore store;
    bool saved = true;
    if (quickSync_.IsModified()) {
        YProfileKey quickSyncKey(store.GetRootKey(), kQuickSyncKey);
        // A failure here is only remembered, so the global options are still saved and the result
        // turns false at the end.
        saved = FinishProfileSave(quickSyncKey, quickSync_.Save(&quickSyncKey, true));
    }
    YProfileKey key(store.GetRootKey(), u"Global");
    bool framesSaved = true;
    for (const auto frame : kFrameStates) {
        // Save stands before the && so that each frame state is tried even after an earlier one
        // failed.
        framesSaved = Option(frame).Save(&key) && framesSaved;
    }
    if (!framesSaved) {
        // Nothing of a save that failed in part: the next one writes the whole table.
        key.DiscardChanges();
        SetModified(true);
        return false;
    }
    // The table is saved first and the earlier result joined after it; the other way round, a
    // failed quick sync save would skip the table.
    return Save(&key, force) && saved;
}

// Rows flagged as not merged keep their present values. The row's index also finds its option, so
// both must stay in table order.
void GlobalConfig::Merge(YProfileKey& key) {
    const auto rows = Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if ((rows[i].flags & kOptionNotMerged) == 0) {
            ReloadRowOption(rows[i], RowOption(static_cast<int>(i)), key);
        }
    }
    LoadQuickSync();
}

// Both windows must be at 255: an active value of 255 with an inactive one of 200 gives false.
bool GlobalConfig::IsAlwaysOpaque() const {
    return Get(opt::global::ActiveWindowAlphaTransparency) == 255 &&
           Get(opt::global::InactiveWindowAlphaTransparency) == 255;
}

// Only marks the set; the options are not touched until Save rolls them back. Clearing the mark
// lets their current values be saved.
void GlobalConfig::SetTemporaryValues(GlobalTemporaryValues which, bool temporary) {
    temporary_[static_cast<std::size_t>(which)] = temporary;
}
