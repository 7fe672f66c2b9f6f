// A session's connection states as its window shows them: tab images, labels, the cursor,
// the timed sessions, logging at connect, and after a disconnect the automatic reconnect,
// the failure texts and reports, closing or clearing the tab, and the next queued connect.
#include "terminal/document/connection_states.h"

#include "linkdesk/config/global_config.h"
#include "terminal/document/term_doc.h"

namespace {

// The failure text of a connection's end: reset and aborted connections have their own.
std::u16string FailureText(platform::DWORD code) {
    if (code == TermDoc::kConnectionResetCode) {
        return TermDoc::kConnectionReset;
    }
    if (code == TermDoc::kConnectionAbortedCode) {
        return TermDoc::kConnectionAborted;
    }
    // An empty text means there is no fixed wording: the failure report then uses the report's own
    // line, and without automatic reconnect OnSessionDisconnected writes no prompt.
    return {};
}

bool IsAutoReconnectOn(const SessionConfig& config) {
    return config.GetResolved(opt::AutoReconnect);
}

// The global eject interval counts only for a session that uses the global print settings. With
// both idle checks off, a session interval of 0 and a global one of 30, the session is timed only
// if that option is on.
bool NeedsTimer(const SessionConfig& config) {
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    return config.Get(opt::IdleCheck) || config.Get(opt::IdleNoOpCheck) ||
           config.Get(opt::EjectPageInterval) > 0 ||
           (global->Get(opt::global::EjectPageInterval) > 0 &&
            config.Get(opt::UseGlobalAdvancedPrintSettings));
}

}  // namespace

void ConnectionStates::ReconnectAll() {
    const bool serial = GetGlobalConfig()->Get(opt::global::SerializeConnections) != 0;
    // The sessions are collected with references before any reconnect starts, so the second loop
    // depends neither on tab indexes nor on a session staying in its tab.
    std::vector<YUnknownPointer<TermSession>> candidates;
    for (int i = 0; i < document_.GetSessionCount(); ++i) {
        if (document_.SessionOf(i).CanReconnect()) {
            candidates.push_back(document_.tabs_.GetAt(i)->Reference());
        }
    }
    for (const YUnknownPointer<TermSession>& session : candidates) {
        if (serial) {
            pendingReconnects_.push_back(session);
        } else {
            session->Reconnect();
        }
    }
    // Only the first one starts here; OnSessionStateChanged takes the others off the queue. With
    // tabs A, B and C, A starts now while B and C wait. A is popped before its Reconnect, so a
    // state change during that call finds B at the front and not A again.
    if (serial && !pendingReconnects_.empty()) {
        const YUnknownPointer<TermSession> first = pendingReconnects_.front();
        pendingReconnects_.pop_front();
        first->Reconnect();
    }
}

