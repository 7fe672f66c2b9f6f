// SessionMoves: cloning sessions and moving them between windows: a clone or SFTP tab, a clone
// or the session sent to a new window, a tab dropped on another window, and a session adopted
// from one.
//
// A part of the window's document (term_doc.h), which owns it; every call comes on the window's
// thread.
#pragma once

#include "terminal/document/document_services.h"
#include "terminal/session/term_session.h"

class TermDoc;

class SessionMoves final {
public:
    explicit SessionMoves(TermDoc& document) : document_(document) {}
    SessionMoves(const SessionMoves&) = delete;
    SessionMoves& operator=(const SessionMoves&) = delete;

    bool CloneSessionInTab(TermSession& source, bool sftp, TermStream** outConnection);
    void CloneOrSftpTab(TermSession& session, bool sftp);
    // Where a new window for the configuration starts: its own position with "Use
    // Position", its saved placement with "Save Session Window State", else 22 pixels right
    // of and below this window (the window manager's choice in full screen).
    WindowPlacement PlaceNewWindow(SessionConfig& config);
    void CloneInNewWindow(TermSession& session);
    void SendToNewWindow(int index);
    // Takes the session out of this window; a reference for the receiver.
    YUnknownPointer<TermSession> DetachSession(int index, bool& wasLast);
    void OnTabDropped(int index, int position, platform::DWORD threadId);
    void AdoptSession(TermSession& session, int position);
    // The frame's client area, at the origin.
    platform::RECT ClientArea();
    // A connected, unlocked session of a window with other tabs can go to a new window.
    bool CanSendToNewWindow(TermSession* session);

private:
    TermDoc& document_;
};
