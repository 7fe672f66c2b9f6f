// Cloning sessions and moving them between windows.
#include "terminal/document/session_moves.h"

#include <algorithm>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/sibling_programs.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/framework_messages.h"
#include "platform/framework/message_box.h"
#include "platform/framework/message_map.h"
#include "platform/text.h"
#include "terminal/document/term_doc.h"
#include "terminal/frame/terminal_frame_resources.h"

// Copies a session's connection into a new tab or window and moves live sessions between windows.
// A move has two halves: DetachSession takes the tab out here and returns a reference that keeps
// the session alive, and AdoptSession builds a tab around a session in the window that receives
// it. SendToNewWindow and OnTabDropped detach first and then offer the session to the document's
// services; when that fails they adopt it back at its old index. New windows get their position
// from PlaceNewWindow.
bool SessionMoves::CanSendToNewWindow(TermSession* session) {
    return session != nullptr && session->IsConnected() && !session->Window().IsLocked() &&
           document_.GetSessionCount() > 1;
}

bool SessionMoves::CloneSessionInTab(TermSession& source, bool sftp, TermStream** outConnection) {
    const int sourceIndex = document_.tabs_.IndexOf(source);
    SessionConfig* config = source.GetSessionConfigObject();
    const YUnknownPointer<TermStream> stream = source.GetStream();
    // All three conditions are checked before anything is created, so a false return here leaves
    // the window as it was. The index is -1 when the source has no tab in this window.
    if (sourceIndex < 0 || config == nullptr || !stream.IsValid()) {
        return false;
    }
    const YUnknownPointer<TermSession> clone = document_.CreateSession(
        *config, source.GetScreen().GetRows(), source.GetScreen().GetColumns());
    document_.connector_.TakeLinkedSession();
    // The connection is cloned before any tab is made for it. On failure the tab list is still
    // unchanged and the local reference to the clone is released on return.
    if (!clone->CloneConnection(*stream.Get(), sftp)) {
        return false;
    }
    if (outConnection != nullptr) {
        YUnknownPointer<TermStream> connection = clone->GetStream();
        *outConnection = connection.Get();
        // The local pointer gives up its reference at the end of this block, so the caller gets
        // one of its own and must release it. The result can be null even though the method
        // returns true.
        if (*outConnection != nullptr) {
            (*outConnection)->AddRef();
        }
    }
    document_.window_->BeginSessionSwitch();
    // The clone goes directly to the right of its source: a source at 2 puts it at 3, and later
    // tabs shift by one. It is inserted before SetActive because the list stores the active index
    // as given.
    const int index = sourceIndex + 1;
    document_.tabs_.InsertAt(index, document_.MakeTab(*clone.Get()));
    document_.tabs_.SetActive(index, true);
    document_.windowTabs_.ShowSessionInView(clone.Get());
    // The title has to be set before InsertTab, which reads it back for the new tab's text.
    clone->Window().SetTitle(document_.titles_.MakeTabLabel(*clone.Get(), u""), true, false);
    document_.window_->InsertTab(index, clone->Window().GetTitle(),
                                 IDocumentWindow::kImageConnected);
    clone->GetScreen().Reset();
    return true;
}

void SessionMoves::CloneOrSftpTab(TermSession& session, bool sftp) {
    if (session.CanOpenSftpTab(sftp)) {
        // Without the SFTP flag a clone keeps its source's: a clone of an SFTP tab is one.
        CloneSessionInTab(session, sftp || session.IsSftpTab(), nullptr);
    }
}

WindowPlacement SessionMoves::PlaceNewWindow(SessionConfig& config) {
    // The offset of a new window from the one it came from.
    constexpr int kCascade = 22;
    WindowPlacement placement;
    // The placement goes back untouched here; the configuration's own position is not read in this
    // method.
    if (config.Get(opt::UsePosition)) {
        return placement;
    }
    if (GetGlobalConfig()->Get(opt::global::SaveSessionWindowState) != 0) {
        const platform::WINDOWPLACEMENT saved = config.Get(opt::WindowPlacement);
        placement.given = true;
        // Only the corner of the saved rectangle is used; its width and height are not passed on.
        placement.left = saved.rcNormalPosition.left;
        placement.top = saved.rcNormalPosition.top;
        return placement;
    }
    int left = 0;
    int top = 0;
    // A window at 100, 50 puts the new one at 122, 72. In full screen, or when the normal position
    // can't be had, the placement keeps its defaults.
    if (!document_.window_->IsFullScreen() && document_.window_->GetNormalPosition(left, top)) {
        placement.given = true;
        placement.left = left + kCascade;
        placement.top = top + kCascade;
    }
    return placement;
}

void SessionMoves::CloneInNewWindow(TermSession& session) {
    SessionConfig* config = session.GetSessionConfigObject();
    const YUnknownPointer<TermStream> stream = session.GetStream();
    if (config == nullptr || !stream.IsValid()) {
        return;
    }
    // The queue carries the configuration, the open stream and the SFTP flag but no live session,
    // so the source keeps its tab here.
    std::vector<QueuedSessionDescriptor> queue(1);
    queue.front().config = config;
    queue.front().connection = stream;
    queue.front().flag = session.IsSftpTab();
    document_.services_->StartWindow(std::move(queue), PlaceNewWindow(*config), true);
}

