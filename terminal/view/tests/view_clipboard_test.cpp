// The view's clipboard: format names, text placed in UTF-16 or converted from a code page,
// and a clipboard that another window keeps open: one retry, then the holder named.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/framework/clipboard.h"
#include "platform/text.h"
#include "platform/threads.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "terminal/view/tests/view_fixture.h"
#include "terminal/view/view_clipboard.h"

namespace {

// Runs ViewClipboard against the platform clipboard itself rather than a mock. The name table is
// checked as a pure function. The text test then places text and reads it back through the same
// object, so both directions are exercised together. For the busy case, ClipboardHolder opens the
// clipboard from a second thread and keeps it open for the holder's lifetime, while the replaced
// sleep function records the retry's wait. InsertOf reads one insert of the filled report and
// gives a marker text when there are too few.
std::u16string InsertOf(const YReportMessageParams& report, int index) {
    return index < report.GetInsertCount() ? std::u16string(report.GetInserts()[index])
                                           : std::u16string(u"<none>");
}

TEST(ViewClipboardTest, FormatNamesAndTheirFormats) {
    struct Row {
        std::u16string name;
        platform::UINT format;
        bool known;
    };
    // Matching is exact and case-sensitive, so "cf_text" is as unknown as "CF_BITMAP". Both
    // unknown names still yield CF_UNICODETEXT beside the false result.
    const Row rows[] = {
        {u"", platform::CF_UNICODETEXT, true},
        {u"CF_UNICODETEXT", platform::CF_UNICODETEXT, true},
        {u"CF_TEXT", platform::CF_TEXT, true},
        {u"YLT_TEXT", 19, true},
        {u"CF_OEMTEXT", platform::CF_OEMTEXT, true},
        {u"cf_text", platform::CF_UNICODETEXT, false},
        {u"CF_BITMAP", platform::CF_UNICODETEXT, false},
    };
    for (const Row& row : rows) {
        // No row expects 0, so a call that returned false without writing the format would fail
        // here.
        platform::UINT format = 0;
        EXPECT_EQ(ViewClipboard::FormatFromName(row.name, format), row.known);
        EXPECT_EQ(format, row.format);
    }
}

TEST(ViewClipboardTest, CodePageTextIsPlacedAsUnicodeAndReadBackInEveryFormat) {
    ViewClipboard clipboard(nullptr);
    YReportMessageParams report;
    // "café" in code page 1252.
    ASSERT_TRUE(clipboard.SetTextA("caf\xE9", 1252, report));
    std::u16string unicode;
    ASSERT_TRUE(clipboard.GetText(platform::CF_UNICODETEXT, unicode, report));
    EXPECT_EQ(unicode, u"caf\u00E9");
    std::u16string typographic;
    // Placed as UTF-16 but read as kYltText: U+201C and U+201D come back as plain double quotes
    // and U+2013 as a hyphen.
    ASSERT_TRUE(clipboard.SetTextW(u"\u201Cquoted\u201D \u2013 dash", report));
    ASSERT_TRUE(clipboard.GetText(ViewClipboard::kYltText, typographic, report));
    EXPECT_EQ(typographic, u"\"quoted\" - dash");
}

// A window of another thread keeps the clipboard open until released.
class ClipboardHolder {
public:
    ClipboardHolder() {
        // The static initialiser registers the class once per process; registering the same class
        // name a second time would fail.
        static const bool registered = [] {
            platform::WNDCLASSW holderClass{};
            holderClass.lpfnWndProc = &platform::DefWindowProcW;
            holderClass.lpszClassName = u"ViewTestClipboardHolder";
            return platform::RegisterClassW(&holderClass) != 0;
        }();
        EXPECT_TRUE(registered);
        thread_ = std::thread([this] {
            // A window belongs to the thread that creates it, so it is created here, on the thread
            // whose id the report must name.
            platform::HWND window = platform::CreateWindowExW(
                0, u"ViewTestClipboardHolder", u"Holder Program", platform::WS_OVERLAPPEDWINDOW, 0,
                0, 10, 10, nullptr, nullptr, nullptr, nullptr);
            const bool opened = platform::OpenClipboard(window) != 0;
            {
                // The results are written under the lock before ready_ is set, and the constructor
                // returns only after seeing ready_. Holding() and ThreadId() can therefore read
                // them without locking.
                std::unique_lock guard(lock_);
                holding_ = opened;
                threadId_ = platform::GetCurrentThreadId();
                ready_ = true;
                changed_.notify_all();
                // Waiting gives up the mutex but not the clipboard, which stays open until the
                // destructor sets released_.
                changed_.wait(guard, [this] { return released_; });
            }
            platform::CloseClipboard();
            platform::DestroyWindow(window);
        });
        std::unique_lock guard(lock_);
        changed_.wait(guard, [this] { return ready_; });
    }
    ~ClipboardHolder() {
        {
            std::lock_guard guard(lock_);
            released_ = true;
            changed_.notify_all();
        }
        // Joined after the guard's scope ends: the thread needs the mutex again to leave its wait,
        // so joining under the lock would deadlock.
        thread_.join();
    }
    bool Holding() const { return holding_; }
    platform::DWORD ThreadId() const { return threadId_; }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool ready_ = false;
    bool released_ = false;
    bool holding_ = false;
    platform::DWORD threadId_ = 0;
    std::thread thread_;
};

TEST(ViewClipboardTest, AClipboardHeldByAnotherProgramIsTriedOnceMoreThenItsHolderNamed) {
    ClipboardHolder holder;
    ASSERT_TRUE(holder.Holding());
    ViewClipboard clipboard(nullptr);
    std::vector<platform::DWORD> waits;
    clipboard.sleep = [&waits](platform::DWORD milliseconds) { waits.push_back(milliseconds); };
    YReportMessageParams report;
    EXPECT_FALSE(clipboard.SetTextW(u"text", report));
    EXPECT_EQ(waits, std::vector<platform::DWORD>{ViewClipboard::kRetryMilliseconds});
    EXPECT_EQ(report.GetCode(), ViewClipboard::kLockedByReport);
    EXPECT_EQ(InsertOf(report, 0), u"Holder Program");
    // The inserts are title, process id and thread id, in that order, so index 2 is the holder's
    // thread.
    EXPECT_EQ(InsertOf(report, 2), platform::ToUtf16(std::to_string(holder.ThreadId())));
}

}  // namespace
