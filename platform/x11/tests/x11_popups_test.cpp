// Pop-ups on a real X server, driven by a user's clicks and keys through XTest: a frame's
// menu, its system menu from Alt+Space, a context menu from a small dialog, a combo box's dropped
// list and a tooltip, each opened near the screen's right and bottom edges, show whole, on top of
// every window and without the window manager's decorations (override-redirect), where the program
// placed them. Screenshots of each go to the test's temporary folder.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/keysym.h>
// clang-format on

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/commandbars/command_bars.h"
#include "platform/commandbars/menus.h"
#include "platform/commandbars/system_menu.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/common_controls.h"
#include "platform/controls/tooltip.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"
#include "platform/framework/resources.h"
#include "platform/window/window.h"
#include "platform/x11/tests/test_popups.h"
#include "platform/x11/x11_backend.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

namespace platform {
namespace {

using x11test::Recorded;

// What a user sees of a pop-up window on the server.
struct ShownPopup {
    // The defaults describe a window that isn't shown at all, so an early return from
    // ShownOnServer reads as "not viewable" and a polling caller just keeps waiting.
    bool overrideRedirect = false;
    bool viewable = false;
    bool onTop = false;
    RECT geometry{};
};

// Asks the server, through the test's own display connection, instead of the program's window
// state, so the checks see what the user would see. The answer is a snapshot: callers that expect
// a change poll this under PumpUntil.
ShownPopup ShownOnServer(HWND window) {
    ShownPopup shown;
    const unsigned long xid = X11WindowOf(window);
    XWindowAttributes attributes{};
    if (xid == 0 || XGetWindowAttributes(x11test::Server().peer, xid, &attributes) == 0) {
        return shown;
    }
    shown.overrideRedirect = attributes.override_redirect != 0;
    // IsViewable needs the window and all its ancestors mapped; a mapped window under an unmapped
    // parent reports IsUnviewable and doesn't count.
    shown.viewable = attributes.map_state == IsViewable;
    const std::vector<::Window> order = x11test::StackingOrder();
    // The last entry of the stacking order is the topmost window. The emptiness test must come
    // first, since back() on an empty vector is undefined.
    shown.onTop = !order.empty() && order.back() == xid;
    shown.geometry = x11test::ServerGeometry(xid);
    return shown;
}

// Whole on the screen's work area, on top and undecorated.
void ExpectShownWhole(const ShownPopup& shown) {
    // EXPECT rather than ASSERT, so one call reports each property that fails. The right and
    // bottom edges are exclusive, so a pop-up that ends exactly on the work area's edge still
    // passes.
    EXPECT_TRUE(shown.overrideRedirect);
    EXPECT_TRUE(shown.viewable);
    EXPECT_TRUE(shown.onTop);
    EXPECT_GE(shown.geometry.left, x11test::kWorkArea.left);
    EXPECT_GE(shown.geometry.top, x11test::kWorkArea.top);
    EXPECT_LE(shown.geometry.right, x11test::kWorkArea.right);
    EXPECT_LE(shown.geometry.bottom, x11test::kWorkArea.bottom);
}

// The rectangle is in the window's client coordinates; the middle is taken there and then moved to
// screen coordinates, which MovePointer needs. A control from 40 to 90 across gives 65 before the
// shift.
POINT CenterOnScreen(HWND window, const RECT& rect) {
    POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ClientToScreen(window, &point);
    return point;
}

void ClickAt(POINT point) {
    // The pointer has to move first, because a button press carries no position of its own and
    // lands wherever the pointer is.
    x11test::MovePointer(point.x, point.y);
    x11test::PressButton(Button1, true);
    x11test::PressButton(Button1, false);
}

void Screenshot(const RECT& area, const char* name) {
    const std::string path = ::testing::TempDir() + name;
    // A failed save marks the test as failed but doesn't stop it. The file's name also serves as
    // the property's key in the test report.
    EXPECT_TRUE(x11test::SaveScreenPng(area, path));
    ::testing::Test::RecordProperty(name, path);
}

// A frame whose command bars take its messages first, as a frame's message loop lets them.
class BarsFrame {
public:
    BarsFrame(int x, int y, int width, int height) {
        // A function-local static runs its initializer once per process, so the resources are
        // registered a single time however many frames the tests create.
        static const bool registered = [] {
            RegisterResources(nullptr, &kPopupTestResources);
            return true;
        }();
        (void)registered;
        window =
            x11test::MakeRecordingWindow(u"bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, width,
                                         height, nullptr, [this](HDC dc, HWND painted) {
                                             RECT client{};
                                             GetClientRect(painted, &client);
                                             FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
                                             // The window exists before its bars do, and the
                                             // destructor drops the bars before the window, so a
                                             // paint may come while there are none; it then fills
                                             // only the background.
                                             if (bars) {
                                                 bars->Paint(dc);
                                             }
                                         });
        // The order matters: the bars need the window's handle, the menu must be set before
        // RecalcLayout so that the layout has room for it, and the final invalidation paints the
        // result.
        bars = std::make_unique<CommandBars>(window);
        bars->SetMenu(u"Menu Bar", IDR_POPUP_BARS);
        RECT client{};
        GetClientRect(window, &client);
        bars->RecalcLayout(client);
        InvalidateRect(window, nullptr, TRUE);
    }
    ~BarsFrame() {
        // The bars hold the window's handle, so they go while it is still valid.
        bars.reset();
        DestroyWindow(window);
    }

