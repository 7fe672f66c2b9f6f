// The user-interface thread of a program window.
#include "terminal/app/top_level_thread.h"

#include "foundation/report_destination.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/session_database.h"
#include "platform/framework/framework_resources.h"
#include "platform/framework/message_box.h"
#include "platform/framework/message_map.h"
#include "platform/framework/runtime_class.h"
#include "platform/synch.h"
#include "platform/window/message_clock.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "platform/window/window_timers.h"
#include "terminal/app/app_command_line.h"
#include "terminal/app/app_web_pages.h"
#include "terminal/app/default_telnet_question.h"
#include "terminal/app/plugin_services.h"
#include "terminal/app/term_command_line.h"
#include "terminal/app/top_level_thread_list.h"
#include "terminal/frame/main/main_frame.h"
#include "terminal/frame/terminal_frame_resources.h"
#include "terminal/session/term_session.h"
#include "terminal/view/term_view.h"

namespace {

// A session moved from another window that no window takes over. Nothing else would end
// it: its connection holds it, so both, and the local program or link behind the
// connection, would run for the life of the program. It closes down on this thread, which
// holds its windows (they came with it; for a window given up before it ran, they come back
// from a thread that never served them); its connection's last notices then come to this
// thread's queue.
void EndUnadoptedSession(const YUnknownPointer<TermSession>& session) {
    if (session.IsValid()) {
        session->MoveToThread(platform::GetCurrentThreadId());
        session->CloseDown(false);
    }
}

// Input of the user and the commands it gives: the command state it changes is shown at
// once, even while output streams.
bool IsUserAction(platform::UINT message) {
    using namespace platform;
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message > WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCLBUTTONDOWN && message <= WM_NCMBUTTONDBLCLK) ||
           message == WM_COMMAND || message == WM_SYSCOMMAND;
}

}  // namespace

const platform::MessageMap* TopLevelThread::ThisMessageMap() {
    static const platform::MessageMapEntry entries[] = {
        platform::MapThreadMessage<&TopLevelThread::OnAdoptSession>(kAdoptSessionMessage),
        platform::MapThreadMessage<&TopLevelThread::OnShowReports>(kShowReportsMessage),
    };
    static const platform::MessageMap map = platform::MessageMap::Of<platform::WinThread>(entries);
    return &map;
}

TopLevelThread::TopLevelThread(TopLevelThreadList& list, NewWindowStarter startNewWindow,
                               ITermApp& app)
    : list_(list),
      startNewWindow_(std::move(startNewWindow)),
      app_(app),
      applicationHost_(app),
      document_(std::make_unique<TermDoc>()),
      echoHold_(TermView::kOutputFrameMilliseconds) {
    document_->SetServices(this);
    document_->SetWindowHost(&applicationHost_);
}

TopLevelThread::~TopLevelThread() {
    // A thread that never ran still holds its queue and its document.
    EndQueuedSessions();
    document_.reset();
}

void TopLevelThread::EndQueuedSessions() {
    for (const QueuedSessionDescriptor& descriptor : queued_) {
        EndUnadoptedSession(descriptor.liveSession);
    }
    queued_.clear();
}

bool TopLevelThread::Create() {
    if (!CreateThread(platform::CREATE_SUSPENDED)) {
        delete this;
        return false;
    }
    list_.Add(this);
    return true;
}

void TopLevelThread::QueueSession(ISessionConfig* config) {
    QueuedSessionDescriptor descriptor;
    descriptor.config = config;
    queued_.push_back(std::move(descriptor));
}

void TopLevelThread::QueueDescriptor(QueuedSessionDescriptor descriptor) {
    if (descriptor.liveSession.IsValid()) {
        // The session's windows go to this thread now: it has its queue though it has not
        // run, and serves them once it does.
        descriptor.liveSession->MoveToThread(GetThreadId());
    }
    queued_.push_back(std::move(descriptor));
}

void TopLevelThread::Discard() {
    givenUp_ = true;
    list_.Discard(this);
    // Resumed with nothing queued, the thread ends at once; it is waited for, so that no
    // part of it runs after the program's services are gone.
    EndQueuedSessions();
    autoDelete = false;
    ResumeThread();
    platform::WaitForSingleObject(GetThreadHandle(), platform::INFINITE);
    delete this;
}

YUnknownPointer<ISessionConfig> TopLevelThread::DefaultSession() {
    YUnknownPointer<ISessionConfig> session;
    session.Attach(SessionDatabase().Lookup(YUnicodeString(u"Default")));
    if (auto* config = dynamic_cast<SessionConfig*>(session.Get())) {
        config->IsDefaultSession(1);
    }
    return session;
}

