// The document of a program window: its tabs, the idle service, the window's requests.
#include "terminal/document/term_doc.h"

#include <algorithm>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_database.h"
#include "platform/framework/win_thread.h"
#include "platform/window/message_queue.h"
#include "platform/window/window_messages.h"
#include "terminal/document/tab_session_host.h"
#include "terminal/document/term_doc_tab.h"
#include "terminal/view/term_view.h"

TermDoc::TermDoc() {
    // The document lives as long as its window's template.
    autoDelete = false;
}

TermDoc::~TermDoc() {
    pendingConnections_.clear();
    pendingReconnects_.clear();
    linkedSession_ = YUnknownPointer<TermSession>();
    cycler_.reset();
    while (sessions_.GetCount() > 0) {
        const TabRef tab = sessions_.GetAt(0);
        sessions_.RemoveFromMru(0);
        sessions_.RemoveAt(0);
        tab->Session().CloseDown(false);
        window_->ForgetSession(tab->Session());
        tab->Close();
    }
}

TermView* TermDoc::GetTermView() {
    for (platform::View* view : GetViews()) {
        if (auto* termView = dynamic_cast<TermView*>(view)) {
            return termView;
        }
    }
    return nullptr;
}

void TermDoc::SetWindow(IDocumentWindow* window) {
    window_ = window != nullptr ? window : &noWindow_;
    titles_.SetWindow(*window_);
}

void TermDoc::SetServices(IDocumentServices* services) {
    services_ = services != nullptr ? services : &noServices_;
    titles_.SetServices(*services_);
}

void TermDoc::SetWindowHost(ISessionHost* host) {
    windowHost_ = host != nullptr ? host : &noWindowHost_;
}

YUnknownPointer<TermSession> TermDoc::CreateSession(SessionConfig& config, int rows, int columns) {
    YUnknownPointer<TermSession> session;
    session.Attach(new TermSession(nullptr, &config, rows, columns));
    return session;
}

TermDoc::TabRef TermDoc::MakeTab(TermSession& session) {
    return std::make_shared<Tab>(*this, session);
}

bool TermDoc::SetOpeningConfig(ISessionConfig& config) {
    openingConfig_ = &config;
    auto* sessionConfig = dynamic_cast<SessionConfig*>(&config);
    if (sessionConfig == nullptr) {
        return false;
    }
    const YUnknownPointer<TermSession> placeholder =
        CreateSession(*sessionConfig, sessionConfig->Get(opt::Rows), sessionConfig->Get(opt::Cols));
    sessions_.Add(MakeTab(*placeholder.Get()));
    sessions_.SetActive(0, true);
    acceleratorKind_ = sessionConfig->Get(opt::CuaCopyPaste) ? 1 : 0;
    return acceleratorKind_ != 0;
}

TermSession& TermDoc::SessionOf(int index) {
    return sessions_.GetAt(index)->Session();
}

int TermDoc::IndexOfTab(const TermSession& session) {
    for (int i = 0; i < sessions_.GetCount(); ++i) {
        if (&sessions_.GetAt(i)->Session() == &session) {
            return i;
        }
    }
    return -1;
}

int TermDoc::IndexOfSession(const TermSession& session) {
    return IndexOfTab(session);
}

TermSession* TermDoc::GetSessionAt(int index) {
    return index >= 0 && index < GetSessionCount() ? &SessionOf(index) : nullptr;
}

TermSession* TermDoc::GetActiveSession() {
    return GetSessionAt(sessions_.GetActive());
}

SessionConfig* TermDoc::GetActiveSessionConfig() {
    TermSession* session = GetActiveSession();
    return session != nullptr ? session->GetSessionConfigObject() : nullptr;
}

ISessionConfig* TermDoc::GetSessionConfigAt(int index) {
    return index >= 0 && index < GetSessionCount() ? SessionOf(index).GetSessionConfigObject()
                                                   : nullptr;
}

bool TermDoc::IsActiveSession(const TermSession& session) {
    return GetActiveSession() == &session;
}

bool TermDoc::ProcessPendingInput() {
    // A rename in another window's connect dialog reaches this window's tabs here.
    FollowSessionRenames();
    const int count = GetSessionCount();
    for (int probe = 0; probe < count; ++probe) {
        ++roundRobin_;
        const int index = static_cast<int>(roundRobin_ % static_cast<unsigned>(count));
        // The tab holds the session while it works, should the work close the tab.
        const TabRef tab = sessions_.GetAt(index);
        // The shown session's output is painted a frame at a time while it keeps coming.
        TermView* shownIn = index == GetActiveIndex() ? GetTermView() : nullptr;
        if (shownIn != nullptr) {
            shownIn->BeginReceivedOutput();
        }
        const bool worked = tab->Session().DoIdleWork();
        // The pass may have closed the window (a nested message loop).
        TermView* view = GetTermView();
        if (shownIn != nullptr && view == shownIn) {
            view->EndReceivedOutput();
        }
        if (worked) {
            // What arrived may have moved the cursor the status bar shows.
            if (view != nullptr && index == GetActiveIndex()) {
                view->Frame().ReportCursorPosition();
            }
            return true;
        }
    }
    return false;
}

