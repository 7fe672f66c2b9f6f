// Menus as handles: built by calls or loaded from a resource, changed item by item, and
// tracked as pop-up windows with their own state, answered by the responder or by a user's
// buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bars_test_support.h"
#include "platform/commandbars/bar_metrics.h"
#include "platform/commandbars/menus.h"
#include "platform/errors.h"
#include "platform/framework/modal_responder.h"
#include "platform/window/virtual_keys.h"

namespace platform {
namespace {

// The flags decide whether item is a position or a command. The text comes back as stored, with
// ampersands and any tab and shortcut, cut to 63 characters by the buffer.
std::u16string TextOf(HMENU menu, UINT item, UINT flags) {
    char16_t text[64] = {};
    GetMenuStringW(menu, item, text, 64, flags);
    return text;
}

// One pair of menus goes through its whole life here, so each block relies on the items and states
// left by the block before.
TEST(MenuHandles, ItemsAreBuiltChangedAndFoundThroughSubMenus) {
    HMENU menu = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(sub, MF_STRING, 20, u"&Inner"));
    ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 10, u"&Open"));
    ASSERT_TRUE(AppendMenuW(menu, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"&More"));
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    // The mask names the fields that the call reads; whatever else is in the structure is ignored.
    info.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE;
    info.wID = 11;
    info.fState = MFS_CHECKED;
    info.dwTypeData = const_cast<char16_t*>(u"Copy Shor&tcut");
    // TRUE makes the 2 a position. The new item goes in before the pop-up, which moves from 2 to
    // 3, giving Open, separator, Copy Shortcut, More. The later checks by position count on this
    // order.
    ASSERT_TRUE(InsertMenuItemW(menu, 2, TRUE, &info));

    EXPECT_EQ(GetMenuItemCount(menu), 4);
    EXPECT_EQ(GetMenuItemID(menu, 0), 10u);
    EXPECT_EQ(GetMenuItemID(menu, 1), 0u) << "a separator";
    EXPECT_EQ(GetMenuItemID(menu, 3), static_cast<UINT>(-1)) << "a pop-up";
    EXPECT_EQ(GetSubMenu(menu, 3), sub);
    EXPECT_EQ(TextOf(menu, 2, MF_BYPOSITION), u"Copy Shor&tcut");

    // By command, items are found in sub-menus too.
    EXPECT_EQ(CheckMenuItem(menu, 20, MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(menu, 20, MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(EnableMenuItem(menu, 10, MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
    EXPECT_EQ(GetMenuState(menu, 10, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(GetMenuState(menu, 3, MF_BYPOSITION), MF_POPUP);
    ASSERT_TRUE(SetMenuDefaultItem(menu, 11, FALSE));
    EXPECT_EQ(GetMenuState(menu, 11, MF_BYCOMMAND), MF_CHECKED | MF_DEFAULT);
    // The structure still holds ID 11 and the checked state from the insertion. Narrowing the mask
    // to the string keeps both from being written to item 10.
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<char16_t*>(u"&Connect Sessions");
    ASSERT_TRUE(SetMenuItemInfoW(menu, 10, FALSE, &info));
    EXPECT_EQ(TextOf(menu, 10, MF_BYCOMMAND), u"&Connect Sessions");

    // What is not there.
    EXPECT_EQ(CheckMenuItem(menu, 99, MF_CHECKED), static_cast<DWORD>(-1));
    EXPECT_EQ(GetLastError(), ERROR_MENU_ITEM_NOT_FOUND);
    EXPECT_EQ(GetSubMenu(menu, 9), nullptr);
    EXPECT_FALSE(AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"again"))
        << "a sub-menu belongs to one item";

    // RemoveMenu gives a sub-menu back; DeleteMenu and DestroyMenu destroy what they hold.
    ASSERT_TRUE(DeleteMenu(menu, 20, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(sub), 0);
    // After this the sub-menu belongs to no item, and destroying the parent would not take it
    // along. Appending it again hands it back, which is why DestroyMenu then ends both handles.
    ASSERT_TRUE(RemoveMenu(menu, 3, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(sub));
    ASSERT_TRUE(AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"&Back"));
    ASSERT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(IsMenu(sub));
    EXPECT_EQ(GetMenuItemCount(menu), -1);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
    EXPECT_FALSE(DestroyMenu(menu));
}

TEST(MenuHandles, LoadMenuMakesTheMenusOfAResource) {
    test::BarsFixture fixture;  // registers the resources
    HMENU bar = LoadMenuW(nullptr, MAKEINTRESOURCEW(IDR_BARS));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(GetMenuItemCount(bar), 4);
    EXPECT_EQ(TextOf(bar, 1, MF_BYPOSITION), u"&Edit");
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(GetMenuItemCount(file), 6);
    EXPECT_EQ(TextOf(file, ID_CONNECT, MF_BYCOMMAND), u"&Connect...\tAlt+C");
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), MF_SEPARATOR);
    HMENU recent = GetSubMenu(file, 3);
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(GetMenuItemID(recent, 0), static_cast<UINT>(ID_RECENT_FIRST));
    // Destroying the bar reaches down two levels, through the File menu to the sub-menu inside it,
    // so handles got from GetSubMenu must not be used afterwards.
    DestroyMenu(bar);
    EXPECT_FALSE(IsMenu(recent));

    EXPECT_EQ(LoadMenuW(nullptr, MAKEINTRESOURCEW(4711)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

// An owner that records the menu notifications and commands it is given.
struct MenuOwner {
    // Only the message and its wParam are kept: the menu handle for WM_INITMENUPOPUP, the command
    // for WM_COMMAND. WM_APP lets a test inject input while TrackPopupMenu is still running, since
    // that call does not return until the menu ends.
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_INITMENUPOPUP || message == WM_COMMAND) {
            Seen().push_back({message, wParam});
        }
        if (message == WM_APP) {
            // Inside the menu's loop: the right button on the second item of the pop-up.
            const HWND popup = GetLastActivePopup(window);
            const int line = BarTextHeight() + 8;
            // Aims at the middle of the second line, below a 2 pixel edge. With a text height of
            // 16 a line is 24 high, the second one spans 26 to 50, and y is 2 + 24 + 12 = 38. The
            // sum has to follow the pop-up's real layout.
            const int y = 2 + line + line / 2;
            InjectMouseInput(popup, WM_RBUTTONDOWN, 30, y);
            InjectMouseInput(popup, WM_RBUTTONUP, 30, y);
            // Should the button not pick, Escape ends the menu instead of leaving it open.
            InjectKeyInput(GetCurrentThreadId(), VK_ESCAPE, true);
            InjectKeyInput(GetCurrentThreadId(), VK_ESCAPE, false);
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // The window procedure is static and has no object to write to, so the list is shared by all
    // owners and outlives each of them.
    static std::vector<std::pair<UINT, WPARAM>>& Seen() {
        static std::vector<std::pair<UINT, WPARAM>> seen;
        return seen;
    }
    MenuOwner() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &Procedure;
        windowClass.lpszClassName = u"MenuOwnerTestWindow";
        RegisterClassW(&windowClass);
        window = CreateWindowExW(0, u"MenuOwnerTestWindow", u"", WS_OVERLAPPED | WS_VISIBLE, 100,
                                 100, 200, 100, nullptr, nullptr, nullptr, nullptr);
        // Cleared last, after the window exists, so a test starts with an empty list whatever
        // earlier tests or the creation itself recorded.
        Seen().clear();
    }
    ~MenuOwner() { DestroyWindow(window); }
    void Pump() {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
            DispatchMessageW(&message);
        }
    }
    HWND window;
};

TEST(MenuHandles, ATrackedMenuKeepsItsOwnStateAndAnswersThroughTheResponder) {
    test::BarsFixture resources;
    MenuOwner owner;
    // The loaded handle is only the holder; the context menu is its first sub-menu. The holder
    // must live as long as the context menu is used.
    HMENU loaded = LoadMenuW(nullptr, MAKEINTRESOURCEW(IDR_TERMINAL_CONTEXT));
    HMENU context = GetSubMenu(loaded, 0);
    EnableMenuItem(context, ID_EDIT_PASTE, MF_GRAYED);
    std::vector<ModalPrompt> prompts;
    int answer = ID_EDIT_PASTE;
    // The responder captures answer and prompts by reference, so assigning answer between calls
    // changes the next pick. It must be replaced before these locals go out of scope, which the
    // last line of the test does.
    ModalResponder previous = SetModalResponder([&](const ModalPrompt& prompt) {
        prompts.push_back(prompt);
        return std::optional<int>(answer);
    });
    EXPECT_EQ(TrackPopupMenu(context, TPM_RETURNCMD, 150, 150, 0, owner.window, nullptr), 0)
        << "a greyed item cannot be picked";
    answer = ID_EDIT_COPY;
    EXPECT_EQ(TrackPopupMenu(context, TPM_RETURNCMD, 150, 150, 0, owner.window, nullptr),
              static_cast<BOOL>(ID_EDIT_COPY));
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0].kind, ModalPrompt::Kind::PopupMenu);
    EXPECT_EQ(prompts[0].templateId, static_cast<UINT>(IDR_TERMINAL_CONTEXT));
    // One line for each item, with its command and its text. Paste is listed although it is
    // greyed, so a responder can name it and still have the pick refused.
    EXPECT_EQ(prompts[0].text, u"57634 Copy\n57637 Paste\n32825 Select All\n");
    owner.Pump();
    // One notice for each of the two calls, and no WM_COMMAND, because TPM_RETURNCMD hands the
    // choice to the caller alone.
    EXPECT_EQ(MenuOwner::Seen(), (std::vector<std::pair<UINT, WPARAM>>{
                                     {WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(context)},
                                     {WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(context)}}));

    // Without TPM_RETURNCMD the command goes to the owner; TPM_NONOTIFY sends no notice.
    MenuOwner::Seen().clear();
    // The responder still answers Copy, but without TPM_RETURNCMD the result says only that the
    // call succeeded; the command itself has to be pumped out of the queue.
    EXPECT_EQ(TrackPopupMenu(context, TPM_NONOTIFY, 150, 150, 0, owner.window, nullptr), TRUE);
    owner.Pump();
    EXPECT_EQ(MenuOwner::Seen(),
              (std::vector<std::pair<UINT, WPARAM>>{{WM_COMMAND, WPARAM{ID_EDIT_COPY}}}));

    EXPECT_FALSE(TrackPopupMenu(context, 0, 0, 0, 0, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    DestroyMenu(loaded);
    // Destroying the holder destroyed the context menu too, so this time the owner is valid and
    // the menu is what fails.
    EXPECT_FALSE(TrackPopupMenu(context, 0, 0, 0, 0, owner.window, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
    SetModalResponder(previous);
}

TEST(MenuHandles, AMenuTrackedWithTheRightButtonIsPickedWithIt) {
    MenuOwner owner;
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 32800, u"&Open");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, 32801, u"Copy Shor&tcut");
    SetMenuDefaultItem(menu, 32800, FALSE);
    // With an empty responder nobody answers for the user, so the menu opens as a window and runs
    // on injected input.
    ModalResponder previous = SetModalResponder({});
    // Posted before the menu is tracked, because the call blocks. The menu's own loop dispatches
    // the message, and by then there is a pop-up to click on.
    PostMessageW(owner.window, WM_APP, 0, 0);
    // The separator is thin: the second line is the second item.
    EXPECT_EQ(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, 120, 120, 0, owner.window, nullptr),
        32801);
    // The mouse capture must be released once the menu has ended, or later clicks would still go
    // to it.
    EXPECT_EQ(GetCapture(), nullptr);
    owner.Pump();
    SetModalResponder(previous);
    DestroyMenu(menu);
}

}  // namespace
}  // namespace platform
