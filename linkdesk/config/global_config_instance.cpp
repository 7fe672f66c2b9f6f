// The process's global configuration: the published instance, its lock, reload, reset,
// save and merge, and the registered window messages.
#include "linkdesk/config/global_config.h"

#include "linkdesk/config/settings_not_saved.h"

#include "linkdesk/values/application_name.h"
#include "platform/window/registered_messages.h"
#include "profile/profile_store.h"

namespace {

constexpr char16_t kGlobalKey[] = u"Global";

// Guarded by the configuration lock.
GlobalConfig* g_globalConfig = nullptr;

// A new instance from the key "Global" of the default store, with the caller's reference.
GlobalConfig* LoadGlobalConfig() {
    YProfileStore store;
    YProfileKey key(store.GetRootKey(), kGlobalKey);
    return new GlobalConfig(&key, GetLibraryApplicationName());
}

}  // namespace

YCriticalSection& GlobalConfigLock() {
    // Lives as long as the process: instances released late still unlock it.
    static YCriticalSection* const lock = new YCriticalSection();
    return *lock;
}

platform::UINT GlobalConfig::GetGlobalConfigChangeMessage() {
    static const platform::UINT id =
        platform::RegisterWindowMessageW(u"Yorlith_Software_Global_Config_Change");
    return id;
}

platform::UINT GlobalConfig::GetKindrowShowSelectionMessage() {
    static const platform::UINT id =
        platform::RegisterWindowMessageW(u"Yorlith_Software_Kindrow_Show_Selection");
    return id;
}

YUnknownPointer<GlobalConfig> GetGlobalConfig() {
    YLock lock(&GlobalConfigLock());
    if (!g_globalConfig) {
        g_globalConfig = LoadGlobalConfig();
    }
    return YUnknownPointer<GlobalConfig>(g_globalConfig);
}

YUnknownPointer<GlobalConfig> ReloadGlobalConfig() {
    // The old instance is released after the lock is given up: its holders' last release
    // may run anywhere, and never under this lock.
    YUnknownPointer<GlobalConfig> old;
    YLock lock(&GlobalConfigLock());
    if (!g_globalConfig) {
        return YUnknownPointer<GlobalConfig>();
    }
    old.Attach(g_globalConfig);
    g_globalConfig = LoadGlobalConfig();
    return YUnknownPointer<GlobalConfig>(g_globalConfig);
}

void ResetGlobalConfig() {
    YUnknownPointer<GlobalConfig> old;
    YLock lock(&GlobalConfigLock());
    old.Attach(g_globalConfig);
    g_globalConfig = nullptr;
}

bool SaveGlobalConfig(bool force) {
    bool saved = false;
    {
        YLock lock(&GlobalConfigLock());
        if (!g_globalConfig) {
            return false;
        }
        saved = g_globalConfig->Save(force);
    }
    if (saved) {
        NoteSettingsSaved(kGlobalKey);
    } else {
        ReportSettingsNotSaved(kGlobalKey);
    }
    return saved;
}

void MergeGlobalConfig(YProfileKey& key) {
    YLock lock(&GlobalConfigLock());
    if (g_globalConfig) {
        g_globalConfig->Merge(key);
    }
}

YUnknownPointer<GlobalConfig> CreateGlobalConfig(YProfileKey* key) {
    return YUnknownPointer<GlobalConfig>(new GlobalConfig(key, GetLibraryApplicationName()), true);
}
