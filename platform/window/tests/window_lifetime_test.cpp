// Windows and classes: registration, creation and destruction messages, handles, window
// words, text, relations, geometry, painting, and registered message numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <thread>

#include "platform/window/window.h"
#include "platform/window/window_backend.h"
#include "platform/window/window_test_hooks.h"
#include "window_test_support.h"

namespace platform {
namespace {

using test::EnsureClass;
using test::MakeRecordingWindow;
using test::MessageLog;

// Recording windows write each message they log into one shared MessageLog, and the tests compare
// its contents exactly. The fixture empties the log before each test and again after it, so that
// no test sees messages of another.
class WindowLifetimeTest : public ::testing::Test {
protected:
    void SetUp() override { MessageLog::Get().Clear(); }
    void TearDown() override {
        // Pumping dispatches what a test left in the queue, which can itself add to the log, so
        // the clear comes after it.
        PumpUntilIdle();
        MessageLog::Get().Clear();
    }
};

// Follows one class through its life: registered, refused a second time, held by a window,
// removed, and then unknown to both UnregisterClassW and CreateWindowExW.
TEST_F(WindowLifetimeTest, ClassesRegisterOnceAndStayWhileTheyHaveWindows) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = u"Lifetime Class";
    const ATOM atom = RegisterClassW(&windowClass);
    ASSERT_NE(atom, 0);
    windowClass.lpszClassName = u"LIFETIME class";  // names compare without case
    EXPECT_EQ(RegisterClassW(&windowClass), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);

