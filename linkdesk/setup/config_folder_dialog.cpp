// The configuration-folder dialog: its texts, the folder picker and the check of the folder.
#include "linkdesk/setup/config_folder_dialog.h"

#include "foundation/paths.h"
#include "foundation/report.h"
#include "foundation_ui/monitor_helpers.h"
#include "foundation_ui/y_dialog.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/linkdesk_setup_resources.h"
#include "linkdesk/messages.h"
#include "linkdesk/values/folder_utilities.h"
#include "platform/controls/common_controls.h"
#include "platform/controls/static_control.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/framework/message_box.h"
#include "platform/framework/resources.h"
#include "platform/window/window.h"

using namespace platform;

namespace {

// Runs one modal dialog that asks for a folder and accepts it only after trying it. The
// constructor registers the resources the dialog needs, DoModal opens it, and OnInitDialog fills
// in the caption, introduction, icon and starting folder. From then on the edit field holds the
// current choice: the picker reads and rewrites it, and OnOK reads it back. folder_ changes only
// when OnOK succeeds, so after a cancel GetPath still gives the folder passed in.
constexpr char16_t kBrowseTitle[] = u"Select a folder for storing application data:";

// The initializer of the static local runs on the first call only, so later dialogs do not
// register the resources again.
void RegisterSetupResources() {
    static const bool registered = [] {
        InitCommonControls();
        RegisterResources(GetLinkdeskModule(), &kLinkdeskSetupResources);
        return true;
    }();
    (void)registered;
}

std::u16string ItemText(HWND item) {
    const int length = GetWindowTextLengthW(item);
    // One unit more than the text, because GetWindowTextW also writes a terminating zero. The
    // resize then cuts the string to the count really copied, so an empty field gives an empty
    // string.
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(item, text.data(), length + 1)));
    return text;
}

}  // namespace

const MessageMap* ConfigFolderDialog::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapCommand<&ConfigFolderDialog::OnBrowse>(kBrowseId),
    };
    static const MessageMap map = MessageMap::Of<Dialog>(entries);
    return &map;
}

ConfigFolderDialog::ConfigFolderDialog(const YUnicodeString& initialFolder,
                                       const YUnicodeString& productName, HICON icon, Wnd* parent)
    : Dialog(kTemplateId, parent), folder_(initialFolder), productName_(productName), icon_(icon) {
    RegisterSetupResources();
}

char16_t ConfigFolderDialog::ProductMark(const YUnicodeString& productName) {
    if (productName == u"Ondrel") {
        return u'\u2122';
    }
    for (const char16_t* product : {u"Quelltern", u"Ferrowin", u"Marrowfin", u"Orbisk"}) {
        if (productName == product) {
            return u'\u00AE';
        }
    }
    return u' ';
}

LONG_PTR ConfigFolderDialog::DoModal() {
    // The template is the library's own, whatever the program's resources hold.
    const YResourceHandleGuard resources(GetLinkdeskModule());
    return Dialog::DoModal();
}

bool ConfigFolderDialog::OnInitDialog() {
    SetWindowText(ToU16String(productName_));
    const HWND introduction = GetDlgItem(kIntroductionId);
    std::u16string text;
    const std::u16string product = ToU16String(productName_);
    const FormatArg inserts[] = {FormatArg(product.c_str()), FormatArg(ProductMark(productName_))};
    // A result of zero means that formatting failed; the introduction then keeps the text it
    // already has.
    if (FormatMessageW(FORMAT_MESSAGE_FROM_STRING, ItemText(introduction), text, inserts) != 0) {
        SetWindowTextW(introduction, text.c_str());
    }
    if (icon_ != nullptr) {
        SendMessageW(GetDlgItem(kIconId), STM_SETICON, reinterpret_cast<WPARAM>(icon_), 0);
    }
    SetWindowTextW(GetDlgItem(kFolderId), folder_);
    return Dialog::OnInitDialog();
}

void ConfigFolderDialog::OnBrowse() {
    const HWND edit = GetDlgItem(kFolderId);
    const std::u16string current = ItemText(edit);
    YUnicodeString path(current.c_str());
    // When the picker returns false the field keeps its text. folder_ is not touched here in
    // either case.
    if (BrowseForFolder(GetSafeHwnd(), YUnicodeString(kBrowseTitle), path)) {
        SetWindowTextW(edit, path);
    }
}

void ConfigFolderDialog::OnOK() {
    const HWND edit = GetDlgItem(kFolderId);
    const YUnicodeString typed(ItemText(edit).c_str());
    YUnicodeString full;
    YReportMessageParams ignored;
    // The folder is tried first, and GetFullPath runs only if that succeeds. A failure of either
    // leaves folder_ as it was and goes on to the warning.
    if (ProveFolderWritable(typed) && GetFullPath(typed, full, ignored)) {
        folder_ = full;
        SetWindowTextW(edit, folder_);
        EndDialog(IDOK);
        return;
    }
    // The error code is read before the warning is built and shown, since those calls could set
    // another one.
    const DWORD code =
        GetLastError() == ERROR_ACCESS_DENIED ? LDK_E_FOLDER_ACCESS_DENIED : LDK_E_FOLDER_NOT_VALID;
    YReportMessageParams warning(code, GetLinkdeskModule());
    warning.AddInsert(typed);
    AfxMessageBox(warning.GetText(), MB_OK | MB_ICONWARNING);
    SetFocus(edit);
}
