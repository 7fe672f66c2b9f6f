// Input from the server: keys typed through XTest arrive as the right key messages and
// characters (letters, modifiers, function, cursor and keypad keys, a compose sequence),
// and clicks, double-clicks and wheel steps reach the window under the pointer.
#include <gtest/gtest.h>
// clang-format off
#include <X11/keysym.h>
// clang-format on

#include <algorithm>
#include <string>
#include <vector>

#include "platform/window/window.h"
#include "platform/x11/x11_backend.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"
// clang-format off
#include <X11/XKBlib.h>
// clang-format on

namespace platform {
namespace {

using x11test::Recorded;

constexpr LPARAM kInputExtendedBit = 1 << 24;

// A top-level window with the input focus on the server, and where its messages start.
struct InputWindow {
    HWND window = nullptr;
    unsigned long xid = 0;
    std::size_t firstMessage = 0;
};

InputWindow MakeFocusedWindow() {
    InputWindow made;
    made.window = x11test::MakeRecordingWindow(u"input", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300,
                                               240, 160);
    made.xid = X11WindowOf(made.window);
    EXPECT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(made.xid); }));
    XSetInputFocus(x11test::Server().peer, made.xid, RevertToParent, CurrentTime);
    XFlush(x11test::Server().peer);
    EXPECT_TRUE(x11test::PumpUntil([&] { return GetFocus() == made.window; }));
    made.firstMessage = Recorded().size();
    return made;
}

struct InputKeyCase {
    const char* name;
    std::vector<std::vector<KeySym>> chords;  // keys held together, one chord after another
    std::vector<int> keys;                    // virtual keys of the key-down messages
    std::u16string characters;
    bool lastExtended;
};

TEST(X11InputTest, KeysBecomeKeyMessagesAndCharacters) {
    ONDREL_REQUIRE_XSERVER();
    const std::vector<InputKeyCase> cases{
        {"letter", {{XK_a}}, {'A'}, u"a", false},
        {"shifted letter", {{XK_Shift_L, XK_a}}, {VK_SHIFT, 'A'}, u"A", false},
        {"shifted digit", {{XK_Shift_L, XK_1}}, {VK_SHIFT, '1'}, u"!", false},
        {"control letter", {{XK_Control_L, XK_c}}, {VK_CONTROL, 'C'}, u"\x03", false},
        {"function key", {{XK_F5}}, {VK_F5}, u"", false},
        {"cursor key", {{XK_Right}}, {VK_RIGHT}, u"", true},
        {"keypad plus", {{XK_KP_Add}}, {VK_ADD}, u"+", false},
        {"keypad enter", {{XK_KP_Enter}}, {VK_RETURN}, u"\r", true},
        {"return", {{XK_Return}}, {VK_RETURN}, u"\r", false},
        {"compose", {{XK_Multi_key}, {XK_apostrophe}, {XK_e}}, {VK_OEM_7, 'E'}, u"\u00E9", false},
    };
    const InputWindow target = MakeFocusedWindow();
    ASSERT_NE(x11test::Server().composeKeycode, 0u);
    for (const InputKeyCase& test : cases) {
        SCOPED_TRACE(test.name);
        const std::size_t first = Recorded().size();
        for (const auto& chord : test.chords) {
            for (KeySym keysym : chord) {
                x11test::PressKeysym(keysym, true);
            }
            for (auto keysym = chord.rbegin(); keysym != chord.rend(); ++keysym) {
                x11test::PressKeysym(*keysym, false);
            }
        }
        auto ups = [&] {
            return std::count_if(Recorded().begin() + static_cast<long>(first), Recorded().end(),
                                 [](const auto& seen) {
                                     return seen.message == WM_KEYUP || seen.message == WM_SYSKEYUP;
                                 });
        };
        ASSERT_TRUE(
            x11test::PumpUntil([&] { return ups() >= static_cast<long>(test.keys.size()); }));
        std::vector<int> keys;
        std::u16string characters;
        LPARAM lastDown = 0;
        for (std::size_t i = first; i < Recorded().size(); ++i) {
            const auto& seen = Recorded()[i];
            if (seen.message == WM_KEYDOWN || seen.message == WM_SYSKEYDOWN) {
                keys.push_back(static_cast<int>(seen.wParam));
                lastDown = seen.lParam;
            } else if (seen.message == WM_CHAR) {
                characters += static_cast<char16_t>(seen.wParam);
            }
        }
        EXPECT_EQ(keys, test.keys);
        EXPECT_EQ(characters, test.characters);
        EXPECT_EQ((lastDown & kInputExtendedBit) != 0, test.lastExtended);
    }
    DestroyWindow(target.window);
}

