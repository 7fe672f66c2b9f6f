// ITermDoc: what the view, the frame, the tab bar and the scripting side ask of the document
// of a program window (TermDoc): the window's sessions, one per tab, their states, tabs,
// titles, connections in new tabs, scripts and printers. A session itself reaches its
// window through its own host (session_host.h), which the document gives each tab.
//
// Sessions are named by reference; a session that is not one of the document's tabs is
// answered as absent (index -1, no tab to select). Every call comes on the window's thread.
#pragma once

#include <memory>
#include <string>

#include "foundation/interfaces.h"
#include "terminal/emulation/printer_stream_interface.h"

class ISessionConfig;
class TermSession;
class TermStream;

class ITermDoc {
public:
    // --- Sessions and their states

    // A session's connection state changed (1 disconnected, 2 connected, 4 up but still
    // authenticating); the report may carry the reason of a close.
    virtual void OnSessionStateChanged(TermSession& session, int state,
                                       const std::u16string& statusText,
                                       const IReportMessageParams& report) = 0;
    // Closes the session's tab (the window, when it is the only one).
    virtual void CloseSession(TermSession& session) = 0;
    // Clones the session into a new tab right after it, as an SFTP channel of its connection
    // when asked; the new tab's connection (with a reference for the caller) when
    // `outConnection` is given. False when the connection could not be cloned.
    virtual bool CloneSessionInTab(TermSession& source, bool sftp, TermStream** outConnection) = 0;
    // The session's tab index, -1 when it has none here.
    virtual int IndexOfSession(const TermSession& session) = 0;
    // True when the document traces its connections.
    virtual bool IsTraceEnabled() = 0;
    // Prints the session's screen.
    virtual void PrintScreen(TermSession& session) = 0;
    // The document's key functions: 113 selects the next tab, 114 the previous one; false
    // for every other code.
    virtual bool HandleKeyFunction(int code) = 0;
    virtual bool IsActiveSession(const TermSession& session) = 0;
    // True when the window's frame exists.
    virtual bool HasFrame() = 0;
    // True while the window closes: it takes no more requests.
    virtual bool IsClosing() = 0;
    // New output in a background tab: the tab is marked.
    virtual void MarkTabActivity(TermSession& session) = 0;
    virtual int GetSessionCount() = 0;
    // The session of a tab; null outside 0..count-1.
    virtual TermSession* GetSessionAt(int index) = 0;

    // --- Tabs

    virtual void SetTabText(TermSession& session, const std::u16string& text) = 0;
    // Selects the session's tab and makes it the most recently used.
    virtual void ActivateSession(TermSession& session) = 0;
    virtual void SelectTab(TermSession& session) = 0;
    // A script asks for a new tab: 57 clones the requester's tab, 58 opens an SFTP tab on
    // it, 59 connects `config` in a new tab. False for any other code.
    virtual bool HandleTabRequest(TermSession& requester, int code, ISessionConfig* config) = 0;
    // Closes a tab (after the user confirmed disconnecting it); nothing when the window has
    // a single tab or the index is out of range.
    virtual void CloseTabAt(int index) = 0;

    // --- Opening and connecting

    // True once the document opened a session of its own (not only its placeholder).
    virtual bool WasOpened() = 0;
    // Makes the configuration the window's only session and connects it, as a clone of
    // `cloneFrom`'s connection when one is given.
    virtual bool OpenSession(ISessionConfig& config, TermStream* cloneFrom, bool clone) = 0;
    // Connects the configuration in a new tab now, or queues it while connections are
    // serialised.
    virtual void QueueConnectInTab(ISessionConfig& config) = 0;
    // Connects the configuration in the active tab when that can be reused, else in a new
    // tab; `title` names the tab when not empty.
    virtual bool ConnectInTab(ISessionConfig& config, bool forceNewTab,
                              const std::u16string& title) = 0;
    // Starts a script file in a session.
    virtual void RunScript(TermSession& session, const std::u16string& path, bool synchronous) = 0;
    // The window title for a configuration ("Title Bar" template, prefix and extra text).
    virtual std::u16string FormatTitle(ISessionConfig& config, const std::u16string& prefix,
                                       const std::u16string& extra) = 0;
    // Switches the first tab to 80 or 132 columns.
    virtual void SetColumns80() = 0;
    virtual void SetColumns132() = 0;
    // Opens a URL with the desktop's handler; true when it was started.
    virtual bool OpenUrl(const std::u16string& url) = 0;

    // --- Printing and saving

    // The printer stream of the host's printer-controller data; null when there is none.
    virtual std::shared_ptr<IPrinterStream> CreatePassThroughPrinter(TermSession& session) = 0;
    // A new page printer for the session's auto print; null when there is no printer.
    virtual std::shared_ptr<IPrinterStream> CreatePagePrinter(TermSession& session) = 0;
    // With "Auto Save Options" on: saves the configuration (when given) and the global
    // settings.
    virtual void SaveSessionConfig(ISessionConfig* config) = 0;

protected:
    ~ITermDoc() = default;
};
