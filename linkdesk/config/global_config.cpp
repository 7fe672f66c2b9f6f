// The global configuration: loading the catalogue with its rules, the option table as one
// configuration value, lookups and typed access.
#include "linkdesk/config/global_config.h"

#include <ctime>

#include "linkdesk/config/global_option_values.h"
#include "linkdesk/values/profile_records.h"
#include "profile/profile_members.h"
#include "profile/profile_store.h"

namespace {

// The options each set of temporary values covers.
constexpr const char16_t* kTemporaryOptions[4][2] = {
    {u"Transfer Type", nullptr},
    {u"Overwrite Action", nullptr},
    {u"Enable Log File", u"Log File"},
    {u"Retry Attempts", u"Retry Delay"},
};

constexpr char16_t kQuickSyncKey[] = u"QuickSync";

constexpr const char16_t* kFrameStates[] = {
    u"Local ExplorerFrame State",
    u"Remote ExplorerFrame State",
    u"Synchronize ExplorerFrame State",
};

bool IsTransferProgram(const YUnicodeString& applicationName) {
    return applicationName.Find(u"Ondrel") < 0;
}

}  // namespace

GlobalConfig::GlobalConfig(YProfileKey* key, const YUnicodeString& applicationName)
    : transferProgram_(IsTransferProgram(applicationName)) {
    LoadOptions(key);
    ApplyLoadRules(key);
}

GlobalConfig::~GlobalConfig() = default;

void GlobalConfig::LoadOptions(YProfileKey* key) {
    GlobalOptionContext context;
    YUnicodeString version;
    context.versionExisted = key && key->GetString(u"Version", version);
    context.now = static_cast<platform::DWORD>(std::time(nullptr));

    const auto catalogue = GlobalOptionCatalogue();
    entries_.reserve(catalogue.size());
    for (const GlobalOptionEntry& entry : catalogue) {
        const char16_t* name = GlobalOptionName(entry, transferProgram_);
        Entry loaded{&entry, name, MakeGlobalOption(entry, name, key, context)};
        if (entry.kind == GlobalOptionKind::ColorSchemes) {
            colorSchemes_ = static_cast<ProfileColorSchemeList*>(loaded.option.get());
        } else if (entry.kind == GlobalOptionKind::SerialGroup) {
            printerSerial_ = static_cast<YSerialDeviceConfig*>(loaded.option.get());
        }
        if ((entry.flags & kGlobalOptionNotInTable) == 0) {
            table_.push_back(loaded.option.get());
        }
        entries_.push_back(std::move(loaded));
    }
}

void GlobalConfig::ApplyLoadRules(YProfileKey* key) {
    // An older configuration kept the chat window's state under another name.
    auto* chat = GetOptionAs<YProfile<bool>>(u"Show Chat Window");
    platform::DWORD olderChat = 0;
    if (key && chat->IsModifiedFlag() && key->GetDword(u"Chat Window", olderChat)) {
        chat->SetValue(olderChat != 0);
    }
    // Raw printing goes to the printer, never to the port.
    if (GetNumber(u"Use Raw Mode") != 0) {
        SetNumber(u"Use Printer Port", 0);
    }
    LoadQuickSync();
    scriptingDisabled_ = false;
}

void GlobalConfig::LoadQuickSync() {
    YProfileStore store;
    YProfileKey key(store.GetRootKey(), kQuickSyncKey);
    quickSync_.Load(&key, kQuickSyncKey);
}

platform::DWORD GlobalConfig::Lock() {
    return GlobalConfigLock().Lock();
}

void GlobalConfig::Unlock() {
    GlobalConfigLock().Unlock();
}

// --- The option table -------------------------------------------------------------------------

bool GlobalConfig::Save(YProfileKey* key, bool force) {
    return SaveProfileConfiguration(*this, table_, key, force);
}

bool GlobalConfig::Save(bool force) {
    for (std::size_t set = 0; set < temporary_.size(); ++set) {
        if (!temporary_[set]) {
            continue;
        }
        for (const char16_t* name : kTemporaryOptions[set]) {
            if (name) {
                FindOption(name, false)->Rollback();
            }
        }
    }
    YProfileStore store;
    bool saved = true;
    if (quickSync_.IsModified()) {
        YProfileKey quickSyncKey(store.GetRootKey(), kQuickSyncKey);
        saved = FinishProfileSave(quickSyncKey, quickSync_.Save(&quickSyncKey, true));
    }
    YProfileKey key(store.GetRootKey(), u"Global");
    bool framesSaved = true;
    for (const char16_t* name : kFrameStates) {
        framesSaved = GetOptionAs<YProfileExplorerFrameState>(name)->Save(&key) && framesSaved;
    }
    if (!framesSaved) {
        // Nothing of a save that failed in part: the next one writes the whole table.
        key.DiscardChanges();
        SetModified(true);
        return false;
    }
    return Save(&key, force) && saved;
}

