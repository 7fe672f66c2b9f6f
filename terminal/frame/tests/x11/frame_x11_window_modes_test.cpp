// The main frame's sizing and window modes on an X server, as a window manager reads them:
// the size hints that make a user's resizing go in whole cells (or fix the size), the EWMH
// requests of full screen and always on top, and the window's icon.
#include <gtest/gtest.h>

#include <vector>

#include "../frame_test_document.h"
#include "linkdesk/config/global_config.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/x11/x11_backend.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"
#include "terminal/frame/terminal_frame_resources.h"

// After the program's headers, whose names Xlib's macros would take.
#include <X11/Xatom.h>
#include <X11/Xutil.h>

using namespace platform;

namespace {

class FrameModesOnX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        if (x11test::Server().peer == nullptr) {
            GTEST_SKIP() << "no X server: " << x11test::Server().failure;
        }
        ASSERT_TRUE(RegisterFrameClass());
        ResetGlobalConfig();
        document_.AddSession(u"host");
        frame_ = MakeFrame(document_);
        ASSERT_NE(frame_, nullptr);
        xid_ = X11WindowOf(frame_->GetSafeHwnd());
        ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(xid_); }));
        // A terminal of 24 x 80 cells of 8 x 16 pixels with a margin of 2.
        frame_->GetStatusBar().SetStatusWindowSize(24, 80);
        frame_->GetSizing().ResizeToTerminal(80 * 8 + 2, 24 * 16, false);
    }
    void TearDown() override {
        if (frame_ != nullptr && IsWindow(frame_->GetSafeHwnd()) != FALSE) {
            DestroyWindow(frame_->GetSafeHwnd());
        }
        x11test::PumpUntil([] { return false; }, std::chrono::milliseconds(50));
        ResetGlobalConfig();
    }

    // The size hints as the server has them, once `done` holds for them.
    XSizeHints HintsWhen(const std::function<bool(const XSizeHints&)>& done) {
        XSizeHints hints{};
        x11test::PumpUntil([&] {
            long supplied = 0;
            hints = XSizeHints{};
            XGetWMNormalHints(x11test::Server().peer, xid_, &hints, &supplied);
            return done(hints);
        });
        return hints;
    }

    FrameTestDocument document_;
    MainFrame* frame_ = nullptr;
    unsigned long xid_ = 0;
};

TEST_F(FrameModesOnX11Test, ResizingGoesInWholeCellsOrNotAtAll) {
    const XSizeHints free = HintsWhen([](const XSizeHints& hints) {
        return (hints.flags & PResizeInc) != 0 && hints.width_inc == 8;
    });
    EXPECT_EQ(free.width_inc, 8);
    EXPECT_EQ(free.height_inc, 16);
    EXPECT_NE(free.flags & PBaseSize, 0);
    RECT client{};
    GetClientRect(frame_->GetSafeHwnd(), &client);
    EXPECT_EQ(free.base_width + 80 * 8, client.right);
    EXPECT_EQ(free.base_height + 24 * 16, client.bottom);

    GetGlobalConfig()->Set(opt::global::DisableResize, true);
    frame_->GetModes().ApplyDisableResize();
    const XSizeHints fixed = HintsWhen([](const XSizeHints& hints) {
        return (hints.flags & PMaxSize) != 0 && hints.min_width == hints.max_width;
    });
    EXPECT_EQ(fixed.min_width, fixed.max_width);
    EXPECT_EQ(fixed.min_height, fixed.max_height);
}

TEST_F(FrameModesOnX11Test, FullScreenAndAlwaysOnTopAskTheWindowManager) {
    Display* peer = x11test::Server().peer;
    XSelectInput(peer, DefaultRootWindow(peer), SubstructureNotifyMask);
    XSync(peer, False);
    const Atom netWmState = XInternAtom(peer, "_NET_WM_STATE", False);
    auto atom = [&](const char* name) { return static_cast<long>(XInternAtom(peer, name, False)); };
    const HWND window = frame_->GetSafeHwnd();
    SendMessageW(window, WM_COMMAND, IDM_FRAME_VIEW_FULL_SCREEN, 0);
    SendMessageW(window, WM_COMMAND, IDM_FRAME_VIEW_FULL_SCREEN, 0);
    SendMessageW(window, WM_COMMAND, IDM_FRAME_VIEW_ALWAYS_ON_TOP, 0);
    const std::vector<std::pair<long, long>> expected{
        {1, atom("_NET_WM_STATE_FULLSCREEN")},
        {0, atom("_NET_WM_STATE_FULLSCREEN")},
        {1, atom("_NET_WM_STATE_ABOVE")},
    };
    std::vector<std::pair<long, long>> seen;
    x11test::PumpUntil([&] {
        XEvent event{};
        while (XCheckTypedWindowEvent(peer, xid_, ClientMessage, &event)) {
            if (event.xclient.message_type == netWmState) {
                seen.emplace_back(event.xclient.data.l[0], event.xclient.data.l[1]);
            }
        }
        return seen.size() >= expected.size();
    });
    XSelectInput(peer, DefaultRootWindow(peer), NoEventMask);
    EXPECT_EQ(seen, expected);
}

TEST_F(FrameModesOnX11Test, TheWindowManagerHasTheProgramsIcon) {
    Display* peer = x11test::Server().peer;
    const Atom netWmIcon = XInternAtom(peer, "_NET_WM_ICON", False);
    std::vector<unsigned long> icon;
    x11test::PumpUntil([&] {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        icon.clear();
        if (XGetWindowProperty(peer, xid_, netWmIcon, 0, 1 << 16, False, XA_CARDINAL, &type,
                               &format, &count, &after, &data) == Success &&
            data != nullptr) {
            const auto* values = reinterpret_cast<const unsigned long*>(data);
            icon.assign(values, values + count);
            XFree(data);
        }
        return icon.size() >= 2;
    });
    ASSERT_GE(icon.size(), 2u);
    // Width, height, then ARGB rows: a blue case around a dark screen, clear around it.
    ASSERT_EQ(icon[0], 48u);
    ASSERT_EQ(icon[1], 48u);
    ASSERT_EQ(icon.size(), 2u + 48u * 48u);
    auto pixel = [&](int x, int y) { return icon[2 + static_cast<std::size_t>(y * 48 + x)]; };
    EXPECT_EQ(pixel(0, 0) >> 24, 0u) << "corner";
    EXPECT_EQ(pixel(3, 20) & 0xFFFFFFFFu, 0xFF2E60AAu) << "case";
    EXPECT_EQ(pixel(30, 15) & 0xFFFFFFFFu, 0xFF18202Cu) << "screen";
}

}  // namespace
