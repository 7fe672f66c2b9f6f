// RecordingSessionHost: the window side of one session for tests, recording every call
// that changes something as one line of text, in order, with settable answers.
//
// Recorded lines: "state N TEXT code HEX", "close tab", "channel A B", "page printer",
// "tab activity", "document N", "save config" (a key function the document took), "icon N",
// "flash", "untimed", "frame MESSAGE WPARAM", "status TEXT", "scroll N", "show-pointer",
// "hide-pointer", "context-menu X Y", "launch COMMAND", "menu N", "next-tab",
// "previous-tab", "end-tab-switching", "paste PREFIX", "press-numlock", "modal loop",
// "save TITLE", "message TEXT", "report HEX", "print screen", "title changed",
// "frame title TEXT", "open TARGET", "run PATH", "columns N", "url URL", "launch-program
// ARGUMENTS", "printer NAME ORIENTATION PAPER-SIZE PAPER-SOURCE". Texts are UTF-8.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "terminal/emulation/testing/recording_printer_stream.h"
#include "terminal/session/host/session_host.h"

class RecordingSessionHost : public ISessionHost {
public:
    // IEmulationDocument.
    bool IsClosing() override { return closing; }
    void SwitchColumns(int columns) override;
    void PrintScreen() override { Note("print screen"); }
    // A recording stream when passThroughPrinter is set, else none.
    std::shared_ptr<IPrinterStream> CreatePassThroughPrinter() override;
    std::u16string ExpandTitleBar(std::u16string_view title) override {
        return std::u16string(title);
    }
    void OnTitleChanged() override { Note("title changed"); }
    bool IsActiveSession() override { return active; }
    void SetFrameTitle(std::u16string_view caption) override;
    std::intptr_t ShellOpen(std::u16string_view target) override;
    void RunScript(std::u16string_view path) override;

    // IEmulationApplication.
    void DispatchOneNotification() override {}
    bool HasDefaultPrinter() override { return false; }
    bool OpenUrlInBrowser(std::u16string_view url) override;
    platform::DWORD LaunchProgram(const std::vector<std::u16string>& arguments) override;
    // Answers printerAnswer.
    int SelectPrinter(std::u16string_view name, int orientation, int paperSize,
                      int paperSource) override;
    std::string GetVersionText() override { return "6.0.1.42"; }

    // The document.
    bool IsTraceOn() override { return traceOn; }
    void OnSessionStateChanged(int state, const std::u16string& text,
                               const IReportMessageParams& report) override;
    void CloseSessionTab() override { Note("close tab"); }
    void OpenChannelTab(int a, int b) override;
    // Each page printer records its job in printJobs.
    std::shared_ptr<IPrinterStream> CreatePagePrinter() override;
    void MarkTabActivity() override { Note("tab activity"); }
    bool HandleKeyFunction(int code) override;
    void SaveSessionConfig() override { Note("save config"); }

    // The view and its frame.
    bool HasFrame() override { return true; }
    void SetFrameIcon(int index) override { Note("icon " + std::to_string(index)); }
    void FlashFrame() override { Note("flash"); }
    void RemoveTimedSession() override { Note("untimed"); }
    void SendFrameMessage(platform::UINT message, platform::WPARAM wParam,
                          platform::LPARAM lParam) override;
    void SetStatusBarText(const std::u16string& text) override;
    bool ScrollView(int code) override;
    void ShowMouseCursor(bool show) override { Note(show ? "show-pointer" : "hide-pointer"); }
    void TrackContextMenu(int x, int y) override;
    bool LaunchCommand(std::u16string_view command) override;
    bool PostMenuFunction(int code) override;
    void SwitchToNextTab() override { Note("next-tab"); }
    void SwitchToPreviousTab() override { Note("previous-tab"); }
    void EndTabSwitching() override { Note("end-tab-switching"); }
    // Records "paste PREFIX" and runs onPaste (a test starts the paste's sender there).
    void Paste(std::u16string_view linePrefix) override;
    void PressNumLock() override { Note("press-numlock"); }
    TermKeyState& GetKeyState() override { return *keyState; }
    platform::UINT GetDisplayCodePage() override { return displayCodePage; }

    // The application.
    // Records "modal loop" and runs onModalRound once per round while the condition holds
    // (100 rounds at most).
    void RunModalLoop(const std::function<bool()>& whileTrue) override;
    // Through the hook when a test set one, else as a session no window shows: a waiting
    // message is dispatched and the caller goes on.
    bool WaitForSession(TermSession&, int& outcome) override {
        return onWaitForSession ? onWaitForSession(outcome)
                                : NullSessionHost::DispatchWaitingMessage(outcome);
    }
    // Answers saveFileAnswer.
    std::u16string AskSaveFile(const std::u16string& title, const std::u16string& button,
                               const std::u16string& filter) override;
    void ShowMessage(const std::u16string& text) override;
    void ReportToUser(const IReportMessageParams& report) override;

    // What scripts ask of the window: the document set below.
    IScriptWindow* GetScriptWindow() override { return document; }

    void Note(const std::string& line) { calls.push_back(line); }
    // How many recorded lines start with the prefix.
    int Count(const std::string& prefix) const;
    // The recorded lines that start with the prefix.
    std::vector<std::string> Matching(const std::string& prefix) const;

    // Settable answers.
    bool closing = false;
    bool active = true;
    bool traceOn = false;
    bool passThroughPrinter = false;
    int printerAnswer = 1;
    platform::UINT displayCodePage = 1252;
    // Menu and scrolling codes the view takes (12, to the bottom, always); codes the
    // document takes.
    std::vector<int> menuCodes;
    std::vector<int> scrollCodes;
    std::vector<int> documentCodes;
    std::u16string saveFileAnswer;
    std::function<void(std::u16string_view)> onPaste;
    std::function<void()> onModalRound;
    // Answers the application's wait for the session (ISessionHost::WaitForSession).
    std::function<bool(int&)> onWaitForSession;
    // The window's document (null: none).
    IScriptWindow* document = nullptr;
    // The window's key state; hosts of one window share it.
    std::shared_ptr<TermKeyState> keyState = std::make_shared<TermKeyState>();

    // Recorded.
    std::vector<std::string> calls;
    std::vector<int> states;
    std::vector<std::shared_ptr<RecordedPrintJob>> printJobs;
};
