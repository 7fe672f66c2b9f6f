// The document of a program window: its parts, the sessions' idle service and the window's
// framework requests.
#include "terminal/document/term_doc.h"

#include "foundation/strings.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_database.h"
#include "platform/files.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/message_box.h"
#include "terminal/frame/terminal_frame_resources.h"
#include "terminal/view/term_view.h"

TermDoc::TermDoc() : TabListSessions<IDocumentSessions>(tabs_) {
    // The document lives as long as its window's template.
    autoDelete = false;
}

TermDoc::~TermDoc() {
    states_.Clear();
    linkedSession_ = YUnknownPointer<TermSession>();
    while (tabs_.GetCount() > 0) {
        const TabRef tab = tabs_.TakeAt(0);
        tab->Session().CloseDown(false);
        window_->ForgetSession(tab->Session());
        tab->Close();
    }
}

bool TermDoc::OnCmdMsg(platform::CommandRequest& request) {
    return commands_.OnCmdMsg(request) || Document::OnCmdMsg(request);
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

TabList::TabRef TermDoc::MakeTab(TermSession& session) {
    return std::make_shared<DocumentTab>(*this, session);
}

bool TermDoc::SetOpeningConfig(ISessionConfig& config) {
    openingConfig_ = &config;
    auto* sessionConfig = dynamic_cast<SessionConfig*>(&config);
    if (sessionConfig == nullptr) {
        return false;
    }
    const YUnknownPointer<TermSession> placeholder =
        CreateSession(*sessionConfig, sessionConfig->Get(opt::Rows), sessionConfig->Get(opt::Cols));
    tabs_.Add(MakeTab(*placeholder.Get()));
    tabs_.SetActive(0, true);
    acceleratorKind_ = sessionConfig->Get(opt::CuaCopyPaste) ? 1 : 0;
    return acceleratorKind_ != 0;
}

TermSession& TermDoc::SessionOf(int index) {
    return tabs_.GetAt(index)->Session();
}

SessionConfig* TermDoc::GetActiveSessionConfig() {
    TermSession* session = GetActiveSession();
    return session != nullptr ? session->GetSessionConfigObject() : nullptr;
}

bool TermDoc::ProcessPendingInput() {
    // A rename in another window's connect dialog reaches this window's tabs here.
    renames_.FollowSessionRenames();
    const int count = GetSessionCount();
    for (int probe = 0; probe < count; ++probe) {
        ++roundRobin_;
        const int index = static_cast<int>(roundRobin_ % static_cast<unsigned>(count));
        // The tab holds the session while it works, should the work close the tab.
        const TabRef tab = tabs_.GetAt(index);
        // The shown session's output is painted a frame at a time while it keeps coming.
        TermView* shownIn = index == GetActiveIndex() ? GetTermView() : nullptr;
        // A typed key's echo is shown at once even when the last frame was shown moments
        // ago: keys typed faster than frames are answered one by one, not paced as a stream.
        const bool typedEcho = shownIn != nullptr && tab->Session().TakeTypedEcho();
        if (shownIn != nullptr) {
            shownIn->BeginReceivedOutput();
        }
        const bool worked = tab->Session().DoIdleWork();
        // The pass may have closed the window (a nested message loop).
        TermView* view = GetTermView();
        if (shownIn != nullptr && view == shownIn) {
            view->EndReceivedOutput();
            if (typedEcho) {
                view->ShowKeptOutput();
            }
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

int TermDoc::CountConnected() {
    int count = 0;
    for (int i = 0; i < GetSessionCount(); ++i) {
        count += SessionOf(i).IsConnected() ? 1 : 0;
    }
    return count;
}

bool TermDoc::CanCloseFrame(platform::FrameWnd*) {
    // Renames made in another window's connect dialog, before the sessions are saved.
    renames_.FollowSessionRenames();
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    if (global->Get(opt::global::DisableClose) != 0 && CountConnected() > 0) {
        closing_ = false;
        return false;
    }
    closing_ = true;
    if (!SaveModified()) {
        closing_ = false;
        return false;
    }
    return true;
}

bool TermDoc::SaveModified() {
    if (locks_.CountLocked() > 0) {
        YReportMessageParams locked(kSessionsLockedReport);
        locked.AddInsert(WindowTitles::kApplicationName);
        services_->Report(locked);
        return false;
    }
    const bool anyConnected = CountConnected() > 0;
    if (anyConnected && !closer_.ConfirmDisconnect(nullptr, true)) {
        return false;
    }
    // The window goes. Its scripts stop before their connections end: a script waiting on
    // a connection would otherwise fail with the connection's loss, in a box of its own.
    closer_.CancelScripts(nullptr);
    if (!anyConnected) {
        return true;
    }
    // The state changes are handled here, while the window is closing.
    const bool wasClosing = closing_;
    closing_ = false;
    std::vector<ISessionConfig*> configs;
    for (int i = 0; i < GetSessionCount(); ++i) {
        const TabRef tab = tabs_.GetAt(i);
        if (tab->Session().IsConnected()) {
            tab->Session().Disconnect();
        }
        if (i > 0) {
            configs.push_back(tab->Session().GetSessionConfigObject());
        }
    }
    closing_ = wasClosing;
    // Saved only when the user lets the program save on its own.
    if (saver_.IsAutoSaveOn()) {
        saver_.SaveUnderLock(configs, false);
    }
    return true;
}

bool TermDoc::OnOpenDocument(const std::u16string& path) {
    YUnknownPointer<ISessionConfig> config;
    config.Attach(SessionDatabase(false).Lookup(ToYUnicodeString(path)));
    return config.IsValid() && connector_.OpenSession(*config.Get(), nullptr, false);
}
