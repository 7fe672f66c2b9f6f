// DocumentClosing: disconnecting and closing: the confirmations, disconnecting a tab or every
// tab, closing a tab or the window (its scripts stopped and its script recording ended first).
//
// A part of the window's document (term_doc.h), which owns it; every call comes on the window's
// thread.
#pragma once

#include "terminal/session/host/tab_closing.h"
#include "terminal/session/term_session.h"

class TermDoc;

class DocumentClosing final : public ITabClosing {
public:
    explicit DocumentClosing(TermDoc& document) : document_(document) {}
    DocumentClosing(const DocumentClosing&) = delete;
    DocumentClosing& operator=(const DocumentClosing&) = delete;

    void CloseSession(TermSession& session) override;
    // Closes the tab when CanCloseTabAt allows it; every close of a single tab comes here.
    void CloseTabAt(int index) override;
    // Whether the tab may be closed: the window has two or more tabs, the tab's session is
    // not locked, and not both "Disable Close" on and the session connected.
    bool CanCloseTabAt(int index);
    void RemoveSessionAtAndSave(int index, bool save);
    bool ConfirmDisconnect(TermSession* session, bool askForSeveral);
    void DisconnectTabAt(int index);
    void DisconnectAll() override;
    void StopScriptRecording(TermSession* session);
    // The session's tab goes, or (null) the window: the session's script, or every tab's,
    // is stopped with kScriptErrorStopped, which ends it without a word to the user.
    void CancelScripts(TermSession* session);

private:
    // The most paint messages one PumpPaintMessages dispatches (a window that never
    // validates would otherwise keep it going).
    static constexpr int kMaxPaintsPerPump = 64;

    // Removes and dispatches the thread's pending paint messages, so that what changed shows
    // before a long operation goes on.
    void PumpPaintMessages();

    TermDoc& document_;
};
