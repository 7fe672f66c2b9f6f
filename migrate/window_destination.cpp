// The wizard's live log window.
#include "migrate/window_destination.h"

#include <algorithm>

#include "foundation/interfaces.h"
#include "foundation/report_router.h"
#include "migrate/simple_router.h"
#include "platform/controls/edit.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"

namespace {

// The notice carries no text: it only tells the owner thread that queued_ may hold something.
constexpr platform::UINT kQueuedText = platform::WM_USER + 1;

int TextLength(platform::HWND edit) {
    return platform::GetWindowTextLengthW(edit);
}

}  // namespace

WindowDestination::WindowDestination(YReportMessageRouter* router, platform::HWND edit)
    : YReportMessageDestination(u"MigrationWindow"), router_(router), edit_(edit) {
    AddTopic(kTopicCritical, u"CRITICAL");
    AddTopic(kTopicWarning, u"WARNING");
    AddTopic(kTopicInformation, u"INFORMATION");
    AddTopic(kTopicWizardInformation, u"INFORMATION");
    Create();
    // Registering comes last, so the topics are set and Create() has run before a report can
    // arrive.
    router_->AddDestination(this);
}

// Leaves the router before Destroy(), the reverse of the constructor's order.
WindowDestination::~WindowDestination() {
    router_->RemoveDestination(this);
    Destroy();
}

void WindowDestination::OnReport(IReportMessageParams* report) {
    if (report == nullptr || !HasTopic(report->GetTopic())) {
        return;
    }
    const YUnicodeString text(report->GetText());
    if (IsOwnerThread()) {
        Append(text);
        return;
    }
    {
        const std::lock_guard<std::mutex> guard(lock_);
        queued_.push_back(text);
    }
    // Posted after the push, so the handler finds the text already queued.
    PostNotification(kQueuedText, 0, 0);
}

platform::LRESULT WindowDestination::OnNotify(platform::UINT message, platform::WPARAM wParam,
                                              platform::LPARAM lParam) {
    if (message != kQueuedText) {
        return YNotificationSink::OnNotify(message, wParam, lParam);
    }
    std::deque<YUnicodeString> ready;
    {
        const std::lock_guard<std::mutex> guard(lock_);
        // The whole queue is taken under the lock and shown without it, so other threads can go on
        // reporting while the edit is updated. If two texts were queued before the first notice,
        // that notice shows both and the second finds nothing.
        ready.swap(queued_);
    }
    for (const YUnicodeString& text : ready) {
        Append(text);
    }
    return 0;
}

void WindowDestination::Append(const YUnicodeString& text) {
    using namespace platform;
    if (!limited_) {
        SendMessageW(edit_, EM_LIMITTEXT, kTextLimit, 0);
        limited_ = true;
    }
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    const int length = TextLength(edit_);
    // Read before any change to the text. An empty edit counts as following, since 0 >= 0.
    const bool following = static_cast<int>(end) >= length;
    // Either test is enough: 65000 characters and a new text of 600 would make 65600, over the
    // limit though below the threshold.
    if (length >= kTrimThreshold || length + text.GetLength() > kTextLimit) {
        // Whole lines from the start, at least as many characters as the new text.
        const LRESULT line = SendMessageW(
            edit_, EM_LINEFROMCHAR, static_cast<WPARAM>(std::min(text.GetLength(), length)), 0);
        LRESULT cut = SendMessageW(edit_, EM_LINEINDEX, static_cast<WPARAM>(line + 1), 0);
        // EM_LINEINDEX gives -1 when no line follows, and then the whole text goes.
        if (cut < 0) {
            cut = length;
        }
        SendMessageW(edit_, EM_SETSEL, 0, cut);
        SendMessageW(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u""));
        // With 120 characters cut, a selection of 50 to 200 becomes 0 to 80. The signed type lets
        // the difference fall below zero before it is clamped.
        start = static_cast<DWORD>(std::max<LRESULT>(0, static_cast<LRESULT>(start) - cut));
        end = static_cast<DWORD>(std::max<LRESULT>(0, static_cast<LRESULT>(end) - cut));
    }
    const int afterTrim = TextLength(edit_);
    SendMessageW(edit_, EM_SETSEL, afterTrim, afterTrim);
    SendMessageW(edit_, EM_REPLACESEL, FALSE,
                 reinterpret_cast<LPARAM>(static_cast<const char16_t*>(text)));
    if (following) {
        const int total = TextLength(edit_);
        SendMessageW(edit_, EM_SETSEL, total, total);
    } else {
        // The new text went in behind these positions, so they still mark the same characters.
        SendMessageW(edit_, EM_SETSEL, start, end);
    }
    SendMessageW(edit_, EM_SCROLLCARET, 0, 0);
}
