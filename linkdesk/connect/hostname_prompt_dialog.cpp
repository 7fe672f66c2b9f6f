// The host-name prompt (see hostname_prompt_dialog.h).
#include "linkdesk/connect/hostname_prompt_dialog.h"

#include "foundation_ui/framework_strings.h"
#include "linkdesk/connect/connect_resources.h"
#include "linkdesk/connect/connect_resources_setup.h"
#include "platform/controls/edit.h"
#include "platform/framework/message_map.h"
#include "platform/window/window.h"

// Asks for a host name and hands it back only when the dialog is confirmed. OK starts disabled,
// and each change of the edit runs OnHostnameChanged, which enables it while there is text. OnOK
// checks the text again, keeps it in hostname_ and ends the dialog. LaunchHostnamePromptDialog
// wraps this sequence for callers that hold an IString.
const platform::MessageMap* HostnamePromptDialog::ThisMessageMap() {
    static const platform::MessageMapEntry entries[] = {
        platform::MapControl<&HostnamePromptDialog::OnHostnameChanged>(platform::EN_CHANGE,
                                                                       IDC_HOSTNAME_EDIT),
    };
    static const platform::MessageMap map = platform::MessageMap::Of<YPluginDialog>(entries);
    return &map;
}

HostnamePromptDialog::HostnamePromptDialog(const YUnicodeString& sessionName, platform::Wnd* parent)
    : YPluginDialog(IDD_HOSTNAME_PROMPT, parent), sessionName_(sessionName) {
    RegisterConnectResources();
}

bool HostnamePromptDialog::OnInitDialog() {
    YPluginDialog::OnInitDialog();
    platform::SetWindowTextW(GetDlgItem(IDC_HOSTNAME_SESSION), ToU16String(sessionName_).c_str());
    platform::EnableWindow(GetDlgItem(platform::IDOK), platform::FALSE);
    return true;
}

void HostnamePromptDialog::OnHostnameChanged() {
    // The length alone decides, so the text need not be copied at each keystroke.
    const bool typed = platform::GetWindowTextLengthW(GetDlgItem(IDC_HOSTNAME_EDIT)) > 0;
    platform::EnableWindow(GetDlgItem(platform::IDOK), typed ? platform::TRUE : platform::FALSE);
}

void HostnamePromptDialog::OnOK() {
    // Enter with an empty edit reaches here although OK is disabled.
    const std::u16string typed = platform::WindowText(GetDlgItem(IDC_HOSTNAME_EDIT));
    if (typed.empty()) {
        return;
    }
    // The text has to be kept before EndDialog, since GetHostname is read after the dialog has
    // ended, when the edit can no longer be asked.
    hostname_ = ToYUnicodeString(typed);
    EndDialog(platform::IDOK);
}

int LaunchHostnamePromptDialog(IString* hostname) {
    HostnamePromptDialog dialog{YUnicodeString()};
    const auto result = static_cast<int>(dialog.DoModal());
    // With any other result, such as 2 for IDCANCEL, `hostname` is left untouched.
    if (result != platform::IDOK) {
        return result;
    }
    // A null `hostname` is allowed: the result is still 1, and the name entered is dropped.
    if (hostname != nullptr) {
        const YUnicodeString& entered = dialog.GetHostname();
        hostname->Assign(static_cast<const char16_t*>(entered), entered.GetLength(), false);
    }
    return 1;
}
