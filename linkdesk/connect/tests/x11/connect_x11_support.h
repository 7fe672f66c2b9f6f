// What the connect dialog's tests on an X server share: waiting until the server shows a
// dialog, and clicks on the tree's items through the server.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>

#include "../connect_test_support.h"
#include "platform/controls/tree_view.h"
#include "platform/framework/win_thread.h"
#include "platform/window/window.h"
#include "platform/x11/x11_backend.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

namespace connect_x11 {

using namespace platform;

// Waits until the server shows the dialog and gives it the focus as a window manager would.
inline void WaitUntilShown(HWND dialog) {
    const unsigned long xid = X11WindowOf(dialog);
    ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(xid); }));
    Display* peer = x11test::Server().peer;
    XSetInputFocus(peer, xid, RevertToParent, CurrentTime);
    XSync(peer, False);
}

// Pumps as the dialog's own loop does (its accelerators included) until `done` holds.
inline bool PumpDialogUntil(const std::function<bool()>& done,
                            std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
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

// The point of the item's label on the screen.
inline POINT ItemOnScreen(ConnectDialog& dialog, const std::u16string& path) {
    const HTREEITEM item = FindItem(dialog, path);
    EXPECT_NE(item, nullptr) << ConnectText(path);
    const HWND tree = dialog.GetSessionTree().Tree().GetSafeHwnd();
    RECT rect{};
    std::memcpy(&rect, &item, sizeof(item));
    SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
    POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ClientToScreen(tree, &point);
    return point;
}

// A click on an item's label through the server, with the modifier held.
inline void ClickOnServer(ConnectDialog& dialog, const std::u16string& path,
                          unsigned long modifier = 0) {
    const HTREEITEM item = FindItem(dialog, path);
    ASSERT_NE(item, nullptr) << ConnectText(path);
    const POINT point = ItemOnScreen(dialog, path);
    if (modifier != 0) {
        x11test::PressKeysym(modifier, true);
    }
    x11test::MovePointer(point.x, point.y);
    x11test::PressButton(1, true);
    x11test::PressButton(1, false);
    if (modifier != 0) {
        x11test::PressKeysym(modifier, false);
    }
    // The click has arrived once the caret is on the item.
    PumpDialogUntil([&] { return dialog.GetSessionTree().Tree().GetCaret() == item; });
}

}  // namespace connect_x11
