// Input: injected keys and mouse, key state, character translation, focus and capture
// messages, and double-clicks on the message clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "platform/window/window.h"
#include "platform/window/window_test_hooks.h"
#include "window_test_support.h"

namespace platform {
namespace {

using test::MakeRecordingWindow;
using test::MessageLog;

// Works on the queue of the test's own thread: input is injected, then taken by peeking or
// pumping, and the recording windows log what reaches them. Windows from Make are kept for
// TearDown, which also goes over handles a test has already destroyed.
class WindowInputTest : public ::testing::Test {
protected:
    void SetUp() override { MessageLog::Get().Clear(); }
    void TearDown() override {
        for (HWND window : windows_) {
            DestroyWindow(window);
        }
        // Pumping can log further lines, so the log is cleared after it; otherwise they would turn
        // up in the next test.
        PumpUntilIdle();
        MessageLog::Get().Clear();
    }
    HWND Make(const std::string& name, const char16_t* className = test::kRecordingClass) {
        HWND window = MakeRecordingWindow(name, nullptr, WS_OVERLAPPEDWINDOW, className);
        windows_.push_back(window);
        return window;
    }
    // A failed ASSERT_TRUE here leaves this helper, not the test that called it; the test goes on
    // with the failure recorded.
    void Key(int key, bool down) { ASSERT_TRUE(InjectKeyInput(GetCurrentThreadId(), key, down)); }

    std::vector<HWND> windows_;
};

// The WM_CHAR characters the thread's queue yields, through TranslateMessage.
std::u16string TypedCharacters() {
    std::u16string typed;
    MSG message{};
    // Nothing is dispatched, so the windows see none of these messages. The WM_CHAR that
    // TranslateMessage adds for a key comes out on a later turn of the same loop. The loop also
    // empties the queue of everything else.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        if (message.message == WM_CHAR) {
            typed.push_back(static_cast<char16_t>(message.wParam));
        }
    }
    return typed;
}

TEST_F(WindowInputTest, KeysGoToTheFocusWindowAndTranslateToCharacters) {
    HWND first = Make("first");
    HWND second = Make("second");
    MessageLog::Get().Take();
    // SetFocus returns the window that had the focus before, null for the first call.
    EXPECT_EQ(SetFocus(first), nullptr);
    EXPECT_EQ(SetFocus(second), first);
    EXPECT_EQ(GetFocus(), second);
    // The old window hears of its loss before the new one hears of its gain.
    EXPECT_EQ(MessageLog::Get().Take(),
              (std::vector<std::string>{"first WM_SETFOCUS", "first WM_KILLFOCUS",
                                        "second WM_SETFOCUS"}));

    Key('H', true);
    Key('H', false);
    Key(VK_SHIFT, true);
    Key('1', true);
    Key('1', false);
    Key('I', true);
    Key('I', false);
    Key(VK_SHIFT, false);
    Key(VK_CONTROL, true);
    Key('C', true);
    Key('C', false);
    Key(VK_CONTROL, false);
    Key(VK_RETURN, true);
    Key(VK_RETURN, false);
    EXPECT_EQ(TypedCharacters(), std::u16string(u"h!I\x03\r"));
    EXPECT_EQ(SetFocus(nullptr), second);
    EXPECT_EQ(GetFocus(), nullptr);
}

// Keys typed right after a click that moves the focus (into an edit, say) reach the window
// the click focused, though they came before the click was taken; and a filter for that
// window finds them.
TEST_F(WindowInputTest, KeysTypedAfterAFocusingClickGoToTheClickedWindow) {
    HWND before = Make("before");
    HWND clicked = Make("clicked");
    // The focus moves inside the handling of the click, that is, when the message is dispatched
    // and not when it is injected.
    MessageLog::Get().Reply(clicked, WM_LBUTTONDOWN, [clicked](WPARAM, LPARAM) {
        SetFocus(clicked);
        return LRESULT{0};
    });
    // The keys are injected while this window still has the focus, so a target fixed at injection
    // would be the wrong one.
    SetFocus(before);
    ASSERT_TRUE(InjectMouseInput(clicked, WM_LBUTTONDOWN, 5, 5));
    ASSERT_TRUE(InjectMouseInput(clicked, WM_LBUTTONUP, 5, 5));
    Key('A', true);
    Key('A', false);
    MSG message{};
    // The filter takes the click alone and leaves the keys queued, so the focus changes between
    // their injection and their retrieval.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
    DispatchMessageW(&message);
    EXPECT_EQ(GetFocus(), clicked);
    MessageLog::Get().Take();
    // The window filter has to match the new focus. PM_NOREMOVE leaves the key in place for the
    // pump below.
    EXPECT_TRUE(PeekMessageW(&message, clicked, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
    PumpUntilIdle();
    std::vector<std::string> keys;
    // The mouse lines are dropped; the order of the key lines is what counts.
    for (const std::string& line : MessageLog::Get().Take()) {
        if (line.find("WM_KEY") != std::string::npos || line.find("WM_CHAR") != std::string::npos) {
            keys.push_back(line);
        }
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"clicked WM_KEYDOWN", "clicked WM_CHAR",
                                              "clicked WM_KEYUP"}));
}

