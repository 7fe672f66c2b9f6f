// YDialog's modal run.
#include "foundation_ui/y_dialog.h"

// Ends a mouse capture before a modal run and directs plug-in dialogs to the library's resources.
// The guards in YPluginDialog last for the whole call, so a modal dialog keeps the library's
// module until it closes.
platform::LONG_PTR YDialog::DoModal() {
    if (platform::HWND capture = platform::GetCapture()) {
        platform::SendMessageW(capture, platform::WM_CANCELMODE, 0, 0);
    }
    return Dialog::DoModal();
}

platform::HMODULE YPluginDialog::LibraryModule() {
    return platform::GetModuleHandleW(u"Linkdesk");
}

platform::LONG_PTR YPluginDialog::DoModal() {
    YResourceHandleGuard guard(LibraryModule());
    return YDialog::DoModal();
}

bool YPluginDialog::Create(platform::UINT templateId, platform::Wnd* parent) {
    YResourceHandleGuard guard(LibraryModule());
    return Dialog::Create(templateId, parent);
}

const platform::DialogTemplate* YPluginDialog::LoadTemplate() {
    const platform::HMODULE module = LibraryModule();
    // Without a module, or without this template in it, the base class looks instead.
    if (const platform::DialogTemplate* found =
            module != nullptr ? platform::FindDialogTemplate(module, GetTemplateId()) : nullptr) {
        return found;
    }
    return YDialog::LoadTemplate();
}
