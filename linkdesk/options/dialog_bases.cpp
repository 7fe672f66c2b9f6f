// The library's dialog bases: their templates' module, the control classes, help contexts.
#include "linkdesk/options/dialog_bases.h"

#include "linkdesk/config/linkdesk_module.h"
#include "platform/controls/common_controls.h"
#include "platform/window/window_help.h"

// Binds the dialogs to the library's module, prepares the common control classes in the
// constructor, before a window exists, and gives plug-in dialogs their help id once the window is
// there.
LinkdeskDialog::LinkdeskDialog(platform::UINT templateId, platform::Wnd* parent)
    : YDialog(templateId, parent, GetLinkdeskModule()) {
    platform::InitCommonControls();
}

YPluginDialog::YPluginDialog(platform::UINT templateId, platform::Wnd* parent)
    : LinkdeskDialog(templateId, parent) {}

bool YPluginDialog::Create(platform::UINT templateId, platform::Wnd* parent) {
    // Must stay in scope until Create returns, as the template is looked up during that call.
    YResourceHandleGuard resources(GetLinkdeskModule());
    return Dialog::Create(templateId, parent);
}

bool YPluginDialog::OnInitDialog() {
    platform::SetWindowContextHelpId(hwnd_, GetHelpId());
    return YDialog::OnInitDialog();
}
