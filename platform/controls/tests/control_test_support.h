// What the control tests share: a parent window that records the notifications its
// controls send (one line each) and can answer WM_NOTIFY, and helpers that create a
// control and drive it with injected keys and clicks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/controls/common_controls.h"
#include "platform/controls/tree_view.h"
#include "platform/framework/framework_messages.h"
#include "platform/threads.h"
#include "platform/window/window.h"
#include "platform/window/window_test_hooks.h"

namespace platform::test {

// Records WM_COMMAND as "command ID CODE" and WM_NOTIFY as "notify ID CODE" (the code as
// a signed number), after which `answer` (when set) gives the reply to the notification.
class NotificationRecorder {
public:
    NotificationRecorder() {
        InitCommonControls();
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &NotificationRecorder::Procedure;
        windowClass.lpszClassName = u"ControlsTestParent";
        RegisterClassW(&windowClass);
        current_ = this;
        parent =
            CreateWindowExW(0, u"ControlsTestParent", u"parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
    }
    ~NotificationRecorder() {
        DestroyWindow(parent);
        current_ = nullptr;
    }
    NotificationRecorder(const NotificationRecorder&) = delete;
    NotificationRecorder& operator=(const NotificationRecorder&) = delete;

    HWND Create(const char16_t* className, DWORD style, int width, int height,
                const char16_t* text = u"", UINT id = 100, int x = 10, int y = 10) {
        HWND control =
            CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height,
                            parent, reinterpret_cast<HMENU>(UINT_PTR{id}), nullptr, nullptr);
        // Creation order is z-order (and so the order of groups), as in a dialog.
        SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return control;
    }

    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(lines);
        return taken;
    }

    HWND parent = nullptr;
    std::vector<std::string> lines;
    std::function<LRESULT(NMHDR*)> answer;

private:
    static LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (current_ != nullptr && message == WM_COMMAND) {
            current_->lines.push_back("command " + std::to_string(LOWORD(wParam)) + " " +
                                      std::to_string(HIWORD(wParam)));
            return 0;
        }
        if (current_ != nullptr && message == WM_NOTIFY) {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            current_->lines.push_back("notify " + std::to_string(header->idFrom) + " " +
                                      std::to_string(static_cast<int>(header->code)));
            return current_->answer ? current_->answer(header) : 0;
        }
        if (current_ != nullptr && message == WM_CONTEXTMENU) {
            current_->lines.push_back("contextmenu");
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    static inline NotificationRecorder* current_ = nullptr;
};

// Input as a user gives it, handled before the call returns.
inline void PressKey(int key) {
    InjectKeyInput(GetCurrentThreadId(), key, true);
    InjectKeyInput(GetCurrentThreadId(), key, false);
    PumpUntilIdle();
}
inline void HoldKey(int key, bool down) {
    InjectKeyInput(GetCurrentThreadId(), key, down);
    PumpUntilIdle();
}
inline void TypeText(const std::string& text) {
    for (char character : text) {
        const bool upper = character >= 'A' && character <= 'Z';
        const int key = character >= 'a' && character <= 'z' ? character - 'a' + 'A'
                        : character == ' '                   ? VK_SPACE
                                                             : character;
        if (upper) {
            HoldKey(VK_SHIFT, true);
        }
        PressKey(key);
        if (upper) {
            HoldKey(VK_SHIFT, false);
        }
    }
}
inline void Click(HWND window, int x, int y, UINT down = WM_LBUTTONDOWN) {
    InjectMouseInput(window, down, x, y);
    InjectMouseInput(window, down + 1, x, y);
    PumpUntilIdle();
}

inline std::u16string TextOf(HWND window) {
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}
// Adds a tree item with that label as the parent's last child; its handle.
inline HTREEITEM InsertTreeItem(HWND tree, HTREEITEM parent, std::u16string text) {
    TVINSERTSTRUCTW record{};
    record.hParent = parent;
    record.hInsertAfter = TVI_LAST;
    record.item.mask = TVIF_TEXT;
    record.item.pszText = text.data();
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&record)));
}

inline std::string Narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

// The dropped list of a combo box: the visible pop-up beside the test's parent window.
inline HWND DroppedListOf(HWND parent) {
    for (HWND candidate = GetWindow(parent, GW_HWNDFIRST); candidate != nullptr;
         candidate = GetWindow(candidate, GW_HWNDNEXT)) {
        if ((GetWindowLongPtrW(candidate, GWL_STYLE) & WS_POPUP) != 0 &&
            IsWindowVisible(candidate) && candidate != parent) {
            return candidate;
        }
    }
    return nullptr;
}

}  // namespace platform::test
