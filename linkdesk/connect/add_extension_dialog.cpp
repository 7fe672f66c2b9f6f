// The Add Extension dialog (see add_extension_dialog.h).
#include "linkdesk/connect/add_extension_dialog.h"

#include "linkdesk/connect/dialog_items.h"
#include "linkdesk/connect/file_type_resources.h"
#include "linkdesk/connect/file_type_resources_setup.h"

// Shows the caller's string in one edit and copies the edit back on OK, so the string must stay
// alive while the dialog runs.
AddExtensionDialog::AddExtensionDialog(YUnicodeString* text, platform::Wnd* parent)
    : YPluginDialog(IDD_ADD_EXTENSION, parent), text_(text) {
    RegisterFileTypeResources();
}

bool AddExtensionDialog::OnInitDialog() {
    YPluginDialog::OnInitDialog();
    SetDialogItemText(hwnd_, IDC_ADD_EXTENSION_TEXT, *text_);
    return true;
}

// This is the one place that writes the caller's string; closing any other way leaves it alone.
void AddExtensionDialog::OnOK() {
    *text_ = GetDialogItemText(hwnd_, IDC_ADD_EXTENSION_TEXT);
    EndDialog(platform::IDOK);
}
