// ISessionHost: what a terminal session asks of the window that shows it, and
// NullSessionHost, the host of a session that no window shows.
//
// The program's shell gives each session (each tab) a host of its own: the window's
// document, view, frame and application as that one session sees them, so no call names
// the session. The interpreter reaches the same host as its document and application
// (IEmulationDocument, IEmulationApplication). A session that moves to another window is
// given that window's host (TermSession::SetDocument).
//
// Every call comes on the user-interface thread of the session's window.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/interfaces.h"
#include "platform/text.h"
#include "platform/types.h"
#include "platform/window/message_queue.h"
#include "terminal/emulation/display/key_state.h"
#include "terminal/emulation/emulation_services.h"
#include "terminal/emulation/printer_stream_interface.h"

class IScriptWindow;
class TermSession;

class ISessionHost : public IEmulationDocument, public IEmulationApplication {
public:
    // --- the document

    // True when the document traces its connections: a connect then starts with the
    // program's banner on the screen.
    virtual bool IsTraceOn() = 0;
    // The connection's state changed (1 disconnected, 2 connected, 4 up but still
    // authenticating); the report may carry the reason of a close (code 0: none).
    virtual void OnSessionStateChanged(int state, const std::u16string& text,
                                       const IReportMessageParams& report) = 0;
    // Closes the session's tab ("Close On Disconnect" after a cancelled reconnect).
    virtual void CloseSessionTab() = 0;
    // Opens a new tab on a second channel of the session's connection.
    virtual void OpenChannelTab(int a, int b) = 0;
    // A new page printer (a print job) for the session's auto print; null when there is
    // no printer.
    virtual std::shared_ptr<IPrinterStream> CreatePagePrinter() = 0;
    // New output arrived while the session's tab was not the active one: the tab is marked.
    virtual void MarkTabActivity() = 0;
    // The document's key functions (113 and 114 switch tabs); false when it does not take
    // the code.
    virtual bool HandleKeyFunction(int code) = 0;
    // The session changed its configuration itself (the monitor server's settings): the
    // document saves it when "Auto Save Options" is on.
    virtual void SaveSessionConfig() = 0;

    // --- the view and its frame

    // True when the view stands in a frame window.
    virtual bool HasFrame() = 0;
    // The frame's big icon; flashing the frame; dropping the session from the view's timed
    // sessions.
    virtual void SetFrameIcon(int index) = 0;
    virtual void FlashFrame() = 0;
    virtual void RemoveTimedSession() = 0;
    // A message to the frame: 867 shows or hides the hold indicator.
    virtual void SendFrameMessage(platform::UINT message, platform::WPARAM wParam,
                                  platform::LPARAM lParam) = 0;
    // The frame's status bar text.
    virtual void SetStatusBarText(const std::u16string& text) = 0;
    // Scrolls the view by a scrolling key-function code (5-16; 12 is the bottom); false
    // when the code is not a scrolling code.
    virtual bool ScrollView(int code) = 0;
    // Shows or hides the mouse pointer over the view.
    virtual void ShowMouseCursor(bool show) = 0;
    // The view's context menu at a point of the view.
    virtual void TrackContextMenu(int x, int y) = 0;
    // Starts a program from a command line (the key function LAUNCH); false when it failed
    // (the view has told the user).
    virtual bool LaunchCommand(std::u16string_view command) = 0;
    // Posts a menu key-function code to the frame; false when it is not a menu code.
    virtual bool PostMenuFunction(int code) = 0;
    // The document's most-recently-used tab switching.
    virtual void SwitchToNextTab() = 0;
    virtual void SwitchToPreviousTab() = 0;
    virtual void EndTabSwitching() = 0;
    // Pastes the clipboard into the session with the line prefix (which starts the
    // session's paced sender).
    virtual void Paste(std::u16string_view linePrefix) = 0;
    // Presses and releases NumLock as the keyboard would (virtual key 0x90, extended).
    virtual void PressNumLock() = 0;
    // The window's key state between key messages (the display layer's): the suppressed
    // character, the NumLock re-synchronisation and the tab switching. One per window, so
    // that a key that switches tabs is ended in the tab it switched to.
    virtual TermKeyState& GetKeyState() = 0;
    // The code page of the window's terminal font.
    virtual platform::UINT GetDisplayCodePage() = 0;

    // --- the application