// A window manager that takes Alt+F4 takes the release of Alt with it: the next key the
// window gets says that Alt is up (and so for Shift and Control), and means what was typed.
// The peer's grab of the keyboard plays the window manager.
TEST(X11InputTest, AModifierReleasedToAnotherClientIsUpForTheNextKey) {
    ONDREL_REQUIRE_XSERVER();
    const struct {
        const char* name;
        KeySym modifier;
        int key;
    } cases[] = {
        {"alt", XK_Alt_L, VK_MENU},
        {"control", XK_Control_L, VK_CONTROL},
        {"shift", XK_Shift_L, VK_SHIFT},
    };
    Display* peer = x11test::Server().peer;
    const InputWindow target = MakeFocusedWindow();
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        x11test::PressKeysym(test.modifier, true);
        ASSERT_TRUE(x11test::PumpUntil([&] { return (GetKeyState(test.key) & 0x8000) != 0; }));
        ASSERT_EQ(XGrabKeyboard(peer, DefaultRootWindow(peer), False, GrabModeAsync, GrabModeAsync,
                                CurrentTime),
                  GrabSuccess);
        XSync(peer, False);
        x11test::PressKeysym(test.modifier, false);
        XUngrabKeyboard(peer, CurrentTime);
        XSync(peer, False);
        const std::size_t first = Recorded().size();
        x11test::PressKeysym(XK_Return, true);
        x11test::PressKeysym(XK_Return, false);
        ASSERT_TRUE(x11test::PumpUntil([&] {
            return std::any_of(Recorded().begin() + static_cast<long>(first), Recorded().end(),
                               [](const auto& seen) {
                                   return seen.message == WM_KEYUP && seen.wParam == VK_RETURN;
                               });
        }));
        std::vector<UINT> messages;
        std::u16string characters;
        for (std::size_t i = first; i < Recorded().size(); ++i) {
            const auto& seen = Recorded()[i];
            if (seen.message >= WM_KEYFIRST && seen.message <= WM_KEYLAST &&
                seen.message != WM_CHAR && seen.message != WM_SYSCHAR) {
                messages.push_back(seen.message);
            }
            if (seen.message == WM_CHAR) {
                characters += static_cast<char16_t>(seen.wParam);
            }
        }
        EXPECT_EQ(GetKeyState(test.key) & 0x8000, 0);
        // The modifier's late release, then Return alone.
        EXPECT_EQ(messages, (std::vector<UINT>{test.key == VK_MENU ? WM_SYSKEYUP : WM_KEYUP,
                                               WM_KEYDOWN, WM_KEYUP}));
        EXPECT_EQ(characters, u"\r");
    }
    DestroyWindow(target.window);
}

// Caps Lock locked on the server before the window has the focus shows in the key state as
// soon as it gets the focus (the status bar's CAP indicator reads it), and so does its end.
TEST(X11InputTest, LockKeysFollowTheServerWhenTheWindowGetsTheFocus) {
    ONDREL_REQUIRE_XSERVER();
    Display* peer = x11test::Server().peer;
    XkbLockModifiers(peer, XkbUseCoreKbd, LockMask, LockMask);
    XFlush(peer);
    const InputWindow target = MakeFocusedWindow();
    EXPECT_NE(GetKeyState(VK_CAPITAL) & 1, 0);
    // The keyboard goes to another program's window while the lock ends (the root window
    // would not keep it: a window manager gives it back to a window of its choice).
    const ::Window other = x11test::ShowPeerWindow(RECT{20, 500, 120, 600});
    ASSERT_NE(other, 0u);
    XSetInputFocus(peer, other, RevertToParent, CurrentTime);
    XFlush(peer);
    EXPECT_TRUE(x11test::PumpUntil([&] { return GetFocus() == nullptr; }));
    XkbLockModifiers(peer, XkbUseCoreKbd, LockMask, 0);
    XSetInputFocus(peer, target.xid, RevertToParent, CurrentTime);
    XFlush(peer);
    EXPECT_TRUE(x11test::PumpUntil([&] { return GetFocus() == target.window; }));
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
    XDestroyWindow(peer, other);
    XFlush(peer);
    DestroyWindow(target.window);
}

