// The window's tabs as the user and the sessions select them.
#include "terminal/document/window_tabs.h"

#include "linkdesk/config/session_database.h"
#include "terminal/document/term_doc.h"
#include "terminal/frame/terminal_frame_resources.h"

// A session without a tab in this window gives a negative index and is passed over. The active tab
// is left out too, so the mark only ever goes on a tab in the background.
void WindowTabs::MarkTabActivity(TermSession& session) {
    const int index = document_.tabs_.IndexOf(session);
    if (index >= 0 && index != document_.GetActiveIndex()) {
        // The activity image is the one right after kImageConnected; ActivateSession puts
        // kImageConnected back.
        document_.window_->SetTabImage(index, IDocumentWindow::kImageConnected + 1);
    }
}

void WindowTabs::SetTabText(TermSession& session, const std::u16string& text) {
    const int index = document_.tabs_.IndexOf(session);
    if (index >= 0) {
        document_.window_->SetTabText(index, text);
    }
}

void WindowTabs::ActivateSession(TermSession& session) {
    const int index = document_.tabs_.IndexOf(session);
    if (index < 0) {
        return;
    }
    // This changes the active index and the view but does not move the window's own tab selection;
    // callers that need that call SelectTab as well.
    SelectSessionAt(index, true);
    if (session.IsConnected() && session.GetConnectionState() == kTermStateConnected) {
        document_.window_->SetTabImage(index, IDocumentWindow::kImageConnected);
    }
}

void WindowTabs::SelectTab(TermSession& session) {
    const int index = document_.tabs_.IndexOf(session);
    if (index >= 0) {
        document_.window_->SelectTab(index);
    }
}

// The shortcuts depend on the active session, so the tab list must already have its new active
// index when this runs; SelectSessionAt and RemoveTabAt both call SetActive first.
void WindowTabs::ShowSessionInView(TermSession* session) {
    document_.window_->ShowSession(session);
    document_.settings_.UpdateDefaultAccelerator();
}

void WindowTabs::SelectSessionAt(int index, bool touchMru) {
    if (index < 0 || index >= document_.GetSessionCount()) {
        return;
    }
    // The window hears of the switch while the old tab is still the active one; only then do the
    // list and the view change.
    document_.window_->BeginSessionSwitch();
    document_.tabs_.SetActive(index, touchMru);
    ShowSessionInView(&document_.SessionOf(index));
    TermSession& session = document_.SessionOf(index);
    // A close the user did not see is told once the tab shows.
    session.Window().ReportClosedUnseen();
}

void WindowTabs::NextTab() {
    const int count = document_.GetSessionCount();
    // The remainder wraps round at the end: with 3 tabs and tab 2 active, (2 + 1) % 3 gives tab 0.
    SelectSessionAt((document_.GetActiveIndex() + 1) % count, true);
    document_.window_->SelectTab(document_.GetActiveIndex());
}

void WindowTabs::PreviousTab() {
    const int previous = document_.GetActiveIndex() - 1;
    // From tab 0 the previous index is -1, which becomes the last tab: index 2 of 3.
    SelectSessionAt(previous < 0 ? document_.GetSessionCount() - 1 : previous, true);
    document_.window_->SelectTab(document_.GetActiveIndex());
}

void WindowTabs::NextMruTab() {
    const int index = document_.tabs_.NextMru();
    if (index >= 0) {
        // With touchMru false, stepping through the most-recently-used order does not count as a
        // use, so the order being walked is not reshuffled by the walk.
        SelectSessionAt(index, false);
        document_.window_->SelectTab(index);
    }
}

void WindowTabs::PreviousMruTab() {
    const int index = document_.tabs_.PreviousMru();
    if (index >= 0) {
        SelectSessionAt(index, false);
        document_.window_->SelectTab(index);
    }
}

void WindowTabs::RemoveSessionAt(int index) {
    RemoveTabAt(index, true);
}

void WindowTabs::RemoveTabAt(int index, bool endSession) {
    if (index < 0 || index >= document_.GetSessionCount()) {
        return;
    }
    // Read before TakeAt, because the comparisons below need the active index as it was with the
    // tab still in the list.
    const int active = document_.GetActiveIndex();
    document_.window_->RemoveTab(index);
    const TabList::TabRef tab = document_.tabs_.TakeAt(index);
    if (document_.linkedSession_.Get() == &tab->Session()) {
        document_.linkedSession_ = YUnknownPointer<TermSession>();
    }
    document_.window_->ForgetSession(tab->Session());
    // This reference holds the session beyond the tab's Close, so that CloseDown can still be
    // called on it.
    const YUnknownPointer<TermSession> session = tab->Reference();
    tab->Close();
    if (endSession) {
        // Nobody else ends it: a connection that holds its session would keep both, and
        // the connection's local program or link, running for good.
        session->CloseDown(false);
    }
    if (document_.GetSessionCount() > 0) {
        if (index == active) {
            // The count is already the reduced one. With 3 tabs, removing active tab 2 leaves 2,
            // so tab 1 becomes active; removing active tab 1 keeps index 1, now the tab that
            // followed it.
            const int next = active >= document_.GetSessionCount() ? active - 1 : active;
            document_.tabs_.SetActive(next, true);
            ShowSessionInView(document_.GetActiveSession());
            document_.window_->UpdateBars();
        } else if (index < active) {
            // The same session stays active and in view; only its index drops by one, for example
            // from 2 to 1 when tab 0 goes.
            document_.tabs_.SetActive(active - 1, true);
        }
        document_.window_->SelectTab(document_.GetActiveIndex());
        return;
    }
    // The window keeps one tab: a placeholder of the Default session.
    YUnknownPointer<ISessionConfig> config;
    config.Attach(SessionDatabase(false).Lookup(YUnicodeString(WindowTitles::kDefaultSession)));
    auto* defaultConfig = dynamic_cast<SessionConfig*>(config.Get());
    // Without a Default configuration of this class no placeholder is made, and the window is left
    // with no tab.
    if (defaultConfig == nullptr) {
        return;
    }
    const YUnknownPointer<TermSession> placeholder = document_.CreateSession(
        *defaultConfig, defaultConfig->Get(opt::Rows), defaultConfig->Get(opt::Cols));
    document_.tabs_.Add(document_.MakeTab(*placeholder.Get()));
    // The list was empty, so the placeholder sits at index 0. It is made active and shown before
    // its session is opened.
    document_.tabs_.SetActive(0, true);
    ShowSessionInView(placeholder.Get());
    document_.connector_.OpenSession(*defaultConfig, nullptr, false);
}
