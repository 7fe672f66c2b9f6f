// The About box: its version line and links.
#include "terminal/frame/dialogs/about_dialog.h"

#include "platform/controls/static_control.h"
#include "platform/framework/framework_resources.h"
#include "platform/framework/resource_images.h"
#include "platform/window/window.h"
#include "terminal/frame/terminal_frame_registration.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

// Keeps the version text and the two link addresses from construction until the dialog's window
// exists, then puts them into its controls. The frame's resources are registered here, before the
// template is needed to create the window.
AboutDialog::AboutDialog(std::u16string versionText, Wnd* parent)
    : Dialog(kTemplateId, parent),
      versionText_(std::move(versionText)),
      webLink_(kWebPage, AFX_IDC_HAND),
      supportLink_(kSupportPage, AFX_IDC_HAND) {
    RegisterTerminalFrameResources();
}

std::u16string AboutDialog::VersionLine(const std::u16string& versionText) {
    return u"Version " + versionText + u"   -   Official Release - February 24, 2009";
}

bool AboutDialog::OnInitDialog() {
    // The base class goes first; the code below then fills the banner and version controls.
    Dialog::OnInitDialog();
    SendMessageW(GetDlgItem(IDC_ABOUT_BANNER), STM_SETICON,
                 reinterpret_cast<WPARAM>(LoadIconW(nullptr, MAKEINTRESOURCEW(IDI_ABOUT_BANNER))),
                 0);
    SetWindowTextW(GetDlgItem(IDC_ABOUT_VERSION), VersionLine(versionText_).c_str());
    // Each link object takes over a control of the template, so it must live as long as the
    // window; both are members for that reason.
    webLink_.SubclassDlgItem(IDC_ABOUT_WEB_LINK, this);
    supportLink_.SubclassDlgItem(IDC_ABOUT_SUPPORT_LINK, this);
    return true;
}