bool GlobalConfig::IsModified() const {
    return AnyProfileMemberModified(table_);
}

void GlobalConfig::Checkpoint() {
    CheckpointProfileMembers(table_);
}

void GlobalConfig::Rollback() {
    RollbackProfileMembers(table_);
}

void GlobalConfig::ApplyDelta(const YProfileData* source) {
    const auto* other = dynamic_cast<const GlobalConfig*>(source);
    if (!other || other == this || other->table_.size() != table_.size()) {
        return;
    }
    for (std::size_t i = 0; i < table_.size(); ++i) {
        if (other->table_[i]->IsModified()) {
            table_[i]->ApplyDelta(other->table_[i]);
        }
    }
}

YProfileData* GlobalConfig::Lookup(int index) {
    if (index < 0 || index >= GetOptionCount()) {
        return nullptr;
    }
    return table_[static_cast<std::size_t>(index)];
}

void GlobalConfig::Merge(YProfileKey& key) {
    for (Entry& entry : entries_) {
        if ((entry.catalogue->flags & kGlobalOptionNotMerged) == 0) {
            ReloadGlobalOption(*entry.catalogue, *entry.option, key);
        }
    }
    LoadQuickSync();
}

// --- Lookups ----------------------------------------------------------------------------------

YProfileData* GlobalConfig::FindOption(const char16_t* name, bool tableOnly) {
    if (!name) {
        return nullptr;
    }
    for (Entry& entry : entries_) {
        if (entry.catalogue->kind == GlobalOptionKind::SerialGroup ||
            (tableOnly && (entry.catalogue->flags & kGlobalOptionNotInTable) != 0)) {
            continue;
        }
        if (YUnicodeString(entry.name).CompareNoCase(name) == 0) {
            return entry.option.get();
        }
    }
    return printerSerial_->GetOption(name);
}

YProfileData* GlobalConfig::GetOption(const char16_t* name) {
    return FindOption(name, true);
}

bool GlobalConfig::GetFlag(const char16_t* name) {
    if (const auto* option = dynamic_cast<YProfile<bool>*>(FindOption(name, false))) {
        return option->GetValue();
    }
    return GetNumber(name) != 0;
}

void GlobalConfig::SetFlag(const char16_t* name, bool value) {
    if (auto* option = dynamic_cast<YProfile<bool>*>(FindOption(name, false))) {
        option->SetValue(value);
    }
}

int GlobalConfig::GetNumber(const char16_t* name) {
    const auto* option = dynamic_cast<YProfile<int>*>(FindOption(name, false));
    return option ? option->GetValue() : 0;
}

void GlobalConfig::SetNumber(const char16_t* name, int value) {
    if (auto* option = dynamic_cast<YProfile<int>*>(FindOption(name, false))) {
        option->SetValue(value);
    }
}

YUnicodeString GlobalConfig::GetText(const char16_t* name) {
    const auto* option = dynamic_cast<YProfileString*>(FindOption(name, false));
    return option ? option->GetValue() : YUnicodeString();
}

void GlobalConfig::SetText(const char16_t* name, const YUnicodeString& value) {
    if (auto* option = dynamic_cast<YProfileString*>(FindOption(name, false))) {
        option->SetValue(value);
    }
}

bool GlobalConfig::IsAlwaysOpaque() {
    return GetNumber(u"Active Window Alpha Transparency") == 255 &&
           GetNumber(u"Inactive Window Alpha Transparency") == 255;
}

void GlobalConfig::SetTemporaryValues(GlobalTemporaryValues which, bool temporary) {
    temporary_[static_cast<std::size_t>(which)] = temporary;
}

platform::WINDOWPLACEMENT GlobalConfig::GetConnectDialogSize() {
    return GetOptionAs<YProfileWindowPlacement>(u"Connect Dialog Size")->GetValue();
}

void GlobalConfig::SetConnectDialogSize(const platform::WINDOWPLACEMENT& placement) {
    GetOptionAs<YProfileWindowPlacement>(u"Connect Dialog Size")->SetValue(placement);
}
