// The warning before many sessions open (see multi_connect_warning_dialog.h).
#include "linkdesk/connect/multi_connect_warning_dialog.h"

#include "foundation/locks.h"
#include "foundation_ui/framework_strings.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/connect/connect_resources.h"
#include "linkdesk/connect/connect_resources_setup.h"
#include "linkdesk/connect/dialog_items.h"
#include "linkdesk/values/application_name.h"
#include "platform/controls/static_control.h"
#include "platform/framework/resource_images.h"
#include "platform/window/window.h"

// Shows the limit to the user and stores the answer for later runs of the check. The constructor
// registers the connect resources, OnInitDialog fills in text, caption and icon once the controls
// exist, and OnOK writes the check box into option_, a reference to the caller's object, which
// must outlive the dialog.
MultiConnectWarningDialog::MultiConnectWarningDialog(YProfile<int>& option, int limit,
                                                     platform::Wnd* parent)
    : YPluginDialog(IDD_MULTI_CONNECT_WARNING, parent), option_(option), limit_(limit) {
    RegisterConnectResources();
}

bool MultiConnectWarningDialog::OnInitDialog() {
    YPluginDialog::OnInitDialog();
    const platform::HWND text = GetDlgItem(IDC_MULTI_CONNECT_TEXT);
    YUnicodeString message;
    // The control's own text is the format string, so the template text needs one integer
    // placeholder to match limit_.
    message.Format(platform::WindowText(text).c_str(), limit_);
    platform::SetWindowTextW(text, ToU16String(message).c_str());
    SetWindowText(ToU16String(GetLibraryApplicationName()));
    platform::SendMessageW(
        GetDlgItem(IDC_MULTI_CONNECT_ICON), platform::STM_SETICON,
        reinterpret_cast<platform::WPARAM>(platform::LoadIconW(nullptr, platform::IDI_WARNING)), 0);
    return true;
}

void MultiConnectWarningDialog::OnOK() {
    const int suppress = IsItemChecked(hwnd_, IDC_MULTI_CONNECT_SUPPRESS) ? 1 : 0;
    {
        // The lock covers just the write and is released before the dialog ends.
        YLock lock(&GlobalConfigLock());
        option_ = suppress;
    }
    EndDialog(platform::IDOK);
}
