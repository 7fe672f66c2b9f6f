// Where a configuration opens (this tab, a new tab, a new window, a new instance), opening
// and connecting it, connecting one after the other, reconnecting, cloning, and the tab
// requests of scripts.
#include "foundation/locks.h"
#include "foundation/strings.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/config/user_prompts.h"
#include "linkdesk/connect/connect_dialog_exports.h"
#include "platform/framework/framework_messages.h"
#include "platform/framework/message_box.h"
#include "platform/text.h"
#include "terminal/document/term_doc.h"
#include "terminal/document/term_doc_tab.h"

namespace {

// Whether a session would show otherwise than the first tab of a window: every tab of a
// window shares its rows, columns and fonts.
bool DiffersInGeometry(const TerminalConfig& joining, const TerminalConfig& first) {
    // The narrow font counts only when the joining session uses it. If both sessions have it off,
    // differing narrow fonts are ignored; if just one has it on, the flag comparison already makes
    // them differ.
    const bool narrow = joining.Get(opt::UseNarrowFont);
    return joining.Get(opt::Rows) != first.Get(opt::Rows) ||
           joining.Get(opt::Cols) != first.Get(opt::Cols) ||
           !(joining.Get(opt::NormalFont) == first.Get(opt::NormalFont)) ||
           narrow != static_cast<bool>(first.Get(opt::UseNarrowFont)) ||
           (narrow && !(joining.Get(opt::NarrowFont) == first.Get(opt::NarrowFont))) ||
           joining.Get(opt::ResizeMode) != first.Get(opt::ResizeMode);
}

// The text must keep its "%s": ShowCannotConnect replaces those two characters by position, and
// std::u16string::replace throws when find returns npos.
constexpr const char16_t* kCannotConnect =
    u"Cannot connect to session \"%s\" due to a configuration problem.";
void ShowCannotConnect(ISessionConfig& config) {
    std::u16string text = kCannotConnect;
    text.replace(text.find(u"%s"), 2, ToU16String(config.GetSessionName()));
    platform::AfxMessageBox(text, platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

bool IsSerializing() {
    return GetGlobalConfig()->Get(opt::global::SerializeConnections);
}

// The trace of a connection: the session's own "Trace Level", else the window's switch.
void SetTrace(SessionConfig& config, int traceFlag) {
    if (ConnectConfig* connect = config.GetTermConnectConfig()) {
        // A level above 0 wins over the window's switch: level 2 with flag 1 traces at 2, level 0
        // with flag 1 traces at 1.
        const int level = static_cast<int>(config.Get(opt::TraceLevel));
        connect->SetTraceLevel(level > 0 ? level : traceFlag);
    }
}

}  // namespace

// The session a script asked for a new tab from is linked to the next session the window
// makes or takes over; the link ends here whichever comes first.
YUnknownPointer<TermSession> TermDoc::TakeLinkedSession() {
    // Copied out before the member is cleared, so the caller still holds the session after the
    // link is gone.
    YUnknownPointer<TermSession> linked = linkedSession_;
    linkedSession_ = YUnknownPointer<TermSession>();
    return linked;
}

// Chooses between three places. A request not meant for a tab, or a reusable window, goes to this
// window if it has at most one tab and that tab is free, else to a new instance or a new window.
// Anything else becomes a tab here through ConnectInTab.
void TermDoc::ConnectSession(ISessionConfig& config, bool inTab, bool forceNewTab) {
    const YUnknownPointer<ISessionConfig> hold(&config);
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    const bool reuseTabs = global->Get(opt::global::ReuseDisconnectedTabs);
    // With reuse off, a disconnected tab is never taken over, so the ConnectInTab call at the end
    // makes a new tab whatever the caller asked.
    if (!reuseTabs) {
        forceNewTab = true;
    }
    // Tested before any tab or window is touched, so a configuration that cannot connect leaves
    // everything as it was.
    if (!config.CanConnectTerminalConfig()) {
        ShowCannotConnect(config);
        return;
    }
    if (!inTab || IsReusable()) {
        TermSession* active = GetActiveSession();
        // A tab waiting on its countdown is not free, although it is disconnected.
        const bool activeFree =
            active == nullptr || (!active->Countdown().IsPending() && !active->IsConnected());
        // The limit of one tab matters because OpenSession goes through ResetToConfig, which
        // closes every tab but the first.
        if (activeFree && GetSessionCount() <= 1) {
            openingConfig_ = &config;
            // With reuse off, a window that has already opened something keeps its old tab and
            // gets a second one. A fresh window still fills its first tab through OpenSession.
            if (!reuseTabs && opened_) {
                ConnectInTab(config, true, u"");
            } else {
                OpenSession(config, nullptr, false);
            }
            opened_ = true;
            return;
        }
        // Another process cannot share the configuration object, so the session travels as its
        // command line.
        if (global->Get(opt::global::LaunchNewWindowsInASeparateProcess)) {
            if (auto* session = dynamic_cast<SessionConfig*>(&config)) {
                services_->LaunchNewInstance(ToU16String(session->CommandLine()));
            }
            AddToRecentFileList(ToU16String(config.GetSessionPath()));
            return;
        }
        // A new window in this process takes a queue of sessions; here the queue holds just this
        // one.
        std::vector<QueuedSessionDescriptor> queue(1);
        queue.front().config = &config;
        auto* sessionConfig = dynamic_cast<SessionConfig*>(&config);
        services_->StartWindow(
            std::move(queue),
            sessionConfig != nullptr ? PlaceNewWindow(*sessionConfig) : WindowPlacement(), true);
        return;
    }
    // Done before the tab is made, while the first tab is still the one the others have to match.
    NoteDifferentGeometry(config);
    ConnectInTab(config, forceNewTab, u"");
}

// Only informs the user: the caller goes on to connect whatever is answered. Nothing is shown when
// either session has no SessionConfig to compare.
void TermDoc::NoteDifferentGeometry(ISessionConfig& config) {
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    if (global->Get(opt::global::SuppressDifferentGeometryDialog) != 0) {
        return;
    }
    const auto* joining = dynamic_cast<SessionConfig*>(&config);
    TermSession* first = GetSessionAt(0);
    const SessionConfig* firstConfig = first != nullptr ? first->GetSessionConfigObject() : nullptr;
    if (joining == nullptr || firstConfig == nullptr ||
        !DiffersInGeometry(joining->GetTerminalConfig(), firstConfig->GetTerminalConfig())) {
        return;
    }
    YProfile<int> suppress;  // the check box, unticked: the option is off
    GetUserPrompts().ShowOptionalMessage(YReportMessageParams(kDifferentGeometryReport).GetText(),
                                         YReportMessageParams(kDoNotDisplayAgainReport).GetText(),
                                         suppress, u"OK", platform::MB_ICONINFORMATION);
    {
        // The lock covers just the write, not the message box, so the shared configuration is not
        // locked while the user reads.
        YLock lock(global.Get());
        global->Set(opt::global::SuppressDifferentGeometryDialog, suppress.GetValue());
    }
}

// Turns the window back into a single tab showing this configuration, not yet connected. Returns
// false, with nothing changed, when the configuration is not a SessionConfig or there is no tab to
// reuse.
bool TermDoc::ResetToConfig(ISessionConfig& config) {
    auto* sessionConfig = dynamic_cast<SessionConfig*>(&config);
    if (sessionConfig == nullptr || GetSessionCount() == 0) {
        return false;
    }
    const TabRef first = sessions_.GetAt(0);
    TermSession& session = first->Session();
    session.ApplySessionConfig(sessionConfig, true);
    // Tab 0 alone stays, active.
    while (GetSessionCount() > 1) {
        // Index 1 is taken each time because the later tabs move down: with three tabs, the former
        // tab 2 is at 1 on the second pass. The reference keeps the tab usable for the closing
        // steps after it has left the list.
        const TabRef tab = sessions_.GetAt(1);
        // Must come before RemoveAt, since afterwards index 1 names the next tab or none.
        sessions_.RemoveFromMru(1);
        sessions_.RemoveAt(1);
        tab->Session().CloseDown(false);
        window_->ForgetSession(tab->Session());
        tab->Close();
    }
    sessions_.SetActive(0, true);
    ShowSessionInView(&session);
    // The "not connected" title is set once for the document; later resets leave the window title
    // alone.
    if (!titlePrefixShown_) {
        titlePrefixShown_ = true;
        titles_.SetWindowTitle(std::u16string(kNotConnectedTitle) + WindowTitles::kApplicationName);
    }
    ApplySessionSettings(session, *sessionConfig, true, true);
    TermScreen& screen = session.GetScreen();
    const std::u16string name = ToU16String(config.GetSessionName());
    // Another session name means the old output has no place here, so the scrollback goes too. For
    // the same name the scrollback is not cleared, and the visible lines are scrolled off one by
    // one before the reset, 24 times on a 24-row screen.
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
    viewUpdateKind_ = kUpdateNone;
    screen.SetCursorVisible(true);
    // Rows count from 0 and both ends are included, so 24 rows give the region 0 to 23, the whole
    // screen.
    screen.SetScrollRegion(0, screen.GetRows() - 1);
    return true;
}

// Opens the configuration in the first tab, by a new connection or by cloning cloneFrom. True also
// covers the cases that connect nothing: an empty window for the default session, and a script run
// without a host.
bool TermDoc::OpenSession(ISessionConfig& config, TermStream* cloneFrom, bool clone) {
    const YUnknownPointer<ISessionConfig> hold(&config);
    openingConfig_ = &config;
    auto* sessionConfig = dynamic_cast<SessionConfig*>(&config);
    if (sessionConfig == nullptr || !ResetToConfig(config)) {
        return false;
    }
    // Taken here so that this method decides its use: run at once when there is no host, or handed
    // back to the services for the logon.
    const std::u16string script = services_->TakeScriptPath();
    ConnectConfig* connect = config.GetTermConnectConfig();
    // A host given on the command line makes even the default session connect instead of leaving
    // the window empty.
    const bool fromCommandLine =
        sessionConfig->IsCommandLine() && connect != nullptr && !connect->GetHostname().IsEmpty();
    if (config.IsDefaultSession() && !fromCommandLine && !sessionConfig->IsTemporary() &&
        script.empty()) {
        return true;  // an empty window
    }
    TermSession& session = SessionOf(0);
    // A script excuses a configuration that cannot connect, so the message appears only when there
    // is no script either.
    if ((connect == nullptr || connect->CanConnect() == 0) && script.empty()) {
        ShowCannotConnect(config);
        return false;
    }
    // No host to connect to, so the script runs on the unconnected session and no connection is
    // tried.
    if ((connect == nullptr || connect->GetHostname().IsEmpty()) && !script.empty()) {
        RunScript(session, script, false);
        return true;
    }
    if (!script.empty()) {
        // The session runs it when it logs on.
        services_->SetScriptPath(script);
    }
    SetTrace(*sessionConfig, traceFlag_);
    AddToRecentFileList(ToU16String(config.GetSessionPath()));
    const bool made =
        cloneFrom != nullptr ? session.CloneConnection(*cloneFrom, clone) : session.Connect();
    // A false result is reported as an unknown protocol, naming the protocol from the
    // configuration. No tab has been added to the window's bar by then.
    if (!made) {
        YReportMessageParams unknown(kUnknownProtocolReport);
        unknown.AddInsert(config.GetTerminalProtocol());
        services_->Report(unknown);
        return false;
    }
    // A tab name handed in from outside replaces the generated label, and the last argument of
    // SetTitle tells the two apart.
    const std::u16string tabName = services_->TakeTabName();
    const std::u16string label = tabName.empty() ? titles_.MakeTabLabel(session, u"") : tabName;
    session.Window().SetTitle(label, true, !tabName.empty());
    window_->AddTab(session.Window().GetTitle(), IDocumentWindow::kImageDisconnected);
    titles_.ShowConnectingTitle(config, kConnectingPrefix, u"");
    TakeLinkedSession();
    opened_ = true;
    if (cloneFrom != nullptr) {
        static_cast<ITermSession&>(session).SetWindowIcon(session.IsSecureConnection() ? 1 : 0);
        return true;
    }
    // A connection that could not start has told its state 1 and is gone.
    return session.GetStream().IsValid();
}

// Connects in the active tab if it is idle and forceNewTab is false, otherwise in a new tab at the
// end. An empty title means a generated label. Returns false when the configuration is not a
// SessionConfig or Connect fails.
bool TermDoc::ConnectInTab(ISessionConfig& config, bool forceNewTab, const std::u16string& title) {
    const YUnknownPointer<ISessionConfig> hold(&config);
    auto* sessionConfig = dynamic_cast<SessionConfig*>(&config);
    if (sessionConfig == nullptr) {
        return false;
    }
    window_->BeginSessionSwitch();
    SetTrace(*sessionConfig, traceFlag_);
    TermSession* active = GetActiveSession();
    TermSession* session = nullptr;
    // The same test of a free tab as in ConnectSession: neither connected nor waiting on a
    // countdown.
    if (active != nullptr && !active->IsConnected() && !active->Countdown().IsPending() &&
        !forceNewTab) {
        session = active;
        session->ApplySessionConfig(sessionConfig, true);
        TakeLinkedSession();
        const std::u16string label = title.empty() ? titles_.MakeTabLabel(*session, u"") : title;
        session->Window().SetTitle(label, true, !title.empty());
        window_->SetTabText(GetActiveIndex(), session->Window().GetTitle());
    } else {
        // Set before UpdateTabBar and held until the new tab is in the bar, because the session
        // count does not include that tab yet.
        keepTabBar_ = true;
        window_->UpdateTabBar();
        // A new tab takes its size from the first tab, not from its own configuration, since the
        // window's tabs share rows and columns. This needs at least one tab to exist.
        TermSession& first = SessionOf(0);
        const YUnknownPointer<TermSession> created = CreateSession(
            *sessionConfig, first.GetScreen().GetRows(), first.GetScreen().GetColumns());
        session = created.Get();
        TakeLinkedSession();
        sessions_.Add(MakeTab(*session));
        // The new tab was added last: with three tabs now, index 2 becomes active.
        sessions_.SetActive(GetSessionCount() - 1, true);
        const std::u16string label = title.empty() ? titles_.MakeTabLabel(*session, u"") : title;
        session->Window().SetTitle(label, true, !title.empty());
        window_->AddTab(session->Window().GetTitle(), IDocumentWindow::kImageDisconnected);
        keepTabBar_ = false;
    }
    opened_ = true;
    // Recorded before connecting, so a session whose connection fails is in the list as well.
    AddToRecentFileList(ToU16String(config.GetSessionPath()));
    ShowSessionInView(session);
    // Cleared before Connect, so that output of the new connection is not wiped.
    session->GetScreen().Reset();
    CheckFontCharset(*session, *sessionConfig, sessionConfig->Get(opt::NormalFont));
    // Held: a connection that fails at once may remove the tab.
    const YUnknownPointer<TermSession> hold2(session);
    if (!session->Connect()) {
        // The index is looked up now rather than remembered, because the tabs may have changed
        // while Connect ran.
        RemoveSessionAtAndSave(IndexOfTab(*session), false);
        return false;
    }
    return true;
}

void TermDoc::ConnectFromDialog(const std::u16string& caption, bool inTab) {
    const int result = ShowConnectDialog(caption.c_str(), false, inTab);
    // Sessions renamed in the dialog: the tabs showing them follow, chosen or not.
    FollowSessionRenames();
    if (result != platform::IDOK) {
        return;
    }
    std::vector<YUnknownPointer<ISessionConfig>> configs;
    const unsigned int count = GetConnectDialogSessionConfigCount();
    for (unsigned int i = 0; i < count; ++i) {
        YUnknownPointer<ISessionConfig> config;
        // Attach takes over the reference the dialog hands out instead of adding one, so the smart
        // pointer releases it.
        config.Attach(GetConnectDialogSessionConfig(i));
        if (config.IsValid()) {
            configs.push_back(config);
        }
    }
    OpenChosenSessions(configs, inTab);
    CleanupConnectDialogSessionConfigs();
}

// Several sessions chosen for a busy window, without tabs being asked for, go together to one new
// window or instance. Otherwise they open from here: three sessions chosen in an idle window
// become tabs even with the tab option off.
void TermDoc::OpenChosenSessions(const std::vector<YUnknownPointer<ISessionConfig>>& configs,
                                 bool inTab) {
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    const bool openInTab = global->Get(opt::global::OpenSessionsInTab);
    const std::size_t count = configs.size();
    TermSession* active = GetActiveSession();
    const bool busy = GetSessionCount() > 1 || (active != nullptr && active->IsConnected());
    if (count > 1 && !inTab && !openInTab && busy) {
        if (global->Get(opt::global::LaunchNewWindowsInASeparateProcess)) {
            // One new instance gets the command lines of the sessions in a row, each followed by a
            // space, rather than one instance per session.
            std::u16string options;
            for (const YUnknownPointer<ISessionConfig>& config : configs) {
                if (auto* session = dynamic_cast<SessionConfig*>(config.Get())) {
                    options += ToU16String(session->CommandLine()) + u" ";
                }
            }
            services_->LaunchNewInstance(options);
            return;
        }
        std::vector<QueuedSessionDescriptor> queue;
        for (const YUnknownPointer<ISessionConfig>& config : configs) {
            QueuedSessionDescriptor descriptor;
            descriptor.config = config;
            queue.push_back(std::move(descriptor));
        }
        auto* first = dynamic_cast<SessionConfig*>(configs.front().Get());
        services_->StartWindow(std::move(queue),
                               first != nullptr ? PlaceNewWindow(*first) : WindowPlacement(), true);
        return;
    }
    const bool tabs = openInTab || inTab || count > 1;
    for (const YUnknownPointer<ISessionConfig>& config : configs) {
        // When serializing, the loop only fills the queue; the block after it starts the first
        // entry and the others wait for ConnectNextQueued.
        if (IsSerializing()) {
            pendingConnections_.push_back(config);
        } else {
            ConnectSession(*config.Get(), tabs, false);
        }
    }
    if (!pendingConnections_.empty()) {
        const YUnknownPointer<ISessionConfig> next = pendingConnections_.front();
        pendingConnections_.pop_front();
        // With several sessions a new tab is forced; a single one may still take over an idle tab.
        ConnectSession(*next.Get(), tabs, count > 1);
    }
}

// When serializing, this only adds to the queue and starts nothing; ConnectNextQueued takes the
// entry out later.
void TermDoc::QueueConnectInTab(ISessionConfig& config) {
    if (!IsSerializing()) {
        ConnectInTab(config, false, u"");
        return;
    }
    pendingConnections_.emplace_back(&config);
}

void TermDoc::ConnectNextQueued() {
    if (!IsSerializing() || pendingConnections_.empty()) {
        return;
    }
    // Copied out before the pop, which destroys the queue's own reference. The entry is also gone
    // before ConnectSession runs, so a nested call cannot connect it twice.
    const YUnknownPointer<ISessionConfig> next = pendingConnections_.front();
    pendingConnections_.pop_front();
    ConnectSession(*next.Get(), true, true);
}

void TermDoc::ReconnectAll() {
    const bool serial = IsSerializing();
    // Collected first, with references, so that a reconnect that changes the tabs cannot upset the
    // index loop or free a session still to come.
    std::vector<YUnknownPointer<TermSession>> candidates;
    for (int i = 0; i < GetSessionCount(); ++i) {
        if (SessionOf(i).CanReconnect()) {
            candidates.push_back(sessions_.GetAt(i)->Reference());
        }
    }
    for (const YUnknownPointer<TermSession>& session : candidates) {
        if (serial) {
            pendingReconnects_.push_back(session);
        } else {
            session->Reconnect();
        }
    }
    // Only the first waiting session starts here; the rest stay in pendingReconnects_.
    if (serial && !pendingReconnects_.empty()) {
        const YUnknownPointer<TermSession> first = pendingReconnects_.front();
        pendingReconnects_.pop_front();
        first->Reconnect();
    }
}

// Opens a second session over the source's connection, in a tab right after it. Returns false when
// the source has no tab, no configuration or no stream, or when the cloning fails.
bool TermDoc::CloneSessionInTab(TermSession& source, bool sftp, TermStream** outConnection) {
    const int sourceIndex = IndexOfTab(source);
    SessionConfig* config = source.GetSessionConfigObject();
    const YUnknownPointer<TermStream> stream = source.GetStream();
    if (sourceIndex < 0 || config == nullptr || !stream.IsValid()) {
        return false;
    }
    const YUnknownPointer<TermSession> clone =
        CreateSession(*config, source.GetScreen().GetRows(), source.GetScreen().GetColumns());
    TakeLinkedSession();
    // Cloned before any tab is made, so a failure leaves the tabs as they were and needs no
    // removal, unlike in ConnectInTab.
    if (!clone->CloneConnection(*stream.Get(), sftp)) {
        return false;
    }
    // The caller receives its own reference and must release it. The pointer is written only once
    // the cloning has succeeded.
    if (outConnection != nullptr) {
        YUnknownPointer<TermStream> connection = clone->GetStream();
        *outConnection = connection.Get();
        if (*outConnection != nullptr) {
            (*outConnection)->AddRef();
        }
    }
    window_->BeginSessionSwitch();
    // The session list and the window's tab bar both insert at this index and so stay in step: a
    // clone of tab 1 becomes tab 2, and a former tab 2 moves to 3.
    const int index = sourceIndex + 1;
    sessions_.InsertAt(index, MakeTab(*clone.Get()));
    sessions_.SetActive(index, true);
    ShowSessionInView(clone.Get());
    clone->Window().SetTitle(titles_.MakeTabLabel(*clone.Get(), u""), true, false);
    // Shown as connected from the start, because the clone runs over a connection that already
    // exists.
    window_->InsertTab(index, clone->Window().GetTitle(), IDocumentWindow::kImageConnected);
    clone->GetScreen().Reset();
    return true;
}

void TermDoc::CloneOrSftpTab(TermSession& session, bool sftp) {
    if (session.CanOpenSftpTab(sftp)) {
        // Without the SFTP flag a clone keeps its source's: a clone of an SFTP tab is one.
        CloneSessionInTab(session, sftp || session.IsSftpTab(), nullptr);
    }
}

// Code 57 clones the requester's tab, 58 opens an SFTP tab from it, and 59 connects the given
// configuration in a new tab. True means the code is known, not that a tab was opened.
bool TermDoc::HandleTabRequest(TermSession& requester, int code, ISessionConfig* config) {
    // Set before the switch, because the methods called from it end the link through
    // TakeLinkedSession.
    linkedSession_ = &requester;
    switch (code) {
        case 57:
            CloneOrSftpTab(requester, false);
            return true;
        case 58:
            CloneOrSftpTab(requester, true);
            return true;
        case 59:
            if (config != nullptr) {
                ConnectSession(*config, true, true);
            }
            return true;
        default:
            return false;
    }
}
