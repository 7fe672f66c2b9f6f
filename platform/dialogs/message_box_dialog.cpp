// The message box dialog.
#include "platform/dialogs/message_box_dialog.h"

#include <algorithm>

#include "platform/controls/common_controls.h"
#include "platform/controls/static_control.h"
#include "platform/dialogs/dialog_placement.h"
#include "platform/framework/message_box.h"
#include "platform/framework/monitors.h"
#include "platform/framework/resource_images.h"
#include "platform/framework/shell_execute.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"

namespace platform::dialogs {
namespace {

// The layout in pixels (the dialog font's cells are 6 x 13).
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kIconGap = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kMinimumTextWidth = 120;
constexpr int kTextSlack = 4;

bool HasButton(const std::vector<MessageBoxButton>& buttons, int id) {
    return std::any_of(buttons.begin(), buttons.end(),
                       [id](const MessageBoxButton& button) { return button.id == id; });
}

}  // namespace

std::vector<MessageBoxButton> MessageBoxButtons(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
        case MB_ABORTRETRYIGNORE:
            return {{IDABORT, u"&Abort"}, {IDRETRY, u"&Retry"}, {IDIGNORE, u"&Ignore"}};
        case MB_YESNOCANCEL:
            return {{IDYES, u"&Yes"}, {IDNO, u"&No"}, {IDCANCEL, u"Cancel"}};
        case MB_YESNO:
            return {{IDYES, u"&Yes"}, {IDNO, u"&No"}};
        case MB_RETRYCANCEL:
            return {{IDRETRY, u"&Retry"}, {IDCANCEL, u"Cancel"}};
        case MB_CANCELTRYCONTINUE:
            return {{IDCANCEL, u"Cancel"}, {IDTRYAGAIN, u"&Try Again"}, {IDCONTINUE, u"&Continue"}};
        default:
            return {{IDOK, u"OK"}};
    }
}

const MessageMap* MessageBoxDialog::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapCommandRange<&MessageBoxDialog::OnButton>(IDOK, IDCONTINUE),
    };
    static const MessageMap map = MessageMap::Of<StandardDialog>(entries);
    return &map;
}

MessageBoxDialog::MessageBoxDialog(HWND owner, std::u16string text, std::u16string caption,
                                   UINT type)
    : StandardDialog(std::move(caption), 100, 50),
      text_(std::move(text)),
      type_(type),
      buttons_(MessageBoxButtons(type)) {
    SetOwnerWindow(owner);
    // The items' places are set when the text is measured (Arrange).
    const std::size_t defaultIndex =
        std::min<std::size_t>((type & MB_DEFMASK) >> 8, buttons_.size() - 1);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        layout_.Button(buttons_[i].text, static_cast<UINT>(buttons_[i].id), Place{0, 0, 50, 14},
                       i == defaultIndex);
    }
    if (MessageBoxIconName(type) != nullptr) {
        layout_.Add(WC_STATIC, u"", kIconId, SS_ICON, Place{0, 0, 21, 20});
    }
    layout_.Add(WC_STATIC, text_, kTextId, SS_LEFT | SS_NOPREFIX, Place{0, 0, 50, 8});
}

bool MessageBoxDialog::OnInitDialog() {
    StandardDialog::OnInitDialog();
    if (const char16_t* icon = MessageBoxIconName(type_)) {
        SendMessageW(GetDlgItem(kIconId), STM_SETICON,
                     reinterpret_cast<WPARAM>(LoadIconW(nullptr, icon)), 0);
    }
    Arrange();
    CentreDialog(hwnd_);
    MessageBeep(type_ & MB_ICONMASK);
    const HWND defaultButton = GetDlgItem(GetDefID());
    if (defaultButton != nullptr) {
        GotoDlgCtrl(defaultButton);
        return false;
    }
    return true;
}

void MessageBoxDialog::Arrange() {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int wrapWidth = std::max(kMinimumTextWidth, screenWidth / 2);
    const SIZE text = MeasureText(hwnd_, text_, wrapWidth);
    const bool hasIcon = MessageBoxIconName(type_) != nullptr;
    const int textLeft = kMargin + (hasIcon ? kIconSize + kIconGap : 0);
    const int contentHeight = std::max(static_cast<int>(text.cy), hasIcon ? kIconSize : 0);
    const int buttonsWidth =
        static_cast<int>(buttons_.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
    const int width = std::max(textLeft + static_cast<int>(text.cx) + kTextSlack + kMargin,
                               buttonsWidth + 2 * kMargin);
    // The text is centred on the icon when it is shorter than the icon.
    const int textTop = kMargin + (contentHeight - static_cast<int>(text.cy)) / 2;
    if (hasIcon) {
        PlaceChild(GetDlgItem(kIconId),
                   RECT{kMargin, kMargin, kMargin + kIconSize, kMargin + kIconSize});
    }
    // A few pixels more than measured, so that a line never wraps again in the box.
    PlaceChild(GetDlgItem(kTextId),
               RECT{textLeft, textTop, textLeft + static_cast<int>(text.cx) + kTextSlack,
                    textTop + static_cast<int>(text.cy)});
    const int buttonsTop = kMargin + contentHeight + kMargin + 4;
    int x = (width - buttonsWidth) / 2;
    for (const MessageBoxButton& button : buttons_) {
        PlaceChild(GetDlgItem(static_cast<UINT>(button.id)),
                   RECT{x, buttonsTop, x + kButtonWidth, buttonsTop + kButtonHeight});
        x += kButtonWidth + kButtonGap;
    }
    const int height = buttonsTop + kButtonHeight + kMargin;
    RECT window{};
    RECT client{};
    GetWindowRect(hwnd_, &window);
    GetClientRect(hwnd_, &client);
    SetWindowPos(hwnd_, nullptr, 0, 0, width + (window.right - window.left) - client.right,
                 height + (window.bottom - window.top) - client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MessageBoxDialog::OnButton(UINT id) {
    if (static_cast<int>(id) == IDCANCEL) {
        OnCancel();
    } else if (HasButton(buttons_, static_cast<int>(id))) {
        EndDialog(static_cast<int>(id));
    }
}

void MessageBoxDialog::OnCancel() {
    if (HasButton(buttons_, IDCANCEL)) {
        EndDialog(IDCANCEL);
    } else if (buttons_.size() == 1 && buttons_[0].id == IDOK) {
        EndDialog(IDOK);
    }
}

int ShowMessageBox(HWND owner, const std::u16string& text, const std::u16string& caption,
                   UINT type) {
    MessageBoxDialog box(owner, text, caption, type);
    const LONG_PTR result = box.DoModal();
    return result < 0 ? 0 : static_cast<int>(result);
}

}  // namespace platform::dialogs
