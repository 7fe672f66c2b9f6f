// The find dialog.
#include "platform/dialogs/find_dialog.h"

#include <algorithm>

#include "platform/controls/button.h"
#include "platform/controls/common_controls.h"
#include "platform/controls/edit.h"
#include "platform/dialogs/dialog_placement.h"
#include "platform/framework/window_centring.h"
#include "platform/window/registered_messages.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"

namespace platform::dialogs {

// Runs a modeless find dialog on a caller's FINDREPLACEW record, which supplies the starting state
// and receives the result. The constructor adds just the controls that the record's flags allow,
// and OnInitDialog then loads the text and choices into them. Find Next stores the text before
// calling Report, while Cancel calls Report and then destroys the window. Report rebuilds the
// flags from the controls and sends the owner its message synchronously, so the owner sees the
// record already updated.
const MessageMap* FindDialog::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapControl<&FindDialog::OnTextChange>(EN_CHANGE, kFindWhatId),
    };
    static const MessageMap map = MessageMap::Of<StandardDialog>(entries);
    return &map;
}

// The FR_HIDE... flags leave a control out altogether, while the FR_NO... flags add it disabled.
// OnInitDialog and Report therefore take a null GetDlgItem to mean that the option is hidden.
FindDialog::FindDialog(FINDREPLACEW& record)
    : StandardDialog(u"Find", 236, 62,
                     DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE),
      record_(record),
      message_(RegisterWindowMessageW(FINDMSGSTRINGW)) {
    SetOwnerWindow(record.hwndOwner);
    const DWORD flags = record.Flags;
    // The label comes right before the edit box because a label's mnemonic moves the keyboard to
    // the control after it.
    layout_.Label(u"Fi&nd what:", Place{6, 9, 40, 8});
    layout_.Add(WC_EDIT, u"", kFindWhatId, ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP,
                Place{48, 7, 128, 12}, WS_EX_CLIENTEDGE);
    if ((flags & FR_HIDEWHOLEWORD) == 0) {
        layout_.Add(WC_BUTTON, u"Match &whole word only", kWholeWordId,
                    BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP |
                        ((flags & FR_NOWHOLEWORD) != 0 ? WS_DISABLED : 0),
                    Place{6, 28, 100, 10});
    }
    if ((flags & FR_HIDEMATCHCASE) == 0) {
        layout_.Add(WC_BUTTON, u"Match &case", kMatchCaseId,
                    BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP |
                        ((flags & FR_NOMATCHCASE) != 0 ? WS_DISABLED : 0),
                    Place{6, 44, 64, 10});
    }
    if ((flags & FR_HIDEUPDOWN) == 0) {
        const DWORD disabled = (flags & FR_NOUPDOWN) != 0 ? WS_DISABLED : 0;
        layout_.Group(u"Direction", Place{107, 24, 68, 32});
        // WS_GROUP on Up starts the radio group and Down joins it by lacking that style, so
        // checking one clears the other.
        layout_.Add(WC_BUTTON, u"&Up", kUpId, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | disabled,
                    Place{111, 38, 25, 12});
        layout_.Add(WC_BUTTON, u"&Down", kDownId, BS_AUTORADIOBUTTON | disabled,
                    Place{138, 38, 35, 12});
    }
    layout_.Button(u"&Find Next", IDOK, Place{182, 5, 50, 14}, true);
    layout_.Button(u"Cancel", IDCANCEL, Place{182, 23, 50, 14});
}