    bool PumpUntil(const std::function<bool()>& done) {
        return x11test::PumpUntil(done, [this](MSG& message) {
            // A true result means the bars used the message up, so it must not be dispatched to
            // the window as well.
            if (!bars->PreTranslateMessage(&message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            // Paints are left out because invalidating after a paint would bring the next one,
            // without end. Timer messages are left out too, so a running timer doesn't cause
            // steady repainting.
            if (message.message != WM_PAINT && message.message != WM_TIMER) {
                // The bars' look may have changed (a menu bar item shown open).
                InvalidateRect(window, nullptr, FALSE);
            }
        });
    }

    HWND window = nullptr;
    std::unique_ptr<CommandBars> bars;
};

// Searches all messages recorded so far, for this window only. The low word of wParam is the
// command's identifier; the high word, which tells a menu from an accelerator or a control, is
// ignored.
bool Commanded(HWND window, UINT id) {
    for (const x11test::RecordedMessage& seen : Recorded()) {
        if (seen.window == window && seen.message == WM_COMMAND && LOWORD(seen.wParam) == id) {
            return true;
        }
    }
    return false;
}

TEST(X11PopupsTest, AFramesMenuAtTheScreensCornerShowsWholeAndRunsItsItem) {
    ONDREL_REQUIRE_XSERVER();
    // The frame is 150 by 60 and starts that far from the screen's right and bottom edges, so it
    // ends at the corner and leaves no room below its menu bar.
    BarsFrame frame(x11test::kScreen.right - 150, x11test::kScreen.bottom - 60, 150, 60);
    ASSERT_TRUE(
        frame.PumpUntil([&] { return x11test::IsMappedOnServer(X11WindowOf(frame.window)); }));
    const CommandBarControl& help = *frame.bars->GetMenuBar()->GetAt(1);
    ClickAt(CenterOnScreen(frame.window, help.rect));
    // The size test guards the index: until the menu opens the list is empty, and [0] is reached
    // only when it holds exactly one window.
    ASSERT_TRUE(frame.PumpUntil([&] {
        return frame.bars->GetPopupWindows().size() == 1 &&
               ShownOnServer(frame.bars->GetPopupWindows()[0]).viewable;
    }));
    const ShownPopup shown = ShownOnServer(frame.bars->GetPopupWindows()[0]);
    ExpectShownWhole(shown);
    // This is the frame's client origin in screen coordinates. Adding help.rect.top gives the top
    // edge of the menu bar's item on the screen, which the menu's bottom may touch but not pass.
    POINT item{0, 0};
    ClientToScreen(frame.window, &item);
    EXPECT_LE(shown.geometry.bottom, item.y + help.rect.top) << "above the menu bar";
    // A condition that is never true turns PumpUntil into a fixed wait of 200 ms during which
    // messages still run, so the menu can paint before the picture is taken.
    x11test::PumpUntil([] { return false; }, std::chrono::milliseconds(200));  // painted
    Screenshot(RECT{x11test::kScreen.right - 300, x11test::kScreen.bottom - 160,
                    x11test::kScreen.right, x11test::kScreen.bottom},
               "x11_frame_menu.png");

    // A user's click on the item runs it and closes the menu.
    ClickAt(CenterOnScreen(frame.window, frame.bars->FindControl(ID_POPUP_ABOUT)->rect));
    // The command and the closing of the menu are awaited together, so the test doesn't depend on
    // which comes first.
    EXPECT_TRUE(frame.PumpUntil([&] {
        return Commanded(frame.window, ID_POPUP_ABOUT) && frame.bars->GetPopupWindows().empty();
    }));
}

// Runs a check once, from inside a menu's own message loop.
std::function<void()>& PendingCheck() {
    // A timer callback is a plain function and can't capture anything, so the check reaches it
    // through this one shared slot. Only one check can wait at a time.
    static std::function<void()> check;
    return check;
}

// The timer is stopped before the check runs, because checks pump messages themselves and a
// further tick would call this function again from inside them.
void RunPendingCheck(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    std::function<void()> check = std::move(PendingCheck());
    // A moved-from std::function has an unspecified value, so the slot is emptied explicitly; a
    // tick that was already queued then finds nothing to run.
    PendingCheck() = nullptr;
    if (check) {
        check();
    }
}

TEST(X11PopupsTest, AContextMenuOfASmallDialogReachesBeyondItAndTakesTheKeys) {
    ONDREL_REQUIRE_XSERVER();
    HWND dialog = x11test::MakeRecordingWindow(u"small", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                               x11test::kScreen.right - 200,
                                               x11test::kScreen.bottom - 100, 160, 60);
    const unsigned long dialogXid = X11WindowOf(dialog);
    ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(dialogXid); }));
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 32800, u"&Open");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    for (UINT id = 32801; id <= 32806; ++id) {
        // The label's digit is the identifier's last one: 32801 % 10 is 1 and gives "Item 1", and
        // so on up to "Item 6" for 32806.
        AppendMenuW(menu, MF_STRING, id,
                    (u"Item " + std::u16string(1, static_cast<char16_t>(u'0' + id % 10))).c_str());
    }
    // FALSE means that 32800 is a command identifier, not a position in the menu.
    SetMenuDefaultItem(menu, 32800, FALSE);