bool TopLevelThread::InitInstance() {
    if (givenUp_) {
        return false;
    }
    if (queued_.empty()) {
        QueueSession(DefaultSession().Get());
    }
    const bool scriptGiven = app_.GetCommandLine().HasScriptPath();
    QueuedSessionDescriptor first = queued_.front();
    if (first.liveSession.IsValid()) {
        first.config = first.liveSession->GetSessionConfigObject();
    }
    if (!first.config.IsValid()) {
        return false;
    }
    auto* frame = new MainFrame();
    frame->SetTermDoc(document_.get());
    // Every window follows the application's window switches.
    const TermCommandLine& commandLine = app_.GetCommandLine();
    MainFrame::StartOptions frameOptions;
    frameOptions.noMenu = commandLine.IsNoMenu();
    frameOptions.noToolbar = commandLine.IsNoToolbar();
    frameOptions.positionGiven = commandLine.IsPositionGiven();
    frameOptions.xRelativeLeft = !commandLine.IsXFromRight();
    frameOptions.yRelativeTop = !commandLine.IsYFromBottom();
    frameOptions.configFolder = app_.GetConfigFolderPath();
    frameOptions.menuToolbarFile = app_.GetMenuToolbarFile();
    frameOptions.versionText = GetVersionText();
    frame->SetStartOptions(frameOptions);
    // A session moved here keeps its cursor where its screen had it.
    frame->SetKeepTabs(first.liveSession.IsValid());
    platform::CreateContext context;
    context.newViewClass = platform::RuntimeClass::Of<TermView>();
    context.currentDoc = document_.get();
    if (!frame->LoadFrame(MainFrame::kResourceId, MainFrame::kFrameStyle, nullptr, &context)) {
        // The frame object has deleted itself.
        platform::AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return false;
    }
    SetMainWnd(frame);
    if (placement_.given) {
        platform::SetWindowPos(frame->GetSafeHwnd(), nullptr, placement_.left, placement_.top, 0, 0,
                               platform::SWP_NOSIZE | platform::SWP_NOZORDER);
    }
    window_ = std::make_unique<FrameViewWindow>(*document_, frame->GetSafeHwnd());
    document_->SetWindow(window_.get());
    viewFrame_ = std::make_unique<MainTermViewFrame>(frame->GetSafeHwnd());
    if (TermView* view = document_->GetTermView()) {
        view->SetViewFrame(viewFrame_.get());
        frame->SetActiveView(view);
    }
    platform::SetWindowTextW(frame->GetSafeHwnd(), title_.c_str());
    document_->SetOpeningConfig(*first.config.Get());
    if (first.liveSession.IsValid()) {
        document_->Moves().AdoptSession(*first.liveSession.Get(), 0);
    } else if (!document_->Connector().OpenSession(*first.config.Get(), first.connection.Get(),
                                                   first.flag)) {
        // Nothing to show: the window goes (the user was told why), and the sessions
        // queued behind the first with it.
        platform::DestroyWindow(frame->GetSafeHwnd());
        return false;
    }
    // The others open as tabs.
    for (std::size_t i = 1; i < queued_.size(); ++i) {
        if (queued_[i].config.IsValid()) {
            document_->Connector().QueueConnectInTab(*queued_[i].config.Get());
        }
    }
    queued_.clear();
    platform::ShowWindow(frame->GetSafeHwnd(), platform::SW_SHOWNORMAL);
    platform::UpdateWindow(frame->GetSafeHwnd());
    platform::SetForegroundWindow(frame->GetSafeHwnd());
    OfferPeriodicUpdateCheck();
    OfferDefaultTelnetHandler();
    OfferStartupDialogs(scriptGiven);
    return true;
}

void TopLevelThread::OfferStartupDialogs(bool scriptGiven) {
    TermSession* active = document_->GetActiveSession();
    if (!showStartupDialogs_ || scriptGiven ||
        (active != nullptr && active->GetStream().IsValid())) {
        return;
    }
    YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    if (!global.IsValid()) {
        return;
    }
    platform::UINT command = 0;
    if (global->Get(opt::global::ShowConnectDialog)) {
        command =
            SessionDatabase().IsEmpty() ? IDM_FRAME_FILE_QUICK_CONNECT : IDM_FRAME_FILE_CONNECT;
    } else if (global->Get(opt::global::ShowQuickConnectDialog)) {
        command = IDM_FRAME_FILE_QUICK_CONNECT;
    }
    if (command != 0) {
        // From the thread's loop, once the window stands.
        platform::PostMessageW(GetMainWnd()->GetSafeHwnd(), platform::WM_COMMAND, command, 0);
    }
}