// The starting text ends at the first null or after wFindWhatLen characters, whichever comes
// first, so a buffer without a terminator is not read past its length.
bool FindDialog::OnInitDialog() {
    StandardDialog::OnInitDialog();
    // The text and choices the record starts with.
    const std::u16string text(
        record_.lpstrFindWhat,
        std::find(record_.lpstrFindWhat, record_.lpstrFindWhat + record_.wFindWhatLen, u'\0'));
    SetWindowTextW(GetDlgItem(kFindWhatId), text.c_str());
    const struct {
        UINT id;
        bool checked;
    } boxes[] = {{kWholeWordId, (record_.Flags & FR_WHOLEWORD) != 0},
                 {kMatchCaseId, (record_.Flags & FR_MATCHCASE) != 0},
                 {kDownId, (record_.Flags & FR_DOWN) != 0},
                 {kUpId, (record_.Flags & FR_DOWN) == 0}};
    for (const auto& box : boxes) {
        if (HWND item = GetDlgItem(box.id)) {
            SendMessageW(item, BM_SETCHECK, box.checked ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
    // An empty starting text leaves Find Next disabled from the start.
    OnTextChange();
    CenterWindow(hwnd_);
    GotoDlgCtrl(GetDlgItem(kFindWhatId));
    // False tells the framework that the keyboard focus is already placed, so it does not move it
    // to another control.
    return false;
}

void FindDialog::OnTextChange() {
    EnableWindow(GetDlgItem(IDOK), WindowText(GetDlgItem(kFindWhatId)).empty() ? FALSE : TRUE);
}

void FindDialog::Report(DWORD report) {
    // FR_FINDNEXT and FR_DIALOGTERM are cleared so that a report from an earlier call does not
    // linger: a Cancel after a search would otherwise carry both. Flags outside this mask, such as
    // the hide flags, pass through unchanged.
    DWORD flags =
        record_.Flags & ~(FR_FINDNEXT | FR_DIALOGTERM | FR_DOWN | FR_WHOLEWORD | FR_MATCHCASE);
    const auto checked = [this](UINT id) {
        const HWND item = GetDlgItem(id);
        return item != nullptr && SendMessageW(item, BM_GETCHECK, 0, 0) == BST_CHECKED;
    };
    const bool hasDirection = GetDlgItem(kDownId) != nullptr;
    // Without direction buttons the caller's own FR_DOWN is kept. It is still readable here
    // because record_.Flags is not written until the end. With FR_HIDEUPDOWN and FR_DOWN set, the
    // owner gets FR_DOWN back.
    if (checked(kDownId) || (!hasDirection && (record_.Flags & FR_DOWN) != 0)) {
        flags |= FR_DOWN;
    }
    if (checked(kWholeWordId)) {
        flags |= FR_WHOLEWORD;
    }
    if (checked(kMatchCaseId)) {
        flags |= FR_MATCHCASE;
    }
    record_.Flags = flags | report;
    SendMessageW(record_.hwndOwner, message_, 0, reinterpret_cast<LPARAM>(&record_));
}

// Leaves the window open, so the user can search again with the same dialog.
void FindDialog::OnOK() {
    const std::u16string text = WindowText(GetDlgItem(kFindWhatId));
    if (text.empty()) {
        return;
    }
    // One character is held back for the terminator, and longer text is cut. With wFindWhatLen 8
    // and ten characters typed, seven are copied and the null goes to index 7.
    const std::size_t room = static_cast<std::size_t>(record_.wFindWhatLen) - 1;
    const std::size_t count = std::min(text.size(), room);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(count),
              record_.lpstrFindWhat);
    record_.lpstrFindWhat[count] = u'\0';
    Report(FR_FINDNEXT);
}

// The report comes first because it reads the controls, which go with the window. Destroying the
// window ends in PostNcDestroy, which deletes this object, so no member may be used afterwards.
void FindDialog::OnCancel() {
    Report(FR_DIALOGTERM);
    DestroyWindow();
}

// The dialog keeps a reference to the record, so the record and its text buffer must outlive the
// window, not just this call.
HWND ShowFindDialog(FINDREPLACEW& record) {
    // The dialog deletes itself when its window goes, also when it could not be made.
    auto* dialog = new FindDialog(record);
    return dialog->Create(0, nullptr) ? dialog->GetSafeHwnd() : nullptr;
}

}  // namespace platform::dialogs
