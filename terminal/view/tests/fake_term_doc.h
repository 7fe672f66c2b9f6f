// FakeTermDoc: a document of the view tests that holds the sessions it is given as its tabs
// and records, one line each, what the view asks of it: "close N" (the tab index),
// "close-tab N" (closed as the tab's Close does), "print N", "reconnect-allowed", "accelerators",
// "apply N", "save", "resize R C", "next-mru", "previous-mru", "end-mru".
#pragma once

#include <string>
#include <vector>

#include "platform/framework/document.h"
#include "terminal/session/host/term_doc_interface.h"

class FakeTermDoc final : public platform::Document, public NullTermDoc {
public:
    std::vector<TermSession*> sessions;
    std::vector<std::string> calls;
    bool canReconnect = true;
    bool relayout = false;

    void CloseSession(TermSession& session) override;
    void CloseTabAt(int index) override { calls.push_back("close-tab " + std::to_string(index)); }
    int IndexOfSession(const TermSession& session) override;
    void PrintScreen(TermSession& session) override;
    bool HasFrame() override { return true; }
    int GetSessionCount() override { return static_cast<int>(sessions.size()); }
    TermSession* GetSessionAt(int index) override;
    bool WasOpened() override { return true; }
    void SaveSessionConfig(ISessionConfig*) override { calls.emplace_back("save"); }
    void NextMruTab() override { calls.emplace_back("next-mru"); }
    void PreviousMruTab() override { calls.emplace_back("previous-mru"); }
    void EndMruCycle() override { calls.emplace_back("end-mru"); }
    bool ResizeTerminal(int rows, int columns) override;
    int GetViewUpdate(int& value, std::u16string& name) override;
    bool CanReconnect() override { return canReconnect; }
    void ReloadDefaultAccelerator() override { calls.emplace_back("accelerators"); }
    bool ApplySessionSettings(TermSession& session) override;
    bool NeedsTabBar() override { return sessions.size() > 1; }
};