    // Runs a nested message loop until the condition answers false.
    virtual void RunModalLoop(const std::function<bool()>& whileTrue) = 0;
    // Waits, dispatching the thread's messages, until the session's connection can take
    // more output: false then (the caller goes on), true when the wait ended instead, with
    // outcome 0 when the session is no longer connected and -1 when the thread is quitting
    // or the script that waited stopped waiting.
    virtual bool WaitForSession(TermSession& session, int& outcome) = 0;
    // A save-file dialog; the chosen path, empty when cancelled.
    virtual std::u16string AskSaveFile(const std::u16string& title, const std::u16string& button,
                                       const std::u16string& filter) = 0;
    // A message box with an OK button.
    virtual void ShowMessage(const std::u16string& text) = 0;
    // Shows a report to the user (the report router's destination).
    virtual void ReportToUser(const IReportMessageParams& report) = 0;

    // --- what the session's scripts ask of the window

    // The document of the session's window (its tabs, frame, dialogs and clipboard); null
    // when no window shows the session.
    virtual IScriptWindow* GetScriptWindow() = 0;
};

// The host of a session that no window shows (local screens, tests of parts that need
// none): it shows nothing, asks nothing and answers every query with "no" (the ANSI code
// page for the display, a closed modal loop, a cancelled dialog). Each session without a
// window has one of its own, so their key states stay apart. A window of the program starts
// from it and answers the application's part (terminal/app).
class NullSessionHost : public ISessionHost {
public:
    bool IsClosing() override { return false; }
    void SwitchColumns(int) override {}
    void PrintScreen() override {}
    std::shared_ptr<IPrinterStream> CreatePassThroughPrinter() override { return nullptr; }
    std::u16string ExpandTitleBar(std::u16string_view title) override {
        return std::u16string(title);
    }
    void OnTitleChanged() override {}
    bool IsActiveSession() override { return false; }
    void SetFrameTitle(std::u16string_view) override {}
    std::intptr_t ShellOpen(std::u16string_view) override { return 0; }
    void RunScript(std::u16string_view) override {}

    void DispatchOneNotification() override {}
    bool HasDefaultPrinter() override { return false; }
    bool OpenUrlInBrowser(std::u16string_view) override { return false; }
    platform::DWORD LaunchProgram(const std::vector<std::u16string>&) override { return 0; }
    int SelectPrinter(std::u16string_view, int, int, int) override { return 0; }
    std::string GetVersionText() override { return {}; }

    bool IsTraceOn() override { return false; }
    void OnSessionStateChanged(int, const std::u16string&, const IReportMessageParams&) override {}
    void CloseSessionTab() override {}
    void OpenChannelTab(int, int) override {}
    std::shared_ptr<IPrinterStream> CreatePagePrinter() override { return nullptr; }
    void MarkTabActivity() override {}
    bool HandleKeyFunction(int) override { return false; }
    void SaveSessionConfig() override {}
    bool HasFrame() override { return false; }
    void SetFrameIcon(int) override {}
    void FlashFrame() override {}
    void RemoveTimedSession() override {}
    void SendFrameMessage(platform::UINT, platform::WPARAM, platform::LPARAM) override {}
    void SetStatusBarText(const std::u16string&) override {}
    bool ScrollView(int) override { return false; }
    void ShowMouseCursor(bool) override {}
    void TrackContextMenu(int, int) override {}
    bool LaunchCommand(std::u16string_view) override { return false; }
    bool PostMenuFunction(int) override { return false; }
    void SwitchToNextTab() override {}
    void SwitchToPreviousTab() override {}
    void EndTabSwitching() override {}
    void Paste(std::u16string_view) override {}
    void PressNumLock() override {}
    TermKeyState& GetKeyState() override { return keyState_; }
    platform::UINT GetDisplayCodePage() override {
        return platform::CellCodePageOf(platform::GetACP());
    }
    void RunModalLoop(const std::function<bool()>&) override {}
    // No loop runs for the session: a message already waiting for the thread (the
    // connection's ready notice) is dispatched, and the caller goes on; a quit is posted
    // again and ends the wait.
    bool WaitForSession(TermSession&, int& outcome) override {
        return DispatchWaitingMessage(outcome);
    }
    static bool DispatchWaitingMessage(int& outcome) {
        platform::MSG message{};
        if (platform::PeekMessageW(&message, nullptr, 0, 0, platform::PM_REMOVE) == 0) {
            return false;
        }
        if (message.message == platform::WM_QUIT) {
            platform::PostQuitMessage(static_cast<int>(message.wParam));
            outcome = -1;
            return true;
        }
        platform::TranslateMessage(&message);
        platform::DispatchMessageW(&message);
        return false;
    }
    std::u16string AskSaveFile(const std::u16string&, const std::u16string&,
                               const std::u16string&) override {
        return {};
    }
    void ShowMessage(const std::u16string&) override {}
    void ReportToUser(const IReportMessageParams&) override {}
    IScriptWindow* GetScriptWindow() override { return nullptr; }

private:
    TermKeyState keyState_;
};
