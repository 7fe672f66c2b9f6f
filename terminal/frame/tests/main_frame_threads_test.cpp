// A tab dragged from a main frame onto the window of another window thread: the drop reaches
// the source's document as a record posted across the threads.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

#include "frame_test_document.h"
#include "main_frame_fixture.h"
#include "platform/controls/tab_control.h"
#include "platform/framework/win_thread.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_test_hooks.h"
#include "terminal/frame/main/main_frame.h"

using namespace platform;

namespace {

TEST_F(MainFrameTest, ATabDroppedOnAWindowOfAnotherThreadGoesThere) {
    MainFrame* source = Open(document_, {u"alpha", u"beta"});
    ASSERT_NE(source, nullptr);
    // The other window runs on a thread of its own, as every program window does.
    std::promise<HWND> made;
    std::promise<DWORD> threadId;
    std::thread other([&] {
        FrameTestDocument document;
        document.AddSession(u"one");
        MainFrame* frame = MakeFrame(document, {}, 900);
        threadId.set_value(GetCurrentThreadId());
        if (frame == nullptr) {
            made.set_value(nullptr);
            return;
        }
        frame->GetTabs().AddTab(document.Token(0), u"one");
        made.set_value(frame->GetSafeHwnd());
        MSG message{};
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (!AfxPreTranslateMessage(&message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        DestroyWindow(frame->GetSafeHwnd());
    });
    const DWORD otherThread = threadId.get_future().get();
    const HWND destination = made.get_future().get();
    ASSERT_NE(destination, nullptr);
    MainFrame* target = GetTopLevelMainFrame(destination);
    ASSERT_NE(target, nullptr);

    const RECT second = TabRect(*source, 1);
    const int y = (second.top + second.bottom) / 2;
    RECT first{};
    SendMessageW(target->GetTabs().GetTabStrip().GetSafeHwnd(), TCM_GETITEMRECT, 0,
                 reinterpret_cast<LPARAM>(&first));
    POINT over{first.right - 3, (first.top + first.bottom) / 2};
    ClientToScreen(target->GetTabs().GetTabStrip().GetSafeHwnd(), &over);
    const HWND strip = source->GetTabs().GetTabStrip().GetSafeHwnd();
    ScreenToClient(strip, &over);
    InjectMouseInput(strip, WM_LBUTTONDOWN, second.left + 5, y);
    InjectMouseInput(strip, WM_MOUSEMOVE, second.left + 30, y);
    InjectMouseInput(strip, WM_MOUSEMOVE, over.x, over.y);
    InjectMouseInput(strip, WM_LBUTTONUP, over.x, over.y);
    PumpUntilIdle();
    // The drop reached this thread's strip as a posted record: let it arrive.
    for (int round = 0; round < 100 && document_.Calls().empty(); ++round) {
        WaitForThreadIdle(otherThread, 1000);
        PumpUntilIdle();
    }
    EXPECT_EQ(document_.TakeCalls(), (std::vector<std::string>{"dropped tab1 before 1 elsewhere"}));
    PostThreadMessageW(otherThread, WM_QUIT, 0, 0);
    other.join();
}

}  // namespace