TEST_F(WindowInputTest, KeyStateFollowsRetrievalAndAsyncStateFollowsInjection) {
    HWND window = Make("w");
    SetFocus(window);
    // The toggle may be on already, so the test compares with this value and does not assume that
    // it starts off.
    const bool capsBefore = (GetKeyState(VK_CAPITAL) & 1) != 0;
    Key(VK_CAPITAL, true);
    Key(VK_CAPITAL, false);
    Key(VK_SHIFT, true);
    // The asynchronous state changes with the injection, the thread's own state once the message
    // is taken from the queue.
    EXPECT_NE(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);  // not taken yet
    MSG message{};
    // The body is empty on purpose: taking the messages is enough to bring the key state forward,
    // without translating or dispatching them.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    EXPECT_NE(GetKeyState(VK_SHIFT) & 0x8000, 0);
    const bool capsOn = (GetKeyState(VK_CAPITAL) & 1) != 0;
    EXPECT_NE(capsOn, capsBefore);
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 0x8000, 0);
    // Caps Lock and Shift cancel out.
    Key('Q', true);
    // Shift is still held. With Caps Lock on the two give 'q'; if it was on before the test, it is
    // off now and Shift alone gives 'Q'.
    EXPECT_EQ(TypedCharacters(), capsOn ? u"q" : u"Q");
    Key('Q', false);
    Key(VK_SHIFT, false);
    // A second press of Caps Lock puts the toggle back as the test found it.
    Key(VK_CAPITAL, true);
    Key(VK_CAPITAL, false);
    // Called to empty the queue, so that the thread's key state catches up with the releases; the
    // characters are not needed.
    TypedCharacters();
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
    EXPECT_EQ((GetKeyState(VK_CAPITAL) & 1) != 0, capsBefore);
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
}

TEST_F(WindowInputTest, KeyMessagesCarryRepeatAndTransitionBits) {
    Make("w");
    Key('A', true);
    Key('A', true);  // held: a repeat
    Key('A', false);
    std::vector<LPARAM> bits;
    MSG message{};
    // The key filter leaves out messages of other kinds, and without TranslateMessage no WM_CHAR
    // adds an entry.
    while (PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
        bits.push_back(message.lParam);
    }
    ASSERT_EQ(bits.size(), 3u);
    EXPECT_EQ(bits[0], 1);
    // The low bits hold the repeat count, 1 in each message. Bit 30 says the key was already down
    // and bit 31 that it is going up, so the release reads 0xC0000001.
    EXPECT_EQ(bits[1], 1 | (1 << 30));
    // The cast compares the low 32 bits as unsigned, so the set top bit does not matter as a sign.
    EXPECT_EQ(static_cast<DWORD>(bits[2]), 1u | (1u << 30) | (1u << 31));
}