bool TopLevelThread::OnIdle(platform::LONG count) {
    // The sessions' received output first: an echo is drawn before the toolbars and menus
    // are brought up to date, which then show the state that output left.
    const bool more = document_->ProcessPendingInput();
    if (count != 0 && !barUpdateHeld_) {
        return platform::WinThread::OnIdle(count) || more;
    }
    barUpdateHeld_ = BarUpdateWaits();
    if (barUpdateHeld_) {
        return more;
    }
    userActed_ = false;
    if (TermView* view = document_->GetTermView()) {
        framesAtUpdate_ = view->Surface().OutputFramesShown();
    }
    return platform::WinThread::OnIdle(0) || more;
}

bool TopLevelThread::IsIdleMessage(const platform::MSG* message) {
    // A paint can show the output that the held update waits for (the window uncovered, or
    // shown at last): the update then follows the paint, as it follows the frame timer.
    // Nothing else need come to the thread for a long while.
    if (message->message == platform::WM_PAINT && barUpdateHeld_) {
        return true;
    }
    return platform::WinThread::IsIdleMessage(message);
}

bool TopLevelThread::BarUpdateWaits() {
    TermSession* active = document_->GetActiveSession();
    TermView* view = document_->GetTermView();
    const unsigned framesShown = view != nullptr ? view->Surface().OutputFramesShown() : 0;
    const platform::DWORD wait = echoHold_.WaitLeft(
        platform::GetTickCount(), active != nullptr ? active->EchoWaitLeft() : 0, framesShown);
    if (wait > 0) {
        echoTimer_ = platform::SetTimer(nullptr, echoTimer_, wait, nullptr);
        return true;
    }
    if (echoTimer_ != 0) {
        platform::KillTimer(nullptr, echoTimer_);
        echoTimer_ = 0;
    }
    // While output streams, the update follows the frames shown, not each receive pass:
    // the view's frame timer, which shows the waiting output, starts the next one. A user
    // action since the last update is shown at once.
    return !userActed_ && view != nullptr && view->Surface().WaitsForFrame() &&
           framesShown == framesAtUpdate_;
}

bool TopLevelThread::PumpMessage() {
    const bool going = platform::WinThread::PumpMessage();
    if (IsUserAction(GetLastMessage().message)) {
        userActed_ = true;
    }
    if (going) {
        TakeDeliveredEcho();
    }
    return going;
}

void TopLevelThread::TakeDeliveredEcho() {
    // The echo of a typed key, just handed over by the connection, is shown before the
    // messages queued behind its delivery (the key's release, say) and before the idle
    // work: the thread would otherwise come to it only once they were all handled. The
    // passes go round the tabs, so the shown one is reached within one pass per tab.
    for (int pass = 0; pass < document_->GetSessionCount(); ++pass) {
        TermSession* active = document_->GetActiveSession();
        if (active == nullptr || !active->HasUntakenEcho() || !document_->ProcessPendingInput()) {
            return;
        }
    }
}

int TopLevelThread::ExitInstance() {
    // What a window that could not open was given ends with it.
    EndQueuedSessions();
    if (TermView* view = document_->GetTermView()) {
        view->SetViewFrame(nullptr);
    }
    document_->SetWindow(nullptr);
    document_->Saver().SaveSessions(false);
    // A save that failed at close is told now: the thread's loop that shows reports has
    // ended.
    reports_.ShowAll(&ShowReportBox);
    document_.reset();
    window_.reset();
    viewFrame_.reset();
    // The connections just ended post their last notices to their sessions on this thread:
    // they are delivered before the thread ends, so that nothing waits for them in vain.
    DrainMessages();
    const int code = platform::WinThread::ExitInstance();
    list_.Remove(this);
    // No window posts a session here any more; one that came meanwhile ends here too.
    DrainMessages();
    return code;
}

void TopLevelThread::DrainMessages() {
    platform::MSG message{};
    while (platform::PeekMessageW(&message, nullptr, 0, 0, platform::PM_REMOVE)) {
        if (message.hwnd == nullptr && message.message == kAdoptSessionMessage) {
            const std::unique_ptr<SessionMoveRecord> record(
                reinterpret_cast<SessionMoveRecord*>(message.lParam));
            if (record != nullptr) {
                EndUnadoptedSession(record->session);
            }
        } else {
            platform::DispatchMessageW(&message);
        }
    }
}

void TopLevelThread::OnAdoptSession(platform::WPARAM, platform::LPARAM lParam) {
    // The record is this thread's now.
    std::unique_ptr<SessionMoveRecord> record(reinterpret_cast<SessionMoveRecord*>(lParam));
    if (record == nullptr || !record->session.IsValid()) {
        return;
    }
    if (document_ == nullptr) {
        EndUnadoptedSession(record->session);  // the window is gone
        return;
    }
    document_->Moves().AdoptSession(*record->session.Get(), record->position);
    if (record->sourceFrame != nullptr) {
        platform::PostMessageW(record->sourceFrame, platform::WM_CLOSE, 0, 0);
    }
}

