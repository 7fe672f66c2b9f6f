// The user-interface thread of a program window.
#include "terminal/app/top_level_thread.h"

#include "foundation/report_destination.h"
#include "platform/framework/message_map.h"
#include "platform/synch.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "terminal/app/top_level_thread_list.h"
#include "terminal/frame/main_frame.h"

const platform::MessageMap* TopLevelThread::ThisMessageMap() {
    static const platform::MessageMapEntry entries[] = {
        platform::MapThreadMessage<&TopLevelThread::OnShowReports>(kShowReportsMessage),
    };
    static const platform::MessageMap map = platform::MessageMap::Of<platform::WinThread>(entries);
    return &map;
}

TopLevelThread::TopLevelThread(TopLevelThreadList& list, TermDoc::NewWindowStarter startNewWindow)
    : list_(list), document_(std::move(startNewWindow)) {}

bool TopLevelThread::Create() {
    if (!CreateThread(platform::CREATE_SUSPENDED)) {
        delete this;
        return false;
    }
    list_.Add(this);
    return true;
}

void TopLevelThread::QueueSession(ISessionConfig* config) {
    YUnknownPointer<ISessionConfig> held(config);
    queued_.push_back(held);
}

void TopLevelThread::Discard() {
    list_.Discard(this);
    // Resumed with nothing queued, the thread ends at once; it is waited for, so that no
    // part of it runs after the program's services are gone.
    queued_.clear();
    autoDelete = false;
    ResumeThread();
    platform::WaitForSingleObject(GetThreadHandle(), platform::INFINITE);
    delete this;
}

bool TopLevelThread::InitInstance() {
    if (queued_.empty()) {
        return false;
    }
    auto* frame = new MainFrame();
    frame->SetTermDoc(&document_);
    if (!frame->LoadFrame(MainFrame::kResourceId, MainFrame::kFrameStyle, nullptr, nullptr)) {
        return false;  // the frame object has deleted itself
    }
    SetMainWnd(frame);
    platform::SetWindowTextW(frame->GetSafeHwnd(), title_.c_str());
    // The first session opens first; when it has no connection, the others still open.
    for (const YUnknownPointer<ISessionConfig>& config : queued_) {
        document_.OpenSession(*config.Get());
    }
    queued_.clear();
    platform::ShowWindow(frame->GetSafeHwnd(), platform::SW_SHOWNORMAL);
    platform::UpdateWindow(frame->GetSafeHwnd());
    platform::SetForegroundWindow(frame->GetSafeHwnd());
    return true;
}

bool TopLevelThread::OnIdle(platform::LONG count) {
    const bool more = platform::WinThread::OnIdle(count);
    return document_.DoIdleWork() || more;
}

int TopLevelThread::ExitInstance() {
    document_.CloseAll();
    // The connections just ended post their last notices to their sessions on this thread:
    // they are delivered before the thread ends, so that nothing waits for them in vain.
    platform::MSG message{};
    while (platform::PeekMessageW(&message, nullptr, 0, 0, platform::PM_REMOVE)) {
        platform::DispatchMessageW(&message);
    }
    const int code = platform::WinThread::ExitInstance();
    list_.Remove(this);
    return code;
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
