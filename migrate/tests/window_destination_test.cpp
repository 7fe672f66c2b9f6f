// The wizard's live log: reports of other threads arrive through the owner's queue, the
// oldest lines give way past the size limit, and a reader who moved the caret keeps it.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "foundation/report.h"
#include "migrate/messages.h"
#include "migrate/migrate_module.h"
#include "migrate/simple_router.h"
#include "migrate/window_destination.h"
#include "platform/controls/common_controls.h"
#include "platform/controls/edit.h"
#include "platform/text.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_styles.h"

namespace {

using namespace platform;

class WindowDestinationTest : public ::testing::Test {
protected:
    WindowDestinationTest() {
        SetThreadReportMessageRouterGetter(GetMigrateRouter);
        InitCommonControls();
        edit_ = CreateWindowExW(0, u"Edit", u"", ES_MULTILINE | ES_READONLY, 0, 0, 400, 300,
                                nullptr, nullptr, nullptr, nullptr);
    }
    ~WindowDestinationTest() override { DestroyWindow(edit_); }

    std::u16string Text() const {
        const int length = GetWindowTextLengthW(edit_);
        std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
        GetWindowTextW(edit_, text.data(), length + 1);
        text.resize(static_cast<std::size_t>(length));
        return text;
    }
    std::pair<DWORD, DWORD> Selection() const {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }

    HWND edit_ = nullptr;
};

TEST_F(WindowDestinationTest, TheOldestLinesGiveWayAndTheSelectionMovesWithThem) {
    WindowDestination log(GetMigrateRouter(), edit_);
    // 900 numbered lines of 80 characters: the limit is passed after about 820.
    for (int i = 0; i < 900; ++i) {
        std::u16string line =
            ToUtf16(std::to_string(100000 + i)) + std::u16string(72, u'.') + u"\r\n";
        log.Append(YUnicodeString(line.c_str()));
        if (i == 500) {
            // The reader selects line 500's number.
            const int start = static_cast<int>(SendMessageW(edit_, EM_LINEINDEX, 500, 0));
            SendMessageW(edit_, EM_SETSEL, start, start + 6);
        }
    }
    const std::u16string text = Text();
    EXPECT_LE(text.size(), static_cast<std::size_t>(WindowDestination::kTextLimit));
    EXPECT_GT(text.size(), static_cast<std::size_t>(WindowDestination::kTrimThreshold - 80));
    // Whole lines went, the newest is there, and the selection still holds line 500's number.
    EXPECT_EQ(text.substr(0, 1), u"1");
    EXPECT_EQ(text.substr(text.size() - 80, 6), u"100899");
    const auto [start, end] = Selection();
    EXPECT_EQ(text.substr(start, end - start), u"100500");
}

TEST_F(WindowDestinationTest, AReaderAtTheEndFollowsAndReportsOfOtherThreadsArriveQueued) {
    WindowDestination log(GetMigrateRouter(), edit_);
    log.Append(YUnicodeString(u"first\r\n"));
    EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{7, 7}));
    std::thread([] {
        YReportMessageParams report(MIG_I_MIGRATING_SESSION, GetMigrateModule());
        report.AddInsert(u"from a plug-in");
        ReportMessage(kTopicWizardInformation, report);
    }).join();
    // Nothing was sent across: the text waits for the owner's queue.
    EXPECT_EQ(Text(), u"first\r\n");
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
    EXPECT_EQ(Text(), u"first\r\nMigrating session: from a plug-in\r\n");
    EXPECT_EQ(Selection().first, static_cast<DWORD>(Text().size()));
}

}  // namespace