    bool checked = false;
    PendingCheck() = [&] {
        // GetLastActivePopup returns the window itself when it has no pop-up, hence the
        // comparison. A failed ASSERT leaves only this lambda, so checked stays false and the
        // test's end reports that too.
        const HWND popup = GetLastActivePopup(dialog);
        ASSERT_NE(popup, dialog);
        x11test::PumpUntil([&] { return ShownOnServer(popup).viewable; });
        x11test::PumpUntil([] { return false; }, std::chrono::milliseconds(100));
        const ShownPopup shown = ShownOnServer(popup);
        ExpectShownWhole(shown);
        const RECT dialogArea = x11test::ServerGeometry(dialogXid);
        EXPECT_TRUE(shown.geometry.top < dialogArea.top ||
                    shown.geometry.bottom > dialogArea.bottom)
            << "the menu reaches beyond the dialog";
        // Eight entries, counting the separator, need more height than the 60-pixel dialog has, so
        // a menu confined to the dialog would fail here.
        EXPECT_GT(shown.geometry.bottom - shown.geometry.top, dialogArea.bottom - dialogArea.top);
        Screenshot(RECT{x11test::kScreen.right - 300, x11test::kScreen.bottom - 260,
                        x11test::kScreen.right, x11test::kScreen.bottom},
                   "x11_context_menu.png");
        checked = true;
        // The keys go to the menu while it holds the keyboard.
        x11test::PressKeysym(XK_Escape, true);
        x11test::PressKeysym(XK_Escape, false);
    };
    // The timer must start before TrackPopupMenu, which doesn't return until the menu closes; the
    // menu's own loop then dispatches the tick that runs the check.
    SetTimer(nullptr, 0, 20, &RunPendingCheck);
    POINT point{120, 30};
    ClientToScreen(dialog, &point);
    // With TPM_RETURNCMD the result is the chosen item's identifier, and 0 means that nothing was
    // chosen, which is what Escape must lead to.
    EXPECT_EQ(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, 0, dialog, nullptr),
        0);
    EXPECT_TRUE(checked);
    // The menu was never attached to a window, so no window frees it and the test has to.
    DestroyMenu(menu);
    DestroyWindow(dialog);
}

