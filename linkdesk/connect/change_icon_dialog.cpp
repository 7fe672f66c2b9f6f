// The Change Icon dialog (see change_icon_dialog.h).
#include "linkdesk/connect/change_icon_dialog.h"

#include "linkdesk/connect/dialog_items.h"
#include "linkdesk/connect/existing_file_browse.h"
#include "linkdesk/connect/file_type_resources.h"
#include "linkdesk/connect/file_type_resources_setup.h"
#include "linkdesk/connect/icon_loading.h"
#include "platform/controls/edit.h"
#include "platform/controls/list_box.h"
#include "platform/drawing/icon_handles.h"
#include "platform/window/window.h"

using namespace platform;

namespace {

// Programs and libraries have no extension here; icon images are PNG files too.
constexpr const char16_t* kIconFileFilter =
    u"Exe files|*.exe|DLL files|*.dll|Icon files|*.ico|Icon images|*.png|All files|*||";

}  // namespace

const MessageMap* ChangeIconDialog::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapControl<&ChangeIconDialog::OnFileChanged>(EN_CHANGE, IDC_CHANGE_ICON_FILE),
        MapControl<&ChangeIconDialog::OnSelectionChanged>(LBN_SELCHANGE, IDC_CHANGE_ICON_LIST),
        MapCommand<&ChangeIconDialog::OnBrowse>(IDC_CHANGE_ICON_BROWSE),
    };
    static const MessageMap map = MessageMap::Of<YPluginDialog>(entries);
    return &map;
}

// The caller's file and index are copied into working members, and the pointers are used again
// only in OnOK, so cancelling changes nothing for the caller. Both pointers must be non-null and
// outlive the dialog.
ChangeIconDialog::ChangeIconDialog(YUnicodeString* iconFile, int* iconIndex, Wnd* parent)
    : YPluginDialog(IDD_CHANGE_ICON, parent),
      callerFile_(iconFile),
      callerIndex_(iconIndex),
      file_(*iconFile),
      index_(*iconIndex) {
    RegisterFileTypeResources();
}

bool ChangeIconDialog::OnInitDialog() {
    YPluginDialog::OnInitDialog();
    // The list box has to be attached and set up before FillIconList adds icons through it.
    icons_.SubclassDlgItem(IDC_CHANGE_ICON_LIST, this);
    icons_.SetUp();
    ShowFile();
    FillIconList();
    return true;
}

void ChangeIconDialog::ShowFile() {
    // Setting the edit's text raises EN_CHANGE, and OnFileChanged would then reset index_ to 0 and
    // lose the stored choice. With the flag up it returns at once, so callers of ShowFile fill the
    // list themselves.
    settingControls_ = true;
    SetDialogItemText(hwnd_, IDC_CHANGE_ICON_FILE, file_);
    settingControls_ = false;
}

void ChangeIconDialog::FillIconList() {
    const HWND list = GetDlgItem(IDC_CHANGE_ICON_LIST);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    // Index 0xFFFFFFFF asks ExtractIconW for the number of icons, returned in place of a handle.
    const auto count =
        reinterpret_cast<std::uintptr_t>(ExtractIconW(LibraryModule(), file_, 0xFFFFFFFFu));
    for (std::uintptr_t position = 0; position < count; ++position) {
        const HICON icon = ExtractIconW(LibraryModule(), file_, static_cast<UINT>(position));
        // ExtractIconW returns 0 or 1 when it has no icon to give, so neither value is a handle.
        // The empty item keeps list positions equal to icon indexes: if icon 2 fails, icon 3 still
        // sits at position 3.
        if (reinterpret_cast<std::uintptr_t>(icon) <= 1) {
            icons_.AddIcon(nullptr);  // an empty item holds the icon's place
            continue;
        }
        icons_.AddIcon(icon);
    }
    int selected = index_;
    if (index_ < 0) {
        // For index_ -101 this looks up group id 101; a group that is not found gives a negative
        // position, raised to 0. index_ itself stays -101.
        selected = std::max(FindIconGroupPosition(file_, -index_), 0);
    }
    // LB_SETCURSEL answers LB_ERR (-1) for a position past the end, and the first icon is selected
    // instead. The message sends no LBN_SELCHANGE, so index_ is not altered here.
    if (SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0) < 0) {
        SendMessageW(list, LB_SETCURSEL, 0, 0);
    }
}

void ChangeIconDialog::OnFileChanged() {
    if (settingControls_) {
        return;
    }
    file_ = GetDialogItemText(hwnd_, IDC_CHANGE_ICON_FILE);
    index_ = 0;
    FillIconList();
}

void ChangeIconDialog::OnSelectionChanged() {
    const auto selected =
        static_cast<int>(SendMessageW(GetDlgItem(IDC_CHANGE_ICON_LIST), LB_GETCURSEL, 0, 0));
    // LB_GETCURSEL gives -1 when nothing is selected; the working index is then kept.
    if (selected >= 0) {
        index_ = selected;
    }
}

void ChangeIconDialog::OnBrowse() {
    file_ = GetDialogItemText(hwnd_, IDC_CHANGE_ICON_FILE);
    YUnicodeString chosen;
    if (!BrowseForExistingFile(this, file_, kIconFileFilter, chosen)) {
        return;
    }
    index_ = 0;
    file_ = chosen;
    ShowFile();
    FillIconList();
}

void ChangeIconDialog::OnOK() {
    file_ = GetDialogItemText(hwnd_, IDC_CHANGE_ICON_FILE);
    *callerFile_ = file_;
    *callerIndex_ = index_;
    EndDialog(IDOK);
}