bool TermDoc::HandleKeyFunction(int code) {
    if (code == kNextSessionFunction) {
        NextTab();
        return true;
    }
    if (code == kPreviousSessionFunction) {
        PreviousTab();
        return true;
    }
    return false;
}

void TermDoc::MarkTabActivity(TermSession& session) {
    const int index = IndexOfTab(session);
    if (index >= 0 && index != GetActiveIndex()) {
        window_->SetTabImage(index, IDocumentWindow::kImageConnected + 1);
    }
}

void TermDoc::SetTabText(TermSession& session, const std::u16string& text) {
    const int index = IndexOfTab(session);
    if (index >= 0) {
        window_->SetTabText(index, text);
    }
}

void TermDoc::ActivateSession(TermSession& session) {
    const int index = IndexOfTab(session);
    if (index < 0) {
        return;
    }
    SelectSessionAt(index, true);
    if (session.IsConnected() && session.GetConnectionState() == kTermStateConnected) {
        window_->SetTabImage(index, IDocumentWindow::kImageConnected);
    }
}

void TermDoc::SelectTab(TermSession& session) {
    const int index = IndexOfTab(session);
    if (index >= 0) {
        window_->SelectTab(index);
    }
}

bool TermDoc::IsReusable() {
    if (!opened_) {
        return true;
    }
    if (GetSessionCount() != 1) {
        return false;
    }
    TermSession& session = SessionOf(0);
    return !session.IsConnected() && !session.Countdown().IsPending();
}

bool TermDoc::AnySessionInState(int kind, bool includeLocked) {
    if (!opened_) {
        return false;
    }
    for (int i = 0; i < GetSessionCount(); ++i) {
        TermSession& session = SessionOf(i);
        if (!includeLocked && session.Window().IsLocked()) {
            continue;
        }
        const bool connected = session.IsConnected();
        if ((kind == 1 && !connected) || (kind == 2 && connected)) {
            return true;
        }
    }
    return false;
}

bool TermDoc::IsSessionLocked(const TermSession& session) {
    const int index = IndexOfSession(session);
    return index >= 0 && SessionOf(index).Window().IsLocked();
}

int TermDoc::CountConnected() {
    int count = 0;
    for (int i = 0; i < GetSessionCount(); ++i) {
        count += SessionOf(i).IsConnected() ? 1 : 0;
    }
    return count;
}

int TermDoc::CountLocked() {
    int count = 0;
    for (int i = 0; i < GetSessionCount(); ++i) {
        count += SessionOf(i).Window().IsLocked() ? 1 : 0;
    }
    return count;
}

void TermDoc::TickSessions() {
    for (int i = 0; i < GetSessionCount(); ++i) {
        const TabRef tab = sessions_.GetAt(i);
        tab->Session().OnIdleCheck();
    }
}

void TermDoc::InjectReceivedData(const char* bytes, int length) {
    TermSession* session = GetActiveSession();
    const YUnknownPointer<TermStream> stream =
        session != nullptr ? session->GetStream() : YUnknownPointer<TermStream>();
    if (stream.IsValid() && length > 0) {
        stream->GetBuffer().Append(bytes, length);
    }
}

TermEmulator* TermDoc::ActiveEmulator() {
    TermSession* session = GetActiveSession();
    return session != nullptr ? session->GetEmulator() : nullptr;
}

int TermDoc::GetKeypadMode() {
    TermEmulator* emulator = ActiveEmulator();
    return emulator != nullptr && emulator->GetKeypadMode() != 0 ? 1 : 0;
}

int TermDoc::GetLineWrap() {
    TermEmulator* emulator = ActiveEmulator();
    return emulator != nullptr && emulator->GetAutoWrap() ? 1 : 0;
}

int TermDoc::GetCursorKeyMode() {
    TermEmulator* emulator = ActiveEmulator();
    return emulator != nullptr && emulator->GetCursorKeyMode() ? 1 : 0;
}

int TermDoc::GetNewLineMode() {
    TermEmulator* emulator = ActiveEmulator();
    return emulator != nullptr && emulator->GetNewlineMode() ? 1 : 0;
}

void TermDoc::SetKeypadMode(int mode) {
    if (TermEmulator* emulator = ActiveEmulator()) {
        emulator->SetKeypadMode(mode != 0 ? 1 : 0);
    }
}

void TermDoc::SetLineWrap(int mode) {
    if (TermEmulator* emulator = ActiveEmulator()) {
        emulator->SetAutoWrap(mode != 0);
    }
}

void TermDoc::SetCursorKeyMode(int mode) {
    if (TermEmulator* emulator = ActiveEmulator()) {
        emulator->SetCursorKeyMode(mode != 0);
    }
}

void TermDoc::SetNewLineMode(int mode) {
    if (TermEmulator* emulator = ActiveEmulator()) {
        emulator->SetNewlineMode(mode != 0);
    }
}

