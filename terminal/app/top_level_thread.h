// TopLevelThread: the user-interface thread of one program window. It is given the
// sessions its window opens before it runs (QueueSession), opens the window (a MainFrame
// with this thread's document) when it starts, feeds the sessions from its idle time, and
// leaves the program's thread list when it ends (the last one to leave ends the program).
//
// It is the report router of its thread: a report raised on it is queued and shown as a
// message box from the thread's own loop (thread message kShowReportsMessage), never
// inside the call that raised it; the console and log topics go to its destinations.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/counted_object.h"
#include "foundation/report_router.h"
#include "linkdesk/config/session_config_interface.h"
#include "platform/framework/win_thread.h"
#include "terminal/app/report_routing.h"
#include "terminal/app/term_doc.h"

class MainFrame;
class TopLevelThreadList;

class TopLevelThread final : public platform::WinThread, public YReportMessageRouter {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    // The thread message that shows the queued reports.
    static constexpr platform::UINT kShowReportsMessage = 1025;

    // `list`: the program's thread list, which the thread joins when it is created and
    // leaves when it ends. `startNewWindow` starts another window (a hand-over asking for
    // a new window).
    TopLevelThread(TopLevelThreadList& list, TermDoc::NewWindowStarter startNewWindow);

    // Creates the thread suspended and adds it to the list; false when it cannot be made.
    bool Create();
    // The sessions the window opens, in tab order (before the thread runs).
    void QueueSession(ISessionConfig* config);
    // The frame's title.
    void SetTitle(const std::u16string& title) { title_ = title; }
    // Gives up a thread that was created but never resumed: it leaves the list, ends
    // without opening a window and is deleted.
    void Discard();

    bool InitInstance() override;
    int ExitInstance() override;
    bool OnIdle(platform::LONG count) override;

    void RouteReport(IReportMessageParams* report) override;

    TermDoc& GetDocument() { return document_; }

private:
    void OnShowReports(platform::WPARAM, platform::LPARAM);

    TopLevelThreadList& list_;
    TermDoc document_;
    std::vector<YUnknownPointer<ISessionConfig>> queued_;
    std::u16string title_ = u"Ondrel";
    ReportQueue reports_;
};
