// YDialog's template and modal run.
#include "foundation_ui/y_dialog.h"

#include "platform/controls/common_controls.h"
#include "platform/window/window_help.h"

platform::LONG_PTR YDialog::DoModal() {
    if (platform::HWND capture = platform::GetCapture()) {
        platform::SendMessageW(capture, platform::WM_CANCELMODE, 0, 0);
    }
    return Dialog::DoModal();
}

platform::HMODULE YPluginDialog::LibraryModule() {
    return platform::GetModuleHandleW(u"Linkdesk");
}

YPluginDialog::YPluginDialog(platform::UINT templateId, platform::Wnd* parent)
    : YDialog(templateId, parent, LibraryModule()) {
    platform::InitCommonControls();
}

platform::LONG_PTR YPluginDialog::DoModal() {
    YResourceHandleGuard guard(LibraryModule());
    return YDialog::DoModal();
}

bool YPluginDialog::Create(platform::UINT templateId, platform::Wnd* parent) {
    YResourceHandleGuard guard(LibraryModule());
    return Dialog::Create(templateId, parent);
}

bool YPluginDialog::OnInitDialog() {
    platform::SetWindowContextHelpId(hwnd_, GetHelpId());
    return YDialog::OnInitDialog();
}

const platform::DialogTemplate* YDialog::LoadTemplate() {
    if (templateModule_ != nullptr) {
        if (const platform::DialogTemplate* found =
                platform::FindDialogTemplate(templateModule_, GetTemplateId())) {
            return found;
        }
    }
    return Dialog::LoadTemplate();
}
