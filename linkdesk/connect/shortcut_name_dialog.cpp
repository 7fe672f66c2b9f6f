// The shortcut label dialog (see shortcut_name_dialog.h).
#include "linkdesk/connect/shortcut_name_dialog.h"

#include "linkdesk/config/session_database.h"
#include "linkdesk/config/session_names.h"
#include "linkdesk/connect/connect_resources.h"
#include "linkdesk/connect/connect_resources_setup.h"
#include "linkdesk/connect/dialog_items.h"
#include "linkdesk/options/control_helpers.h"
#include "linkdesk/values/application_name.h"
#include "platform/framework/message_box.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"

// Settles the wording of the shortcut prompt before any window exists, fills the controls when the
// dialog opens, and lets OK end it only with a name that passes the check. The severalSessions
// flag picks the proposed label and the explanation; the path is kept for a single session only.
// label_ holds first the proposal and, after an accepted OK, the answer.
ShortcutNameDialog::ShortcutNameDialog(const YUnicodeString& firstSessionPath, bool severalSessions,
                                       platform::Wnd* parent)
    : YPluginDialog(IDD_SHORTCUT_NAME, parent) {
    RegisterConnectResources();
    const YUnicodeString application = GetLibraryApplicationName();
    if (severalSessions) {
        label_.Format(u"%1 sessions", application);
        explanation_.Format(u"%1 will create a shortcut on the\nDesktop to the selected sessions.",
                            application);
    } else {
        label_ = SessionDatabase::NameOf(firstSessionPath);
        sessionPath_ = firstSessionPath;
        explanation_.Format(u"%1 will create a shortcut on the\nDesktop to the following session:",
                            application);
    }
}

bool ShortcutNameDialog::OnInitDialog() {
    YPluginDialog::OnInitDialog();
    SetDialogItemText(hwnd_, IDC_SHORTCUT_EXPLANATION, explanation_);
    // Shortened before the ampersands are escaped, so the fit is worked out on the path itself and
    // not on the longer escaped text.
    const YUnicodeString shown = CompactPathToControl(GetDlgItem(IDC_SHORTCUT_PATH), sessionPath_);
    SetDialogItemText(hwnd_, IDC_SHORTCUT_PATH, EscapeAmpersands(shown));
    SetDialogItemText(hwnd_, IDC_SHORTCUT_LABEL, label_);
    return true;
}

void ShortcutNameDialog::OnOK() {
    const SessionNameCheck check = CheckSessionName(GetDialogItemText(hwnd_, IDC_SHORTCUT_LABEL));
    if (check.Passed()) {
        // The checked name is stored, not the raw text of the edit. After a refusal or a cancel
        // label_ still holds the earlier proposal.
        label_ = check.name;
        EndDialog(platform::IDOK);
        return;
    }
    const YUnicodeString refusal = NameRefusalText(
        check, {u"Shortcut name error.\n\nShortcut name must be non-empty.",
                u"Shortcut name error.\n\nShortcut name cannot contain:", u"shortcut"});
    ShowMessage(hwnd_, refusal, platform::MB_OK);
    // Set after the box has closed, because the box takes the focus while it is up.
    platform::SetFocus(GetDlgItem(IDC_SHORTCUT_LABEL));
}
