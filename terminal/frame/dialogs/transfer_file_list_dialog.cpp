// The upload list below the file dialog: adding, removing and storing its files.
#include "terminal/frame/dialogs/transfer_file_list_dialog.h"

#include <algorithm>

#include "linkdesk/config/global_config.h"
#include "platform/controls/button.h"
#include "platform/controls/list_box.h"
#include "platform/files.h"
#include "platform/framework/cursor.h"
#include "platform/framework/message_box.h"
#include "platform/framework/message_map.h"
#include "platform/handles.h"
#include "platform/security.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"
#include "terminal/frame/dialogs/check_boxes.h"
#include "terminal/frame/terminal_frame_registration.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

namespace {

// Tries the open itself: the file must exist and grant read access. Sharing is for reading alone,
// so a file that another program holds open for writing is refused too. The handle is closed at
// once, so the answer holds for this moment and keeps nothing locked.
bool CanReadFile(const std::u16string& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(file);
    return true;
}

std::u16string ListBoxText(HWND list, int index) {
    // The length leaves out the terminator and is LB_ERR (-1) for a bad index. A path of 12
    // characters gets a buffer of 13, a failed query a buffer of one zero, which reads as empty
    // text.
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    std::u16string text(static_cast<std::size_t>(length < 0 ? 0 : length) + 1, u'\0');
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.data()));
    // LB_GETTEXTLEN may report more than the text needs, so the string is cut at the terminator
    // that was really written.
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    return text;
}

}  // namespace

// The caller's vector is held by reference, so it must outlive the dialog; OnListOk is the one
// place that writes it. An empty folder stays empty, since a slash added to it would name the
// root.
TransferFileListDialog::TransferFileListDialog(const std::u16string& title,
                                               const std::u16string& initialFolder,
                                               std::vector<std::u16string>& uploadList, Wnd* parent)
    : YFileDialog(true, YUnicodeString(u"*.*"), ToYUnicodeString(title), YUnicodeString(u"&Add"),
                  YUnicodeString(),
                  ToYUnicodeString(initialFolder.empty() ? u"" : initialFolder + u"/"), kFlags,
                  YUnicodeString(kFilter), parent),
      uploadList_(uploadList) {
    RegisterTerminalFrameResources();
    childTemplateId = kTemplateId;
}

LONG_PTR TransferFileListDialog::DoModal() {
    replaced_ = false;
    // The base result is dropped because both of the list's buttons end the file dialog through
    // its Cancel; replaced_ tells them apart. It is cleared first so that a second run does not
    // inherit the first one's answer.
    YFileDialog::DoModal();
    return replaced_ ? IDOK : IDCANCEL;
}

void TransferFileListDialog::OnInitDone() {
    YFileDialog::OnInitDone();
    HideControl(IDCANCEL);
    if (GetSafeHwnd() == nullptr) {
        return;  // answered without a dialog: there is no list to fill
    }
    EnableWindow(GetDlgItem(IDC_UPLOAD_REMOVE), FALSE);
    SetBoxChecked(GetDlgItem(IDC_UPLOAD_ASCII),
                  GetGlobalConfig()->Get(opt::global::ZModemUploadAscii) != 0);
    // The caller's files pass the same checks as new ones: one that can no longer be opened is
    // reported and left off, and "&OK" then drops it from the caller's list as well.
    for (const std::u16string& path : uploadList_) {
        AddPath(path);
    }
}

bool TransferFileListDialog::OnFileNameOK() {
    if (GetSafeHwnd() == nullptr) {
        return true;
    }
    {
        const WaitCursor wait;
        for (const std::u16string& path : GetPathNames()) {
            AddPath(path);
        }
    }
    // The names just added are cleared so that the next "&Add" starts from an empty box.
    SetControlText(kFileNameBoxId, u"");
    return true;
}

