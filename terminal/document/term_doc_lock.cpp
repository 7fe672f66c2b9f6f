// Locking and unlocking sessions with the user's password: the lock and unlock dialogs of
// the window, one session or all of the window's tabs at once.
#include "foundation/strings.h"
#include "platform/framework/cmd_ui.h"
#include "terminal/document/term_doc.h"
#include "terminal/document/term_doc_tab.h"

namespace {}  // namespace

// One command serves both directions, and the state of the given session decides which dialog
// appears, even when the user then applies it to all tabs.
void TermDoc::LockOrUnlockSession(TermSession& session) {
    const YUnknownPointer<TermSession> hold(&session);
    YUnicodeString password(u"", 0, true);
    if (!session.Window().IsLocked()) {
        bool all = lockAllDefault_;
        const bool chosen = window_->AskLockPassword(all, password);
        // The "all" choice is stored before the test for cancel, so the next dialog starts from
        // whatever the last one left.
        lockAllDefault_ = all;
        if (!chosen) {
            return;
        }
        if (all) {
            LockAll(password);
        } else {
            session.Window().Lock(ToU16View(password));
        }
        window_->UpdateBars();
        return;
    }
    // The unlock dialog comes back after a wrong password until the user cancels it.
    for (;;) {
        bool all = lockAllDefault_;
        const bool chosen = window_->AskUnlockPassword(all, password);
        lockAllDefault_ = all;
        if (!chosen) {
            return;
        }
        // The password must open this session before the others are tried. UnlockAll then passes
        // over it, as it is no longer locked.
        if (session.Window().Unlock(ToU16View(password))) {
            if (all) {
                UnlockAll(password);
            }
            window_->UpdateBars();
            return;
        }
        services_->Report(YReportMessageParams(kUnlockMismatchReport));
    }
}

// Sessions already locked keep the password they have. With three tabs, one of them locked, two
// are locked here; 2 differs from 3, so the warning appears with 2 as its number.
int TermDoc::LockAll(const YUnicodeString& password) {
    int locked = 0;
    for (int i = 0; i < GetSessionCount(); ++i) {
        TermSession& session = SessionOf(i);
        if (!session.Window().IsLocked()) {
            session.Window().Lock(ToU16View(password));
            ++locked;
        }
    }
    if (locked != GetSessionCount()) {
        YReportMessageParams warning(kSomeAlreadyLockedReport);
        warning.AddFormattedInsert(u"%1!d!", static_cast<platform::DWORD>(locked));
        services_->Report(warning);
    }
    return locked;
}

// Tabs that are not locked are skipped and do not count as refusals. With four tabs, one open, two
// accepting the password and one locked with another, the result is 1 and the warning shows 1.
int TermDoc::UnlockAll(const YUnicodeString& password) {
    int refused = 0;
    for (int i = 0; i < GetSessionCount(); ++i) {
        TermSession& session = SessionOf(i);
        if (session.Window().IsLocked() && !session.Window().Unlock(ToU16View(password))) {
            ++refused;
        }
    }
    if (refused > 0) {
        YReportMessageParams warning(kSomeNotUnlockedReport);
        warning.AddFormattedInsert(u"%1!d!", static_cast<platform::DWORD>(refused));
        services_->Report(warning);
    }
    return refused;
}

void TermDoc::OnLockSession() {
    if (TermSession* session = GetActiveSession()) {
        LockOrUnlockSession(*session);
    }
}

void TermDoc::OnUpdateLockSession(platform::CmdUI* ui) {
    TermSession* session = GetActiveSession();
    ui->Enable(session != nullptr && session->HasConnectedOnce() &&
               !session->Window().IsRecordingScript());
    // Without an active session the item is disabled and shows the lock wording.
    ui->SetText(session != nullptr && session->Window().IsLocked() ? u"Unloc&k Session..."
                                                                   : u"Loc&k Session...");
}