    // The atom stands in for the class name here. The message-only window serves to keep the class
    // in use, so that the next call has a reason to fail.
    HWND window = CreateWindowExW(0, MAKEINTATOM(atom), u"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(UnregisterClassW(u"lifetime class", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
    // The same UnregisterClassW call succeeds once the window is gone, which shows that the window
    // alone held the class.
    DestroyWindow(window);
    EXPECT_TRUE(UnregisterClassW(u"lifetime class", nullptr));
    EXPECT_FALSE(UnregisterClassW(u"lifetime class", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
    EXPECT_EQ(CreateWindowExW(0, u"Lifetime Class", u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                              nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
}

TEST_F(WindowLifetimeTest, CreationAndDestructionSendTheirMessagesInOrder) {
    HWND parent = MakeRecordingWindow("parent", nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // Creation messages are expected under "?" and not "parent", as they are sent before
    // MakeRecordingWindow returns. The last three come from creating the window visible.
    EXPECT_EQ(MessageLog::Get().Take(),
              (std::vector<std::string>{"? WM_NCCREATE", "? WM_CREATE", "? WM_SIZE", "? WM_MOVE",
                                        "? WM_SHOWWINDOW"}));
    HWND child = MakeRecordingWindow("child", parent, WS_CHILD);
    HWND grandchild = MakeRecordingWindow("grandchild", child, WS_CHILD);
    // For a WS_POPUP window the parent argument names an owner. It is thus no child of parent, yet
    // must be destroyed along with it.
    HWND owned = MakeRecordingWindow("owned", parent, WS_POPUP);
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), parent);
    EXPECT_EQ(GetAncestor(grandchild, GA_ROOT), parent);
    EXPECT_TRUE(IsChild(parent, grandchild));
    // Drops the creation messages of the three later windows, so that the next Take returns those
    // of the destruction alone.
    MessageLog::Get().Take();

    // A back end's count of destroyed windows moves by the four, once they are gone.
    const std::uint64_t destroyed = WindowsDestroyed();
    EXPECT_TRUE(DestroyWindow(parent));
    // The first call already ended the handle, so the second fails and must not count or log
    // anything more.
    EXPECT_FALSE(DestroyWindow(parent));
    EXPECT_EQ(WindowsDestroyed() - destroyed, 4u);
    // Owned windows go first and completely. Then WM_DESTROY runs from the parent down, while its
    // children still exist, and WM_NCDESTROY runs back up from the innermost child.
    EXPECT_EQ(MessageLog::Get().Take(),
              (std::vector<std::string>{"owned WM_DESTROY", "owned WM_NCDESTROY",
                                        "parent WM_DESTROY", "child WM_DESTROY",
                                        "grandchild WM_DESTROY", "grandchild WM_NCDESTROY",
                                        "child WM_NCDESTROY", "parent WM_NCDESTROY"}));
    for (HWND window : {parent, child, grandchild, owned}) {
        EXPECT_FALSE(IsWindow(window));
    }
}

// More windows than the window system keeps at hand for its lookups, so that many share a
// place there: each call still finds its own window, and none finds a window that went.
TEST_F(WindowLifetimeTest, LookupsTellManyWindowsApartAndFindNoneThatWent) {
    EnsureClass(u"Lookup Test Window", DefWindowProcW);
    std::vector<HWND> windows;
    for (int index = 0; index < 300; ++index) {
        windows.push_back(CreateWindowExW(0, u"Lookup Test Window", u"", 0, 0, 0, 0, 0,
                                          HWND_MESSAGE, nullptr, nullptr, nullptr));
        ASSERT_NE(windows.back(), nullptr);
        // Each window carries its own index, so a lookup that lands on a neighbour returns a wrong
        // number instead of passing unnoticed.
        SetWindowLongPtrW(windows.back(), GWLP_USERDATA, index);
    }
    // Destroys indexes 0, 3, up to 297: 100 windows go and 200 stay. Each is looked up just before
    // it is destroyed, so an entry remembered from that lookup would show up as stale below.
    for (int index = 0; index < 300; index += 3) {
        EXPECT_EQ(GetWindowLongPtrW(windows[index], GWLP_USERDATA), index);
        DestroyWindow(windows[index]);
    }
    // The first round's own lookups change what is kept at hand. The second repeats the checks to
    // show that answers do not depend on which window was asked for last.
    for (int round = 0; round < 2; ++round) {
        for (int index = 0; index < 300; ++index) {
            const bool kept = index % 3 != 0;
            EXPECT_EQ(IsWindow(windows[index]) != FALSE, kept) << index;
            EXPECT_EQ(GetWindowLongPtrW(windows[index], GWLP_USERDATA), kept ? index : 0) << index;
        }
    }
    // A third of these handles are already dead; DestroyWindow merely fails for them.
    for (HWND window : windows) {
        DestroyWindow(window);
    }
}

TEST_F(WindowLifetimeTest, CreateFailsWhenTheWindowRefusesAndHandlesAreNotReused) {
    HWND probe = MakeRecordingWindow("probe");
    // Only WM_CREATE is refused: WM_NCCREATE still goes to the default procedure, so creation
    // fails at its second step, with the window already partly made. The lambda captures nothing,
    // which lets it serve as a plain window procedure.
    EnsureClass(u"Refusing Window", [](HWND window, UINT message, WPARAM w, LPARAM l) -> LRESULT {
        return message == WM_CREATE ? -1 : DefWindowProcW(window, message, w, l);
    });
    EXPECT_EQ(CreateWindowExW(0, u"Refusing Window", u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                              nullptr),
              nullptr);
    EXPECT_EQ(CreateWindowExW(0, test::kRecordingClass, u"", WS_CHILD, 0, 0, 0, 0, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);

    // The set starts with the probe, so its handle counts as used too. A handle given out again
    // would make insert report false; it would also let a stale HWND reach a stranger's window.
    std::set<HWND> seen{probe};
    DestroyWindow(probe);
    for (int i = 0; i < 20; ++i) {
        HWND window = MakeRecordingWindow("again");
        EXPECT_TRUE(seen.insert(window).second);
        DestroyWindow(window);
    }
}

TEST_F(WindowLifetimeTest, WindowWordsHoldPointersStylesAndExtraBytes) {
    // The 12 extra bytes hold a 4-byte value at offset 0 (bytes 0 to 3) and an 8-byte one at
    // offset 4 (bytes 4 to 11), so the two writes below do not overlap.
    EnsureClass(u"Extra Bytes Window", DefWindowProcW, CS_VREDRAW, 12);
    HWND window = CreateWindowExW(0, u"Extra Bytes Window", u"Title", WS_OVERLAPPEDWINDOW, 0, 0, 10,
                                  10, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    int object = 0;
    const auto pointer = reinterpret_cast<LONG_PTR>(&object);
    // The setters return the previous value, which is 0 for a word not yet written.
    EXPECT_EQ(SetWindowLongPtrW(window, GWLP_USERDATA, pointer), 0);
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_USERDATA), pointer);  // not cut to 32 bits
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), WS_OVERLAPPEDWINDOW);

    EXPECT_EQ(SetWindowLongPtrW(window, 4, pointer), 0);
    EXPECT_EQ(GetWindowLongPtrW(window, 4), pointer);
    EXPECT_EQ(SetWindowLongW(window, 0, 77), 0);
    EXPECT_EQ(GetWindowLongW(window, 0), 77);
    // A result of 0 may also be a stored value, so the last error tells a failure apart. It is
    // cleared first to keep an older error from passing for this one.
    SetLastError(0);
    EXPECT_EQ(GetWindowLongPtrW(window, 5), 0);  // 5 + 8 > 12
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    EXPECT_EQ(GetWindowLongW(window, 0), 77);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);  // left as it was on success

    char16_t text[16] = {};
    EXPECT_EQ(GetWindowTextW(window, text, 16), 5);
    EXPECT_EQ(std::u16string(text), u"Title");
    // The size counts the terminating null: room for 3 leaves 2 characters of "Title", and the
    // result is the number copied without the null.
    EXPECT_EQ(GetWindowTextW(window, text, 3), 2);
    EXPECT_EQ(std::u16string(text), u"Ti");
    EXPECT_TRUE(SetWindowTextW(window, u"Other"));
    EXPECT_EQ(GetWindowTextLengthW(window), 5);
    DestroyWindow(window);
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_USERDATA), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(WindowLifetimeTest, OtherThreadsReadTextButCannotDestroy) {
    HWND window = MakeRecordingWindow("w");
    SetWindowTextW(window, u"Shared");
    // The last error belongs to each thread, so it has to be read inside the lambda, on the thread
    // whose DestroyWindow failed.
    std::thread other([window] {
        char16_t text[8] = {};
        EXPECT_EQ(GetWindowTextW(window, text, 8), 6);
        EXPECT_FALSE(DestroyWindow(window));
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    });
    // Joining first keeps the window alive while the other thread reads its text. The owning
    // thread can then destroy it, so the refusal depended on the thread.
    other.join();
    EXPECT_TRUE(DestroyWindow(window));
}

TEST_F(WindowLifetimeTest, GeometryFollowsTheFrameAndParent) {
    HWND top = MakeRecordingWindow("top", nullptr, WS_OVERLAPPEDWINDOW);  // 10,20 300x200
    RECT rect{};
    // The frame takes 4 on each side and the caption 20 more at the top, leaving a client area of
    // 292 by 172.
    GetClientRect(top, &rect);
    EXPECT_EQ(rect.right, 300 - 8);
    EXPECT_EQ(rect.bottom, 200 - 8 - 20);
    HWND child = MakeRecordingWindow("child", top, WS_CHILD);
    // A child's position counts from its parent's client area, whose corner on the screen is 10 +
    // 4 = 14 and 20 + 4 + 20 = 44. The child at 10,20 is thus at 24,64.
    GetWindowRect(child, &rect);
    EXPECT_EQ(rect.left, 10 + 4 + 10);
    EXPECT_EQ(rect.top, 20 + 4 + 20 + 20);
    MessageLog::Get().Take();
    // Both position and size change, so both messages come, the move before the size; creation
    // sends them the other way round.
    EXPECT_TRUE(MoveWindow(child, 0, 0, 50, 40, TRUE));
    EXPECT_EQ(MessageLog::Get().Take(),
              (std::vector<std::string>{"child WM_MOVE", "child WM_SIZE"}));
    POINT point{1, 2};
    // The child has no frame and now sits at 0,0 in its parent, so its client corner is 14,44 and
    // the point 1,2 becomes 15,46.
    ClientToScreen(child, &point);
    EXPECT_EQ(point.x, 10 + 4 + 1);
    EXPECT_EQ(point.y, 20 + 4 + 20 + 2);
    ScreenToClient(child, &point);
    EXPECT_EQ(point.x, 1);
    DestroyWindow(top);
}

TEST_F(WindowLifetimeTest, ZOrderMovesWithSetWindowPos) {
    HWND parent = MakeRecordingWindow("parent");
    HWND a = MakeRecordingWindow("a", parent, WS_CHILD);
    HWND b = MakeRecordingWindow("b", parent, WS_CHILD);
    HWND c = MakeRecordingWindow("c", parent, WS_CHILD);  // newest on top: c b a
    EXPECT_EQ(GetWindow(parent, GW_CHILD), c);
    EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), b);
    // The order becomes b a c. SWP_NOMOVE and SWP_NOSIZE make the zeros count for nothing, so the
    // order alone changes.
    SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), c);
    // The second argument names the window that will be just above, which gives b c a.
    SetWindowPos(c, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // c right below b
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), c);
    BringWindowToTop(a);
    EXPECT_EQ(GetWindow(a, GW_HWNDPREV), nullptr);
    EXPECT_EQ(GetWindow(a, GW_HWNDLAST), c);  // a b c
    DestroyWindow(parent);
}