bool TopLevelThread::StartWindow(std::vector<QueuedSessionDescriptor> queue,
                                 const WindowPlacement& placement, bool showStartupDialogs) {
    return startNewWindow_ && startNewWindow_(queue, placement, showStartupDialogs);
}

bool TopLevelThread::LaunchNewInstance(const std::u16string& options) {
    return app_.LaunchNewInstance(options);
}

bool TopLevelThread::PostTabMove(platform::DWORD threadId,
                                 std::unique_ptr<SessionMoveRecord>& record) {
    return PostSessionMove(list_, threadId, record);
}

bool TopLevelThread::PostSessionMove(TopLevelThreadList& list, platform::DWORD threadId,
                                     std::unique_ptr<SessionMoveRecord>& record) {
    if (record == nullptr || !record->session.IsValid()) {
        return false;
    }
    // Both under the list's lock: a listed thread's queue lives, so the windows cannot
    // reach a thread that then never takes the record.
    const bool posted = list.PostToThread(threadId, [&] {
        if (record->session->MoveToThread(threadId) &&
            platform::PostThreadMessageW(threadId, kAdoptSessionMessage, 0,
                                         reinterpret_cast<platform::LPARAM>(record.get())) != 0) {
            return true;
        }
        // What went over comes back: the caller keeps the session.
        record->session->MoveToThread(platform::GetCurrentThreadId());
        return false;
    });
    if (posted) {
        static_cast<void>(record.release());  // the receiving thread owns it now
    }
    return posted;
}

std::u16string TopLevelThread::GetCommandLineTitle() {
    const YUnicodeString& title = app_.GetCommandLine().GetTitleBar();
    return ToU16String(title);
}

std::u16string TopLevelThread::TakeScriptPath() {
    const YUnicodeString path = app_.GetCommandLine().TakeScriptPath();
    return ToU16String(path);
}

void TopLevelThread::SetScriptPath(const std::u16string& path) {
    app_.GetCommandLine().SetScriptPath(ToYUnicodeString(path));
}

std::u16string TopLevelThread::TakeTabName() {
    const YUnicodeString name = app_.GetCommandLine().TakeTabName();
    return ToU16String(name);
}

std::vector<std::u16string> TopLevelThread::GetScriptArguments() {
    const TermCommandLine& commandLine = app_.GetCommandLine();
    std::vector<std::u16string> arguments;
    for (int i = 0; i < commandLine.GetArgumentCount(); ++i) {
        const YUnicodeString argument = commandLine.GetArgument(i);
        arguments.emplace_back(argument, static_cast<std::size_t>(argument.GetLength()));
    }
    return arguments;
}

bool TopLevelThread::ReadHandedOverCommandLine(const std::u16string& commandLine,
                                               std::vector<YUnknownPointer<ISessionConfig>>& out) {
    YReportMessageParams report;
    if (!TermCommandLine::ProcessHandedOver(commandLine, out, report)) {
        ReportMessage(0, report);
        return false;
    }
    return true;
}

bool TopLevelThread::ReadHandOver(const std::u16string& commandLine, HandedOverSessions& out) {
    YReportMessageParams report;
    TermCommandLine::HandOver handOver = TermCommandLine::ReadHandOver(commandLine, report);
    if (report.GetCode() != 0) {
        ReportMessage(0, report);
    }
    if (handOver.sessions.empty()) {
        return false;
    }
    TermCommandLine& program = app_.GetCommandLine();
    program.SetScriptPath(handOver.scriptPath);
    program.SetArguments(handOver.arguments);
    out.configs = std::move(handOver.sessions);
    out.tabName = ToU16String(handOver.tabName);
    return true;
}

void TopLevelThread::Report(const YReportMessageParams& report) {
    ReportMessage(0, report);
}

void TopLevelThread::RouteReport(IReportMessageParams* report) {
    if (IsDestinationTopic(report->GetTopic())) {
        for (int i = 0; i < GetDestinationCount(); ++i) {
            GetDestination(i)->OnReport(report);
        }
        return;
    }
    if (!IsShownReport(*report)) {
        return;
    }
    reports_.Append(report);
    platform::PostThreadMessageW(GetThreadId(), kShowReportsMessage, 0, 0);
}

void TopLevelThread::OnShowReports(platform::WPARAM, platform::LPARAM) {
    reports_.ShowAll(&ShowReportBox);
}
