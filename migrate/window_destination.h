// The wizard's live log: the reports of every migration topic (100, 101, 102 and 104)
// appended to the multi-line edit of the results page.
//
// The edit belongs to the thread that made the destination. A report raised there is
// appended at once (the migration runs on that thread, so the log grows while it works);
// a report raised on another thread is queued and handed over by a posted notice, never
// by a blocking send, so a thread the owner waits for cannot deadlock against it.
//
// Appending keeps the control below 65536 characters: when the text has reached 65416,
// whole lines are cut from the start (at least as many characters as the new text has) and
// the selection is moved back with them. A reader who left the caret at the end follows
// the log; one who put it elsewhere keeps the selection.
#pragma once

#include <deque>
#include <mutex>

#include "foundation/notification_sink.h"
#include "foundation/report_destination.h"
#include "foundation/strings.h"
#include "platform/window/window_types.h"

class YReportMessageRouter;

class WindowDestination : public YReportMessageDestination, public YNotificationSink {
public:
    static constexpr int kTextLimit = 65536;
    static constexpr int kTrimThreshold = kTextLimit - 120;

    // Registers with the router; the edit must outlive the destination.
    WindowDestination(YReportMessageRouter* router, platform::HWND edit);
    ~WindowDestination() override;

    void OnReport(IReportMessageParams* report) override;
    void OnLogEvent(ILogEvent*) override {}
    // Appends the text to the edit (owner thread).
    void Append(const YUnicodeString& text);

protected:
    platform::LRESULT OnNotify(platform::UINT message, platform::WPARAM wParam,
                               platform::LPARAM lParam) override;

private:
    YReportMessageRouter* router_;
    platform::HWND edit_;
    bool limited_ = false;
    std::mutex lock_;
    std::deque<YUnicodeString> queued_;
};