// The server's input focus decides which top-level window is active; a window that gets it
// back gives the focus to the child window that had it.
TEST(X11InputTest, ActivationFollowsTheServersFocus) {
    ONDREL_REQUIRE_XSERVER();
    Display* peer = x11test::Server().peer;
    const InputWindow first = MakeFocusedWindow();
    HWND field =
        x11test::MakeRecordingWindow(u"", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, first.window);
    SetFocus(field);
    HWND second = x11test::MakeRecordingWindow(u"second", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600,
                                               300, 200, 100);
    const unsigned long secondXid = X11WindowOf(second);
    ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(secondXid); }));
    auto activations = [&](HWND window, WPARAM state) {
        return std::count_if(Recorded().begin() + static_cast<long>(first.firstMessage),
                             Recorded().end(), [&](const auto& seen) {
                                 return seen.window == window && seen.message == WM_ACTIVATE &&
                                        seen.wParam == state;
                             });
    };

    XSetInputFocus(peer, secondXid, RevertToParent, CurrentTime);
    XFlush(peer);
    EXPECT_TRUE(x11test::PumpUntil([&] { return GetFocus() == second; }));
    EXPECT_EQ(activations(first.window, WA_INACTIVE), 1);
    EXPECT_EQ(activations(second, WA_ACTIVE), 1);

    XSetInputFocus(peer, first.xid, RevertToParent, CurrentTime);
    XFlush(peer);
    EXPECT_TRUE(x11test::PumpUntil([&] { return GetFocus() == field; }));
    EXPECT_EQ(activations(second, WA_INACTIVE), 1);
    EXPECT_EQ(activations(first.window, WA_ACTIVE), 1);
    DestroyWindow(second);
    DestroyWindow(first.window);
}

// Keys the server delivered before its focus moved were typed into the window that had the
// focus: they reach that window, in order, though the thread takes them only after the move.
// Keys typed after the move go where the focus went.
TEST(X11InputTest, KeysTypedBeforeTheFocusMovesReachTheWindowThatHadIt) {
    ONDREL_REQUIRE_XSERVER();
    Display* peer = x11test::Server().peer;
    // Another program's window, which takes the focus in one of the cases.
    const ::Window other =
        XCreateSimpleWindow(peer, DefaultRootWindow(peer), 20, 500, 100, 100, 0, 0, 0);
    XMapWindow(peer, other);
    XFlush(peer);
    ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(other); }));
    const struct {
        const char* name;
        bool toOurWindow;  // else to the other program's
    } cases[] = {
        {"to another window of the thread", true},
        {"to another program", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        HWND second = x11test::MakeRecordingWindow(u"second", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600,
                                                   300, 200, 100);
        const unsigned long secondXid = X11WindowOf(second);
        ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(secondXid); }));
        const InputWindow first = MakeFocusedWindow();
        const std::size_t start = Recorded().size();
        auto type = [](const std::vector<KeySym>& keys) {
            for (KeySym keysym : keys) {
                x11test::PressKeysym(keysym, true);
                x11test::PressKeysym(keysym, false);
            }
        };
        // All of it reaches the thread's connection before the thread looks at any.
        type({XK_a, XK_b, XK_c});
        XSetInputFocus(peer, test.toOurWindow ? secondXid : other, RevertToParent, CurrentTime);
        type({XK_d, XK_e});
        XSync(peer, False);
        auto typedInto = [&](HWND window) {
            std::u16string characters;
            for (std::size_t i = start; i < Recorded().size(); ++i) {
                if (Recorded()[i].window == window && Recorded()[i].message == WM_CHAR) {
                    characters += static_cast<char16_t>(Recorded()[i].wParam);
                }
            }
            return characters;
        };
        const HWND newFocus = test.toOurWindow ? second : nullptr;
        EXPECT_TRUE(x11test::PumpUntil([&] {
            return GetFocus() == newFocus && typedInto(first.window).size() >= 3 &&
                   (!test.toOurWindow || typedInto(second).size() >= 2);
        }));
        EXPECT_EQ(typedInto(first.window), u"abc");
        EXPECT_EQ(typedInto(second), test.toOurWindow ? u"de" : u"");
        DestroyWindow(second);
        DestroyWindow(first.window);
    }
    XDestroyWindow(peer, other);
    XFlush(peer);
}

// With a layout of Cyrillic letters, a letter key types its Cyrillic letter and keeps the
// virtual key of its position.
TEST(X11InputTest, NonLatinLayoutTypesItsOwnLetters) {
    ONDREL_REQUIRE_XSERVER();
    Display* peer = x11test::Server().peer;
    const unsigned int keyF = XKeysymToKeycode(peer, XK_f);
    const std::string display = x11test::Server().displayName;
    if (x11test::RunTool({"setxkbmap", "-display", display, "ru"}) != 0) {
        GTEST_SKIP() << "setxkbmap (Debian package x11-xkb-utils) cannot switch the layout";
    }
    const InputWindow target = MakeFocusedWindow();
    x11test::PressKeycode(keyF, true);
    x11test::PressKeycode(keyF, false);
    auto up = [&] {
        return std::any_of(Recorded().begin() + static_cast<long>(target.firstMessage),
                           Recorded().end(),
                           [](const auto& seen) { return seen.message == WM_KEYUP; });
    };
    const bool typed = x11test::PumpUntil(up);
    EXPECT_EQ(x11test::RunTool({"setxkbmap", "-display", display, "us"}), 0);
    ASSERT_TRUE(typed);
    std::vector<int> keys;
    std::u16string characters;
    for (std::size_t i = target.firstMessage; i < Recorded().size(); ++i) {
        if (Recorded()[i].message == WM_KEYDOWN) {
            keys.push_back(static_cast<int>(Recorded()[i].wParam));
        } else if (Recorded()[i].message == WM_CHAR) {
            characters += static_cast<char16_t>(Recorded()[i].wParam);
        }
    }
    EXPECT_EQ(keys, std::vector<int>{'F'});
    EXPECT_EQ(characters, u"\u0430");
    DestroyWindow(target.window);
}

