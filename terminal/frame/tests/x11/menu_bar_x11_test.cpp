// The frame's menu bar on an X server, driven by the keyboard as a person drives it: each
// menu opened with Alt and its mnemonic and compared with a reviewed picture (the frame with
// the open menu is also saved whole, for a person to look at), and items of the menus run by
// their mnemonics: the document's commands reach the document, the frame's run in the frame.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "../frame_test_document.h"
#include "linkdesk/config/global_config.h"
#include "platform/commandbars/command_bars.h"
#include "platform/framework/framework_messages.h"
#include "platform/framework/win_thread.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/x11/x11_backend.h"
#include "terminal/frame/main/main_frame.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"
// clang-format off
#include <X11/keysym.h>
// clang-format on

using namespace platform;

namespace {

constexpr int kMenuTolerance = 24;
const std::string kMenuPictures = ONDREL_FRAME_X11_FIXTURES;

class FrameMenusOnX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        if (x11test::Server().peer == nullptr) {
            GTEST_SKIP() << "no X server: " << x11test::Server().failure;
        }
        ASSERT_TRUE(RegisterFrameClass());
        ResetGlobalConfig();
        document_.AddSession(u"web-01.example", true);
        frame_ = MakeFrame(document_);
        ASSERT_NE(frame_, nullptr);
        window_ = frame_->GetSafeHwnd();
        SetWindowTextW(window_, u"web-01.example - Ondrel");
        frame_->GetTabs().AddTab(document_.Token(0), u"web-01.example");
        document_.SetActiveSession(document_.Token(0));
        frame_->GetTabs().SelectTab(document_.Token(0));
        SetWindowPos(window_, nullptr, 20, 20, 720, 420, SWP_NOZORDER);
        ShowWindow(window_, SW_SHOWNORMAL);
        SendMessageW(window_, WM_IDLEUPDATECMDUI, TRUE, 0);
        UpdateWindow(window_);
        const unsigned long xid = X11WindowOf(window_);
        ASSERT_TRUE(Pump([&] { return x11test::IsMappedOnServer(xid); }));
        // The keyboard goes to the frame, as a window manager gives it.
        XSetInputFocus(x11test::Server().peer, xid, RevertToParent, CurrentTime);
        XSync(x11test::Server().peer, False);
        Pump([] { return false; }, std::chrono::milliseconds(100));
        document_.TakeCalls();
    }
    void TearDown() override {
        if (window_ != nullptr && IsWindow(window_) != FALSE) {
            DestroyWindow(window_);
        }
        x11test::PumpUntil([] { return false; }, std::chrono::milliseconds(50));
        ResetGlobalConfig();
    }

    // Runs the thread's messages as the program's loop does: the frame's bars see them first.
    bool Pump(const std::function<bool()>& done,
              std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        return x11test::PumpUntil(
            done,
            [](MSG& message) {
                if (!AfxPreTranslateMessage(&message)) {
                    TranslateMessage(&message);
                    DispatchMessageW(&message);
                }
            },
            limit);
    }

    static void TypeKey(unsigned long keysym, bool alt = false) {
        if (alt) {
            x11test::PressKeysym(XK_Alt_L, true);
        }
        x11test::PressKeysym(keysym, true);
        x11test::PressKeysym(keysym, false);
        if (alt) {
            x11test::PressKeysym(XK_Alt_L, false);
        }
    }

    // The open menus, when `count` of them show on the server.
    std::vector<HWND> WaitForMenus(std::size_t count) {
        std::vector<HWND> shown;
        Pump([&] {
            shown = frame_->GetCommandBars()->GetPopupWindows();
            if (shown.size() != count) {
                return false;
            }
            for (HWND popup : shown) {
                if (!x11test::IsMappedOnServer(X11WindowOf(popup))) {
                    return false;
                }
            }
            return true;
        });
        return shown;
    }

    bool WaitForCall(const std::string& call) {
        return Pump([&] {
            for (const std::string& made : document_.Calls()) {
                if (made == call) {
                    return true;
                }
            }
            return false;
        });
    }

    FrameTestDocument document_;
    MainFrame* frame_ = nullptr;
    HWND window_ = nullptr;
};

struct MenuCase {
    const char* name;
    unsigned long mnemonic;
};

