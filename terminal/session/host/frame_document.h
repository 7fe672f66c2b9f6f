// IFrameDocument: what the main frame itself asks of its window's document: closing, the tab
// bar's need and tabs dropped on another window, the active session the user chose and its
// cursor when the window first shows, and the idle prompt; the settings by which the frame
// sizes, places and shows itself are its sessions' (IDocumentSessions). The frame finds the
// rest as roles of their own: the requests of other instances (ISessionOpening), the tab
// titles (ITabStripDocument), the recent lists (IRecentListsHolder) and the accelerators
// (ISettingsInWindow). NullFrameDocument answers as a document without sessions.
//
// Every call comes on the window's thread.
#pragma once

#include <string>

#include "platform/types.h"
#include "terminal/session/host/document_sessions.h"

class IFrameDocument : public IDocumentSessions {
public:
    // --- Closing

    // True while the window closes: it takes no more requests.
    virtual bool IsClosing() = 0;
    // Set while the window closes (the frame's close, the end of the desktop session).
    virtual void SetClosing(bool closing) = 0;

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
    // What the status bar's idle prompt tells of the active session.
    struct IdleState {
        bool screenHeld = false;       // its screen is held
        bool outputSuspended = false;  // its output is suspended (Ctrl+S)
        bool locked = false;           // the user locked it
        std::u16string monitorStatus;  // its monitor server's state; empty: none
    };
    virtual IdleState GetActiveIdleState() = 0;
    // The window shows for the first time: the active session's cursor goes home (row 0,
    // column 0), unless the session has shown output already. Not asked for a window opened
    // with a session moved from another window.
    virtual void HomeActiveCursor() = 0;

protected:
    ~IFrameDocument() = default;
};

// A document without sessions as the frame sees it: it is never closing.
class NullFrameDocument : public NullDocumentSessions<IFrameDocument> {
public:
    virtual ~NullFrameDocument() = default;

    bool IsClosing() override { return false; }
    void SetClosing(bool) override {}
    bool NeedsTabBar() override { return false; }
    void SetActiveSession(TermSession&) override {}
    void OnTabDropped(int, int, platform::DWORD) override {}
    IdleState GetActiveIdleState() override { return {}; }
    void HomeActiveCursor() override {}
};
