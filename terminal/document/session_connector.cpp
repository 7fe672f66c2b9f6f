// Opening and connecting sessions.
#include "terminal/document/session_connector.h"

#include "foundation/locks.h"
#include "foundation/strings.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/config/user_prompts.h"
#include "linkdesk/connect/connect_dialog_exports.h"
#include "platform/files.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/framework_messages.h"
#include "platform/framework/message_box.h"
#include "platform/text.h"
#include "terminal/document/term_doc.h"
#include "terminal/frame/terminal_frame_resources.h"

namespace {

// Whether a session would show otherwise than the first tab of a window: every tab of a
// window shares its rows, columns and fonts.
bool DiffersInGeometry(const TerminalConfig& joining, const TerminalConfig& first) {
    // The narrow fonts are compared only when the joining session uses one. By then the two flags
    // are known to be equal, so a narrow font that neither session uses does not count as a
    // difference.
    const bool narrow = joining.Get(opt::UseNarrowFont);
    return joining.Get(opt::Rows) != first.Get(opt::Rows) ||
           joining.Get(opt::Cols) != first.Get(opt::Cols) ||
           !(joining.Get(opt::NormalFont) == first.Get(opt::NormalFont)) ||
           narrow != static_cast<bool>(first.Get(opt::UseNarrowFont)) ||
           (narrow && !(joining.Get(opt::NarrowFont) == first.Get(opt::NarrowFont))) ||
           joining.Get(opt::ResizeMode) != first.Get(opt::ResizeMode);
}

constexpr const char16_t* kCannotConnect =
    u"Cannot connect to session \"%s\" due to a configuration problem.";
void ShowCannotConnect(ISessionConfig& config) {
    std::u16string text = kCannotConnect;
    // Puts the name in place of the two characters of the placeholder instead of using a
    // formatting call, so a percent sign in a session name is shown as it stands.
    text.replace(text.find(u"%s"), 2, ToU16String(config.GetSessionName()));
    platform::AfxMessageBox(text, platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

bool IsSerializing() {
    return GetGlobalConfig()->Get(opt::global::SerializeConnections);
}

// The trace of a connection: the session's own "Trace Level", else the window's switch.
void SetTrace(SessionConfig& config, int traceFlag) {
    if (ConnectConfig* connect = config.GetTermConnectConfig()) {
        // A level of zero or less counts as not set: with level 0 and a flag of 1 the connection
        // traces at 1, with level 3 it traces at 3 whatever the flag is.
        const int level = static_cast<int>(config.Get(opt::TraceLevel));
        connect->SetTraceLevel(level > 0 ? level : traceFlag);
    }
}

}  // namespace

// True while nothing has been opened yet, or when the single session is neither connected nor
// waiting on a countdown. A window with two tabs is not reusable even if both are disconnected.
// ConnectSession uses this to let a request for a tab take the window's own place.
bool SessionConnector::IsReusable() {
    if (!document_.opened_) {
        return true;
    }
    if (document_.GetSessionCount() != 1) {
        return false;
    }
    TermSession& session = document_.SessionOf(0);
    return !session.IsConnected() && !session.Countdown().IsPending();
}

bool SessionConnector::OpenHandedOverCommandLine(const std::u16string& commandLine) {
    HandedOverSessions handOver;
    if (!document_.services_->ReadHandOver(commandLine, handOver)) {
        return true;  // taken; the user was told what was wrong with it
    }
    // A window that shows only its initial session gives the first one its place; every
    // other one becomes a tab. Each carries the line's tab name.
    for (const YUnknownPointer<ISessionConfig>& config : handOver.configs) {
        if (document_.opened_) {
            ConnectInTab(*config.Get(), true, handOver.tabName);
            continue;
        }
        // Set before the call, because OpenSession sets it only after a connection was made and
        // returns earlier in several cases. Left false, the next configuration would take session
        // 0 again instead of getting a tab. Of three configurations in a fresh window, the first
        // goes through here and the other two through ConnectInTab.
        document_.opened_ = true;
        if (OpenSession(*config.Get(), nullptr, false) && !handOver.tabName.empty() &&
            document_.GetSessionCount() > 0) {
            TermSession& session = document_.SessionOf(0);
            // This replaces the label OpenSession may already have given the tab. The tab text is
            // then read back from the session's window, so both show the same title.
            session.Window().SetTitle(handOver.tabName, true, true);
            document_.window_->SetTabText(0, session.Window().GetTitle());
        }
    }
    return true;
}

bool SessionConnector::OpenSessionsInNewWindow(const std::vector<std::u16string>& sessionPaths) {
    std::vector<QueuedSessionDescriptor> queue;
    SessionDatabase database;
    for (const std::u16string& path : sessionPaths) {
        QueuedSessionDescriptor descriptor;
        descriptor.config.Attach(database.Lookup(ToYUnicodeString(path)));
        // A path the database does not know is skipped without a message: of three paths with one
        // unknown, two sessions open. If none is found, the method returns false before any window
        // is started.
        if (descriptor.config.IsValid()) {
            queue.push_back(std::move(descriptor));
        }
    }
    if (queue.empty()) {
        return false;
    }
    // The first session found decides the placement for the whole window. If it is not a
    // SessionConfig, the default placement is used.
    auto* first = dynamic_cast<SessionConfig*>(queue.front().config.Get());
    const WindowPlacement placement =
        first != nullptr ? document_.moves_.PlaceNewWindow(*first) : WindowPlacement();
    return document_.services_->StartWindow(std::move(queue), placement, true);
}

// The session a script asked for a new tab from is linked to the next session the window
// makes or takes over; the link ends here whichever comes first.
YUnknownPointer<TermSession> SessionConnector::TakeLinkedSession() {
    // The pointer is copied out before the member is emptied, so the caller still holds the
    // session and a second call returns an empty pointer. OpenSession and ConnectInTab ignore the
    // result; they call this only to end the link.
    YUnknownPointer<TermSession> linked = document_.linkedSession_;
    document_.linkedSession_ = YUnknownPointer<TermSession>();
    return linked;
}

// Chooses one of three ways: the window's own first place, a new window or process, or a tab of
// this window. `inTab` is a wish rather than an order, since a reusable window is filled before a
// tab is added to it.
void SessionConnector::ConnectSession(ISessionConfig& config, bool inTab, bool forceNewTab) {
    const YUnknownPointer<ISessionConfig> hold(&config);
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    const bool reuseTabs = global->Get(opt::global::ReuseDisconnectedTabs);
    // With reuse switched off the caller's choice is overruled, so ConnectInTab below never puts
    // the session into a disconnected active tab.
    if (!reuseTabs) {
        forceNewTab = true;
    }
    if (!config.CanConnectTerminalConfig()) {
        ShowCannotConnect(config);
        return;
    }
    if (!inTab || IsReusable()) {
        TermSession* active = document_.GetActiveSession();
        // A session waiting on its countdown counts as taken although it is not connected. The
        // place is used only with at most one session: two tabs with a disconnected active one
        // still lead to a new window when `inTab` is false.
        const bool activeFree =
            active == nullptr || (!active->Countdown().IsPending() && !active->IsConnected());
        if (activeFree && document_.GetSessionCount() <= 1) {
            document_.openingConfig_ = &config;
            // With reuse off, a window that has already opened something keeps its old session and
            // gets the new one as a further tab. OpenSession would reset session 0 and close the
            // other tabs.
            if (!reuseTabs && document_.opened_) {
                ConnectInTab(config, true, u"");
            } else {
                OpenSession(config, nullptr, false);
            }
            document_.opened_ = true;
            return;
        }
        if (global->Get(opt::global::LaunchNewWindowsInASeparateProcess)) {
            // The other process receives the session as command line text, not as an object. The
            // recent list is updated here because this branch goes through neither OpenSession nor
            // ConnectInTab, which do that themselves.
            if (auto* session = dynamic_cast<SessionConfig*>(&config)) {
                document_.services_->LaunchNewInstance(ToU16String(session->CommandLine()));
            }
            document_.files_.AddToRecentFileList(ToU16String(config.GetSessionPath()));
            return;
        }
        std::vector<QueuedSessionDescriptor> queue(1);
        queue.front().config = &config;
        auto* sessionConfig = dynamic_cast<SessionConfig*>(&config);
        document_.services_->StartWindow(std::move(queue),
                                         sessionConfig != nullptr
                                             ? document_.moves_.PlaceNewWindow(*sessionConfig)
                                             : WindowPlacement(),
                                         true);
        return;
    }
    // Only the way into a tab asks this, and it asks before the tab is made. The other ways do not
    // join existing tabs whose geometry the session would have to take.
    NoteDifferentGeometry(config);
    ConnectInTab(config, forceNewTab, u"");
}

void SessionConnector::NoteDifferentGeometry(ISessionConfig& config) {
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    if (global->Get(opt::global::SuppressDifferentGeometryDialog) != 0) {
        return;
    }
    const auto* joining = dynamic_cast<SessionConfig*>(&config);
    TermSession* first = document_.GetSessionAt(0);
    const SessionConfig* firstConfig = first != nullptr ? first->GetSessionConfigObject() : nullptr;
    // Without a first session, or with a configuration of another type on either side, there is
    // nothing to compare and no message is shown.
    if (joining == nullptr || firstConfig == nullptr ||
        !DiffersInGeometry(joining->GetTerminalConfig(), firstConfig->GetTerminalConfig())) {
        return;
    }
    YProfile<int> suppress;  // the check box, unticked: the option is off
    GetUserPrompts().ShowOptionalMessage(
        YReportMessageParams(TermDoc::kDifferentGeometryReport).GetText(),
        YReportMessageParams(TermDoc::kDoNotDisplayAgainReport).GetText(), suppress, u"OK",
        platform::MB_ICONINFORMATION);
    {
        // The lock covers only the write and is taken after the message was closed, so the shared
        // configuration is not locked while the user reads. A box left unticked writes 0, and the
        // message comes again next time.
        YLock lock(global.Get());
        global->Set(opt::global::SuppressDifferentGeometryDialog, suppress.GetValue());
    }
}

// Brings the window back to a single session that uses `config`, without connecting it. False
// means that nothing was changed: the configuration has another type, or the window has no
// session.
bool SessionConnector::ResetToConfig(ISessionConfig& config) {
    auto* sessionConfig = dynamic_cast<SessionConfig*>(&config);
    if (sessionConfig == nullptr || document_.GetSessionCount() == 0) {
        return false;
    }
    const TabList::TabRef first = document_.tabs_.GetAt(0);
    TermSession& session = first->Session();
    session.ApplySessionConfig(sessionConfig, true);
    // Tab 0 alone stays, active.
    while (document_.GetSessionCount() > 1) {
        const TabList::TabRef tab = document_.tabs_.TakeAt(1);
        tab->Session().CloseDown(false);
        document_.window_->ForgetSession(tab->Session());
        tab->Close();
    }
    document_.tabs_.SetActive(0, true);
    document_.windowTabs_.ShowSessionInView(&session);
    // The "not connected" title is set only on the first reset of this window; later resets leave
    // the title to the code that connects.
    if (!titlePrefixShown_) {
        titlePrefixShown_ = true;
        document_.titles_.SetWindowTitle(std::u16string(TermDoc::kNotConnectedTitle) +
                                         WindowTitles::kApplicationName);
    }
    document_.settings_.ApplySessionSettings(session, *sessionConfig, true, true);
    TermScreen& screen = session.GetScreen();
    const std::u16string name = ToU16String(config.GetSessionName());
    // Another name than at the last reset means another session, so its screen and scrollback are
    // cleared. With the same name the old screen is scrolled up line by line, 24 times for 24
    // rows, before the reset, and the scrollback is not cleared. The stored name starts empty, so
    // a first session with a name takes the clearing way.
    if (name != configName_) {
        configName_ = name;
        screen.Reset();
        screen.ClearScrollback();
    } else {
        for (int i = 0; i < screen.GetRows(); ++i) {
            screen.ScrollUp(1);
        }
        screen.Reset();
    }
    static_cast<ITermSession&>(session).SetLocalFlowControl(false);
    document_.settings_.ForgetViewUpdate();
    screen.SetCursorVisible(true);
    // Rows count from 0 and the last one is included: a screen of 24 rows gets the region 0 to 23,
    // which is the whole screen.
    screen.SetScrollRegion(0, screen.GetRows() - 1);
    return true;
}

// Opens `config` in the window's first session, closing the other tabs through ResetToConfig. True
// does not always mean a connection: an empty window and a script run without a host return true
// as well. With `cloneFrom` the session is cloned from that stream instead of connecting anew.
bool SessionConnector::OpenSession(ISessionConfig& config, TermStream* cloneFrom, bool clone) {
    const YUnknownPointer<ISessionConfig> hold(&config);
    document_.openingConfig_ = &config;
    auto* sessionConfig = dynamic_cast<SessionConfig*>(&config);
    if (sessionConfig == nullptr || !ResetToConfig(config)) {
        return false;
    }
    // The script path is taken from the services here and goes one of two ways below: run at once
    // when there is no host, or handed back with SetScriptPath when a connection is to be made.
    const std::u16string script = document_.services_->TakeScriptPath();
    ConnectConfig* connect = config.GetTermConnectConfig();
    // A host given on the command line makes even the default session something to connect to.
    // Without it, and without a script, the default session only shows an empty window, unless it
    // is temporary.
    const bool fromCommandLine =
        sessionConfig->IsCommandLine() && connect != nullptr && !connect->GetHostname().IsEmpty();
    if (config.IsDefaultSession() && !fromCommandLine && !sessionConfig->IsTemporary() &&
        script.empty()) {
        return true;  // an empty window
    }
    TermSession& session = document_.SessionOf(0);
    // A script lifts this check, because it can run without a host; the next condition deals with
    // that case.
    if ((connect == nullptr || connect->CanConnect() == 0) && script.empty()) {
        ShowCannotConnect(config);
        return false;
    }
    if ((connect == nullptr || connect->GetHostname().IsEmpty()) && !script.empty()) {
        document_.files_.RunScript(session, script, false);
        return true;
    }
    if (!script.empty()) {
        // The session runs it when it logs on.
        document_.services_->SetScriptPath(script);
    }
    SetTrace(*sessionConfig, document_.traceFlag_);
    document_.files_.AddToRecentFileList(ToU16String(config.GetSessionPath()));
    const bool made =
        cloneFrom != nullptr ? session.CloneConnection(*cloneFrom, clone) : session.Connect();
    if (!made) {
        YReportMessageParams unknown(TermDoc::kUnknownProtocolReport);
        unknown.AddInsert(config.GetTerminalProtocol());
        document_.services_->Report(unknown);
        return false;
    }
    // The name is taken only after the connection was made, so the failing returns above leave it
    // with the services. It wins over the made label, and the last argument of SetTitle tells
    // whether a name was given.
    const std::u16string tabName = document_.services_->TakeTabName();
    const std::u16string label =
        tabName.empty() ? document_.titles_.MakeTabLabel(session, u"") : tabName;
    session.Window().SetTitle(label, true, !tabName.empty());
    document_.window_->AddTab(session.Window().GetTitle(), IDocumentWindow::kImageDisconnected);
    document_.titles_.ShowConnectingTitle(config, TermDoc::kConnectingPrefix, u"");
    TakeLinkedSession();
    document_.opened_ = true;
    if (cloneFrom != nullptr) {
        static_cast<ITermSession&>(session).SetWindowIcon(session.IsSecureConnection() ? 1 : 0);
        return true;
    }
    // A connection that could not start has told its state 1 and is gone.
    return session.GetStream().IsValid();
}

bool SessionConnector::ConnectInTab(ISessionConfig& config, bool forceNewTab,
                                    const std::u16string& title) {
    const YUnknownPointer<ISessionConfig> hold(&config);
    auto* sessionConfig = dynamic_cast<SessionConfig*>(&config);
    if (sessionConfig == nullptr) {
        return false;
    }
    document_.window_->BeginSessionSwitch();
    SetTrace(*sessionConfig, document_.traceFlag_);
    TermSession* active = document_.GetActiveSession();
    TermSession* session = nullptr;
    // The active tab is reused only if it is disconnected, has no countdown pending and the caller
    // did not force a new tab. It then takes the new configuration and keeps its place, so just
    // its text changes.
    if (active != nullptr && !active->IsConnected() && !active->Countdown().IsPending() &&
        !forceNewTab) {
        session = active;
        session->ApplySessionConfig(sessionConfig, true);
        TakeLinkedSession();
        const std::u16string label =
            title.empty() ? document_.titles_.MakeTabLabel(*session, u"") : title;
        session->Window().SetTitle(label, true, !title.empty());
        document_.window_->SetTabText(document_.GetActiveIndex(), session->Window().GetTitle());
    } else {
        // Stays set until the window has its new tab and is cleared after AddTab; UpdateTabBar has
        // to run while it is set, before the list grows.
        document_.keepTabBar_ = true;
        document_.window_->UpdateTabBar();
        // The new session takes the rows and columns of the first tab, not those of its own
        // configuration: a session set to 50 rows joining a window of 24 rows is made with 24.
        // This needs at least one session in the window.
        TermSession& first = document_.SessionOf(0);
        const YUnknownPointer<TermSession> created = document_.CreateSession(
            *sessionConfig, first.GetScreen().GetRows(), first.GetScreen().GetColumns());
        session = created.Get();
        TakeLinkedSession();
        document_.tabs_.Add(document_.MakeTab(*session));
        // Add puts the tab at the end, so the last index is the new one: with two tabs before, the
        // count is now 3 and tab 2 becomes active.
        document_.tabs_.SetActive(document_.GetSessionCount() - 1, true);
        const std::u16string label =
            title.empty() ? document_.titles_.MakeTabLabel(*session, u"") : title;
        session->Window().SetTitle(label, true, !title.empty());
        document_.window_->AddTab(session->Window().GetTitle(),
                                  IDocumentWindow::kImageDisconnected);
        document_.keepTabBar_ = false;
    }
    document_.opened_ = true;
    document_.files_.AddToRecentFileList(ToU16String(config.GetSessionPath()));
    document_.windowTabs_.ShowSessionInView(session);
    session->GetScreen().Reset();
    document_.settings_.CheckFontCharset(*session, *sessionConfig,
                                         sessionConfig->Get(opt::NormalFont));
    // Held: a connection that fails at once may remove the tab.
    const YUnknownPointer<TermSession> hold2(session);
    if (!session->Connect()) {
        // The index is looked up only now, because the failing connection may already have changed
        // the tab list.
        document_.closer_.RemoveSessionAtAndSave(document_.tabs_.IndexOf(*session), false);
        return false;
    }
    return true;
}

void SessionConnector::ConnectFromDialog(const std::u16string& caption, bool inTab) {
    const int result = ShowConnectDialog(caption.c_str(), false, inTab);
    // Sessions renamed in the dialog: the tabs showing them follow, chosen or not.
    document_.renames_.FollowSessionRenames();
    if (result != platform::IDOK) {
        return;
    }
    std::vector<YUnknownPointer<ISessionConfig>> configs;
    const unsigned int count = GetConnectDialogSessionConfigCount();
    for (unsigned int i = 0; i < count; ++i) {
        YUnknownPointer<ISessionConfig> config;
        // Each configuration is put into a pointer of this method, and the vector keeps the valid
        // ones until OpenChosenSessions has returned. The dialog's own list is cleaned up only
        // after that.
        config.Attach(GetConnectDialogSessionConfig(i));
        if (config.IsValid()) {
            configs.push_back(config);
        }
    }
    OpenChosenSessions(configs, inTab);
    CleanupConnectDialogSessionConfigs();
}

void SessionConnector::OpenChosenSessions(
    const std::vector<YUnknownPointer<ISessionConfig>>& configs, bool inTab) {
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    const bool openInTab = global->Get(opt::global::OpenSessionsInTab);
    const std::size_t count = configs.size();
    TermSession* active = document_.GetActiveSession();
    // Busy means more than one tab, or a connected active session. Three sessions chosen from a
    // window with one connected session, with both tab settings off, open together in one new
    // window; from an idle window they open here.
    const bool busy =
        document_.GetSessionCount() > 1 || (active != nullptr && active->IsConnected());
    if (count > 1 && !inTab && !openInTab && busy) {
        if (global->Get(opt::global::LaunchNewWindowsInASeparateProcess)) {
            // All command lines are joined with spaces into a single text, so one new instance
            // opens all of them instead of one instance for each.
            std::u16string options;
            for (const YUnknownPointer<ISessionConfig>& config : configs) {
                if (auto* session = dynamic_cast<SessionConfig*>(config.Get())) {
                    options += ToU16String(session->CommandLine()) + u" ";
                }
            }
            document_.services_->LaunchNewInstance(options);
            return;
        }
        std::vector<QueuedSessionDescriptor> queue;
        for (const YUnknownPointer<ISessionConfig>& config : configs) {
            QueuedSessionDescriptor descriptor;
            descriptor.config = config;
            queue.push_back(std::move(descriptor));
        }
        // front() needs no check for an empty list, because this branch is reached only with more
        // than one configuration.
        auto* first = dynamic_cast<SessionConfig*>(configs.front().Get());
        document_.services_->StartWindow(
            std::move(queue),
            first != nullptr ? document_.moves_.PlaceNewWindow(*first) : WindowPlacement(), true);
        return;
    }
    // Several sessions opening in this window go into tabs whatever the setting says. The first
    // may still take the window's own place, since ConnectSession checks IsReusable.
    const bool tabs = openInTab || inTab || count > 1;
    for (const YUnknownPointer<ISessionConfig>& config : configs) {
        if (IsSerializing()) {
            pendingConnections_.push_back(config);
        } else {
            ConnectSession(*config.Get(), tabs, false);
        }
    }
    // Starts only the front of the queue; the rest wait for ConnectNextQueued. With three chosen
    // and an empty queue, one connects now and two stay. Entries left from an earlier choice come
    // first, so the one started need not be from this choice.
    if (!pendingConnections_.empty()) {
        const YUnknownPointer<ISessionConfig> next = pendingConnections_.front();
        // Removed before connecting, while `next` holds it, so a call of ConnectNextQueued during
        // the connection would get the following entry and not this one again.
        pendingConnections_.pop_front();
        ConnectSession(*next.Get(), tabs, count > 1);
    }
}

void SessionConnector::QueueConnectInTab(ISessionConfig& config) {
    if (!IsSerializing()) {
        ConnectInTab(config, false, u"");
        return;
    }
    // Nothing is started here: the configuration waits until ConnectNextQueued reaches it, after
    // those queued before it.
    pendingConnections_.emplace_back(&config);
}

void SessionConnector::ConnectNextQueued() {
    if (!IsSerializing() || pendingConnections_.empty()) {
        return;
    }
    const YUnknownPointer<ISessionConfig> next = pendingConnections_.front();
    pendingConnections_.pop_front();
    // One entry is connected for each call. A new tab is asked for, so a queued session does not
    // replace a disconnected active tab; only a reusable window may still give it its own place.
    ConnectSession(*next.Get(), true, true);
}

bool SessionConnector::HandleTabRequest(TermSession& requester, int code, ISessionConfig* config) {
    // Has to be set before the request is carried out, because the code that makes the session
    // ends the link through TakeLinkedSession.
    document_.linkedSession_ = &requester;
    switch (code) {
        case 57:
            document_.moves_.CloneOrSftpTab(requester, false);
            return true;
        case 58:
            document_.moves_.CloneOrSftpTab(requester, true);
            return true;
        case 59:
            // A request without a configuration opens nothing but still counts as handled; only an
            // unknown code returns false.
            if (config != nullptr) {
                ConnectSession(*config, true, true);
            }
            return true;
        default:
            return false;
    }
}

bool SessionConnector::OpenRecentSession(const std::u16string& path) {
    YUnknownPointer<ISessionConfig> config;
    config.Attach(SessionDatabase(false).Lookup(ToYUnicodeString(path)));
    if (!config.IsValid()) {
        YReportMessageParams missing(TermDoc::kSessionNotFoundReport);
        missing.AddInsert(path.c_str());
        document_.services_->Report(missing);
        document_.files_.RecentLists().RemoveRecentSession(path);
        return false;
    }
    // The tab is not forced, so with reuse switched on a disconnected active tab can take the
    // recent session.
    ConnectSession(*config.Get(), GetGlobalConfig()->Get(opt::global::OpenSessionsInTab), false);
    return true;
}
