// TabSessionHost: the host one tab gives its session (ISessionHost): what the session asks
// of its document goes to the window's TermDoc with the session named, what it asks of the
// view, the frame and the application goes to the window's host (TermDoc::GetWindowHost).
//
// The tab owns it; the session's host is reset before the tab goes, so a session that
// outlives its tab (a script's reference, a move to another window) never calls a host
// that is gone.
#pragma once

#include "terminal/session/host/session_host.h"

class TermDoc;
class TermSession;

class TabSessionHost final : public ISessionHost {
public:
    TabSessionHost(TermDoc& document, TermSession& session)
        : document_(document), session_(session) {}
    TabSessionHost(const TabSessionHost&) = delete;
    TabSessionHost& operator=(const TabSessionHost&) = delete;

    // IEmulationDocument.
    bool IsClosing() override;
    void SwitchColumns(int columns) override;
    void PrintScreen() override;
    std::shared_ptr<IPrinterStream> CreatePassThroughPrinter() override;
    std::u16string ExpandTitleBar(std::u16string_view title) override;
    void OnTitleChanged() override;
    bool IsActiveSession() override;
    void SetFrameTitle(std::u16string_view caption) override;
    std::intptr_t ShellOpen(std::u16string_view target) override;
    void RunScript(std::u16string_view path) override;

    // IEmulationApplication.
    void DispatchOneNotification() override;
    bool HasDefaultPrinter() override;
    bool OpenUrlInBrowser(std::u16string_view url) override;
    platform::DWORD LaunchProgram(const std::vector<std::u16string>& arguments) override;
    int SelectPrinter(std::u16string_view name, int orientation, int paperSize,
                      int paperSource) override;
    std::string GetVersionText() override;

    // The document.
    bool IsTraceOn() override;
    void OnSessionStateChanged(int state, const std::u16string& text,
                               const IReportMessageParams& report) override;
    void CloseSessionTab() override;
    void OpenChannelTab(int a, int b) override;
    std::shared_ptr<IPrinterStream> CreatePagePrinter() override;
    void MarkTabActivity() override;
    bool HandleKeyFunction(int code) override;
    void SaveSessionConfig() override;

    // The view and its frame.
    bool HasFrame() override;
    void SetFrameIcon(int index) override;
    void FlashFrame() override;
    void RemoveTimedSession() override;
    void SendFrameMessage(platform::UINT message, platform::WPARAM wParam,
                          platform::LPARAM lParam) override;
    void SetStatusBarText(const std::u16string& text) override;
    bool ScrollView(int code) override;
    void ShowMouseCursor(bool show) override;
    void TrackContextMenu(int x, int y) override;
    bool LaunchCommand(std::u16string_view command) override;
    bool PostMenuFunction(int code) override;
    void SwitchToNextTab() override;
    void SwitchToPreviousTab() override;
    void EndTabSwitching() override;
    void Paste(std::u16string_view linePrefix) override;
    void PressNumLock() override;
    TermKeyState& GetKeyState() override;
    platform::UINT GetDisplayCodePage() override;

    // The application.
    void RunModalLoop(const std::function<bool()>& whileTrue) override;
    bool WaitForSession(TermSession& session, int& outcome) override;
    std::u16string AskSaveFile(const std::u16string& title, const std::u16string& button,
                               const std::u16string& filter) override;
    void ShowMessage(const std::u16string& text) override;
    void ReportToUser(const IReportMessageParams& report) override;

    // What scripts ask of the window.
    IScriptWindow* GetScriptWindow() override;

private:
    ISessionHost& Window();

    TermDoc& document_;
    TermSession& session_;
};
