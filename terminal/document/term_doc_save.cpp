// Saving a window's sessions and the global settings, always under the save lock, and
// without the user's request only while "Auto Save Options" is on.
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/protocol_table.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/config/settings_not_saved.h"
#include "terminal/document/save_lock.h"
#include "terminal/document/term_doc.h"
#include "terminal/document/term_doc_tab.h"

// Writes session configurations and the global options to storage. SaveSessions collects the
// configurations of the window's tabs and SaveSessionConfig passes a single one; both hand them to
// SaveUnderLock, which saves them one by one and then calls SaveGlobalOptions. A failure is
// remembered in the result but does not stop the remaining saves.
bool TermDoc::IsAutoSaveOn() {
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    return global.IsValid() && global->Get(opt::global::AutoSaveOptions);
}

// When the lock is not obtained, its report is shown and nothing is written. Null entries in the
// list are allowed and skipped, as a tab may have no configuration.
bool TermDoc::SaveUnderLock(const std::vector<ISessionConfig*>& configs, bool global) {
    SaveLock lock;
    if (!lock.IsHeld()) {
        services_->Report(lock.GetReport());
        return false;
    }
    SessionDatabase database(GetGlobalConfig()->Get(opt::global::SortAlphabetical));
    bool saved = true;
    for (ISessionConfig* config : configs) {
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

bool TermDoc::SaveSessions(bool force) {
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    // True here means that nothing failed, not that something was written.
    if (!force && (!global.IsValid() || !global->Get(opt::global::AutoSaveOptions))) {
        return true;
    }
    std::vector<ISessionConfig*> configs;
    for (int i = 0; i < GetSessionCount(); ++i) {
        configs.push_back(SessionOf(i).GetSessionConfigObject());
    }
    return SaveUnderLock(configs, true);
}

void TermDoc::SaveSessionConfig(ISessionConfig* config) {
    if (IsAutoSaveOn()) {
        SaveUnderLock({config}, true);
    }
}

int TermDoc::SaveGlobalConfig() {
    SaveGlobalOptions();
    return GetGlobalConfig().IsValid() ? GetConnectProtocolTable().GetSize() : 0;
}

bool TermDoc::SaveGlobalOptions() {
    // No global configuration means nothing to save, which counts as success.
    if (!GetGlobalConfig().IsValid()) {
        return true;
    }
    const bool saved = ::SaveGlobalConfig(false);
    ConnectProtocolTable& table = GetConnectProtocolTable();
    // The protocols' hooks run even when the save above failed, and they do not affect the result.
    for (int i = 0; i < table.GetSize(); ++i) {
        if (table[i].protocolName != u"None" && table[i].onGlobalSave != nullptr) {
            table[i].onGlobalSave();
        }
    }
    return saved;
}
