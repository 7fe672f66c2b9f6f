// ISettingsSaving: saving the settings of a window's sessions, as the view (a session's
// changed settings) and the frame's commands (every tab) ask it of the window's document.
// NullSettingsSaving saves nothing.
//
// Every call comes on the window's thread.
#pragma once

class ISessionConfig;

class ISettingsSaving {
public:
    // With "Auto Save Options" on: saves the configuration (when given) and the global
    // settings.
    virtual void SaveSessionConfig(ISessionConfig* config) = 0;
    // Every tab's configuration and the global settings, when forced or with "Auto Save
    // Options"; false when nothing could be saved (the user has been told).
    virtual bool SaveSessions(bool force) = 0;

protected:
    ~ISettingsSaving() = default;
};

class NullSettingsSaving : public ISettingsSaving {
public:
    virtual ~NullSettingsSaving() = default;

    void SaveSessionConfig(ISessionConfig*) override {}
    bool SaveSessions(bool) override { return false; }
};
