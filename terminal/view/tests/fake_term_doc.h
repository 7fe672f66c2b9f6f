// FakeTermDoc: a document of the view tests that holds the sessions it is given as its tabs,
// plays the roles the view finds on a document (its own, closing tabs, printing, the settings
// in the window and saving them) and records, one line each, what the view asks of it:
// "close N" (the tab index),
// "close-tab N" (closed as the tab's Close does), "print N", "reconnect-allowed", "accelerators",
// "apply N", "save".
#pragma once

#include <string>
#include <vector>

#include "platform/framework/document.h"
#include "terminal/session/host/screen_printing.h"
#include "terminal/session/host/settings_in_window.h"
#include "terminal/session/host/settings_saving.h"
#include "terminal/session/host/tab_closing.h"
#include "terminal/session/host/view_document.h"

class FakeTermDoc final : public platform::Document,
                          public NullViewDocument,
                          public NullTabClosing,
                          public IScreenPrinting,
                          public NullSettingsInWindow,
                          public NullSettingsSaving {
public:
    std::vector<TermSession*> sessions;
    std::vector<std::string> calls;
    bool canReconnect = true;
    bool relayout = false;

    void CloseSession(TermSession& session) override;
    void CloseTabAt(int index) override { calls.push_back("close-tab " + std::to_string(index)); }
    int IndexOfSession(const TermSession& session) override;
    void PrintScreen(TermSession& session) override;
    int GetSessionCount() override { return static_cast<int>(sessions.size()); }
    TermSession* GetSessionAt(int index) override;
    void SaveSessionConfig(ISessionConfig*) override { calls.emplace_back("save"); }
    int GetViewUpdate(int& value, std::u16string& name) override;
    bool CanReconnect() override { return canReconnect; }
    void ReloadDefaultAccelerator() override { calls.emplace_back("accelerators"); }
    bool ApplySessionSettings(TermSession& session) override;
    // Every session's idle check, as the window's document gives them.
    void TickSessions() override;
};
