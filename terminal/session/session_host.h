// The window side a terminal session calls: its document (ITermDoc), the view that shows
// it (ITermView) and the application (ITermApp). Only the calls the session makes are
// here; the window classes implement them, tests record them.
//
// Every call comes on the user-interface thread of the session's window.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/interfaces.h"
#include "platform/types.h"
#include "terminal/emulation/emulation_services.h"
#include "terminal/emulation/printer_stream_interface.h"

class TermSession;

// The window's document: it owns the sessions (one per tab) and hears their state.
class ITermDoc : public IEmulationDocument {
public:
    // True when the document traces its connections: a connect then starts with the
    // program's banner on the screen.
    virtual bool IsTraceOn() = 0;
    // The connection's state changed (1 disconnected, 2 connected, 4 up but still
    // authenticating); the report may carry the reason of a close (code 0: none).
    virtual void OnSessionStateChanged(TermSession& session, int state, const std::u16string& text,
                                       const IReportMessageParams& report) = 0;
    // Closes the session's tab ("Close On Disconnect" after a cancelled reconnect).
    virtual void CloseSessionTab(TermSession& session) = 0;
    // Opens a new tab on a second channel of the session's connection.
    virtual void OpenChannelTab(TermSession& session, int a, int b) = 0;
    // A new page printer (a print job) for the session's auto print; null when there is
    // no printer.
    virtual std::shared_ptr<IPrinterStream> CreatePagePrinter() = 0;
};

// The view of the session's window.
class ITermView {
public:
    virtual ~ITermView() = default;

    // True when the view stands in a frame window (the cursor is hidden around a pass
    // only then).
    virtual bool HasFrame() = 0;
    // Hides and shows the text cursor of the active session around a pass of the pump.
    virtual void ShowCursor(bool show) = 0;
    // The frame's big icon; flashing the frame; dropping the session from the timed ones.
    virtual void SetFrameIcon(int index) = 0;
    virtual void FlashFrame() = 0;
    virtual void RemoveTimedSession(TermSession& session) = 0;
    // A message to the frame: 867 shows or hides the hold indicator.
    virtual void SendFrameMessage(platform::UINT message, platform::WPARAM wParam,
                                  platform::LPARAM lParam) = 0;
    // The frame's status bar text.
    virtual void SetStatusBarText(const std::u16string& text) = 0;
};

// What the session asks of the application: modal loops, dialogs and reports to the user.
class ITermApp : public IEmulationApplication {
public:
    // Runs a nested message loop until the condition answers false.
    virtual void RunModalLoop(const std::function<bool()>& whileTrue) = 0;
    // A save-file dialog; the chosen path, empty when cancelled.
    virtual std::u16string AskSaveFile(const std::u16string& title, const std::u16string& button,
                                       const std::u16string& filter) = 0;
    // A message box with an OK button.
    virtual void ShowMessage(const std::u16string& text) = 0;
    // Shows a report to the user (the report router's destination).
    virtual void ReportToUser(const IReportMessageParams& report) = 0;
};
