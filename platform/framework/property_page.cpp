// Property pages: the defaults of the page callbacks.
#include "platform/framework/property_sheet.h"

namespace platform {

// The default answers let the sheet go ahead, except that leaving a page and Finish both depend on
// UpdateData(true).
bool PropertyPage::OnSetActive() {
    return true;
}

bool PropertyPage::OnKillActive() {
    return UpdateData(true);
}

bool PropertyPage::OnApply() {
    OnOK();
    // Cleared directly, without SetModified: the sheet refreshes its Apply button once, after the
    // pages have been applied.
    modified_ = false;
    return true;
}

bool PropertyPage::OnQueryCancel() {
    return true;
}

LONG_PTR PropertyPage::OnWizardBack() {
    return 0;
}

LONG_PTR PropertyPage::OnWizardNext() {
    return 0;
}

bool PropertyPage::OnWizardFinish() {
    return OnKillActive();
}

void PropertyPage::SetModified(bool modified) {
    modified_ = modified;
    if (sheet_ != nullptr) {
        sheet_->OnPageModified();
    }
}

}  // namespace platform
