// The optional message box (see optional_message_box.h).
#include "linkdesk/connect/optional_message_box.h"

#include "foundation_ui/framework_strings.h"
#include "linkdesk/connect/connect_resources.h"
#include "linkdesk/connect/connect_resources_setup.h"
#include "linkdesk/connect/dialog_items.h"
#include "linkdesk/options/control_helpers.h"
#include "linkdesk/values/application_name.h"
#include "platform/controls/button.h"
#include "platform/controls/static_control.h"
#include "platform/framework/dialog_controls.h"
#include "platform/framework/message_box.h"
#include "platform/framework/message_map.h"
#include "platform/framework/resource_images.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"

using namespace platform;

namespace {

// The default-button codes: the first button, or the second.
constexpr unsigned int kFirstButtonDefault = 0;
constexpr unsigned int kSecondButtonDefault = 256;

}  // namespace

const MessageMap* OptionalMessageBox::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapCommand<&OptionalMessageBox::OnCheckClicked>(IDC_OPTIONAL_MESSAGE_CHECK),
    };
    static const MessageMap map = MessageMap::Of<YPluginDialog>(entries);
    return &map;
}

// The option is held by reference and the icon name as a bare pointer, so both must outlive the
// dialog. A non-zero option is reduced to 1 in checked_, but the option itself is not changed
// here.
OptionalMessageBox::OptionalMessageBox(const YUnicodeString& message,
                                       const YUnicodeString& checkBoxText, YProfile<int>& option,
                                       const YUnicodeString& firstButtonText, bool showSecondButton,
                                       const char16_t* iconName, unsigned int defaultButton)
    : YPluginDialog(IDD_OPTIONAL_MESSAGE_BOX),
      message_(message),
      checkBoxText_(checkBoxText),
      option_(option),
      firstButtonText_(firstButtonText),
      showSecondButton_(showSecondButton),
      iconName_(iconName),
      defaultButton_(defaultButton),
      checked_(option.GetValue() != 0 ? 1 : 0) {
    // Done in the constructor so that the resources are registered before DoModal needs the
    // template.
    RegisterConnectResources();
}

bool OptionalMessageBox::OnInitDialog() {
    YPluginDialog::OnInitDialog();
    SetWindowText(ToU16String(GetLibraryApplicationName()));
    SetDialogItemText(hwnd_, IDC_OPTIONAL_MESSAGE_CHECK, checkBoxText_);
    SetItemChecked(hwnd_, IDC_OPTIONAL_MESSAGE_CHECK, checked_ != 0);
    SetDialogItemText(hwnd_, IDOK, firstButtonText_);
    ShowItem(hwnd_, IDCANCEL, showSecondButton_);
    SetDialogItemText(hwnd_, IDC_OPTIONAL_MESSAGE_TEXT, message_);
    // The controls beneath the message, handed over so that the fitting can take them into account
    // when the text needs more room.
    const platform::UINT below[] = {IDC_OPTIONAL_MESSAGE_CHECK};
    FitStaticText(hwnd_, IDC_OPTIONAL_MESSAGE_TEXT, below, ToU16String(message_));
    // A null module makes LoadIconW look among the system's icons, so iconName_ must be one of the
    // predefined names.
    SendMessageW(GetDlgItem(IDC_OPTIONAL_MESSAGE_ICON), STM_SETICON,
                 reinterpret_cast<WPARAM>(LoadIconW(nullptr, iconName_)), 0);
    // For other codes neither button is singled out, and returning true leaves the first focus to
    // the dialog manager.
    if (defaultButton_ != kFirstButtonDefault && defaultButton_ != kSecondButtonDefault) {
        return true;
    }
    // A code of 256 chooses IDCANCEL, the second button; 0 chooses IDOK.
    const UINT chosen = defaultButton_ == kSecondButtonDefault ? IDCANCEL : IDOK;
    SetDefID(chosen);
    SetFocus(GetDlgItem(chosen));
    return false;  // the focus is placed
}

// The option changes on a click and not on closing. One that held 5 opens the box checked and
// stays 5 if it is not touched; a first click makes it 0, a second makes it 1.
void OptionalMessageBox::OnCheckClicked() {
    checked_ = IsItemChecked(hwnd_, IDC_OPTIONAL_MESSAGE_CHECK) ? 1 : 0;
    option_ = checked_;
}
