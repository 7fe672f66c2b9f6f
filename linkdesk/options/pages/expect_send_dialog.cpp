// The dialog that edits one expect/send pair.
#include "linkdesk/options/pages/expect_send_dialog.h"

#include "linkdesk/options/session_connection_pages_resources.h"
#include "platform/controls/button.h"
#include "platform/controls/edit.h"
#include "platform/framework/message_box.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_paint.h"

using namespace platform;

// Edits one expect/send pair through a reference, so the caller's item must outlive the dialog.
// OnInitDialog fills the controls from the item, a click on the hide box goes through ApplyHide,
// and OnOK checks both texts before it writes the three fields together. Until then the edits live
// in the controls alone.
ExpectSendPropertiesDialog::ExpectSendPropertiesDialog(ExpectSendItem& item, Wnd* parent)
    : YPluginDialog(IDD_EXPECT_SEND_PROPERTIES, parent), item_(item) {}

bool ExpectSendPropertiesDialog::OnInitDialog() {
    const bool focus = YPluginDialog::OnInitDialog();
    SetWindowTextW(GetDlgItem(IDC_EXPECT_TEXT), ToU16String(item_.expect).c_str());
    // The mask is set before the text goes in, so a hidden send text is not in the edit unmasked
    // even for a moment.
    SendMessageW(GetDlgItem(IDC_SEND_TEXT), EM_SETPASSWORDCHAR, item_.hide ? u'*' : 0, 0);
    SetWindowTextW(GetDlgItem(IDC_SEND_TEXT), ToU16String(item_.send).c_str());
    SendMessageW(GetDlgItem(IDC_SEND_HIDE), BM_SETCHECK, item_.hide ? BST_CHECKED : BST_UNCHECKED,
                 0);
    return focus;
}

void ExpectSendPropertiesDialog::ApplyHide(bool hide) {
    const HWND send = GetDlgItem(IDC_SEND_TEXT);
    // Ticking the box keeps the typed text and masks it; unticking empties the edit first, because
    // removing the mask would otherwise reveal what it held.
    if (!hide) {
        SetWindowTextW(send, u"");
    }
    SendMessageW(send, EM_SETPASSWORDCHAR, hide ? u'*' : 0, 0);
    InvalidateRect(send, nullptr, TRUE);
}

bool ExpectSendPropertiesDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_SEND_HIDE) {
        ApplyHide(SendMessageW(GetDlgItem(IDC_SEND_HIDE), BM_GETCHECK, 0, 0) == BST_CHECKED);
    }
    // The click is passed on to the base class even after ApplyHide has dealt with it.
    return YPluginDialog::OnCommand(wParam, lParam);
}

void ExpectSendPropertiesDialog::OnOK() {
    const std::u16string expect = WindowText(GetDlgItem(IDC_EXPECT_TEXT));
    YUnicodeString send(WindowText(GetDlgItem(IDC_SEND_TEXT)).c_str());
    // Marked before the loop copies the text and before the item receives it.
    send.MakeSecure();
    // The expect text is checked first. The first text with a separator gets the message and the
    // focus, and the return leaves the dialog open with the item untouched, so a pair is not half
    // written.
    for (const auto& [id, text] : {std::pair{IDC_EXPECT_TEXT, YUnicodeString(expect.c_str())},
                                   std::pair{IDC_SEND_TEXT, send}}) {
        if (text.Find(kExpectSendSeparator) >= 0) {
            AfxMessageBox(u"The text cannot contain the unit separator character (U+001F).",
                          MB_OK | MB_ICONEXCLAMATION);
            GotoDlgCtrl(GetDlgItem(id));
            return;
        }
    }
    item_.expect = YUnicodeString(expect.c_str());
    item_.send = send;
    item_.hide = SendMessageW(GetDlgItem(IDC_SEND_HIDE), BM_GETCHECK, 0, 0) == BST_CHECKED;
    EndDialog(IDOK);
}
