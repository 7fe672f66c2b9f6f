// The system menu: each window's copy of the standard items, changed and reverted, opened
// by Alt+Space and by the icon of a caption we draw, its items kept in step with the
// window, and the chosen item carried out through WM_SYSCOMMAND, by the responder and by a
// user's keys.
#include "platform/commandbars/system_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/commandbars/menus.h"
#include "platform/errors.h"
#include "platform/framework/modal_responder.h"
#include "platform/threads.h"
#include "platform/window/message_queue.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_styles.h"
#include "platform/window/window_test_hooks.h"

namespace platform {
namespace {

// The program's own item. Its number lies below the SC_ commands, which start at 61440, so it
// cannot be mistaken for one of them in WM_SYSCOMMAND.
constexpr UINT kAlwaysOnTop = 32903;

// The window and lParam are kept as well, since the high word of lParam is what tells a system
// menu from an ordinary pop-up in WM_INITMENUPOPUP.
struct SeenMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<SeenMessage>& SystemMenuSeen() {
    static std::vector<SeenMessage> seen;
    return seen;
}

// Records first and passes everything on afterwards. DefWindowProcW does the real work of opening
// the menu and carrying out the choice, so a command such as SC_CLOSE is noted before the window
// is gone.
LRESULT SystemMenuOwnerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITMENUPOPUP || message == WM_SYSCOMMAND) {
        SystemMenuSeen().push_back({window, message, wParam, lParam});
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class SystemMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallSystemMenu();
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &SystemMenuOwnerProcedure;
        windowClass.lpszClassName = u"SystemMenuTestWindow";
        RegisterClassW(&windowClass);
        SystemMenuSeen().clear();
        // The responder reads answer at the moment a menu opens, so a test sets it before it
        // pumps. It captures the test object and must not outlive it; TearDown puts the previous
        // one back.
        previous_ = SetModalResponder([this](const ModalPrompt& prompt) -> std::optional<int> {
            prompts.push_back(prompt);
            return answer;
        });
    }
    void TearDown() override {
        SetModalResponder(previous_);
        for (HWND window : windows_) {
            // A window may be gone already, closed by the test itself or destroyed together with
            // its parent, which stands earlier in the list.
            if (IsWindow(window) != FALSE) {
                DestroyWindow(window);
            }
        }
    }
    HWND Make(DWORD style, HWND parent = nullptr) {
        HWND window = CreateWindowExW(0, u"SystemMenuTestWindow", u"Session", style | WS_VISIBLE,
                                      40, 40, 300, 200, parent, nullptr, nullptr, nullptr);
        windows_.push_back(window);
        // Injected keys go to the window with the focus, so the window made last is the one that
        // gets Alt+Space.
        SetFocus(window);
        return window;
    }
    // Space goes down and up while Alt is held, and Alt is released last, so no key stays down for
    // the next press. The keys are only queued here; nothing happens until the test pumps.
    static void PressAltSpace() {
        const DWORD thread = GetCurrentThreadId();
        InjectKeyInput(thread, VK_MENU, true);
        InjectKeyInput(thread, VK_SPACE, true);
        InjectKeyInput(thread, VK_SPACE, false);
        InjectKeyInput(thread, VK_MENU, false);
    }
    static std::vector<SeenMessage> Seen(UINT message) {
        std::vector<SeenMessage> found;
        for (const SeenMessage& seen : SystemMenuSeen()) {
            if (seen.message == message) {
                found.push_back(seen);
            }
        }
        return found;
    }

    std::vector<ModalPrompt> prompts;
    std::optional<int> answer = 0;  // 0: cancelled

private:
    ModalResponder previous_;
    std::vector<HWND> windows_;
};

