// Help requests: F1 in a window that leaves the key to the default procedure asks for help
// about it, with the nearest help context id, and the request climbs to a window that
// answers it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/threads.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_help.h"
#include "platform/window/window_input.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_styles.h"
#include "platform/window/window_test_hooks.h"

namespace platform {
namespace {

std::vector<std::string> helpSeen;
HWND keyKeeper = nullptr;  // a window that handles its keys itself (a terminal, say)

LRESULT HelpTestProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HELP && GetParent(window) == nullptr) {
        const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
        helpSeen.push_back("help item " + std::to_string(info->iCtrlId) + " context " +
                           std::to_string(info->dwContextId) +
                           (info->hItemHandle == GetFocus() ? " focused" : ""));
        return TRUE;
    }
    if (message == WM_KEYDOWN && window == keyKeeper) {
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void Press(int key, int modifier = 0) {
    if (modifier != 0) {
        InjectKeyInput(GetCurrentThreadId(), modifier, true);
    }
    InjectKeyInput(GetCurrentThreadId(), key, true);
    InjectKeyInput(GetCurrentThreadId(), key, false);
    if (modifier != 0) {
        InjectKeyInput(GetCurrentThreadId(), modifier, false);
    }
    PumpUntilIdle();
}

TEST(WindowHelpTest, F1AsksTheNearestWindowThatAnswersWithTheNearestContext) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &HelpTestProcedure;
    windowClass.lpszClassName = u"HelpTestWindow";
    RegisterClassW(&windowClass);
    HWND top = CreateWindowExW(0, u"HelpTestWindow", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                               300, 200, nullptr, nullptr, nullptr, nullptr);
    HWND panel = CreateWindowExW(0, u"HelpTestWindow", u"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100,
                                 top, reinterpret_cast<HMENU>(UINT_PTR{10}), nullptr, nullptr);
    HWND field = CreateWindowExW(0, u"HelpTestWindow", u"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20,
                                 panel, reinterpret_cast<HMENU>(UINT_PTR{11}), nullptr, nullptr);
    keyKeeper = CreateWindowExW(0, u"HelpTestWindow", u"", WS_CHILD | WS_VISIBLE, 0, 30, 50, 20,
                                panel, reinterpret_cast<HMENU>(UINT_PTR{12}), nullptr, nullptr);
    ASSERT_TRUE(SetWindowContextHelpId(panel, 500));
    EXPECT_EQ(GetWindowContextHelpId(panel), 500u);
    EXPECT_EQ(GetWindowContextHelpId(field), 0u);

    SetFocus(field);
    Press(VK_F1);              // the panel's context: the field has none
    Press(VK_F1, VK_CONTROL);  // not a help request
    SetWindowContextHelpId(field, 600);
    Press(VK_F1);  // the field's own
    SetFocus(keyKeeper);
    Press(VK_F1);  // its keys are its own: no help
    EXPECT_EQ(helpSeen, (std::vector<std::string>{"help item 11 context 500 focused",
                                                  "help item 11 context 600 focused"}));
    EXPECT_FALSE(SetWindowContextHelpId(reinterpret_cast<HWND>(UINT_PTR{0xBAD}), 1));
    DestroyWindow(top);
    keyKeeper = nullptr;
}

}  // namespace
}  // namespace platform
