// Dialog item helpers (see dialog_items.h).
#include "linkdesk/connect/dialog_items.h"

#include "foundation_ui/framework_strings.h"
#include "linkdesk/values/application_name.h"
#include "platform/controls/combo_box.h"
#include "platform/framework/dialog_controls.h"
#include "platform/framework/message_box.h"
#include "platform/framework/wnd.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"

using namespace platform;

// Only BST_CHECKED counts, so a three-state box in its indeterminate state reads as not checked.
bool IsItemChecked(HWND dialog, int id) {
    return SendMessageW(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) ==
           static_cast<LRESULT>(BST_CHECKED);
}

void SetItemChecked(HWND dialog, int id, bool checked) {
    SendMessageW(GetDlgItem(dialog, id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

YUnicodeString GetDialogItemText(HWND dialog, int id) {
    return ToYUnicodeString(WindowText(GetDlgItem(dialog, id)));
}

void SetDialogItemText(HWND dialog, int id, const YUnicodeString& text) {
    // The temporary string lives until the call returns, which is long enough for c_str().
    SetWindowTextW(GetDlgItem(dialog, id), ToU16String(text).c_str());
}

void EnableItem(HWND dialog, int id, bool enabled) {
    EnableWindow(GetDlgItem(dialog, id), enabled ? TRUE : FALSE);
}

void ShowItem(HWND dialog, int id, bool shown) {
    ShowWindow(GetDlgItem(dialog, id), shown ? SW_SHOW : SW_HIDE);
}

// Works on combo boxes only, since it sends CB_ messages. The reset drops the old entries and the
// selection, so a caller wanting one sets it afterwards with SetListSelection.
void FillList(HWND dialog, int id, const std::vector<YUnicodeString>& entries) {
    const HWND list = GetDlgItem(dialog, id);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (const YUnicodeString& entry : entries) {
        const std::u16string text = ToU16String(entry);
        // In a combo box with the sort style the entry goes to its sorted place, so its index may
        // differ from that in `entries`.
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

// Gives CB_ERR, which is -1, when nothing is selected; check for it before using the result as an
// index.
int GetListSelection(HWND dialog, int id) {
    return static_cast<int>(SendMessageW(GetDlgItem(dialog, id), CB_GETCURSEL, 0, 0));
}

// An index of -1 clears the selection.
void SetListSelection(HWND dialog, int id, int index) {
    SendMessageW(GetDlgItem(dialog, id), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

YUnicodeString GetListText(HWND dialog, int id, int index) {
    return ToYUnicodeString(ComboItemText(GetDlgItem(dialog, id), index));
}

// Blocks until the user answers and returns the id of the button pressed, such as IDYES when
// `type` asks for Yes and No.
int ShowMessage(HWND owner, const YUnicodeString& text, UINT type) {
    return MessageBoxW(owner, ToU16String(text).c_str(),
                       ToU16String(GetLibraryApplicationName()).c_str(), type);
}