TEST_F(SystemMenuTest, EachWindowHasItsOwnCopyThatRevertBringsBack) {
    HWND window = Make(WS_OVERLAPPEDWINDOW);
    HMENU menu = GetSystemMenu(window, FALSE);
    ASSERT_NE(menu, nullptr);
    // The 0 is the ID that a separator reports; it stands just before Close.
    const UINT standard[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE};
    ASSERT_EQ(GetMenuItemCount(menu), 7);
    for (int at = 0; at < 7; ++at) {
        EXPECT_EQ(GetMenuItemID(menu, at), standard[at]) << at;
    }
    EXPECT_EQ(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) & MF_DEFAULT, MF_DEFAULT);

    // The program's items stay in the copy until it is reverted.
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_ID | MIIM_STRING;
    item.wID = kAlwaysOnTop;
    item.dwTypeData = const_cast<char16_t*>(u"&Always on Top");
    // Position 6 was that of Close, so the new item goes between the separator and Close, and the
    // count rises from 7 to 8.
    ASSERT_TRUE(InsertMenuItemW(menu, 6, TRUE, &item));
    EXPECT_EQ(GetSystemMenu(window, FALSE), menu);
    EXPECT_EQ(GetMenuItemCount(menu), 8);
    EXPECT_NE(GetSystemMenu(Make(WS_OVERLAPPEDWINDOW), FALSE), menu) << "one copy a window";

    // Reverting returns no menu and destroys the old copy, so a caller has to drop its handle and
    // ask again with FALSE for a fresh one.
    EXPECT_EQ(GetSystemMenu(window, TRUE), nullptr);
    EXPECT_FALSE(IsMenu(menu));
    HMENU fresh = GetSystemMenu(window, FALSE);
    EXPECT_EQ(GetMenuItemCount(fresh), 7);
    EXPECT_EQ(GetMenuState(fresh, kAlwaysOnTop, MF_BYCOMMAND), static_cast<UINT>(-1));

    // The copy goes with its window.
    DestroyWindow(window);
    // Another window asks for its menu before the old copy is checked, so the test does not claim
    // that the copy is gone the moment DestroyWindow returns.
    GetSystemMenu(Make(WS_OVERLAPPEDWINDOW), FALSE);
    EXPECT_FALSE(IsMenu(fresh));
    EXPECT_EQ(GetSystemMenu(window, FALSE), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(SystemMenuTest, AltSpaceOpensItWithTheStandardItemsInStepAndSendsTheChoice) {
    // The style has no sizing frame and no maximise box, which is why Size and Maximize are
    // expected greyed below. Restore is greyed because the window is neither minimised nor
    // maximised.
    HWND window = Make(WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    HMENU menu = GetSystemMenu(window, FALSE);
    AppendMenuW(menu, MF_STRING, kAlwaysOnTop, u"&Always on Top");
    answer = kAlwaysOnTop;
    PressAltSpace();
    PumpUntilIdle();

    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].kind, ModalPrompt::Kind::PopupMenu);
    EXPECT_EQ(prompts[0].window, window);
    EXPECT_NE(prompts[0].text.find(u"61536 Close\n"), std::u16string::npos) << "the default item";
    const auto init = Seen(WM_INITMENUPOPUP);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].wParam, reinterpret_cast<WPARAM>(menu));
    EXPECT_EQ(HIWORD(init[0].lParam), TRUE) << "marked as the system menu";
    const auto commands = Seen(WM_SYSCOMMAND);
    // Opening and choosing are two separate commands: SC_KEYMENU from the keys, then the picked
    // item, sent with the program's own ID.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].wParam, SC_KEYMENU);
    EXPECT_EQ(commands[1].wParam, WPARAM{kAlwaysOnTop});

    // Neither sizable nor with a maximise box, and shown normally.
    const struct {
        UINT command;
        bool greyed;
    } states[] = {{SC_RESTORE, true},   {SC_MOVE, false},    {SC_SIZE, true},
                  {SC_MINIMIZE, false}, {SC_MAXIMIZE, true}, {SC_CLOSE, false}};
    for (const auto& state : states) {
        EXPECT_EQ((GetMenuState(menu, state.command, MF_BYCOMMAND) & MF_GRAYED) != 0, state.greyed)
            << state.command;
    }

    // A greyed item is not carried out; Close closes the window through DefWindowProc.
    SystemMenuSeen().clear();
    answer = static_cast<int>(SC_SIZE);
    PressAltSpace();
    PumpUntilIdle();
    EXPECT_EQ(Seen(WM_SYSCOMMAND).size(), 1u) << "SC_KEYMENU alone";
    answer = static_cast<int>(SC_CLOSE);
    PressAltSpace();
    PumpUntilIdle();
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(SystemMenuTest, OnlyWindowsWithASystemMenuOpenOne) {
    // It has a caption but no WS_SYSMENU, so the keys find no menu to open and the responder is
    // not asked.
    HWND plain = Make(WS_OVERLAPPED | WS_CAPTION);
    PressAltSpace();
    PumpUntilIdle();
    EXPECT_TRUE(prompts.empty());

    // From a child with the focus, Alt+Space opens the top-level window's menu.
    HWND frame = Make(WS_OVERLAPPEDWINDOW);
    // Making the child gives it the focus, so the keys arrive at view, while the prompt must name
    // frame.
    HWND view = Make(WS_CHILD, frame);
    ASSERT_EQ(GetFocus(), view);
    PressAltSpace();
    PumpUntilIdle();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].window, frame);
    (void)plain;
}

TEST_F(SystemMenuTest, TheIconOfADrawnCaptionOpensIt) {
    HWND parent = Make(WS_OVERLAPPEDWINDOW);
    HWND child = Make(WS_CHILD | WS_CAPTION | WS_SYSMENU, parent);
    // The caption lies above the client area; its icon is its left end.
    InjectMouseInput(child, WM_LBUTTONDOWN, 60, -10);
    InjectMouseInput(child, WM_LBUTTONUP, 60, -10);
    PumpUntilIdle();
    EXPECT_TRUE(prompts.empty()) << "the caption beside the icon";
    // The height is the same as before and only x changes, from 60 to 5, so the place along the
    // caption alone decides. The negative y lies above the client area.
    InjectMouseInput(child, WM_LBUTTONDOWN, 5, -10);
    InjectMouseInput(child, WM_LBUTTONUP, 5, -10);
    PumpUntilIdle();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].window, child);
    const auto commands = Seen(WM_SYSCOMMAND);
    ASSERT_FALSE(commands.empty());
    // Being the first command seen, it also shows that the click beside the icon sent no
    // WM_SYSCOMMAND at all.
    EXPECT_EQ(commands[0].wParam, SC_MOUSEMENU);
}

TEST_F(SystemMenuTest, AUserPicksAnItemByItsMnemonic) {
    // Takes out the responder that SetUp installed, so the menu runs its own loop and reads the
    // keys. TearDown still restores the one from before the test.
    SetModalResponder({});
    HWND window = Make(WS_OVERLAPPEDWINDOW);
    PressAltSpace();
    // C is queued before anything is pumped and waits there until the menu opened by Alt+Space
    // reads it as the mnemonic of Close.
    InjectKeyInput(GetCurrentThreadId(), 'C', true);
    InjectKeyInput(GetCurrentThreadId(), 'C', false);
    PumpUntilIdle();
    EXPECT_FALSE(IsWindow(window)) << "Close chosen";
}

}  // namespace
}  // namespace platform
