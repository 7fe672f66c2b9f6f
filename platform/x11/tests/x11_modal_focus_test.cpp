// The keyboard on the X server around a modal dialog: the dialog takes it as it shows, from
// a window of another user-interface thread that had it, and hands it back to the window it
// belongs to when it ends; activations that come late leave it where the user put it since.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/controls/common_controls.h"
#include "platform/framework/dialog.h"
#include "platform/framework/modal_responder.h"
#include "platform/framework/resources.h"
#include "platform/window/window.h"
#include "platform/window/window_test_hooks.h"
#include "platform/x11/tests/test_dialog_look.h"
#include "platform/x11/x11_backend.h"
// Xlib comes after the framework, whose names its macros (MapNotify) would take.
#include "platform/x11/testing/x11_test_support.h"
// clang-format off
#include <X11/keysym.h>
// clang-format on

namespace platform {
namespace {

constexpr const char16_t* kPlainClass = u"X11ModalFocusWindow";

void RegisterOnce() {
    static const bool registered = [] {
        InitCommonControls();  // the dialog holds a list view
        RegisterResources(nullptr, &kDialogLookTestResources);
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &DefWindowProcW;
        windowClass.lpszClassName = kPlainClass;
        return RegisterClassW(&windowClass) != 0;
    }();
    ASSERT_TRUE(registered);
}

::Window FocusedXid() {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(x11test::Server().peer, &focus, &revert);
    return focus;
}

// A window of a thread of its own, which runs its messages until it is told to quit.
class OtherThreadWindow {
public:
    OtherThreadWindow() {
        thread_ = std::thread([this] {
            HWND window =
                CreateWindowExW(0, kPlainClass, u"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 520,
                                320, 240, 160, nullptr, nullptr, nullptr, nullptr);
            threadId_ = GetCurrentThreadId();
            xid_ = X11WindowOf(window);
            MSG message{};
            while (GetMessageW(&message, nullptr, 0, 0) > 0) {
                DispatchMessageW(&message);
            }
            DestroyWindow(window);
        });
    }
    ~OtherThreadWindow() {
        while (threadId_ == 0) {
            std::this_thread::yield();
        }
        PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        thread_.join();
    }
    OtherThreadWindow(const OtherThreadWindow&) = delete;
    OtherThreadWindow& operator=(const OtherThreadWindow&) = delete;

