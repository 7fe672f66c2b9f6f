// SettingsSaver: saving settings: the tabs' configurations and the global settings under the
// save lock, when forced or with "Auto Save Options".
//
// A part of the window's document (term_doc.h), which owns it; every call comes on the window's
// thread.
#pragma once

#include <vector>

#include "terminal/session/host/settings_saving.h"

class TermDoc;

class SettingsSaver final : public ISettingsSaving {
public:
    explicit SettingsSaver(TermDoc& document) : document_(document) {}
    SettingsSaver(const SettingsSaver&) = delete;
    SettingsSaver& operator=(const SettingsSaver&) = delete;

    void SaveSessionConfig(ISessionConfig* config) override;
    // Every tab's configuration and the global settings, when forced or when "Auto Save
    // Options" is on; false when the save lock was not had (the user has been told).
    bool SaveSessions(bool force) override;
    // The global settings and the protocols' global settings; the number of protocol rows.
    int SaveGlobalConfig();
    // Saves the configuration (null: none) and, with `global`, the global settings, under
    // the save lock; false when the lock was not had or a save failed (each failed file
    // is reported).
    bool SaveUnderLock(const std::vector<ISessionConfig*>& configs, bool global);
    // The global options and every protocol's global save; false when the options did not
    // reach their file (reported).
    bool SaveGlobalOptions();
    bool IsAutoSaveOn();

private:
    TermDoc& document_;
};