bool TermDoc::CanReconnect() {
    TermSession* session = GetActiveSession();
    return session != nullptr && session->CanReconnect();
}

bool TermDoc::OpenUrl(const std::u16string& url) {
    // The application's opener starts only the schemes it allows, without a shell.
    return windowHost_->OpenUrlInBrowser(url);
}

std::vector<std::u16string> TermDoc::GetTabTitles() {
    std::vector<std::u16string> titles;
    if (!opened_) {
        titles.emplace_back(u"not connected");
        return titles;
    }
    for (int i = 0; i < GetSessionCount(); ++i) {
        TermSession& session = SessionOf(i);
        std::u16string title = session.Window().GetTitle();
        if (!session.IsConnected()) {
            title += u" - not connected";
        }
        titles.push_back(title);
    }
    if (titles.empty()) {
        titles.emplace_back(WindowTitles::kApplicationName);
    }
    return titles;
}

bool TermDoc::OpenHandedOverCommandLine(const std::u16string& commandLine) {
    HandedOverSessions handOver;
    if (!services_->ReadHandOver(commandLine, handOver)) {
        return true;  // taken; the user was told what was wrong with it
    }
    // A window that shows only its initial session gives the first one its place; every
    // other one becomes a tab. Each carries the line's tab name.
    for (const YUnknownPointer<ISessionConfig>& config : handOver.configs) {
        if (opened_) {
            ConnectInTab(*config.Get(), true, handOver.tabName);
            continue;
        }
        opened_ = true;
        if (OpenSession(*config.Get(), nullptr, false) && !handOver.tabName.empty() &&
            GetSessionCount() > 0) {
            TermSession& session = SessionOf(0);
            session.Window().SetTitle(handOver.tabName, true, true);
            window_->SetTabText(0, session.Window().GetTitle());
        }
    }
    return true;
}

bool TermDoc::OpenSessionsInNewWindow(const std::vector<std::u16string>& sessionPaths) {
    std::vector<QueuedSessionDescriptor> queue;
    SessionDatabase database;
    for (const std::u16string& path : sessionPaths) {
        QueuedSessionDescriptor descriptor;
        descriptor.config.Attach(database.Lookup(ToYUnicodeString(path)));
        if (descriptor.config.IsValid()) {
            queue.push_back(std::move(descriptor));
        }
    }
    if (queue.empty()) {
        return false;
    }
    auto* first = dynamic_cast<SessionConfig*>(queue.front().config.Get());
    const WindowPlacement placement = first != nullptr ? PlaceNewWindow(*first) : WindowPlacement();
    return services_->StartWindow(std::move(queue), placement, true);
}

// --- Find and painting

bool TermDoc::Find(const std::u16string& text, platform::DWORD flags, int& row, int& column) {
    TermView* view = GetTermView();
    if (view == nullptr || GetActiveSession() == nullptr) {
        return false;
    }
    if (!view->GetEventHandler().Selection().FindText(ToYUnicodeString(text), flags, row, column)) {
        return false;
    }
    UpdateViews(kUpdateFound, 0);
    return true;
}

void TermDoc::GetLastPosition(int& row, int& column) {
    row = 0;
    column = 0;
    if (TermSession* session = GetActiveSession()) {
        const TermScreen& screen = session->GetScreen();
        row = screen.GetRows() - 1;
        column = std::max(screen.GetLine(row)->GetLastUsedColumn(), 0);
    }
}

void TermDoc::SetActiveInputPaused(bool paused) {
    if (TermSession* session = GetActiveSession()) {
        session->SetInputPaused(paused);
    }
}

IFrameDocument::IdleState TermDoc::GetActiveIdleState() {
    IdleState state;
    if (TermSession* session = GetActiveSession()) {
        state.screenHeld = static_cast<ITermSession&>(*session).IsHoldScreen();
        state.outputSuspended = session->IsOutputSuspended();
        state.locked = session->Window().IsLocked();
        state.monitorStatus = session->Monitor().GetStatusText();
    }
    return state;
}

void TermDoc::HomeActiveCursor() {
    if (TermSession* session = GetActiveSession()) {
        TermScreen& screen = session->GetScreen();
        screen.SetCursorRow(0);
        screen.SetCursorColumn(0, true);
    }
}

int TermDoc::GetFirstLineIndex() {
    TermSession* session = GetActiveSession();
    return session != nullptr ? session->GetScreen().GetLowestUsedRow() : 0;
}

void TermDoc::PumpPaintMessages() {
    // A window that stays invalid is painted once per call: the loop ends when the thread
    // has no paint message left or every window was offered one.
    platform::MSG message{};
    for (int guard = 0; guard < kMaxPaintsPerPump &&
                        platform::PeekMessageW(&message, nullptr, platform::WM_PAINT,
                                               platform::WM_PAINT, platform::PM_REMOVE);
         ++guard) {
        if (!platform::AfxPreTranslateMessage(&message)) {
            platform::DispatchMessageW(&message);
        }
    }
}
