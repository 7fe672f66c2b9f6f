// Context menus: a popup shown at a point until a user picks an item or cancels, answered
// by the responder when one is installed.
#include <string>

#include "platform/commandbars/command_bars.h"
#include "platform/framework/modal_responder.h"
#include "platform/window/message_queue.h"
#include "platform/window/window_messages.h"

namespace platform {
namespace {

// Shows a popup menu at a point and turns the user's pick into a command id, 0 meaning that
// nothing was picked. TrackPopupMenu first hands AskModalResponder a prompt whose text is the
// visible items from ItemList, one "id caption" line each. Without an answer it opens the popup
// windows and pumps messages itself until trackEnded_ becomes true, then reads trackChoice_. Both
// paths meet at the end, where the flags decide whether the id is returned or posted to the owner.
std::u16string ItemList(const CommandBar& popup) {
    std::u16string lines;
    for (int at = 0; at < popup.GetCount(); ++at) {
        const CommandBarControl& control = *popup.GetAt(at);
        if (control.visible) {
            const std::string id = std::to_string(control.id);
            lines += std::u16string(id.begin(), id.end()) + u" " + DisplayCaption(control.caption) +
                     u"\n";
        }
    }
    return lines;
}

}  // namespace

int CommandBars::TrackPopupMenu(CommandBar* popup, UINT flags, int x, int y) {
    // While one menu is tracked, a nested call from a message handler gets 0 and leaves the
    // running track's state alone.
    if (popup == nullptr || tracking_) {
        return 0;
    }
    CloseMenus();
    UpdateBar(*popup);
    LayoutPopup(*popup, POINT{x, y}, flags, RECT{x, y, x, y});
    ModalPrompt prompt;
    prompt.kind = ModalPrompt::Kind::PopupMenu;
    prompt.window = owner_;
    prompt.text = ItemList(*popup);
    prompt.caption = popup->GetTitle();
    prompt.templateId = popup->GetBarId();
    UINT choice = 0;
    if (const std::optional<int> answer = AskModalResponder(prompt)) {
        const CommandBarControl* picked =
            *answer <= 0 ? nullptr : popup->FindControl(static_cast<UINT>(*answer));
        // An answer counts only if it names a runnable plain button; a disabled item or a submenu
        // leaves choice at 0, like a cancel.
        if (picked != nullptr && picked->IsRunnable() &&
            picked->GetType() == BarControlType::Button) {
            choice = picked->id;
        }
    } else {
        tracking_ = true;
        trackEnded_ = false;
        trackChoice_ = 0;
        trackFlags_ = flags;
        open_.push_back({popup, -1});
        SyncPopupWindows();
        MSG message{};
        while (!trackEnded_) {
            // GetMessageW gives 0 for WM_QUIT and -1 on failure, and both end the menu.
            if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
                PostQuitMessage(static_cast<int>(message.wParam));  // for the outer loop
                break;
            }
            if (!PreTranslateMessage(&message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        choice = trackChoice_;
        tracking_ = false;
        trackFlags_ = 0;
        open_.clear();
        SyncPopupWindows();
    }
    if ((flags & TPM_RETURNCMD) != 0) {
        return static_cast<int>(choice);
    }
    if (choice == 0) {
        return FALSE;
    }
    // Posted, not sent, so the command runs after this call has returned.
    PostMessageW(owner_, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(choice), 0), 0);
    return TRUE;
}

}  // namespace platform