TEST_F(WindowInputTest, MouseGoesToTheCaptureWindowInItsCoordinates) {
    HWND under = Make("under");
    HWND captor = Make("captor");
    SetWindowPos(captor, nullptr, 100, 100, 300, 200, SWP_NOZORDER);
    MessageLog::Get().Take();
    EXPECT_EQ(SetCapture(captor), nullptr);
    // The point is given in the client area of "under", although the message will go to "captor".
    ASSERT_TRUE(InjectMouseInput(under, WM_LBUTTONDOWN, 5, 6));
    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
    EXPECT_EQ(message.hwnd, captor);
    EXPECT_EQ(message.wParam, MK_LBUTTON);
    // Both client areas start below the caption at the same frame offset: the point moves
    // by the difference of the window positions.
    EXPECT_EQ(GET_X_LPARAM(message.lParam), 5 + 10 - 100);
    // "under" stands at (10, 20) and "captor" at (100, 100), which gives (-85, -74). The
    // coordinates may be negative and must be read as signed words.
    EXPECT_EQ(GET_Y_LPARAM(message.lParam), 6 + 20 - 100);
    POINT cursor{};
    GetCursorPos(&cursor);
    // The cursor stays where the mouse is on the screen, whichever window got the message.
    POINT expected{5, 6};
    ClientToScreen(under, &expected);
    EXPECT_EQ(cursor.x, expected.x);
    EXPECT_EQ(cursor.y, expected.y);
    EXPECT_NE(GetKeyState(VK_LBUTTON) & 0x8000, 0);

    // Handing the capture on tells the old holder, and releasing it tells the new one; these are
    // the first two lines of the list below.
    EXPECT_EQ(SetCapture(under), captor);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    // By now nobody has the capture, so this release goes to the window under the pointer. The
    // press is missing from the log because it was taken without being dispatched.
    InjectMouseInput(under, WM_LBUTTONUP, 5, 6);
    PumpUntilIdle();
    const auto lines = MessageLog::Get().Take();
    // Without the capture the window under the pointer says where the pointer is (132) and
    // chooses the cursor (32) first.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"captor WM_CAPTURECHANGED", "under WM_CAPTURECHANGED",
                                        "under 132", "under 32", "under 514"}));
}

TEST_F(WindowInputTest, AReleaseQueuedForACaptureWindowThatWentEndsThePressAllTheSame) {
    // A drag's tracking window has the capture when the button comes up, and goes before the
    // thread takes the release: the release still reaches the window under the pointer.
    HWND under = Make("under");
    // Made visible so that it can be found under the pointer once the capture window is gone.
    ShowWindow(under, SW_SHOWNORMAL);
    HWND tracker = Make("tracker");
    ASSERT_TRUE(InjectMouseInput(under, WM_LBUTTONDOWN, 5, 6));
    PumpUntilIdle();
    // The capture starts after the press was taken and before the release is injected, so the
    // release is queued for the tracker.
    SetCapture(tracker);
    ASSERT_TRUE(InjectMouseInput(under, WM_LBUTTONUP, 5, 6));
    DestroyWindow(tracker);
    // Drops the lines from the tracker's end; what follows comes from taking the release.
    MessageLog::Get().Take();
    PumpUntilIdle();
    const auto lines = MessageLog::Get().Take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "under 514"), lines.end());
    // The button must also come up in the key state, or the thread would go on believing in a
    // drag.
    EXPECT_EQ(GetKeyState(VK_LBUTTON) & 0x8000, 0);
}

struct ClickCase {
    const char* name;
    ULONGLONG gap;  // milliseconds between the presses
    int dx;         // movement between the presses
    bool doubleClickClass;
    UINT second;  // what the second press becomes
};

TEST_F(WindowInputTest, SecondPressBecomesADoubleClickOnlyWhenCloseInTimeAndPlace) {
    // Both limits are tested from either side: 500 ms and 2 pixels still make a double-click, 501
    // ms or 3 pixels do not. The last case is close in both and fails on the window class alone.
    const ClickCase cases[] = {
        {"quick and still", 200, 0, true, WM_LBUTTONDBLCLK},
        {"at the time limit", 500, 2, true, WM_LBUTTONDBLCLK},
        {"too slow", 501, 0, true, WM_LBUTTONDOWN},
        {"moved too far", 100, 3, true, WM_LBUTTONDOWN},
        {"class without double-clicks", 100, 0, false, WM_LBUTTONDOWN},
    };
    VirtualClock clock;
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        HWND window = Make(
            "w", c.doubleClickClass ? test::kRecordingDoubleClickClass : test::kRecordingClass);
        ASSERT_TRUE(InjectMouseInput(window, WM_LBUTTONDOWN, 50, 50));
        InjectMouseInput(window, WM_LBUTTONUP, 50, 50);
        // Moving the virtual clock sets the gap exactly, without waiting.
        clock.Advance(c.gap);
        InjectMouseInput(window, WM_LBUTTONDOWN, 50 + c.dx, 50);
        InjectMouseInput(window, WM_LBUTTONUP, 50 + c.dx, 50);
        std::vector<UINT> presses;
        MSG message{};
        // The range from WM_LBUTTONDOWN to WM_LBUTTONDBLCLK takes in WM_LBUTTONUP, which lies
        // between them and is skipped below. The window filter keeps to this case's window, as
        // those of earlier cases live until TearDown.
        while (PeekMessageW(&message, window, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, PM_REMOVE)) {
            if (message.message != WM_LBUTTONUP) {
                presses.push_back(message.message);
            }
        }
        EXPECT_EQ(presses, (std::vector<UINT>{WM_LBUTTONDOWN, c.second}));
        clock.Advance(1000);  // the next case starts afresh
    }
}