TEST(X11PopupsTest, AltSpaceOpensTheFramesSystemMenuWithTheProgramsItems) {
    ONDREL_REQUIRE_XSERVER();
    if (x11test::Server().windowManager) {
        // A window manager takes the key for a window menu of its own; the program never
        // sees it.
        GTEST_SKIP() << "the window manager takes Alt+Space";
    }
    BarsFrame frame(x11test::kScreen.right - 220, x11test::kScreen.bottom - 90, 220, 90);
    const unsigned long xid = X11WindowOf(frame.window);
    ASSERT_TRUE(frame.PumpUntil([&] { return x11test::IsMappedOnServer(xid); }));
    // Without a window manager nobody hands out the focus, so the test sets it. The window must be
    // viewable by now, or the server answers with a BadMatch error; the flush sends the request at
    // once.
    XSetInputFocus(x11test::Server().peer, xid, RevertToParent, CurrentTime);
    XFlush(x11test::Server().peer);
    ASSERT_TRUE(frame.PumpUntil([&] { return GetFocus() == frame.window; }));
    constexpr UINT kAlwaysOnTop = 32903;
    HMENU menu = GetSystemMenu(frame.window, FALSE);
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_ID | MIIM_STRING;
    item.wID = kAlwaysOnTop;
    item.dwTypeData = const_cast<char16_t*>(u"&Always on Top");
    // TRUE makes the number a position: one less than the count puts the new item just before the
    // last one, which stays last.
    InsertMenuItemW(menu, GetMenuItemCount(menu) - 1, TRUE, &item);

    bool checked = false;
    PendingCheck() = [&] {
        const HWND popup = GetLastActivePopup(frame.window);
        ASSERT_NE(popup, frame.window);
        x11test::PumpUntil([&] { return ShownOnServer(popup).viewable; });
        x11test::PumpUntil([] { return false; }, std::chrono::milliseconds(100));
        ExpectShownWhole(ShownOnServer(popup));
        Screenshot(RECT{x11test::kScreen.right - 300, x11test::kScreen.bottom - 260,
                        x11test::kScreen.right, x11test::kScreen.bottom},
                   "x11_system_menu.png");
        checked = true;
        // The letter is the mnemonic marked by the ampersand in "&Always on Top", so it runs the
        // item and ends the menu.
        x11test::PressKeysym(XK_a, true);
        x11test::PressKeysym(XK_a, false);
    };
    SetTimer(nullptr, 0, 20, &RunPendingCheck);
    x11test::PressKeysym(XK_Alt_L, true);
    x11test::PressKeysym(XK_space, true);
    x11test::PressKeysym(XK_space, false);
    x11test::PressKeysym(XK_Alt_L, false);
    // A system menu's item arrives as WM_SYSCOMMAND, not WM_COMMAND, so Commanded can't be used
    // here.
    EXPECT_TRUE(frame.PumpUntil([&] {
        return std::any_of(Recorded().begin(), Recorded().end(), [&](const auto& seen) {
            return seen.window == frame.window && seen.message == WM_SYSCOMMAND &&
                   seen.wParam == kAlwaysOnTop;
        });
    }));
    EXPECT_TRUE(checked);
}

TEST(X11PopupsTest, ADroppedListAndATipAtTheScreensCornerShowWhole) {
    ONDREL_REQUIRE_XSERVER();
    InitCommonControls();
    HWND frame = x11test::MakeRecordingWindow(u"controls", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                              x11test::kScreen.right - 170,
                                              x11test::kScreen.bottom - 70, 170, 70);
    ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(X11WindowOf(frame)); }));
    HWND combo = CreateWindowExW(0, WC_COMBOBOX, u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10,
                                 15, 150, 120, frame, nullptr, nullptr, nullptr);
    // The combo box has no CBS_SORT, so entries keep this order and index 2 is "Xterm".
    for (const char16_t* text : {u"VT100", u"VT220", u"Xterm", u"Linux console"}) {
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    const HWND list = GetLastActivePopup(frame);
    ASSERT_NE(list, frame);
    ASSERT_TRUE(x11test::PumpUntil([&] { return ShownOnServer(list).viewable; }));
    x11test::PumpUntil([] { return false; }, std::chrono::milliseconds(100));
    const ShownPopup dropped = ShownOnServer(list);
    ExpectShownWhole(dropped);
    RECT field{};
    GetWindowRect(combo, &field);
    RECT listWindow{};
    GetWindowRect(list, &listWindow);
    // The frame ends at the screen's bottom, so the list has to open upwards, with its bottom edge
    // meeting the field's top exactly.
    EXPECT_EQ(listWindow.bottom, field.top) << "above its field";
    Screenshot(RECT{x11test::kScreen.right - 260, x11test::kScreen.bottom - 200,
                    x11test::kScreen.right, x11test::kScreen.bottom},
               "x11_dropped_list.png");
    // A user's click on its third entry picks it.
    ClickAt(POINT{
        (dropped.geometry.left + dropped.geometry.right) / 2,
        dropped.geometry.top + 1 + 2 * (dropped.geometry.bottom - dropped.geometry.top) / 4 + 4});
    // Four entries share the list's height, so the click, five pixels past the middle, falls in
    // the third. With a height of 66 it is 38 pixels down, and 16-pixel rows inside a one-pixel
    // border put the third at 33 to 48.
    EXPECT_TRUE(x11test::PumpUntil([&] { return SendMessageW(combo, CB_GETCURSEL, 0, 0) == 2; }));
    EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));

    HWND tip =
        CreateWindowExW(0, TOOLTIPS_CLASS, u"", 0, 0, 0, 0, 0, frame, nullptr, nullptr, nullptr);
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    // With TTF_IDISHWND, uId holds a window's handle, so the tool is the whole combo box and needs
    // no rectangle.
    info.uFlags = TTF_IDISHWND;
    info.hwnd = frame;
    info.uId = reinterpret_cast<UINT_PTR>(combo);
    info.lpszText = const_cast<char16_t*>(u"The emulation of the session's terminal");
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 10);
    // The tool was added without TTF_SUBCLASS, so the tip sees no mouse messages by itself; this
    // hand-made move, relayed to it, starts the shortened 10 ms delay.
    MSG move{combo, WM_MOUSEMOVE, 0, MAKELPARAM(140, 10), 0, {}};
    SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
    ASSERT_TRUE(x11test::PumpUntil([&] { return ShownOnServer(tip).viewable; }));
    x11test::PumpUntil([] { return false; }, std::chrono::milliseconds(100));
    ExpectShownWhole(ShownOnServer(tip));
    Screenshot(RECT{x11test::kScreen.right - 300, x11test::kScreen.bottom - 120,
                    x11test::kScreen.right, x11test::kScreen.bottom},
               "x11_tooltip.png");
    DestroyWindow(tip);
    DestroyWindow(frame);
}