void ConnectionStates::OnSessionStateChanged(TermSession& session, int state,
                                             const std::u16string& statusText,
                                             const IReportMessageParams& report) {
    if (document_.closing_) {
        return;
    }
    // The session may leave its tab while its state is handled.
    const YUnknownPointer<TermSession> hold(&session);
    session.Window().SetStatusText(statusText);
    // A state change of any session moves the queue on by one entry, whatever the new state is. An
    // entry whose tab has gone is used up without starting another in its place.
    if (!pendingReconnects_.empty()) {
        const YUnknownPointer<TermSession> next = pendingReconnects_.front();
        pendingReconnects_.pop_front();
        // A session that left the window meanwhile is not reconnected from here.
        if (document_.tabs_.IndexOf(*next.Get()) >= 0) {
            next->Reconnect();
        }
    }
    UpdateWindowIcon(session);
    if (document_.IsActiveSession(session)) {
        const std::u16string title = document_.services_->GetCommandLineTitle();
        // A title given on the command line wins over the session's own.
        document_.titles_.SetWindowTitle(title.empty() ? session.Window().GetWindowTitle() : title);
    }
    // Negative when the session has no tab in this window, so the tab calls below are made only
    // after a test.
    const int index = document_.tabs_.IndexOf(session);
    SessionConfig* config = session.GetSessionConfigObject();

    if (state == kTermStateSettingUp) {
        if (index >= 0) {
            document_.window_->SetTabImage(index, IDocumentWindow::kImageConnected);
            const std::u16string label = document_.titles_.MakeTabLabel(session, u"");
            session.Window().SetTitle(label, true, false);
            document_.window_->SetTabText(index, session.Window().GetTitle());
        }
        if (document_.IsActiveSession(session)) {
            document_.window_->ShowCursor(true);
        }
        document_.window_->UpdateBars();
        return;
    }

    if (state == kTermStateConnected) {
        if (config != nullptr && NeedsTimer(*config)) {
            document_.window_->AddTimedSession(session);
        }
        // Input is paused around the start of the log. The connection can end during ToggleLog,
        // which is why it is tested again before input is let through.
        session.SetInputPaused(true);
        if (config != nullptr && config->Get(opt::StartLogUponConnect)) {
            session.Log().ToggleLog();
            if (!session.IsConnected()) {
                return;  // input stays paused: the session is gone
            }
        }
        session.SetInputPaused(false);
        document_.connector_.ConnectNextQueued();
        return;
    }

    // Not connected.
    if (index >= 0) {
        document_.window_->SetTabImage(index, IDocumentWindow::kImageDisconnected);
    }
    if (document_.IsActiveSession(session)) {
        document_.window_->ShowCursor(false);
    }
    if (!document_.opened_ && document_.CountConnected() == 0) {
        return;  // the placeholder of a window that opened nothing yet
    }
    static_cast<ITermSession&>(session).SetHoldScreen(false);
    const platform::DWORD code = report.GetCode();
    const bool autoReconnect = config != nullptr && IsAutoReconnectOn(*config);
    // The fixed wording covers two codes only. With automatic reconnect on, the report's own line
    // replaces it for any nonzero code, and so reaches the countdown as the reason.
    std::u16string text = FailureText(code);
    if (autoReconnect && code != 0) {
        text = report.GetSingleLineText();
    }
    // Must come before the next test: this call may start the countdown, and a pending countdown
    // holds back the failure report.
    OnSessionDisconnected(session, text, true);
    if (code != 0 && !session.Countdown().IsPending()) {
        YReportMessageParams failed(TermDoc::kConnectionFailedReport);
        failed.AddInsert(session.Window().GetTitle().c_str());
        failed.AddInsert(text.empty() ? report.GetSingleLineText() : text.c_str());
        if (!session.Script().HasScriptThread()) {
            document_.services_->Report(failed);
        }
    }
    session.Log().CloseLog(false);
    if (config != nullptr && document_.saver_.IsAutoSaveOn()) {
        document_.saver_.SaveUnderLock({config}, false);
    }
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    const bool showClosed = global->Get(opt::global::ShowConnectionClosedDialog) != 0;
    if (document_.IsActiveSession(session)) {
        // A close without an error code is reported in a box only for the active session. A
        // session in another tab gets its tab marked and alerted instead, whatever the code was.
        if (code == 0 && showClosed) {
            YReportMessageParams closed(TermDoc::kSessionClosedReport);
            closed.AddInsert(session.Window().GetTitle().c_str());
            document_.services_->Report(closed);
        }
    } else if (showClosed && index >= 0) {
        session.Window().MarkClosedUnseen();
        document_.window_->AlertTab(index);
    }
    // A session that never connected keeps its tab, so the failed first attempt stays readable.
    // With automatic reconnect on, only a requested disconnect closes the tab, since otherwise the
    // reconnect still needs it.
    if (config != nullptr && config->Get(opt::CloseOnDisconnect) && session.HasConnectedOnce() &&
        document_.opened_ && (!autoReconnect || session.WasDisconnectRequested())) {
        document_.closer_.CloseSession(session);
        // Once CloseSession has found the tab it starts the next queued connect itself, so this
        // path must not go on to the call at the end.
        return;
    }
    if (config != nullptr && config->Get(opt::ClearOnDisconnect)) {
        ClearScreenAndScrollback(session);
    }
    document_.connector_.ConnectNextQueued();
}

void ConnectionStates::OnSessionDisconnected(TermSession& session, const std::u16string& text,
                                             bool start) {
    SessionConfig* config = session.GetSessionConfigObject();
    const bool autoReconnect = config != nullptr && IsAutoReconnectOn(*config);
    // A requested disconnect never leads to a countdown. For the others, start chooses between a
    // new countdown with its reason (null when the text is empty) and its timer alone.
    if (autoReconnect && !session.WasDisconnectRequested()) {
        if (start) {
            session.Countdown().Start(text.empty() ? nullptr : text.c_str());
        } else {
            session.Countdown().StartTimer();
        }
        return;
    }
    // Without a reason there is nothing to put into the prompt, so neither the prompt nor the
    // flash follows.
    if (!start || text.empty()) {
        return;
    }
    session.GetScreen().WriteFormatted(TermDoc::kPressEnterToReconnect, {text.c_str()});
    document_.window_->FlashIfEnabled();
}

// The scrollback is cleared last, so that it also loses any lines the erase may have added to it.
void ConnectionStates::ClearScreenAndScrollback(TermSession& session) {
    TermScreen& screen = session.GetScreen();
    screen.SetCursorRow(0);
    screen.SetCursorColumn(0, true);
    screen.EraseInDisplay(2, true);
    screen.ClearScrollback();
}

void ConnectionStates::UpdateWindowIcon(TermSession& session) {
    if (!document_.IsActiveSession(session) || session.IsConnected()) {
        return;
    }
    document_.window_->SetIcon(
        GetGlobalConfig()->Get(opt::global::UseOldIcons) != 0 ? TermDoc::kOldIcon : TermDoc::kIcon);
}