TEST_F(WindowLifetimeTest, PaintComesForVisibleInvalidWindowsUntilValidated) {
    HWND window = MakeRecordingWindow("w");
    // Invalidating a hidden window yields no WM_PAINT, even with an area to paint.
    InvalidateRect(window, nullptr, TRUE);
    MSG message{};
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));  // hidden
    ShowWindow(window, SW_SHOW);
    // Clears what the first invalidation and the showing left, including the request to erase, so
    // that the area and fErase below come from the next two calls alone.
    ValidateRect(window, nullptr);
    RECT part{5, 5, 20, 30};
    InvalidateRect(window, &part, FALSE);
    RECT more{10, 0, 40, 10};
    InvalidateRect(window, &more, FALSE);
    RECT update{};
    // The update rectangle bounds both parts: left is the smaller of 5 and 10, top of 5 and 0,
    // right the larger of 20 and 40, bottom of 30 and 10.
    ASSERT_TRUE(GetUpdateRect(window, &update, FALSE));
    EXPECT_EQ(update.left, 5);
    EXPECT_EQ(update.top, 0);
    EXPECT_EQ(update.right, 40);
    EXPECT_EQ(update.bottom, 30);
    // WM_PAINT stays until the window paints.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
    // PM_REMOVE does not take WM_PAINT away, since it is made from the invalid area and not stored
    // in the queue. The second peek finds it again.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
    PAINTSTRUCT paint{};
    EXPECT_NE(BeginPaint(window, &paint), nullptr);
    EXPECT_EQ(paint.rcPaint.right, 40);
    // Both invalidations passed FALSE for erasing, so BeginPaint has nothing to report as still to
    // be erased.
    EXPECT_FALSE(paint.fErase);
    EndPaint(window, &paint);
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
    // The default procedure validates too.
    InvalidateRect(window, nullptr, FALSE);
    // Exactly one message: had the default procedure left the area invalid, WM_PAINT would come
    // again and the count would grow.
    EXPECT_EQ(PumpUntilIdle(), 1);
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE));
    DestroyWindow(window);
}

