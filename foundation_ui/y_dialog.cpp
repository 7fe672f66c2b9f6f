// YDialog's template and modal run.
#include "foundation_ui/y_dialog.h"

platform::LONG_PTR YDialog::DoModal() {
    if (platform::HWND capture = platform::GetCapture()) {
        platform::SendMessageW(capture, platform::WM_CANCELMODE, 0, 0);
    }
    return Dialog::DoModal();
}

const platform::DialogTemplate* YDialog::LoadTemplate() {
    if (templateModule_ == nullptr) {
        return Dialog::LoadTemplate();
    }
    return platform::FindDialogTemplate(templateModule_, GetTemplateId());
}
