// Selecting, cycling, moving, closing and removing a document's tabs. The last tab is
// never removed without a placeholder "Default" session taking its place.
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_database.h"
#include "terminal/document/term_doc.h"
#include "terminal/document/term_doc_tab.h"
#include "terminal/frame/terminal_frame_resources.h"

// The callers here make the session's tab the active one in sessions_ before they call this.
void TermDoc::ShowSessionInView(TermSession* session) {
    window_->ShowSession(session);
    UpdateDefaultAccelerator();
}

// An index outside the list is ignored. With touchMru false the order of recent use stays as it
// is, which the recent-use walk in NextMruTab and PreviousMruTab needs.
void TermDoc::SelectSessionAt(int index, bool touchMru) {
    if (index < 0 || index >= GetSessionCount()) {
        return;
    }
    window_->BeginSessionSwitch();
    sessions_.SetActive(index, touchMru);
    ShowSessionInView(&SessionOf(index));
    TermSession& session = SessionOf(index);
    // A close the user did not see is told once the tab shows.
    session.Window().ReportClosedUnseen();
}

void TermDoc::NextTab() {
    // The count is the divisor that wraps the last tab round to the first: with three tabs and tab
    // 2 active, (2 + 1) % 3 selects tab 0. So there must be at least one tab.
    const int count = GetSessionCount();
    SelectSessionAt((GetActiveIndex() + 1) % count, true);
    window_->SelectTab(GetActiveIndex());
}

void TermDoc::PreviousTab() {
    const int previous = GetActiveIndex() - 1;
    // From tab 0 the previous index is -1, which wraps to the last tab.
    SelectSessionAt(previous < 0 ? GetSessionCount() - 1 : previous, true);
    window_->SelectTab(GetActiveIndex());
}

void TermDoc::NextMruTab() {
    if (sessions_.GetMruCount() == 0) {
        return;
    }
    // The iterator is kept between calls, so each step goes on from the last one; PreviousMruTab
    // shares it and can walk back over the same order. RemoveTabAt drops it.
    if (!cycler_) {
        cycler_ = std::make_unique<MruListIterator<TabRef>>(sessions_);
    }
    const int index = sessions_.IndexOf(cycler_->Next());
    SelectSessionAt(index, false);
    window_->SelectTab(index);
}

void TermDoc::PreviousMruTab() {
    if (sessions_.GetMruCount() == 0) {
        return;
    }
    if (!cycler_) {
        cycler_ = std::make_unique<MruListIterator<TabRef>>(sessions_);
    }
    const int index = sessions_.IndexOf(cycler_->Previous());
    SelectSessionAt(index, false);
    window_->SelectTab(index);
}

// All three indexes are checked before anything changes, so a bad one leaves the list whole. Both
// to and newActive count in the order after the move: moving tab 0 of A B C D to 2 first leaves B
// C D, then gives B C A D.
void TermDoc::MoveTab(int to, int from, int newActive) {
    const int count = GetSessionCount();
    if (from < 0 || from >= count || to < 0 || to >= count || newActive < 0 || newActive >= count) {
        return;
    }
    const TabRef tab = sessions_.GetAt(from);
    sessions_.RemoveAt(from);
    sessions_.InsertAt(to, tab);
    sessions_.SetActive(newActive, true);
    window_->UpdateBars();
    window_->SelectTab(newActive);
}

void TermDoc::RemoveSessionAt(int index) {
    RemoveTabAt(index, true);
}