// Disabling sets WS_DISABLED, takes the focus away (WM_KILLFOCUS) and tells the window; enabling
// again tells it too; a call that changes nothing sends nothing.
TEST_F(WindowLifetimeTest, EnablingChangesTheStyleTellsTheWindowAndDropsTheFocus) {
    HWND window = MakeRecordingWindow("window", nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SetFocus(window);
    // Drops the messages of creation and of taking the focus, which are not under test.
    MessageLog::Get().Take();

    // EnableWindow returns whether the window was disabled before the call, not whether the call
    // succeeded.
    EXPECT_FALSE(EnableWindow(window, FALSE));  // it was enabled
    EXPECT_FALSE(IsWindowEnabled(window));
    EXPECT_NE(GetWindowLongW(window, GWL_STYLE) & static_cast<LONG>(WS_DISABLED), 0);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_TRUE(EnableWindow(window, FALSE));  // already disabled: no message
    EXPECT_TRUE(EnableWindow(window, TRUE));
    EXPECT_TRUE(IsWindowEnabled(window));
    // Three calls leave two WM_ENABLE, as the middle one changed nothing. WM_KILLFOCUS comes
    // first, from the disabling.
    EXPECT_EQ(
        MessageLog::Get().Take(),
        (std::vector<std::string>{"window WM_KILLFOCUS", "window WM_ENABLE", "window WM_ENABLE"}));
    DestroyWindow(window);
    EXPECT_FALSE(IsWindowEnabled(window));
}

TEST_F(WindowLifetimeTest, SystemCommandsChangeTheWindowByDefault) {
    HWND window = test::MakeRecordingWindow("framed");
    ShowWindow(window, SW_SHOWNORMAL);
    // SendMessageW returns after the procedure has handled the command, so the state can be
    // checked at once without pumping.
    SendMessageW(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(IsZoomed(window));
    // The low four bits must be masked off before commands are compared; otherwise this one would
    // match no command and the window would not be minimized.
    SendMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE | 0x2, 0);  // the low bits are the system's
    EXPECT_TRUE(IsIconic(window));
    SendMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(window));
    SendMessageW(window, WM_SYSCOMMAND, SC_MOVE, 0);  // the desktop's business: nothing here
    EXPECT_TRUE(IsWindow(window));
    SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);  // WM_CLOSE, which destroys it
    EXPECT_FALSE(IsWindow(window));
}