void TransferFileListDialog::AddPath(const std::u16string& path) {
    const HWND list = GetDlgItem(IDC_UPLOAD_FILES);
    const std::vector<std::u16string> entries = Entries();
    // This exact comparison comes before the file is opened, so a listed path costs no open and
    // leaves lastRefused_ alone.
    if (std::find(entries.begin(), entries.end(), path) != entries.end()) {
        return;
    }
    if (!CanReadFile(path)) {
        // Ignores case, unlike the test for duplicates. Refusing A, A gives one message; A, B, A
        // gives three, and so does a file added in between, because success clears lastRefused_.
        if (CompareNoCase(path, lastRefused_) != 0) {
            const std::u16string text = u"Insufficient privledges to add:\n" + path;
            MessageBoxW(GetFileDialogWindow(), text.c_str(), title.c_str(),
                        MB_OK | MB_ICONEXCLAMATION);
        }
        lastRefused_ = path;
        return;
    }
    lastRefused_.clear();
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(path.c_str()));
}

std::vector<std::u16string> TransferFileListDialog::Entries() const {
    const HWND list = GetDlgItem(IDC_UPLOAD_FILES);
    std::vector<std::u16string> entries;
    // The list box is the only store of the edited list. A failed count is -1, so the loop does
    // not run and the result is empty.
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        entries.push_back(ListBoxText(list, i));
    }
    return entries;
}

void TransferFileListDialog::OnSelectionChange() {
    const bool selected = SendMessageW(GetDlgItem(IDC_UPLOAD_FILES), LB_GETCURSEL, 0, 0) >= 0;
    EnableWindow(GetDlgItem(IDC_UPLOAD_REMOVE), selected ? TRUE : FALSE);
}

void TransferFileListDialog::OnRemove() {
    const HWND list = GetDlgItem(IDC_UPLOAD_FILES);
    const LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (selected < 0) {
        return;
    }
    SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(selected), 0);
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    // Deleting an entry by message sends no LBN_SELCHANGE, so the button is disabled here instead
    // of in OnSelectionChange. The focus goes to "&Add" because a disabled button takes no keys.
    if (count == 0) {
        EnableWindow(GetDlgItem(IDC_UPLOAD_REMOVE), FALSE);
        ::platform::SetFocus(::platform::GetDlgItem(GetFileDialogWindow(), IDOK));
        return;
    }
    // With four entries, removing index 1 leaves three and selects index 1 again; removing index 3
    // selects index 2.
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(selected < count ? selected : count - 1),
                 0);
}

void TransferFileListDialog::OnListOk() {
    {
        const YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
        // The lock covers just the change of the option and is released at the end of the block,
        // before the dialog is told to close.
        YLock lock(&GlobalConfigLock());
        config->Set(opt::global::ZModemUploadAscii,
                    IsBoxChecked(GetDlgItem(IDC_UPLOAD_ASCII)) ? 1 : 0);
    }
    // The entries are read before CloseFileDialog, while the list box still exists.
    uploadList_ = Entries();
    replaced_ = true;
    CloseFileDialog();
}

void TransferFileListDialog::OnListCancel() {
    // replaced_ stays false, so DoModal answers IDCANCEL and neither the option nor the upload
    // list is written.
    CloseFileDialog();
}

void TransferFileListDialog::CloseFileDialog() {
    // The file dialog's own Cancel ends it (hidden, but it still answers its command).
    SendMessageW(GetFileDialogWindow(), WM_COMMAND, IDCANCEL, 0);
}

const MessageMap* TransferFileListDialog::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapControl<&TransferFileListDialog::OnSelectionChange>(LBN_SELCHANGE, IDC_UPLOAD_FILES),
        MapControl<&TransferFileListDialog::OnRemove>(LBN_DBLCLK, IDC_UPLOAD_FILES),
        MapCommand<&TransferFileListDialog::OnRemove>(IDC_UPLOAD_REMOVE),
        MapCommand<&TransferFileListDialog::OnListOk>(IDC_UPLOAD_OK),
        MapCommand<&TransferFileListDialog::OnListCancel>(IDC_UPLOAD_CANCEL),
    };
    static const MessageMap map = MessageMap::Of<YFileDialog>(entries);
    return &map;
}
