// Locking and unlocking sessions with the user's password.
#include "terminal/document/session_locks.h"

#include "foundation/strings.h"
#include "platform/framework/cmd_ui.h"
#include "terminal/document/term_doc.h"

int SessionLocks::CountLocked() {
    int count = 0;
    for (int i = 0; i < document_.GetSessionCount(); ++i) {
        count += document_.SessionOf(i).Window().IsLocked() ? 1 : 0;
    }
    return count;
}

void SessionLocks::LockOrUnlockSession(TermSession& session) {
    // Holds the session for the whole call, so it still exists when a dialog returns.
    const YUnknownPointer<TermSession> hold(&session);
    YUnicodeString password(u"", 0, true);
    if (!session.Window().IsLocked()) {
        bool all = lockAllDefault_;
        const bool chosen = document_.window_->AskLockPassword(all, password);
        // The "all" choice is remembered even when the dialog was cancelled, and the lock and
        // unlock dialogs share it as their next default.
        lockAllDefault_ = all;
        if (!chosen) {
            return;
        }
        if (all) {
            LockAll(password);
        } else {
            session.Window().Lock(ToU16View(password));
        }
        document_.window_->UpdateBars();
        return;
    }
    // The unlock dialog comes back after a wrong password until the user cancels it.
    for (;;) {
        bool all = lockAllDefault_;
        const bool chosen = document_.window_->AskUnlockPassword(all, password);
        lockAllDefault_ = all;
        if (!chosen) {
            return;
        }
        // This session tests the password first; the others are tried only after it fits, so a
        // wrong password never reaches them. UnlockAll then skips this session, which is already
        // unlocked.
        if (session.Window().Unlock(ToU16View(password))) {
            if (all) {
                UnlockAll(password);
            }
            document_.window_->UpdateBars();
            return;
        }
        document_.services_->Report(YReportMessageParams(TermDoc::kUnlockMismatchReport));
    }
}

int SessionLocks::LockAll(const YUnicodeString& password) {
    int locked = 0;
    for (int i = 0; i < document_.GetSessionCount(); ++i) {
        TermSession& session = document_.SessionOf(i);
        if (!session.Window().IsLocked()) {
            session.Window().Lock(ToU16View(password));
            ++locked;
        }
    }
    // Sessions that were already locked are left alone and keep their earlier password. With three
    // sessions, one of them locked before, `locked` is 2 and the report gives that number.
    if (locked != document_.GetSessionCount()) {
        YReportMessageParams warning(TermDoc::kSomeAlreadyLockedReport);
        warning.AddFormattedInsert(u"%1!d!", static_cast<platform::DWORD>(locked));
        document_.services_->Report(warning);
    }
    return locked;
}

int SessionLocks::UnlockAll(const YUnicodeString& password) {
    int refused = 0;
    for (int i = 0; i < document_.GetSessionCount(); ++i) {
        TermSession& session = document_.SessionOf(i);
        // Unlock is tried only on locked sessions, so unlocked ones are not counted as refusals. A
        // session locked with another password stays locked: if one of three refuses, the other
        // two open and the report says 1.
        if (session.Window().IsLocked() && !session.Window().Unlock(ToU16View(password))) {
            ++refused;
        }
    }
    if (refused > 0) {
        YReportMessageParams warning(TermDoc::kSomeNotUnlockedReport);
        warning.AddFormattedInsert(u"%1!d!", static_cast<platform::DWORD>(refused));
        document_.services_->Report(warning);
    }
    return refused;
}