TEST(X11InputTest, ButtonsAndWheelReachTheWindowUnderThePointer) {
    ONDREL_REQUIRE_XSERVER();
    const InputWindow target = MakeFocusedWindow();
    HWND child =
        x11test::MakeRecordingWindow(u"", WS_CHILD | WS_VISIBLE, 50, 40, 100, 60, target.window);
    ASSERT_NE(child, nullptr);
    POINT inChild{10, 12};
    ClientToScreen(child, &inChild);
    POINT inParent{5, 6};
    ClientToScreen(target.window, &inParent);
    const std::size_t first = Recorded().size();

    struct Expected {
        HWND window;
        UINT message;
        WPARAM wParam;  // for the wheel: its delta in the high word
        LPARAM lParam;
    };
    const std::vector<Expected> expected{
        {child, WM_LBUTTONDOWN, 0, MAKELPARAM(10, 12)},
        {child, WM_LBUTTONUP, 0, MAKELPARAM(10, 12)},
        {child, WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, 12)},
        {child, WM_LBUTTONUP, 0, MAKELPARAM(10, 12)},
        {child, WM_MOUSEWHEEL, static_cast<WPARAM>(WHEEL_DELTA) << 16,
         MAKELPARAM(inChild.x, inChild.y)},
        // The child's default procedure passes the wheel on to its parent.
        {target.window, WM_MOUSEWHEEL, static_cast<WPARAM>(WHEEL_DELTA) << 16,
         MAKELPARAM(inChild.x, inChild.y)},
        {target.window, WM_RBUTTONDOWN, 0, MAKELPARAM(5, 6)},
        {target.window, WM_RBUTTONUP, 0, MAKELPARAM(5, 6)},
    };
    std::vector<x11test::RecordedMessage> seen;
    auto collect = [&](std::size_t count) {
        seen.clear();
        for (std::size_t i = first; i < Recorded().size(); ++i) {
            const auto& message = Recorded()[i];
            if (message.message != WM_MOUSEMOVE && message.message >= WM_LBUTTONDOWN &&
                message.message <= WM_MOUSEWHEEL) {
                seen.push_back(x11test::RecordedMessage{message.window, message.message,
                                                        message.wParam, message.lParam});
            }
        }
        return seen.size() >= count;
    };

    x11test::MovePointer(inChild.x, inChild.y);
    for (int click = 0; click < 2; ++click) {
        x11test::PressButton(Button1, true);
        x11test::PressButton(Button1, false);
    }
    x11test::PressButton(4, true);
    x11test::PressButton(4, false);
    // A window manager holds the pointer at each press until it has looked at the click (to
    // raise the window, say), while the server moves the pointer at once: the pointer moves
    // on only once the clicks have reached the window, as a person's hand would.
    ASSERT_TRUE(x11test::PumpUntil([&] { return collect(expected.size() - 2); }));
    x11test::MovePointer(inParent.x, inParent.y);
    x11test::PressButton(Button3, true);
    x11test::PressButton(Button3, false);
    ASSERT_TRUE(x11test::PumpUntil([&] { return collect(expected.size()); }));
    // The pointer leaves the window for the root window.
    x11test::MovePointer(2, 2);
    EXPECT_TRUE(x11test::PumpUntil([&] {
        return std::any_of(Recorded().begin() + static_cast<long>(first), Recorded().end(),
                           [&](const auto& message) {
                               return message.window == target.window &&
                                      message.message == WM_MOUSELEAVE;
                           });
    }));
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].window, expected[i].window);
        EXPECT_EQ(seen[i].message, expected[i].message);
        EXPECT_EQ(seen[i].lParam, expected[i].lParam);
        if (expected[i].message == WM_MOUSEWHEEL) {
            EXPECT_EQ(seen[i].wParam & 0xFFFF0000, expected[i].wParam);
        }
    }
    DestroyWindow(target.window);
}

}  // namespace
}  // namespace platform
