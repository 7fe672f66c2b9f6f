// Sessions that leave the window with their connections: clones and sessions sent to new
// windows, tabs dropped on another window of the process, and a moved session taken over.
#include <algorithm>

#include "linkdesk/config/global_config.h"
#include "terminal/document/term_doc.h"
#include "terminal/document/term_doc_tab.h"

WindowPlacement TermDoc::PlaceNewWindow(SessionConfig& config) {
    // The offset of a new window from the one it came from.
    constexpr int kCascade = 22;
    WindowPlacement placement;
    if (config.Get(opt::UsePosition)) {
        return placement;
    }
    if (GetGlobalConfig()->Get(opt::global::SaveSessionWindowState) != 0) {
        const platform::WINDOWPLACEMENT saved = config.Get(opt::WindowPlacement);
        placement.given = true;
        placement.left = saved.rcNormalPosition.left;
        placement.top = saved.rcNormalPosition.top;
        return placement;
    }
    int left = 0;
    int top = 0;
    if (!window_->IsFullScreen() && window_->GetNormalPosition(left, top)) {
        placement.given = true;
        placement.left = left + kCascade;
        placement.top = top + kCascade;
    }
    return placement;
}

void TermDoc::CloneInNewWindow(TermSession& session) {
    SessionConfig* config = session.GetSessionConfigObject();
    const YUnknownPointer<TermStream> stream = session.GetStream();
    if (config == nullptr || !stream.IsValid()) {
        return;
    }
    std::vector<QueuedSessionDescriptor> queue(1);
    queue.front().config = config;
    queue.front().connection = stream;
    queue.front().flag = session.IsSftpTab();
    services_->StartWindow(std::move(queue), PlaceNewWindow(*config), true);
}

void TermDoc::SendToNewWindow(int index) {
    if (index < 0 || index >= GetSessionCount()) {
        return;
    }
    bool wasLast = false;
    std::vector<QueuedSessionDescriptor> queue(1);
    queue.front().liveSession = DetachSession(index, wasLast);
    SessionConfig* config = queue.front().liveSession->GetSessionConfigObject();
    queue.front().config = config;
    const WindowPlacement placement =
        config != nullptr ? PlaceNewWindow(*config) : WindowPlacement();
    if (!services_->StartWindow(queue, placement, false)) {
        // No window took it: it stays here.
        AdoptSession(*queue.front().liveSession.Get(), index);
    }
}

YUnknownPointer<TermSession> TermDoc::DetachSession(int index, bool& wasLast) {
    const TabRef tab = sessions_.GetAt(index);
    YUnknownPointer<TermSession> session = tab->Reference();
    wasLast = GetSessionCount() == 1;
    // The window that takes it compares its own area with this one.
    session->Window().SetLayoutRect(ClientArea());
    window_->RemoveTimedSession(*session.Get());
    RemoveTabAt(index, false);
    return session;
}

platform::RECT TermDoc::ClientArea() {
    platform::RECT client{};
    window_->GetClientSize(client.right, client.bottom);
    return client;
}

void TermDoc::OnTabDropped(int index, int position, platform::DWORD threadId) {
    if (index < 0 || index >= GetSessionCount()) {
        return;
    }
    bool wasLast = false;
    auto record = std::make_unique<SessionMoveRecord>();
    record->position = position;
    record->session = DetachSession(index, wasLast);
    record->sourceFrame = wasLast ? window_->GetFrameHandle() : nullptr;
    if (services_->PostTabMove(threadId, record)) {
        return;
    }
    // The destination is gone: the session comes back where it was.
    AdoptSession(*record->session.Get(), index);
    if (wasLast && GetSessionCount() > 1) {
        RemoveSessionAt(IndexOfTab(*record->session.Get()) == 0 ? 1 : 0);
    }
    services_->Report(YReportMessageParams(kCannotSendTabReport));
}

void TermDoc::AdoptSession(TermSession& session, int position) {
    // The session's windows are this thread's already: the window it left handed them over
    // with it (or it never left).
    const YUnknownPointer<TermSession> hold(&session);
    TakeLinkedSession();
    window_->BeginSessionSwitch();
    SessionConfig* config = session.GetSessionConfigObject();
    if (IsReusable() && !opened_ && config != nullptr) {
        ResetToConfig(*config);
        openingConfig_ = config;
        // The placeholder goes.
        const TabRef placeholder = sessions_.GetAt(0);
        sessions_.RemoveFromMru(0);
        sessions_.RemoveAt(0);
        window_->RemoveTab(0);
        placeholder->Session().CloseDown(false);
        window_->ForgetSession(placeholder->Session());
        placeholder->Close();
        position = 0;
    }
    opened_ = true;
    position = std::clamp(position, 0, GetSessionCount());
    sessions_.InsertAt(position, MakeTab(session));
    sessions_.SetActive(position, true);
    // A session whose area in the window it left had another size takes this window's
    // geometry; one that had an area of this size keeps its rows and columns.
    if (!session.Window().IsLayoutRectSize(ClientArea())) {
        ResizeToWindowGeometry(session);
    }
    ShowSessionInView(&session);
    const std::u16string label = titles_.MakeTabLabel(session, session.Window().GetTitle());
    session.Window().SetTitle(label, true, false);
    const bool connected = session.IsConnected();
    window_->InsertTab(
        position, session.Window().GetTitle(),
        connected ? IDocumentWindow::kImageConnected : IDocumentWindow::kImageDisconnected);
    if (connected) {
        static_cast<ITermSession&>(session).SetWindowIcon(session.IsSecureConnection() ? 1 : 0);
    } else {
        OnSessionDisconnected(session, u"", false);
    }
    window_->ShowCursor(connected);
    UpdateWindowIcon(session);
    const std::u16string title = services_->GetCommandLineTitle();
    titles_.SetWindowTitle(title.empty() ? session.Window().GetWindowTitle() : title);
    window_->UpdateTabBar();
    window_->SelectTab(position);
    window_->BringToFront();
}