void SessionMoves::SendToNewWindow(int index) {
    if (index < 0 || index >= document_.GetSessionCount()) {
        return;
    }
    bool wasLast = false;
    std::vector<QueuedSessionDescriptor> queue(1);
    // From here the queue holds the reference to the detached session. It is passed to StartWindow
    // without a move, unlike in CloneInNewWindow, because the failure path below still needs it.
    queue.front().liveSession = DetachSession(index, wasLast);
    SessionConfig* config = queue.front().liveSession->GetSessionConfigObject();
    queue.front().config = config;
    const WindowPlacement placement =
        config != nullptr ? PlaceNewWindow(*config) : WindowPlacement();
    if (!document_.services_->StartWindow(queue, placement, false)) {
        // No window took it: it stays here.
        AdoptSession(*queue.front().liveSession.Get(), index);
    }
}

YUnknownPointer<TermSession> SessionMoves::DetachSession(int index, bool& wasLast) {
    // The tab and the session are both held before RemoveTabAt, so neither is destroyed while the
    // removal is running.
    const TabList::TabRef tab = document_.tabs_.GetAt(index);
    YUnknownPointer<TermSession> session = tab->Reference();
    // Counted while the tab is still in the list, so 1 means that this is the only one.
    wasLast = document_.GetSessionCount() == 1;
    // The window that takes it compares its own area with this one.
    session->Window().SetLayoutRect(ClientArea());
    document_.window_->RemoveTimedSession(*session.Get());
    document_.windowTabs_.RemoveTabAt(index, false);
    return session;
}

platform::RECT SessionMoves::ClientArea() {
    // The left and top edges stay zero, so right and bottom are also the width and height.
    platform::RECT client{};
    document_.window_->GetClientSize(client.right, client.bottom);
    return client;
}

// The index counts this window's tabs, the position those of the destination. The index is checked
// here because DetachSession uses it unchecked.
void SessionMoves::OnTabDropped(int index, int position, platform::DWORD threadId) {
    if (index < 0 || index >= document_.GetSessionCount()) {
        return;
    }
    bool wasLast = false;
    auto record = std::make_unique<SessionMoveRecord>();
    record->position = position;
    record->session = DetachSession(index, wasLast);
    record->sourceFrame = wasLast ? document_.window_->GetFrameHandle() : nullptr;
    // After a success the record is not touched again. After a failure it must still hold the
    // session, which is read from it below.
    if (document_.services_->PostTabMove(threadId, record)) {
        return;
    }
    // The destination is gone: the session comes back where it was.
    AdoptSession(*record->session.Get(), index);
    // The session was alone when it was detached, so a second tab now is one that took its place.
    // That one goes: with the session at 0 it is tab 1, otherwise tab 0.
    if (wasLast && document_.GetSessionCount() > 1) {
        document_.windowTabs_.RemoveSessionAt(
            document_.tabs_.IndexOf(*record->session.Get()) == 0 ? 1 : 0);
    }
    document_.services_->Report(YReportMessageParams(TermDoc::kCannotSendTabReport));
}

void SessionMoves::AdoptSession(TermSession& session, int position) {
    // The session's windows are this thread's already: the window it left handed them over
    // with it (or it never left).
    const YUnknownPointer<TermSession> hold(&session);
    document_.connector_.TakeLinkedSession();
    document_.window_->BeginSessionSwitch();
    SessionConfig* config = session.GetSessionConfigObject();
    // A window that has opened nothing yet shows a placeholder in tab 0. The session replaces it,
    // and the connector takes over the session's configuration.
    if (document_.connector_.IsReusable() && !document_.opened_ && config != nullptr) {
        document_.connector_.ResetToConfig(*config);
        document_.openingConfig_ = config;
        // The placeholder goes.
        const TabList::TabRef placeholder = document_.tabs_.TakeAt(0);
        document_.window_->RemoveTab(0);
        placeholder->Session().CloseDown(false);
        document_.window_->ForgetSession(placeholder->Session());
        placeholder->Close();
        position = 0;
    }
    // Set on both paths, so a later adoption does not take tab 0 for a placeholder.
    document_.opened_ = true;
    // Clamped after the placeholder is gone, so the count is current. The upper bound is the count
    // itself, which appends: with 3 tabs, 7 becomes 3 and -1 becomes 0.
    position = std::clamp(position, 0, document_.GetSessionCount());
    document_.tabs_.InsertAt(position, document_.MakeTab(session));
    document_.tabs_.SetActive(position, true);
    // A session whose area in the window it left had another size takes this window's
    // geometry; one that had an area of this size keeps its rows and columns.
    if (!session.Window().IsLayoutRectSize(ClientArea())) {
        document_.settings_.ResizeToWindowGeometry(session);
    }
    document_.windowTabs_.ShowSessionInView(&session);
    const std::u16string label =
        document_.titles_.MakeTabLabel(session, session.Window().GetTitle());
    session.Window().SetTitle(label, true, false);
    const bool connected = session.IsConnected();
    document_.window_->InsertTab(
        position, session.Window().GetTitle(),
        connected ? IDocumentWindow::kImageConnected : IDocumentWindow::kImageDisconnected);
    if (connected) {
        static_cast<ITermSession&>(session).SetWindowIcon(session.IsSecureConnection() ? 1 : 0);
    } else {
        document_.states_.OnSessionDisconnected(session, u"", false);
    }
    document_.window_->ShowCursor(connected);
    document_.states_.UpdateWindowIcon(session);
    // A title given on the command line wins over the session's own window title.
    const std::u16string title = document_.services_->GetCommandLineTitle();
    document_.titles_.SetWindowTitle(title.empty() ? session.Window().GetWindowTitle() : title);
    document_.window_->UpdateTabBar();
    document_.window_->SelectTab(position);
    document_.window_->BringToFront();
}
