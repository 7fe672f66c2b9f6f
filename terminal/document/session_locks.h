// SessionLocks: locking and unlocking sessions with the user's password: one session, or all
// of the window's tabs at once.
//
// A part of the window's document (term_doc.h), which owns it; every call comes on the window's
// thread.
#pragma once

#include "terminal/session/term_session.h"

class TermDoc;

class SessionLocks final {
public:
    explicit SessionLocks(TermDoc& document) : document_(document) {}
    SessionLocks(const SessionLocks&) = delete;
    SessionLocks& operator=(const SessionLocks&) = delete;

    int CountLocked();
    // The lock or unlock dialog for the session, and the locks of the other tabs when the
    // user asks for all of them (term_doc_lock.cpp).
    void LockOrUnlockSession(TermSession& session);
    // Lock all and unlock all: the number of tabs locked, and of those not unlocked.
    int LockAll(const YUnicodeString& password);
    int UnlockAll(const YUnicodeString& password);

private:
    TermDoc& document_;
    // The lock dialog's "all sessions" choice, as the user last left it.
    bool lockAllDefault_ = false;
};