// Numbers lie in 0xC000 to 0xFFFF. In the check for "A", its one UTF-16 unit gives two bytes, 0x41
// and then 0. XOR with 0 changes nothing, so the second step of the hash is a bare multiplication.
TEST(RegisteredMessagesTest, NumbersAreStableCaseBlindAndDistinct) {
    const UINT first = RegisterWindowMessageW(u"Ondrel Test Message");
    EXPECT_GE(first, 0xC000u);
    EXPECT_LE(first, 0xFFFFu);
    EXPECT_EQ(RegisterWindowMessageW(u"ONDREL test message"), first);
    // Fixed by the name alone: the FNV-1a hash of the upper-cased UTF-16 name.
    EXPECT_EQ(RegisterWindowMessageW(u"A"),
              0xC000u + (((2166136261u ^ 'A') * 16777619u) * 16777619u) % 0x4000u);
    std::set<UINT> numbers;
    // 2000 names over 0x4000 = 16384 numbers give about 122 pairs with equal hashes to be
    // expected, so this passes only if a name whose number is taken gets another.
    for (int i = 0; i < 2000; ++i) {
        const std::string narrow = "collision probe " + std::to_string(i);
        const std::u16string name(narrow.begin(), narrow.end());
        const UINT number = RegisterWindowMessageW(name.c_str());
        ASSERT_NE(number, 0u);
        EXPECT_TRUE(numbers.insert(number).second);  // no two names share a number
    }
    EXPECT_EQ(RegisterWindowMessageW(u""), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // A name of 256 characters is too long. Failure is 0, which lies outside the range of valid
    // numbers.
    EXPECT_EQ(RegisterWindowMessageW(std::u16string(256, u'x').c_str()), 0u);
}

// A visible child that leaves part of its parent's client area (hidden, destroyed, moved or
// resized) leaves that part to be erased and painted by the parent: nothing else may cover
// it, and the child's last pixels would stay on the screen there.
TEST_F(WindowLifetimeTest, AChildLeavingPartOfItsParentLeavesThatPartToPaint) {
    struct Case {
        const char* what;
        // Runs on a painted, valid pair of windows; the check that follows looks at the parent's
        // update area, not the child's.
        std::function<void(HWND child)> leave;
        bool parentPaints;
    };
    // The last two cases are the limits of the rule: SWP_NOREDRAW suppresses the invalidation, and
    // raising the child uncovers nothing.
    const Case cases[] = {
        {"hidden", [](HWND child) { ShowWindow(child, SW_HIDE); }, true},
        {"destroyed", [](HWND child) { DestroyWindow(child); }, true},
        {"moved",
         [](HWND child) { SetWindowPos(child, nullptr, 100, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER); },
         true},
        {"made smaller",
         [](HWND child) { SetWindowPos(child, nullptr, 0, 0, 20, 20, SWP_NOMOVE | SWP_NOZORDER); },
         true},
        {"moved without redrawing",
         [](HWND child) {
             SetWindowPos(child, nullptr, 100, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
         },
         false},
        {"raised",
         [](HWND child) { SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); },
         false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        HWND parent = MakeRecordingWindow("parent", nullptr, WS_POPUP | WS_VISIBLE);
        HWND child = MakeRecordingWindow("child", parent, WS_CHILD | WS_VISIBLE);
        // The child covers 10,20 to 60,60 of the parent. Moving it to 100,20 later clears that
        // whole area, with no overlap.
        SetWindowPos(child, nullptr, 10, 20, 50, 40, SWP_NOZORDER);
        // Lets both windows paint, so that any update area found after the change was caused by
        // it.
        PumpUntilIdle();
        ASSERT_FALSE(GetUpdateRect(parent, nullptr, FALSE));

        test.leave(child);
        RECT update{};
        EXPECT_EQ(GetUpdateRect(parent, &update, FALSE) != FALSE, test.parentPaints);
        if (test.parentPaints) {
            // The same rectangle fits every painting case. Shrunk to 20 by 20, the child uncovers
            // an L-shaped part, whose bounds are still the child's old rectangle.
            EXPECT_EQ(update.left, 10);
            EXPECT_EQ(update.top, 20);
            EXPECT_EQ(update.right, 60);
            EXPECT_EQ(update.bottom, 60);
            PAINTSTRUCT paint{};
            BeginPaint(parent, &paint);
            EXPECT_TRUE(paint.fErase);
            EndPaint(parent, &paint);
        }
        // Takes the child along where it still exists, so each case starts with fresh windows.
        DestroyWindow(parent);
    }
}

}  // namespace
}  // namespace platform
