// The keyboard on the X server around a modal dialog: the dialog takes it as it shows, from
// a window of another user-interface thread that had it, and hands it back to the window it
// belongs to when it ends.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include "platform/controls/common_controls.h"
#include "platform/framework/dialog.h"
#include "platform/framework/modal_responder.h"
#include "platform/framework/resources.h"
#include "platform/window/window.h"
#include "platform/x11/tests/test_dialog_look.h"
#include "platform/x11/x11_backend.h"
// Xlib comes after the framework, whose names its macros (MapNotify) would take.
#include "platform/x11/testing/x11_test_support.h"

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

// With a window manager the server shows a window only once the manager maps it: a window
// activated as it shows takes the keyboard then.
TEST(X11ModalFocusTest, AWindowActivatedAsItShowsTakesTheKeyboardOnceTheWindowManagerMapsIt) {
    ONDREL_REQUIRE_XSERVER();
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

}  // namespace
}  // namespace platform