// RemoveSessionAt passes true for endSession; with false the session leaves this document without
// being closed down.
void TermDoc::RemoveTabAt(int index, bool endSession) {
    if (index < 0 || index >= GetSessionCount()) {
        return;
    }
    cycler_.reset();
    // Read before the removal, because the choice of the next tab compares it with the index that
    // went.
    const int active = GetActiveIndex();
    window_->RemoveTab(index);
    const TabRef tab = sessions_.GetAt(index);
    // This goes by index too, so it must come before RemoveAt, while the index still names this
    // tab.
    sessions_.RemoveFromMru(index);
    sessions_.RemoveAt(index);
    if (linkedSession_.Get() == &tab->Session()) {
        linkedSession_ = YUnknownPointer<TermSession>();
    }
    window_->ForgetSession(tab->Session());
    // Close drops the tab's own reference, so one is taken first to keep the session for
    // CloseDown. By then Close has also taken the host from the session.
    const YUnknownPointer<TermSession> session = tab->Reference();
    tab->Close();
    if (endSession) {
        // Nobody else ends it: a connection that holds its session would keep both, and
        // the connection's local program or link, running for good.
        session->CloseDown(false);
    }
    if (GetSessionCount() > 0) {
        if (index == active) {
            // The tab that moved into the gap becomes active, or the new last one if the gap was
            // at the end: removing tab 2 of three leaves a count of 2, so tab 1 is chosen.
            const int next = active >= GetSessionCount() ? active - 1 : active;
            sessions_.SetActive(next, true);
            ShowSessionInView(GetActiveSession());
            window_->UpdateBars();
        } else if (index < active) {
            // The same session stays in view and only its index drops by one, so nothing is shown
            // anew. A removal to the right of the active tab needs no change.
            sessions_.SetActive(active - 1, true);
        }
        window_->SelectTab(GetActiveIndex());
        return;
    }
    // The window keeps one tab: a placeholder of the Default session.
    YUnknownPointer<ISessionConfig> config;
    config.Attach(SessionDatabase(false).Lookup(YUnicodeString(WindowTitles::kDefaultSession)));
    auto* defaultConfig = dynamic_cast<SessionConfig*>(config.Get());
    if (defaultConfig == nullptr) {
        return;
    }
    const YUnknownPointer<TermSession> placeholder =
        CreateSession(*defaultConfig, defaultConfig->Get(opt::Rows), defaultConfig->Get(opt::Cols));
    sessions_.Add(MakeTab(*placeholder.Get()));
    sessions_.SetActive(0, true);
    ShowSessionInView(placeholder.Get());
    OpenSession(*defaultConfig, nullptr, false);
}

void TermDoc::RemoveSessionAtAndSave(int index, bool save) {
    // The last tab is refused here, which is why CloseSession asks the window to exit instead. An
    // index of -1, from a session without a tab, also ends here.
    if (index < 0 || index >= GetSessionCount() || GetSessionCount() == 1) {
        return;
    }
    if (save) {
        // Saved under the name the session has now, also when it was renamed elsewhere.
        FollowSessionRenames();
    }
    SessionConfig* config = SessionOf(index).GetSessionConfigObject();
    if (save && config != nullptr && IsAutoSaveOn()) {
        SaveUnderLock({config}, false);
    }
    RemoveSessionAt(index);
}

void TermDoc::CloseSession(TermSession& session) {
    // The tab may own the last reference, and the session must outlast its removal.
    const YUnknownPointer<TermSession> hold(&session);
    // Before the connection goes with the tab (see CancelScripts).
    CancelScripts(&session);
    const int index = IndexOfTab(session);
    if (index < 0) {
        return;
    }
    if (GetSessionCount() == 1) {
        window_->PostCommand(IDM_FRAME_FILE_EXIT);
    } else {
        RemoveSessionAtAndSave(index, true);
    }
    ConnectNextQueued();
}

bool TermDoc::CanCloseTabAt(int index) {
    TermSession* session = GetSessionAt(index);
    if (session == nullptr || GetSessionCount() < 2 || session->Window().IsLocked()) {
        return false;
    }
    // The DisableClose option only protects connected sessions; a disconnected one can still be
    // closed.
    return GetGlobalConfig()->Get(opt::global::DisableClose) == 0 || !session->IsConnected();
}

void TermDoc::CloseTabAt(int index) {
    if (!CanCloseTabAt(index)) {
        return;
    }
    const TabRef tab = sessions_.GetAt(index);
    TermSession& session = tab->Session();
    if (session.IsConnected()) {
        if (!ConfirmDisconnect(&session, false)) {
            return;
        }
        window_->RemoveTimedSession(session);
        session.Disconnect();
    }
    // The disconnect may have closed the tab already ("Close On Disconnect").
    RemoveSessionAtAndSave(IndexOfTab(session), true);
}
