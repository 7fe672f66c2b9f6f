// The find dialog of the connect dialog (see find_session_dialog.h).
#include "linkdesk/connect/find_session_dialog.h"

#include "linkdesk/connect/connect_resources.h"
#include "linkdesk/connect/connect_resources_setup.h"
#include "linkdesk/connect/dialog_items.h"
#include "platform/controls/button.h"
#include "platform/controls/edit.h"
#include "platform/framework/message_map.h"

using namespace platform;

namespace {

// Runs a modal dialog over one set of values shared by the whole process. OnInitDialog copies the
// values into the controls, and OnOK copies the controls back, so a dialog ended any other way
// leaves the values as they were. The message map sends each change of the text or of a place box
// to UpdateOk, which works out the state of the OK button from the controls. OnOK relies on that
// state instead of testing the input again, so a new control that decides whether a search is
// possible needs its own entry in the map.
constexpr int kLookAtBoxes[] = {IDC_FIND_SESSION_NAME, IDC_FIND_FOLDER_NAME, IDC_FIND_DESCRIPTION,
                                IDC_FIND_HOSTNAME};

}  // namespace

const MessageMap* FindSessionDialog::ThisMessageMap() {
    // The match-case box has no entry because it does not affect whether OK is enabled.
    static const MessageMapEntry entries[] = {
        MapControl<&FindSessionDialog::UpdateOk>(EN_CHANGE, IDC_FIND_TEXT),
        MapControl<&FindSessionDialog::UpdateOk>(BN_CLICKED, IDC_FIND_SESSION_NAME),
        MapControl<&FindSessionDialog::UpdateOk>(BN_CLICKED, IDC_FIND_FOLDER_NAME),
        MapControl<&FindSessionDialog::UpdateOk>(BN_CLICKED, IDC_FIND_DESCRIPTION),
        MapControl<&FindSessionDialog::UpdateOk>(BN_CLICKED, IDC_FIND_HOSTNAME),
    };
    static const MessageMap map = MessageMap::Of<YPluginDialog>(entries);
    return &map;
}

FindSessionDialog::FindSessionDialog(Wnd* parent) : YPluginDialog(IDD_FIND_SESSION, parent) {
    RegisterConnectResources();
}

// The values are made at the first call and live until the process ends; writing through the
// reference changes what the next dialog shows.
FindSessionValues& FindSessionDialog::Values() {
    static FindSessionValues values;
    return values;
}

bool FindSessionDialog::OnInitDialog() {
    YPluginDialog::OnInitDialog();
    const FindSessionValues& values = Values();
    SetDialogItemText(hwnd_, IDC_FIND_TEXT, values.text);
    SetItemChecked(hwnd_, IDC_FIND_SESSION_NAME, values.sessionName);
    SetItemChecked(hwnd_, IDC_FIND_FOLDER_NAME, values.folderName);
    SetItemChecked(hwnd_, IDC_FIND_DESCRIPTION, values.description);
    SetItemChecked(hwnd_, IDC_FIND_HOSTNAME, values.hostname);
    SetItemChecked(hwnd_, IDC_FIND_MATCH_CASE, values.matchCase);
    // Sets the first state of OK from the values just filled in: with the defaults the text is
    // empty, so OK starts disabled although all four places are checked.
    UpdateOk();
    return true;
}

void FindSessionDialog::UpdateOk() {
    bool anyPlace = false;
    for (const int box : kLookAtBoxes) {
        anyPlace = anyPlace || IsItemChecked(hwnd_, box);
    }
    EnableItem(hwnd_, IDOK, anyPlace && !GetDialogItemText(hwnd_, IDC_FIND_TEXT).IsEmpty());
}

void FindSessionDialog::OnOK() {
    // Enter reaches here although OK is disabled.
    if (!IsWindowEnabled(GetDlgItem(IDOK))) {
        // The dialog stays open and the shared values keep their last confirmed state.
        return;
    }
    FindSessionValues& values = Values();
    values.text = GetDialogItemText(hwnd_, IDC_FIND_TEXT);
    values.sessionName = IsItemChecked(hwnd_, IDC_FIND_SESSION_NAME);
    values.folderName = IsItemChecked(hwnd_, IDC_FIND_FOLDER_NAME);
    values.description = IsItemChecked(hwnd_, IDC_FIND_DESCRIPTION);
    values.hostname = IsItemChecked(hwnd_, IDC_FIND_HOSTNAME);
    values.matchCase = IsItemChecked(hwnd_, IDC_FIND_MATCH_CASE);
    EndDialog(IDOK);
}