TEST(X11PopupsTest, ALongDroppedListScrollsByItsBarAndAClickPicksWhatShows) {
    ONDREL_REQUIRE_XSERVER();
    InitCommonControls();
    HWND frame = x11test::MakeRecordingWindow(u"long list", WS_POPUP | WS_CAPTION | WS_VISIBLE, 200,
                                              200, 200, 60);
    ASSERT_TRUE(x11test::PumpUntil([&] { return x11test::IsMappedOnServer(X11WindowOf(frame)); }));
    HWND combo =
        CreateWindowExW(0, WC_COMBOBOX, u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL,
                        10, 15, 150, 200, frame, nullptr, nullptr, nullptr);
    for (int index = 1; index <= 12; ++index) {
        // '@' comes just before 'A' in the character set, so 1 gives "Session A" and 12 gives
        // "Session L".
        const std::u16string text =
            u"Session " + std::u16string(1, static_cast<char16_t>(u'@' + index));
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    const HWND list = GetLastActivePopup(frame);
    ASSERT_NE(list, frame);
    ASSERT_TRUE(x11test::PumpUntil([&] { return ShownOnServer(list).viewable; }));
    // A user's two clicks on the bar's down arrow scroll it by two items.
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof(bar);
    ASSERT_TRUE(GetScrollBarInfo(list, OBJID_VSCROLL, &bar));
    // The scroll bar's rectangle is already in screen coordinates. Half an arrow's length up from
    // its bottom is the arrow's middle: 8 pixels for a 16-pixel arrow.
    const POINT arrow{(bar.rcScrollBar.left + bar.rcScrollBar.right) / 2,
                      bar.rcScrollBar.bottom - bar.dxyLineButton / 2};
    ClickAt(arrow);
    ClickAt(arrow);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    EXPECT_TRUE(x11test::PumpUntil([&] {
        GetScrollInfo(list, SB_VERT, &info);
        return info.nPos == 2;
    }));
    EXPECT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0)) << "the bar's clicks keep it open";
    x11test::PumpUntil([] { return false; }, std::chrono::milliseconds(100));
    RECT shown{};
    GetWindowRect(list, &shown);
    Screenshot(RECT{shown.left - 20, shown.top - 40, shown.right + 20, shown.bottom + 10},
               "x11_long_dropped_list.png");
    // The first item shown is the third: a click there picks it.
    ClickAt(POINT{shown.left + 30, shown.top + 1 + 8});
    // The click is nine pixels below the list's top, inside its first row. Scrolled by two, that
    // row holds index 2; a list that ignored its scroll position would pick index 0, which was
    // already selected.
    EXPECT_TRUE(x11test::PumpUntil([&] { return SendMessageW(combo, CB_GETCURSEL, 0, 0) == 2; }));
    EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    DestroyWindow(frame);
}

}  // namespace
}  // namespace platform