    unsigned long Xid() const { return xid_; }

private:
    std::thread thread_;
    std::atomic<DWORD> threadId_{0};
    std::atomic<unsigned long> xid_{0};
};

TEST(X11ModalFocusTest, AModalDialogTakesTheKeyboardAndGivesItBackToItsOwner) {
    ONDREL_REQUIRE_XSERVER();
    RegisterOnce();
    Wnd owner;
    ASSERT_TRUE(owner.CreateEx(0, kPlainClass, u"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               RECT{40, 60, 440, 360}, nullptr, 0));
    const unsigned long ownerXid = X11WindowOf(owner.GetSafeHwnd());
    // The user works in a window of another thread.
    OtherThreadWindow other;
    Display* peer = x11test::Server().peer;
    ASSERT_TRUE(x11test::PumpUntil([&] {
        return other.Xid() != 0 && x11test::IsMappedOnServer(other.Xid()) &&
               x11test::IsMappedOnServer(ownerXid);
    }));
    XSetInputFocus(peer, other.Xid(), RevertToPointerRoot, CurrentTime);
    XSync(peer, False);
    ASSERT_EQ(FocusedXid(), other.Xid());

    // A dialog of the owner asks: it has the keyboard while it waits for the answer.
    std::optional<bool> focusedWhileAsking;
    SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
        const unsigned long dialogXid = X11WindowOf(prompt.window);
        focusedWhileAsking =
            x11test::PumpUntil([&] { return dialogXid != 0 && FocusedXid() == dialogXid; });
        return IDCANCEL;
    });
    Dialog dialog(IDD_LOOK_PAGE, &owner);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    SetModalResponder({});
    ASSERT_TRUE(focusedWhileAsking.has_value());
    EXPECT_TRUE(*focusedWhileAsking) << "the keyboard stayed with " << FocusedXid();
    // Answered, it hands the keyboard to its owner.
    EXPECT_TRUE(x11test::PumpUntil([&] { return FocusedXid() == ownerXid; }))
        << "the keyboard went to " << FocusedXid();
    owner.DestroyWindow();
}

std::vector<std::string> AtomNames(unsigned long xid, const char* property) {
    const std::string bytes = x11test::ReadProperty(xid, property);
    std::vector<std::string> names;
    for (std::size_t at = 0; at + sizeof(long) <= bytes.size(); at += sizeof(long)) {
        long atom = 0;
        std::memcpy(&atom, bytes.data() + at, sizeof atom);
        char* name = XGetAtomName(x11test::Server().peer, static_cast<Atom>(atom));
        if (name != nullptr) {
            names.emplace_back(name);
            XFree(name);
        }
    }
    return names;
}

bool Holds(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A modal dialog tells the window manager whose it is and that it holds its owner up; it
// appears centred over the owner (whatever its template says) exactly where the window
// core has it, and the owner takes no clicks while it is up (a click there brings the
// dialog forward).
TEST(X11ModalFocusTest, AModalDialogIsTheModalTransientOfItsOwnerCentredOverItWhichTakesNoClicks) {
    ONDREL_REQUIRE_XSERVER();
    RegisterOnce();
    HWND owner = x11test::MakeRecordingWindow(u"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 260,
                                              560, 420);
    // Clicked after the owner: once it hears its click, the owner's click was handled too.
    HWND witness = x11test::MakeRecordingWindow(u"witness", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20,
                                                60, 200, 120);
    const unsigned long ownerXid = X11WindowOf(owner);
    const unsigned long witnessXid = X11WindowOf(witness);
    ASSERT_TRUE(x11test::PumpUntil([&] {
        return x11test::IsMappedOnServer(ownerXid) && x11test::IsMappedOnServer(witnessXid);
    }));
    const auto clicksOf = [](HWND window) {
        return std::count_if(x11test::Recorded().begin(), x11test::Recorded().end(),
                             [window](const x11test::RecordedMessage& seen) {
                                 return seen.window == window && seen.message == WM_LBUTTONDOWN;
                             });
    };
    const auto clickAt = [](const RECT& area) {
        x11test::MovePointer((area.left + area.right) / 2, (area.top + area.bottom) / 2);
        x11test::PressButton(1, true);
        x11test::PressButton(1, false);
    };
    bool asked = false;
    SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
        asked = true;
        const HWND dialog = prompt.window;
        const unsigned long xid = X11WindowOf(dialog);
        RECT client{};
        GetClientRect(dialog, &client);
        POINT origin{0, 0};
        ClientToScreen(dialog, &origin);
        const RECT shown{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
        EXPECT_TRUE(x11test::PumpUntil([&] {
            return x11test::IsMappedOnServer(xid) &&
                   x11test::SameRect(x11test::ServerGeometry(xid), shown);
        })) << "the server shows it elsewhere";
        ::Window transientFor = 0;
        EXPECT_NE(XGetTransientForHint(x11test::Server().peer, xid, &transientFor), 0);
        EXPECT_EQ(transientFor, ownerXid);
        EXPECT_TRUE(Holds(AtomNames(xid, "_NET_WM_WINDOW_TYPE"), "_NET_WM_WINDOW_TYPE_DIALOG"));
        EXPECT_TRUE(Holds(AtomNames(xid, "_NET_WM_STATE"), "_NET_WM_STATE_MODAL"));
        // Neither minimised nor maximised nor resized: its style has no such box or frame.
        const std::string motif = x11test::ReadProperty(xid, "_MOTIF_WM_HINTS");
        long motifItems[2] = {0, 0};
        EXPECT_GE(motif.size(), sizeof motifItems);
        std::memcpy(motifItems, motif.data(), std::min(motif.size(), sizeof motifItems));
        EXPECT_EQ(motifItems[0] & 1, 1) << "no functions given";
        EXPECT_EQ(motifItems[1] & (2 | 8 | 16), 0) << "functions " << motifItems[1];
        RECT own{};
        RECT over{};
        GetWindowRect(dialog, &own);
        GetWindowRect(owner, &over);
        EXPECT_NEAR(own.left + own.right, over.left + over.right, 2);
        EXPECT_NEAR(own.top + own.bottom, over.top + over.bottom, 2);

        const long ownerClicks = clicksOf(owner);
        const long witnessClicks = clicksOf(witness);
        RECT ownerClient{};
        GetClientRect(owner, &ownerClient);
        POINT corner{0, 0};
        ClientToScreen(owner, &corner);
        // The owner's client area beside the dialog.
        clickAt(RECT{corner.x, corner.y, corner.x + 40, corner.y + 40});
        clickAt(x11test::ServerGeometry(witnessXid));
        EXPECT_TRUE(x11test::PumpUntil([&] { return clicksOf(witness) > witnessClicks; }));
        EXPECT_EQ(clicksOf(owner), ownerClicks) << "the owner took a click";
        // The keyboard given to the owner goes on to the dialog: a key typed meanwhile
        // reaches the dialog, never the owner.
        XSetInputFocus(x11test::Server().peer, ownerXid, RevertToParent, CurrentTime);
        XSync(x11test::Server().peer, False);
        EXPECT_TRUE(x11test::PumpUntil([&] {
            ::Window focus = 0;
            int revert = 0;
            XGetInputFocus(x11test::Server().peer, &focus, &revert);
            return focus == xid && GetForegroundWindow() == dialog;
        })) << "the owner kept the keyboard";
        const auto keysOf = [](HWND window) {
            return std::count_if(x11test::Recorded().begin(), x11test::Recorded().end(),
                                 [window](const x11test::RecordedMessage& seen) {
                                     return seen.window == window && seen.message == WM_KEYDOWN;
                                 });
        };
        x11test::PressKeysym(XK_x, true);
        x11test::PressKeysym(XK_x, false);
        // A key typed into the witness after it: once the witness has it, the first was
        // handled too.
        XSetInputFocus(x11test::Server().peer, witnessXid, RevertToParent, CurrentTime);
        XSync(x11test::Server().peer, False);
        EXPECT_TRUE(x11test::PumpUntil([&] { return GetFocus() == witness; }));
        x11test::PressKeysym(XK_y, true);
        x11test::PressKeysym(XK_y, false);
        EXPECT_TRUE(x11test::PumpUntil([&] { return keysOf(witness) > 0; }));
        EXPECT_EQ(keysOf(owner), 0) << "the owner took a key";
        return IDCANCEL;
    });
    Dialog dialog(IDD_LOOK_PAGE, nullptr);
    dialog.SetOwnerWindow(owner);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    SetModalResponder({});
    EXPECT_TRUE(asked);
    DestroyWindow(witness);
    DestroyWindow(owner);
}

// With a window manager the server shows a window only once the manager maps it: a window
// activated as it shows takes the keyboard then.
TEST(X11ModalFocusTest, AWindowActivatedAsItShowsTakesTheKeyboardOnceTheWindowManagerMapsIt) {
    ONDREL_REQUIRE_XSERVER();
    ONDREL_REQUIRE_NO_WINDOW_MANAGER();
    RegisterOnce();
    Display* peer = x11test::Server().peer;
    const ::Window root = DefaultRootWindow(peer);
    // The peer plays the window manager: map requests come to it.
    XSelectInput(peer, root, SubstructureRedirectMask);
    XSync(peer, False);
    HWND window = CreateWindowExW(0, kPlainClass, u"asks", WS_POPUP | WS_CAPTION, 60, 80, 200, 120,
                                  nullptr, nullptr, nullptr, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    const unsigned long xid = X11WindowOf(window);
    bool requested = false;
    EXPECT_TRUE(x11test::PumpUntil([&] {
        while (XPending(peer) > 0) {
            XEvent event{};
            XNextEvent(peer, &event);
            if (event.type == MapRequest && event.xmaprequest.window == xid) {
                requested = true;
                XMapWindow(peer, xid);
            }
        }
        return requested && FocusedXid() == xid;
    })) << "map requested: "
        << requested << ", the keyboard is with " << FocusedXid();
    XSelectInput(peer, root, NoEventMask);
    XSync(peer, True);
    DestroyWindow(window);
}

// A window of another program (the peer's), shown.
::Window ShowOtherProgramsWindow() {
    Display* peer = x11test::Server().peer;
    const ::Window window =
        XCreateSimpleWindow(peer, DefaultRootWindow(peer), 600, 400, 120, 80, 0, 0, 0);
    XMapWindow(peer, window);
    XSync(peer, False);
    return window;
}

// A window of a thread that is busy when it shows it (painting at length, say): an
// activation it asks before handling its events carries the time of the showing, and the
// server refuses it once the user gave the keyboard to another window meanwhile; asked after
// the thread handled its events, the activation takes the keyboard.
TEST(X11ModalFocusTest, AnActivationAskedLateAsAWindowShowsLeavesTheKeyboardWhereTheUserPutIt) {
    ONDREL_REQUIRE_XSERVER();
    ONDREL_REQUIRE_NO_WINDOW_MANAGER();
    RegisterOnce();
    Display* peer = x11test::Server().peer;
    // The user's window, of another program.
    const ::Window elsewhere = ShowOtherProgramsWindow();
    std::atomic<HWND> made{nullptr};
    std::promise<void> activateLate;
    std::promise<void> activateAgain;
    std::promise<void> finish;
    std::thread busy([&] {
        HWND window = CreateWindowExW(0, kPlainClass, u"late", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60,
                                      80, 240, 160, nullptr, nullptr, nullptr, nullptr);
        made = window;
        activateLate.get_future().wait();
        SetForegroundWindow(window);
        // Its title reaches the server after the activation: once it shows, the server has
        // had the activation.
        SetWindowTextW(window, u"asked");
        activateAgain.get_future().wait();
        PumpUntilIdle();
        SetForegroundWindow(window);
        finish.get_future().wait();
        DestroyWindow(window);
    });
    EXPECT_TRUE(x11test::PumpUntil([&] { return made.load() != nullptr; }));
    const unsigned long xid = X11WindowOf(made);
    // The server shows the window and stamped its showing before the user moves.
    Atom stamped = None;
    EXPECT_TRUE(x11test::PumpUntil([&] {
        x11test::ReadProperty(xid, "_ONDREL_MAP_TIME", &stamped);
        return x11test::IsMappedOnServer(xid) && stamped != None;
    }));
    XSetInputFocus(peer, elsewhere, RevertToParent, CurrentTime);
    XSync(peer, False);

    activateLate.set_value();
    EXPECT_TRUE(
        x11test::PumpUntil([&] { return x11test::ReadProperty(xid, "_NET_WM_NAME") == "asked"; }));
    EXPECT_EQ(FocusedXid(), elsewhere) << "the late activation took the keyboard";
    activateAgain.set_value();
    EXPECT_TRUE(x11test::PumpUntil([&] { return FocusedXid() == xid; }))
        << "the keyboard is with " << FocusedXid();
    finish.set_value();
    busy.join();
    XDestroyWindow(peer, elsewhere);
    XSync(peer, False);
}

// The window manager is asked to activate a window (and does so when it gets to it) only
// when the keyboard is with no window of the process: between the process's own windows the
// focus moves at once, where the manager's late activation would take the keyboard back
// from a window the user chose meanwhile.
TEST(X11ModalFocusTest, TheWindowManagerIsAskedToActivateOnlyWhenTheKeyboardIsElsewhere) {
    ONDREL_REQUIRE_XSERVER();
    ONDREL_REQUIRE_NO_WINDOW_MANAGER();
    RegisterOnce();
    Display* peer = x11test::Server().peer;
    const ::Window root = DefaultRootWindow(peer);
    // The keyboard is with another program's window as the process's windows show.
    const ::Window elsewhere = ShowOtherProgramsWindow();
    XSetInputFocus(peer, elsewhere, RevertToParent, CurrentTime);
    XSync(peer, False);
    HWND first = CreateWindowExW(0, kPlainClass, u"first", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 60,
                                 240, 160, nullptr, nullptr, nullptr, nullptr);
    HWND second = CreateWindowExW(0, kPlainClass, u"second", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 320,
                                  60, 240, 160, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(x11test::PumpUntil([&] {
        return x11test::IsMappedOnServer(X11WindowOf(first)) &&
               x11test::IsMappedOnServer(X11WindowOf(second));
    }));
    // The peer plays the window manager: requests to the root window come to it.
    XSelectInput(peer, root, SubstructureRedirectMask);
    XSync(peer, False);
    const Atom activeWindow = XInternAtom(peer, "_NET_ACTIVE_WINDOW", False);
    // Activates the window and tells whether the manager was asked to: the back end asks
    // before it sets the focus itself, so once the window has the focus the request is in.
    const auto activationAsked = [&](HWND window) {
        const unsigned long xid = X11WindowOf(window);
        SetForegroundWindow(window);
        EXPECT_TRUE(x11test::PumpUntil([&] { return FocusedXid() == xid; }));
        XSync(peer, False);
        bool asked = false;
        while (XPending(peer) > 0) {
            XEvent event{};
            XNextEvent(peer, &event);
            asked = asked || (event.type == ClientMessage && event.xclient.window == xid &&
                              event.xclient.message_type == activeWindow);
        }
        return asked;
    };
    EXPECT_TRUE(activationAsked(first)) << "from another program's window";
    EXPECT_FALSE(activationAsked(second)) << "from a window of the process";
    XSelectInput(peer, root, NoEventMask);
    XSync(peer, True);
    DestroyWindow(first);
    DestroyWindow(second);
    XDestroyWindow(peer, elsewhere);
    XSync(peer, False);
}

}  // namespace
}  // namespace platform
