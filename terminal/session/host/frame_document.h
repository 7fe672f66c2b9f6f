// IFrameDocument: what the main frame itself asks of its window's document: closing, the
// requests of other instances, the tab bar's need and tabs dropped on another window, the
// active session the user chose and its cursor when the window first shows, the idle prompt,
// the recent lists, the accelerators, and the settings by which the frame sizes, places and
// shows itself. NullFrameDocument answers as a document without sessions.
//
// Every call comes on the window's thread.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"
#include "terminal/session/host/document_sessions.h"

class IRecentLists;
class ISessionConfig;

class IFrameDocument : public IDocumentSessions {
public:
    // --- Closing and the requests of other instances

    // True while the window closes: it takes no more requests.
    virtual bool IsClosing() = 0;
    // Set while the window closes (the frame's close, the end of the desktop session).
    virtual void SetClosing(bool closing) = 0;
    // One title per tab, in tab order (see ITabStripDocument::GetTabTitles).
    virtual std::vector<std::u16string> GetTabTitles() = 0;
    // Another start's command line (the first layer's text, "/T" included): its sessions
    // open here, the first in place of a window's initial session, the others as tabs,
    // each under the line's "/N" name. False when the window could not take it; a request
    // the window took but found wanting is answered with a report to the user.
    virtual bool OpenHandedOverCommandLine(const std::u16string& commandLine) = 0;
    // Session paths chosen in another start's connect dialog: they open together in a new
    // window. False when no window thread could be started.
    virtual bool OpenSessionsInNewWindow(const std::vector<std::u16string>& sessionPaths) = 0;

    // --- The tabs

    // True when the window has more than one tab or keeps its tab bar while a tab is added.
    virtual bool NeedsTabBar() = 0;
    // The user chose the session's tab: it becomes the active session, and its tab is
    // marked connected when it is.
    virtual void SetActiveSession(TermSession& session) = 0;
    // This window's tab at `tabIndex` was dropped on another window of the process, whose
    // thread is `destinationThreadId`, before its tab `insertPosition`: the session moves
    // there with its connection (a report when that thread is gone).
    virtual void OnTabDropped(int tabIndex, int insertPosition,
                              platform::DWORD destinationThreadId) = 0;
    virtual bool IsSessionConnected(const TermSession& session) = 0;
    // True while the user keeps the session locked.
    virtual bool IsSessionLocked(const TermSession& session) = 0;
    // The settings of the session of the tab at `index` (null: no such tab), by which the
    // frame sizes, places and shows itself.
    virtual ISessionConfig* GetSessionConfigAt(int index) = 0;
    // What the status bar's idle prompt tells of the active session.
    struct IdleState {
        bool screenHeld = false;       // its screen is held
        bool outputSuspended = false;  // its output is suspended (Ctrl+S)
        bool locked = false;           // the user locked it
        std::u16string monitorStatus;  // its monitor server's state; empty: none
    };
    virtual IdleState GetActiveIdleState() = 0;
    // The window shows for the first time: the active session's cursor goes home (row 0,
    // column 0). Not asked for a window opened with a session moved from another window.
    virtual void HomeActiveCursor() = 0;

    // --- The frame's lists and keys

    // The frame's recent lists (null: none). The document adds the sessions it opens and
    // the scripts it runs, and runs the entries the user chooses (57616-57631, 32880-32889).
    virtual void SetRecentLists(IRecentLists* lists) = 0;
    // "CUA Copy Paste" changed: the accelerators are loaded again.
    virtual void ReloadDefaultAccelerator() = 0;

protected:
    ~IFrameDocument() = default;
};

// A document without sessions as the frame sees it: it is never closing and declines every
// request.
class NullFrameDocument : public NullDocumentSessions<IFrameDocument> {
public:
    virtual ~NullFrameDocument() = default;

    bool IsClosing() override { return false; }
    void SetClosing(bool) override {}
    std::vector<std::u16string> GetTabTitles() override { return {}; }
    bool OpenHandedOverCommandLine(const std::u16string&) override { return false; }
    bool OpenSessionsInNewWindow(const std::vector<std::u16string>&) override { return false; }
    bool NeedsTabBar() override { return false; }
    void SetActiveSession(TermSession&) override {}
    void OnTabDropped(int, int, platform::DWORD) override {}
    bool IsSessionConnected(const TermSession&) override { return false; }
    bool IsSessionLocked(const TermSession&) override { return false; }
    ISessionConfig* GetSessionConfigAt(int) override { return nullptr; }
    IdleState GetActiveIdleState() override { return {}; }
    void HomeActiveCursor() override {}
    void SetRecentLists(IRecentLists*) override {}
    void ReloadDefaultAccelerator() override {}
};