TEST_F(WindowInputTest, AThirdQuickPressIsAPlainPressAgain) {
    VirtualClock clock;
    HWND window = Make("w", test::kRecordingDoubleClickClass);
    std::vector<UINT> presses;
    for (int i = 0; i < 3; ++i) {
        InjectMouseInput(window, WM_LBUTTONDOWN, 10, 10);
        InjectMouseInput(window, WM_LBUTTONUP, 10, 10);
        // The presses fall at 0, 100 and 200 ms, so the third is quick enough after the second. It
        // stays plain because a double-click uses up its pair and the count starts again.
        clock.Advance(100);
    }
    MSG message{};
    while (PeekMessageW(&message, window, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, PM_REMOVE)) {
        if (message.message != WM_LBUTTONUP) {
            presses.push_back(message.message);
        }
    }
    EXPECT_EQ(presses, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
}

TEST_F(WindowInputTest, InjectionRefusesWhatIsNoInput) {
    HWND window = Make("w");
    // A key message is refused by the mouse function even though the window is valid.
    EXPECT_FALSE(InjectMouseInput(window, WM_KEYDOWN, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(InjectKeyInput(GetCurrentThreadId(), 0, true));
    // The key is valid and the thread is not, so the error names the thread.
    EXPECT_FALSE(InjectKeyInput(0x7FFFFFFF, 'A', true));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
}

TEST_F(WindowInputTest, AKeyReleasedTowardsAnEndedThreadIsUpAfterwards) {
    // Alt left down would turn every later key into a system key.
    DWORD ended = 0;
    std::thread([&] {
        ended = GetCurrentThreadId();
        MSG message{};
        // Peeking gives the new thread a message queue, which has to be there before input is sent
        // to it.
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue
        // The press is left in the queue when the thread ends. The join comes before the checks,
        // so the thread is gone by then and its id can be read.
        ASSERT_TRUE(InjectKeyInput(ended, VK_MENU, true));
    }).join();
    EXPECT_NE(GetAsyncKeyState(VK_MENU), 0);
    // The injection fails for want of a thread, yet the release still has to count in the
    // asynchronous state.
    EXPECT_FALSE(InjectKeyInput(ended, VK_MENU, false));
    EXPECT_EQ(GetAsyncKeyState(VK_MENU), 0);
}

TEST_F(WindowInputTest, TheRightButtonAndTheMenuKeysAskForAContextMenuThatClimbsToTheParent) {
    HWND parent = Make("parent");
    // Not kept in the fixture's list: a child goes when its parent is destroyed.
    HWND child = MakeRecordingWindow("child", parent, WS_CHILD | WS_VISIBLE);
    std::vector<std::pair<WPARAM, LPARAM>> asked;
    // The child has no reply of its own, so its default handling passes the request up to this
    // one.
    MessageLog::Get().Reply(parent, WM_CONTEXTMENU, [&](WPARAM wParam, LPARAM lParam) {
        asked.emplace_back(wParam, lParam);
        return LRESULT{0};
    });
    InjectMouseInput(child, WM_RBUTTONDOWN, 5, 7);
    InjectMouseInput(child, WM_RBUTTONUP, 5, 7);
    PumpUntilIdle();
    POINT point{5, 7};
    ClientToScreen(child, &point);
    ASSERT_EQ(asked.size(), 1u);
    // The request still names the window that was clicked after it has climbed to the parent.
    EXPECT_EQ(asked[0].first, reinterpret_cast<WPARAM>(child));
    // The position is in screen coordinates, packed into two 16-bit words.
    EXPECT_EQ(asked[0].second, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));

    SetFocus(child);
    for (const std::vector<int>& keys : {std::vector<int>{VK_SHIFT, VK_F10}, {VK_APPS}}) {
        for (int key : keys) {
            Key(key, true);
        }
        // Released in reverse, so Shift is still down when F10 comes up.
        for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
            Key(*key, false);
        }
    }
    Key(VK_F10, true);  // F10 alone asks for nothing
    Key(VK_F10, false);
    PumpUntilIdle();
    // One request from the mouse and one from each key combination; the lone F10 added none.
    ASSERT_EQ(asked.size(), 3u);
    // A fixed value stands in for the point, since the keyboard gives no position.
    EXPECT_EQ(asked[1].second, kContextMenuFromKeyboard);
    EXPECT_EQ(asked[2].second, kContextMenuFromKeyboard);
}

}  // namespace
}  // namespace platform
