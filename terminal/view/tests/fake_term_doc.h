// FakeTermDoc: a document of the view tests that holds the sessions it is given as its tabs
// and records, one line each, what the view asks of it: "close N" (the tab index),
// "print N", "reconnect-allowed", "accelerators", "apply N", "save", "resize R C",
// "next-mru", "previous-mru", "end-mru".
#pragma once

#include <string>
#include <vector>

#include "platform/framework/document.h"
#include "terminal/session/host/term_doc_interface.h"

class FakeTermDoc final : public platform::Document, public ITermDoc {
public:
    std::vector<TermSession*> sessions;
    std::vector<std::string> calls;
    bool canReconnect = true;
    bool relayout = false;

    void OnSessionStateChanged(TermSession&, int, const std::u16string&,
                               const IReportMessageParams&) override {}
    void CloseSession(TermSession& session) override;
    bool CloneSessionInTab(TermSession&, bool, TermStream**) override { return false; }
    int IndexOfSession(const TermSession& session) override;
    bool IsTraceEnabled() override { return false; }
    void PrintScreen(TermSession& session) override;
    bool HandleKeyFunction(int) override { return false; }
    bool IsActiveSession(const TermSession&) override { return false; }
    bool HasFrame() override { return true; }
    bool IsClosing() override { return false; }
    void MarkTabActivity(TermSession&) override {}
    int GetSessionCount() override { return static_cast<int>(sessions.size()); }
    TermSession* GetSessionAt(int index) override;
    void SetTabText(TermSession&, const std::u16string&) override {}
    void ActivateSession(TermSession&) override {}
    void SelectTab(TermSession&) override {}
    bool HandleTabRequest(TermSession&, int, ISessionConfig*) override { return false; }
    void CloseTabAt(int) override {}
    bool WasOpened() override { return true; }
    bool OpenSession(ISessionConfig&, TermStream*, bool) override { return false; }
    void QueueConnectInTab(ISessionConfig&) override {}
    bool ConnectInTab(ISessionConfig&, bool, const std::u16string&) override { return false; }
    void RunScript(TermSession&, const std::u16string&, bool) override {}
    std::u16string FormatTitle(ISessionConfig&, const std::u16string&,
                               const std::u16string&) override {
        return {};
    }
    void SetColumns80() override {}
    void SetColumns132() override {}
    bool OpenUrl(const std::u16string&) override { return false; }
    std::shared_ptr<IPrinterStream> CreatePassThroughPrinter(TermSession&) override {
        return nullptr;
    }
    std::shared_ptr<IPrinterStream> CreatePagePrinter(TermSession&) override { return nullptr; }
    void SaveSessionConfig(ISessionConfig*) override { calls.emplace_back("save"); }
    void NextMruTab() override { calls.emplace_back("next-mru"); }
    void PreviousMruTab() override { calls.emplace_back("previous-mru"); }
    void EndMruCycle() override { calls.emplace_back("end-mru"); }
    bool ResizeTerminal(int rows, int columns) override;
    int GetViewUpdate(int& value, std::u16string& name) override;
    bool IsColumnMode132() override { return false; }
    bool CanReconnect() override { return canReconnect; }
    void ReloadDefaultAccelerator() override { calls.emplace_back("accelerators"); }
    bool ApplySessionSettings(TermSession& session) override;
    bool GetActiveKeymap(std::u16string&, std::u16string&) override { return false; }
    void LoadActiveCustomKeymap(const std::u16string&) override {}
    void SetClosing(bool) override {}
    std::vector<std::u16string> GetTabTitles() override { return {}; }
    bool OpenHandedOverCommandLine(const std::u16string&) override { return false; }
    bool OpenSessionsInNewWindow(const std::vector<std::u16string>&) override { return false; }
    TermSession* GetActiveSession() override { return nullptr; }
    void SetActiveSession(TermSession&) override {}
    void MoveTab(int, int, int) override {}
    void OnTabDropped(int, int, platform::DWORD) override {}
    bool NeedsTabBar() override { return sessions.size() > 1; }
    std::u16string GetSessionTitle(const TermSession&) override { return {}; }
    bool IsSessionConnected(const TermSession&) override { return false; }
    bool HasNewOutput(const TermSession&) override { return false; }
    void ReportClosedUnseen(TermSession&) override {}
    TabCommandState GetTabCommandState(int, platform::UINT) override { return {}; }
    void RunTabCommand(int, platform::UINT) override {}
};