TEST_F(FrameMenusOnX11Test, EveryMenuOfTheMenuBarOpensByItsMnemonicAndLooksReviewed) {
    const MenuCase menus[] = {
        {"file", XK_f},   {"edit", XK_e},  {"view", XK_v},   {"options", XK_o}, {"transfer", XK_t},
        {"script", XK_s}, {"tools", XK_l}, {"window", XK_w}, {"help", XK_h},
    };
    for (const MenuCase& menu : menus) {
        SCOPED_TRACE(menu.name);
        TypeKey(menu.mnemonic, true);
        const std::vector<HWND> shown = WaitForMenus(1);
        ASSERT_EQ(shown.size(), 1u);
        // Settled: the menu and the menu bar's open item painted.
        Pump([] { return false; }, std::chrono::milliseconds(200));
        const HWND popup = shown.front();
        RECT frameArea{};
        RECT popupArea{};
        GetWindowRect(window_, &frameArea);
        GetWindowRect(popup, &popupArea);
        const RECT both{frameArea.left, frameArea.top, std::max(frameArea.right, popupArea.right),
                        std::max(frameArea.bottom, popupArea.bottom)};
        EXPECT_TRUE(x11test::SaveScreenPng(
            both, ::testing::TempDir() + "frame_menu_" + menu.name + "_open.png"));
        const std::string name = std::string("frame_menu_") + menu.name;
        EXPECT_LE(x11test::CompareWithReviewed(
                      X11WindowOf(popup),
                      SIZE{popupArea.right - popupArea.left, popupArea.bottom - popupArea.top},
                      kMenuPictures + "/" + name + ".png", name + ".png", kMenuTolerance),
                  kMenuTolerance);
        // Escape closes the menu, a second one leaves the menu bar.
        TypeKey(XK_Escape);
        TypeKey(XK_Escape);
        EXPECT_TRUE(WaitForMenus(0).empty());
    }
}

TEST_F(FrameMenusOnX11Test, ItemsOfTheMenusRunByTheirMnemonics) {
    // The document's commands: Edit, Clear Scrollback; Transfer, Send Xmodem; Script, Start
    // Recording Script; File, Print, Selection.
    document_.takenCommands = {32797, 32932, 32975, 32804};
    struct KeyCase {
        std::vector<unsigned long> keys;  // the first with Alt
        const char* call;
    };
    const KeyCase cases[] = {
        {{XK_e, XK_b}, "command 32797"},
        {{XK_t, XK_n}, "command 32932"},
        {{XK_s, XK_s}, "command 32975"},
        {{XK_f, XK_p, XK_l}, "command 32804"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.call);
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            TypeKey(c.keys[i], i == 0);
            if (i + 1 < c.keys.size()) {
                ASSERT_EQ(WaitForMenus(i + 1).size(), i + 1);
            }
        }
        EXPECT_TRUE(WaitForCall(c.call));
        EXPECT_TRUE(WaitForMenus(0).empty());
        document_.TakeCalls();
    }

    // The frame's own: View, Themes, Office XP gives the bars theme 2.
    TypeKey(XK_v, true);
    ASSERT_EQ(WaitForMenus(1).size(), 1u);
    TypeKey(XK_e);
    ASSERT_EQ(WaitForMenus(2).size(), 2u);
    TypeKey(XK_x);
    EXPECT_TRUE(Pump([&] { return frame_->GetTheme() == 2; }));
}

TEST_F(FrameMenusOnX11Test, MoveAndSizeOfTheSystemMenuAskTheWindowManager) {
    Display* peer = x11test::Server().peer;
    const ::Window root = DefaultRootWindow(peer);
    XWindowAttributes before{};
    XGetWindowAttributes(peer, root, &before);
    XSelectInput(peer, root, before.your_event_mask | SubstructureNotifyMask);
    XSync(peer, False);
    const Atom moveResize = XInternAtom(peer, "_NET_WM_MOVERESIZE", False);
    const unsigned long xid = X11WindowOf(window_);
    for (const bool size : {false, true}) {
        SCOPED_TRACE(size ? "Size" : "Move");
        SendMessageW(window_, WM_SYSCOMMAND, size ? SC_SIZE : SC_MOVE, 0);
        long direction = -1;
        Pump([&] {
            while (XPending(peer) > 0) {
                XEvent event{};
                XNextEvent(peer, &event);
                if (event.type == ClientMessage && event.xclient.message_type == moveResize &&
                    event.xclient.window == xid) {
                    direction = event.xclient.data.l[2];
                }
            }
            return direction != -1;
        });
        // By the keyboard: 9 sizes, 10 moves.
        EXPECT_EQ(direction, size ? 9 : 10);
    }
    XSelectInput(peer, root, before.your_event_mask);
    XSync(peer, False);
}

}  // namespace
