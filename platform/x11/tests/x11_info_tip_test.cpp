// A tree view's info tip on a real X server, as a user meets it: the pointer rests on an item
// (moved there through XTest), the tip shows its text painted on the tooltip's colours, and it
// goes when the pointer leaves the window. Screenshots of both go to the test's temporary folder.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
// clang-format on

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls/common_controls.h"
#include "platform/controls/tooltip.h"
#include "platform/controls/tree_view.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"
#include "platform/window/window.h"
#include "platform/x11/x11_backend.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

namespace platform {
namespace {

// A window that answers its tree's info tips with two lines, as a session's description.
LRESULT InfoTipParentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == TVN_GETINFOTIPW) {
            auto* ask = reinterpret_cast<NMTVGETINFOTIPW*>(lParam);
            char16_t name[64] = {};
            TVITEMW item{};
            item.mask = TVIF_TEXT;
            item.hItem = ask->hItem;
            item.pszText = name;
            item.cchTextMax = 64;
            SendMessageW(header->hwndFrom, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
            const std::u16string text =
                u"Hostname: " + std::u16string(name) + u".example\nThe database of the shop";
            std::copy(text.begin(), text.end(), ask->pszText);
            ask->pszText[text.size()] = 0;
            return 0;
        }
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        FillRect(dc, &paint.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeInfoTipParent(int x, int y, int width, int height) {
    static const ATOM registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &InfoTipParentProcedure;
        windowClass.lpszClassName = u"X11InfoTipParent";
        return RegisterClassW(&windowClass);
    }();
    EXPECT_NE(registered, 0);
    return CreateWindowExW(0, u"X11InfoTipParent", u"sessions", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                           x, y, width, height, nullptr, nullptr, nullptr, nullptr);
}

bool ViewableOnServer(HWND window) {
    XWindowAttributes attributes{};
    const unsigned long xid = X11WindowOf(window);
    return xid != 0 && XGetWindowAttributes(x11test::Server().peer, xid, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

// The share of the tip's pixels, as the server shows them, in the tooltip's background colour.
double ShareInInfoColour(HWND tip) {
    RECT rect{};
    GetWindowRect(tip, &rect);
    const std::vector<DWORD> pixels = x11test::CaptureWindowPixels(
        X11WindowOf(tip), rect.right - rect.left, rect.bottom - rect.top);
    if (pixels.empty()) {
        return 0;
    }
    const COLORREF colour = GetSysColor(COLOR_INFOBK);
    // COLORREF holds red in its low byte; the captured pixels hold it above green and blue.
    const DWORD wanted =
        0xFF000000 | ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    const auto count = std::count(pixels.begin(), pixels.end(), wanted);
    return static_cast<double>(count) / static_cast<double>(pixels.size());
}

void SaveTipScreenshot(const RECT& area, const char* name) {
    const std::string path = ::testing::TempDir() + name;
    EXPECT_TRUE(x11test::SaveScreenPng(area, path));
    ::testing::Test::RecordProperty(name, path);
}

TEST(X11InfoTipTest, ATreesInfoTipShowsPaintedAndGoesWhenThePointerLeaves) {
    ONDREL_REQUIRE_XSERVER();
    InitCommonControls();
    HWND frame = MakeInfoTipParent(300, 200, 260, 160);
    ASSERT_TRUE(x11test::PumpUntil([&] { return ViewableOnServer(frame); }));
    HWND tree =
        CreateWindowExW(0, WC_TREEVIEW, u"", WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_INFOTIP, 10,
                        10, 240, 140, frame, nullptr, nullptr, nullptr);
    HTREEITEM hovered = nullptr;
    for (const char16_t* name : {u"build", u"db-01", u"web-01"}) {
        TVINSERTSTRUCTW insert{};
        insert.hParent = TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT;
        insert.item.pszText = const_cast<char16_t*>(name);
        const auto item = reinterpret_cast<HTREEITEM>(
            SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
        if (std::u16string(name) == u"db-01") {
            hovered = item;
        }
    }
    const auto tip = reinterpret_cast<HWND>(SendMessageW(tree, TVM_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tip, nullptr);
    // Longer than any wait below: a tip that goes did so because the pointer left.
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 30000);
    // The item goes in the rectangle's first bytes (copied: a RECT is no HTREEITEM).
    RECT label{};
    std::memcpy(&label, &hovered, sizeof hovered);
    ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label)));
    POINT point{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
    ClientToScreen(tree, &point);

    // The pointer comes to rest on "db-01": its tip shows, painted.
    x11test::MovePointer(point.x - 5, point.y);
    x11test::MovePointer(point.x, point.y);
    ASSERT_TRUE(x11test::PumpUntil([&] { return ViewableOnServer(tip); }));
    char16_t text[64] = {};
    GetWindowTextW(tip, text, 64);
    EXPECT_EQ(std::u16string(text), u"Hostname: db-01.example\nThe database of the shop");
    EXPECT_TRUE(x11test::PumpUntil([&] { return ShareInInfoColour(tip) > 0.5; }))
        << "the tip shows on the tooltip's background, not as a dark box";
    RECT shown{};
    GetWindowRect(tip, &shown);
    const RECT area{290, 190, std::max<LONG>(570, shown.right + 10),
                    std::max<LONG>(370, shown.bottom + 10)};
    SaveTipScreenshot(area, "x11_tree_info_tip.png");

    // The pointer leaves the window: the tip goes.
    x11test::MovePointer(700, 600);
    EXPECT_TRUE(x11test::PumpUntil([&] { return !ViewableOnServer(tip); }))
        << "the tip stays after the pointer left";
    SaveTipScreenshot(area, "x11_tree_info_tip_gone.png");
    DestroyWindow(frame);
}

}  // namespace
}  // namespace platform
