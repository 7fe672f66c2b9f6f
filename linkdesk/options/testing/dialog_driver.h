// The dialog test kit's driver: a responder that drives a modal dialog step by step and
// answers its message boxes (keeping their texts) and common dialogs, keys typed into the
// running dialog and pumped as its own loop pumps them (with pre-translation, so the dialog
// keys work), and small readers of controls, for the tests of every dialog folder.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "linkdesk/options/property_tree_dialog.h"
#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/common_controls.h"
#include "platform/framework/modal_responder.h"
#include "platform/framework/win_thread.h"
#include "platform/framework/wnd.h"
#include "platform/threads.h"
#include "platform/window/message_queue.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_test_hooks.h"

namespace dialogtest {

// Dispatches what the thread can retrieve now as a dialog's loop does.
inline void PumpAsDialog() {
    platform::MSG message{};
    while (platform::PeekMessageW(&message, nullptr, 0, 0, platform::PM_REMOVE)) {
        if (!platform::AfxPreTranslateMessage(&message, platform::MSGF_DIALOGBOX)) {
            platform::TranslateMessage(&message);
            platform::DispatchMessageW(&message);
        }
    }
}

// Keys pressed together (the first held while the next go down), then pumped.
inline void PressKeys(std::initializer_list<int> keys) {
    const platform::DWORD thread = platform::GetCurrentThreadId();
    for (int key : keys) {
        platform::InjectKeyInput(thread, key, true);
    }
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
        platform::InjectKeyInput(thread, *key, false);
    }
    PumpAsDialog();
}

// Runs modal dialogs: `step` sees each dialog prompt (the dialog's window and the attempt)
// and answers with the button to press, or nothing to leave the dialog open. Message boxes
// are answered with `messageAnswer` and their texts kept; common dialogs (the colour
// chooser) with `commonAnswer` and `commonReply`, their initial values kept.
class DialogDriver {
public:
    using Step = std::function<std::optional<int>(platform::HWND dialog, int attempt)>;

    explicit DialogDriver(Step step) : step_(std::move(step)) {
        previous_ = platform::SetModalResponder([this](const platform::ModalPrompt& prompt) {
            if (prompt.kind == platform::ModalPrompt::Kind::Dialog) {
                PumpAsDialog();
                return step_(prompt.window, prompt.attempt);
            }
            if (prompt.kind == platform::ModalPrompt::Kind::CommonDialog) {
                commonDialogs.push_back(prompt.text);
                if (prompt.reply != nullptr) {
                    *prompt.reply = commonReply;
                }
                return std::optional<int>(commonAnswer);
            }
            messages.push_back(prompt.text);
            return std::optional<int>(messageAnswer);
        });
    }
    ~DialogDriver() { platform::SetModalResponder(std::move(previous_)); }
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    std::vector<std::u16string> messages;
    int messageAnswer = platform::IDOK;
    std::vector<std::u16string> commonDialogs;
    int commonAnswer = platform::IDCANCEL;
    std::u16string commonReply;

private:
    Step step_;
    platform::ModalResponder previous_;
};

inline platform::HWND Item(platform::HWND dialog, platform::UINT id) {
    return platform::Wnd::FromHandle(dialog)->GetDlgItem(id);
}

inline std::u16string TextOf(platform::HWND window) {
    return platform::WindowText(window);
}

inline void SetText(platform::HWND window, const std::u16string& text) {
    platform::SetWindowTextW(window, text.c_str());
}

inline bool IsChecked(platform::HWND button) {
    return platform::SendMessageW(button, platform::BM_GETCHECK, 0, 0) == platform::BST_CHECKED;
}

// Clicks a button as a user does (the button's own click, with its notification).
inline void Click(platform::HWND button) {
    platform::SendMessageW(button, platform::BM_CLICK, 0, 0);
    PumpAsDialog();
}

inline std::vector<std::u16string> ComboEntries(platform::HWND combo) {
    std::vector<std::u16string> entries;
    const auto count = static_cast<int>(platform::SendMessageW(combo, platform::CB_GETCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        entries.push_back(platform::ComboItemText(combo, index));
    }
    return entries;
}

// Selects the page in its dialog's tree as a user's click does (leaving the current page).
inline void SelectPage(YPropertyTreeDialog& dialog, YPropertyTreePage& page) {
    platform::SendMessageW(dialog.GetTree(), platform::TVM_SELECTITEM, platform::TVGN_CARET,
                           reinterpret_cast<platform::LPARAM>(page.GetTreeItem()));
    PumpAsDialog();
}

// Chooses an entry of a drop-down list as a user does (with its selection notification).
inline void ChooseEntry(platform::HWND combo, int index) {
    platform::SendMessageW(combo, platform::CB_SETCURSEL, static_cast<platform::WPARAM>(index), 0);
    platform::SendMessageW(
        platform::GetParent(combo), platform::WM_COMMAND,
        platform::MAKEWPARAM(
            static_cast<platform::WORD>(platform::GetWindowLongPtrW(combo, platform::GWLP_ID)),
            platform::CBN_SELCHANGE),
        reinterpret_cast<platform::LPARAM>(combo));
    PumpAsDialog();
}

}  // namespace dialogtest
