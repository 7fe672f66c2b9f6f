// The window class's icon on the X window: _NET_WM_ICON holds its size and its pixels, rows
// top to bottom, as ARGB; a class without an icon publishes none.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xatom.h>
#include <X11/Xutil.h>
// clang-format on

#include <cstring>
#include <vector>

#include "platform/framework/resource_images.h"
#include "platform/window/window.h"
#include "platform/x11/x11_backend.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

namespace platform {
namespace {

// The framework's hand cursor: 32 by 32, black outline (from pixel 1 of the top row), white
// inside (from pixel 1 of the second row), transparent around.
constexpr WORD kHandImage = 32649;

LRESULT IconTestProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeIconTestWindow(const char16_t* className, HICON icon) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &IconTestProcedure;
    windowClass.lpszClassName = className;
    windowClass.hIcon = icon;
    EXPECT_NE(RegisterClassW(&windowClass), 0);
    return CreateWindowExW(0, className, u"icon", WS_OVERLAPPEDWINDOW, 100, 100, 200, 120, nullptr,
                           nullptr, nullptr, nullptr);
}

// The window's icon as the server has it, read once the server has all the back end wrote at
// its making: the hints, which go after the icon.
std::vector<unsigned long> IconProperty(HWND window, Atom* type) {
    const unsigned long xid = X11WindowOf(window);
    EXPECT_TRUE(x11test::PumpUntil([&] {
        XWMHints* hints = XGetWMHints(x11test::Server().peer, xid);
        if (hints != nullptr) {
            XFree(hints);
        }
        return hints != nullptr;
    }));
    const std::string bytes = x11test::ReadProperty(xid, "_NET_WM_ICON", type);
    std::vector<unsigned long> items(bytes.size() / sizeof(unsigned long));
    if (!items.empty()) {
        std::memcpy(items.data(), bytes.data(), items.size() * sizeof(unsigned long));
    }
    return items;
}

TEST(X11WindowIconTest, TheClassIconBecomesTheWindowIcon) {
    ONDREL_REQUIRE_XSERVER();
    const HICON hand = LoadCursorW(nullptr, MAKEINTRESOURCEW(kHandImage));
    ASSERT_NE(hand, nullptr);
    const HWND window = MakeIconTestWindow(u"X11IconTestWindow", hand);
    ASSERT_NE(window, nullptr);
    Atom type = None;
    const std::vector<unsigned long> icon = IconProperty(window, &type);
    EXPECT_EQ(type, XA_CARDINAL);
    ASSERT_EQ(icon.size(), 2u + 32 * 32);
    EXPECT_EQ(icon[0], 32u);
    EXPECT_EQ(icon[1], 32u);
    // Xlib hands 32-bit items back as longs, sign-extended.
    const auto pixel = [&](int x, int y) {
        return icon[2 + static_cast<std::size_t>(y) * 32 + x] & 0xFFFFFFFFu;
    };
    EXPECT_EQ(pixel(0, 0), 0u);
    EXPECT_EQ(pixel(1, 0), 0xFF000000u);
    EXPECT_EQ(pixel(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(0, 1), 0xFF000000u);
    DestroyWindow(window);
}

TEST(X11WindowIconTest, AClassWithoutIconPublishesNone) {
    ONDREL_REQUIRE_XSERVER();
    const HWND window = MakeIconTestWindow(u"X11NoIconTestWindow", nullptr);
    ASSERT_NE(window, nullptr);
    Atom type = None;
    EXPECT_TRUE(IconProperty(window, &type).empty());
    EXPECT_EQ(type, static_cast<Atom>(None));
    DestroyWindow(window);
}

}  // namespace
}  // namespace platform
