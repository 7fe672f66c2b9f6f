// Saving settings.
#include "terminal/document/settings_saver.h"

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/protocol_table.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/config/settings_not_saved.h"
#include "terminal/document/save_lock.h"
#include "terminal/document/term_doc.h"

// Writes session configurations and global options to their files. SaveSessions and
// SaveSessionConfig both go through SaveUnderLock, which takes the save lock once for the whole
// batch and finishes with SaveGlobalOptions. Unless the save is forced, both first ask whether
// saving automatically is on.
bool SettingsSaver::IsAutoSaveOn() {
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    return global.IsValid() && global->Get(opt::global::AutoSaveOptions);
}

bool SettingsSaver::SaveUnderLock(const std::vector<ISessionConfig*>& configs, bool global) {
    SaveLock lock;
    if (!lock.IsHeld()) {
        document_.services_->Report(lock.GetReport());
        return false;
    }
    SessionDatabase database(GetGlobalConfig()->Get(opt::global::SortAlphabetical));
    bool saved = true;
    for (ISessionConfig* config : configs) {
        // A failed save is reported and the loop goes on, so one bad file does not keep the others
        // from being saved. Null entries, from sessions without a configuration, are skipped.
        if (config != nullptr && !database.Save(config, false)) {
            ReportSettingsNotSaved(SessionDatabase::KeyPath(config->GetSessionPath()));
            saved = false;
        }
    }
    if (global && !SaveGlobalOptions()) {
        saved = false;
    }
    return saved;
}

bool SettingsSaver::SaveSessions(bool force) {
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    if (!force && (!global.IsValid() || !global->Get(opt::global::AutoSaveOptions))) {
        // Having nothing to do counts as success; false is kept for a save that was tried.
        return true;
    }
    std::vector<ISessionConfig*> configs;
    for (int i = 0; i < document_.GetSessionCount(); ++i) {
        configs.push_back(document_.SessionOf(i).GetSessionConfigObject());
    }
    return SaveUnderLock(configs, true);
}

void SettingsSaver::SaveSessionConfig(ISessionConfig* config) {
    if (IsAutoSaveOn()) {
        SaveUnderLock({config}, true);
    }
}

int SettingsSaver::SaveGlobalConfig() {
    SaveGlobalOptions();
    return GetGlobalConfig().IsValid() ? GetConnectProtocolTable().GetSize() : 0;
}

bool SettingsSaver::SaveGlobalOptions() {
    if (!GetGlobalConfig().IsValid()) {
        return true;
    }
    const bool saved = ::SaveGlobalConfig(false);
    ConnectProtocolTable& table = GetConnectProtocolTable();
    for (int i = 0; i < table.GetSize(); ++i) {
        // The protocols' hooks run even when the options file failed, and they do not affect the
        // result.
        if (table[i].protocolName != u"None" && table[i].onGlobalSave != nullptr) {
            table[i].onGlobalSave();
        }
    }
    return saved;
}
