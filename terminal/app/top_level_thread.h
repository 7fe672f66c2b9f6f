// TopLevelThread: the user-interface thread of one program window. It is given what its
// window opens before it runs (QueueSession: configurations, a connection to clone, or a
// session moved with its connection from another window), opens the window (a MainFrame
// with this thread's document) when it starts, feeds the sessions from its idle time, takes
// sessions that other windows of the process move to it (thread message kAdoptSessionMessage,
// a SessionMoveRecord it then owns), and leaves the program's thread list when it ends (the last
// one to leave ends the program). A moved session that reaches no document (the window never
// opened, or has gone) is closed down by the thread, never merely let go: its connection
// would keep it, and itself, running. It is its document's services (IDocumentServices).
//
// A moved session comes with its notification windows: the window that lets it go hands
// them to this thread before it posts the move or queues the session (the windows' waiting
// notices and timers go with them). So adopting or ending it never waits for the window it
// came from, which may be blocked, in a modal loop, ending, or ending a session of ours.
//
// It is the report router of its thread: a report raised on it is queued and shown as a
// message box from the thread's own loop (thread message kShowReportsMessage), never
// inside the call that raised it; the console and log topics go to its destinations.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/counted_object.h"
#include "foundation/report_router.h"
#include "linkdesk/config/session_config_interface.h"
#include "platform/framework/win_thread.h"
#include "terminal/app/application_session_host.h"
#include "terminal/app/echo_bar_hold.h"
#include "terminal/app/report_routing.h"
#include "terminal/document/document_services.h"
#include "terminal/document/frame_view_window.h"
#include "terminal/document/main_term_view_frame.h"
#include "terminal/document/term_doc.h"

class MainFrame;
class TopLevelThreadList;

class TopLevelThread final : public platform::WinThread,
                             public YReportMessageRouter,
                             private IDocumentServices {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    // Thread messages: a moved session to adopt (lParam: a SessionMoveRecord the thread owns),
    // and the queued reports to show.
    static constexpr platform::UINT kAdoptSessionMessage = 1024;
    static constexpr platform::UINT kShowReportsMessage = 1025;

    // Starts a new window thread with what it opens; false when none could be started.
    using NewWindowStarter =
        std::function<bool(std::vector<QueuedSessionDescriptor>& queue,
                           const WindowPlacement& placement, bool showStartupDialogs)>;

    // `list`: the program's thread list, which the thread joins when it is created and
    // leaves when it ends. `startNewWindow` starts another window (a hand-over asking for
    // a new window, a session sent to a new window). `app` answers the window's sessions
    // for the application (its loops and printer).
    TopLevelThread(TopLevelThreadList& list, NewWindowStarter startNewWindow, ITermApp& app);
    ~TopLevelThread() override;

    // Creates the thread suspended and adds it to the list; false when it cannot be made.
    bool Create();
    // What the window opens, in tab order (before the thread runs, after Create). A live
    // session's windows come to this thread at once (the caller holds them).
    void QueueSession(ISessionConfig* config);
    void QueueDescriptor(QueuedSessionDescriptor descriptor);
    // Moves a session to the listed window thread of that id: its windows go to that thread
    // and the record (which that thread then owns) is posted to it. False, with the record
    // and the windows left to the caller, when no such thread is listed. Called by the
    // thread that holds the session's windows.
    static bool PostSessionMove(TopLevelThreadList& list, platform::DWORD threadId,
                                std::unique_ptr<SessionMoveRecord>& record);
    void SetShowStartupDialogs(bool show) { showStartupDialogs_ = show; }
    // Where the window starts (not given: where the window manager puts it).
    void SetInitialPosition(const WindowPlacement& placement) { placement_ = placement; }
    // The frame's title.
    void SetTitle(const std::u16string& title) { title_ = title; }
    // Gives up a thread that was created but never resumed: it leaves the list, ends
    // without opening a window and is deleted. A thread resumed with nothing queued opens
    // "Default"; one whose first session cannot open (its window is told why) closes its
    // window and ends.
    void Discard();
    // A new configuration of the session "Default", marked as that session (null when the
    // database cannot give one).
    static YUnknownPointer<ISessionConfig> DefaultSession();

    bool InitInstance() override;
    int ExitInstance() override;
    bool OnIdle(platform::LONG count) override;
    bool IsIdleMessage(const platform::MSG* message) override;
    bool PumpMessage() override;

    void RouteReport(IReportMessageParams* report) override;

    TermDoc& GetDocument() { return *document_; }

private:
    void OnShowReports(platform::WPARAM, platform::LPARAM);
    void OnAdoptSession(platform::WPARAM, platform::LPARAM lParam);
    // Takes every waiting message: a moved session's record is deleted and its session
    // ended (no window takes it any more), the others are dispatched. The sessions ended
    // meanwhile get their connections' last notices from here.
    void DrainMessages();
    // Ends the live sessions of the queue (a window that never opened) and empties it.
    void EndQueuedSessions();

    // A window whose first session did not connect offers the connect dialogs the global
    // options ask for: the Connect dialog (Quick Connect while the database holds only
    // "Default"), or Quick Connect. Never for a window that received a moved session, nor
    // when the command line gave a script to run.
    void OfferStartupDialogs(bool scriptGiven);

    // IDocumentServices.
    bool StartWindow(std::vector<QueuedSessionDescriptor> queue, const WindowPlacement& placement,
                     bool showStartupDialogs) override;
    bool LaunchNewInstance(const std::u16string& options) override;
    bool PostTabMove(platform::DWORD threadId, std::unique_ptr<SessionMoveRecord>& record) override;
    // The program's command line ("/TITLEBAR", "/SCRIPT", "/N", "/ARG").
    std::u16string GetCommandLineTitle() override;
    std::u16string TakeScriptPath() override;
    void SetScriptPath(const std::u16string& path) override;
    std::u16string TakeTabName() override;
    std::vector<std::u16string> GetScriptArguments() override;
    bool ReadHandedOverCommandLine(const std::u16string& commandLine,
                                   std::vector<YUnknownPointer<ISessionConfig>>& out) override;
    bool ReadHandOver(const std::u16string& commandLine, HandedOverSessions& out) override;
    void Report(const YReportMessageParams& report) override;

    TopLevelThreadList& list_;
    NewWindowStarter startNewWindow_;
    ITermApp& app_;
    ApplicationSessionHost applicationHost_;
    std::unique_ptr<TermDoc> document_;
    std::unique_ptr<FrameViewWindow> window_;
    // What the view asks of the frame.
    std::unique_ptr<MainTermViewFrame> viewFrame_;
    std::vector<QueuedSessionDescriptor> queued_;
    bool showStartupDialogs_ = true;
    bool givenUp_ = false;  // Discard: the thread runs only to end
    // Whether the idle update of the bars waits: around a typed key's echo (echoHold_, with
    // the thread timer that ends the wait, echoTimer_), or while the shown output waits for
    // its frame and the bars were updated since the last frame was shown (framesAtUpdate_,
    // the view's frame count then) and the user did nothing since (userActed_).
    bool BarUpdateWaits();
    // Runs the receive pass of an echo delivered by the message just handled.
    void TakeDeliveredEcho();
    bool barUpdateHeld_ = false;
    EchoBarHold echoHold_;
    platform::UINT_PTR echoTimer_ = 0;
    unsigned framesAtUpdate_ = 0;
    bool userActed_ = false;
    WindowPlacement placement_;
    std::u16string title_ = u"Ondrel";
    ReportQueue reports_;
};
