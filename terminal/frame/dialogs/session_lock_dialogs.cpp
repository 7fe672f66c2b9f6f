// The lock and unlock dialogs: secure password boxes, their checks and the "all sessions"
// box.
#include "terminal/frame/dialogs/session_lock_dialogs.h"

#include "platform/controls/button.h"
#include "platform/controls/edit.h"
#include "platform/framework/message_box.h"
#include "platform/window/window.h"
#include "terminal/frame/dialogs/check_boxes.h"
#include "terminal/frame/terminal_frame_registration.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

namespace {

// A password box's text in a secure string, without its leading white space.
YUnicodeString PasswordOf(HWND box) {
    // The third argument asks for a secure string, so the text is read directly into storage that
    // is wiped when freed.
    YUnicodeString text(u"", 0, true);
    const int length = GetWindowTextLengthW(box);
    // The window text length leaves out the terminating zero, hence one more character for both
    // the buffer and the limit.
    GetWindowTextW(box, text.GetBuffer(length + 1), length + 1);
    text.ReleaseBuffer();
    text.TrimLeft();
    return text;
}

void InitPasswordBox(HWND box) {
    // The mask is set in code, so it does not depend on the character chosen in the dialog
    // template.
    SendMessageW(box, EM_SETPASSWORDCHAR, u'*', 0);
}

// Says what is wrong and puts the focus back on the first password box.
void RefusePassword(Dialog& dialog, const char16_t* text) {
    // The message box takes the dialog's own caption, which lets both dialogs share this helper.
    MessageBoxW(dialog.GetSafeHwnd(), text, WindowText(dialog.GetSafeHwnd()).c_str(),
                MB_OK | MB_ICONEXCLAMATION);
    dialog.GotoDlgCtrl(dialog.GetDlgItem(IDC_LOCK_PASSWORD));
}

}  // namespace

LockSessionDialog::LockSessionDialog(bool allSessions, Wnd* parent)
    : Dialog(kTemplateId, parent), allSessions_(allSessions) {
    RegisterTerminalFrameResources();
}

bool LockSessionDialog::OnInitDialog() {
    Dialog::OnInitDialog();
    InitPasswordBox(GetDlgItem(IDC_LOCK_PASSWORD));
    InitPasswordBox(GetDlgItem(IDC_LOCK_PASSWORD_AGAIN));
    SetBoxChecked(GetDlgItem(IDC_LOCK_ALL), allSessions_);
    return true;
}

void LockSessionDialog::OnOK() {
    const YUnicodeString password = PasswordOf(GetDlgItem(IDC_LOCK_PASSWORD));
    const YUnicodeString again = PasswordOf(GetDlgItem(IDC_LOCK_PASSWORD_AGAIN));
    // The test follows the trimming, so an entry of blanks alone is refused as empty.
    if (password.IsEmpty()) {
        RefusePassword(*this, u"Invalid password.");
        return;
    }
    // The trimmed texts are compared: "  abc" and "abc" match, while "abc " and "abc" differ
    // because trailing blanks are kept.
    if (password != again) {
        RefusePassword(*this, u"Passwords do not match.");
        return;
    }
    // The results are stored only after both checks pass, so a cancelled dialog still returns an
    // empty password and the caller's original flag.
    password_ = password;
    allSessions_ = IsBoxChecked(GetDlgItem(IDC_LOCK_ALL));
    EndDialog(IDOK);
}

UnlockSessionDialog::UnlockSessionDialog(bool allSessions, Wnd* parent)
    : Dialog(kTemplateId, parent), allSessions_(allSessions) {
    RegisterTerminalFrameResources();
}

bool UnlockSessionDialog::OnInitDialog() {
    Dialog::OnInitDialog();
    InitPasswordBox(GetDlgItem(IDC_LOCK_PASSWORD));
    SetBoxChecked(GetDlgItem(IDC_UNLOCK_ALL), allSessions_);
    return true;
}

// Checks only that something was entered; a wrong password also ends the dialog with OK, and it is
// for the caller to compare it.
void UnlockSessionDialog::OnOK() {
    const YUnicodeString password = PasswordOf(GetDlgItem(IDC_LOCK_PASSWORD));
    if (password.IsEmpty()) {
        RefusePassword(*this, u"Invalid password.");
        return;
    }
    password_ = password;
    allSessions_ = IsBoxChecked(GetDlgItem(IDC_UNLOCK_ALL));
    EndDialog(IDOK);
}
