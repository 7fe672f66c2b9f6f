// The General page: its check boxes and recent-list length as rows, the tray launcher's
// check, and the configuration folder's flow.
#include "linkdesk/options/pages/global_general_page.h"

#include "foundation/path_variables.h"
#include "foundation/report.h"
#include "linkdesk/config/config_folder.h"
#include "linkdesk/global_general_pages_resources.h"
#include "linkdesk/messages.h"
#include "linkdesk/options/control_helpers.h"
#include "linkdesk/options/option_page_checks.h"
#include "linkdesk/values/application_name.h"
#include "platform/controls/button.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/message_box.h"
#include "platform/text.h"
#include "platform/window/window.h"

using namespace platform;

namespace {

// The configuration folder has no row here; its text is exchanged, checked and stored by the
// page's own overrides below.
constexpr PageRowOf<GlobalScope> kGeneralRows[] = {
    CheckRow(IDC_GENERAL_CONNECTION_CLOSED, opt::global::ShowConnectionClosedDialog),
    CheckRow(IDC_GENERAL_CONFIRM_DISCONNECT, opt::global::ShowConfirmDisconnectDialog),
    CheckRow(IDC_GENERAL_CONNECT_DIALOG, opt::global::ShowConnectDialog),
    CheckRow(IDC_GENERAL_FOLDER_STATE, opt::global::SaveConnectDialogFolderState),
    CheckRow(IDC_GENERAL_WIZARD, opt::global::NewSessionUsesWizard),
    CheckRow(IDC_GENERAL_TOOLBAR, opt::global::ShowToolbar),
    CheckRow(IDC_GENERAL_STATUS_BAR, opt::global::ShowStatusBar),
    CheckRow(IDC_GENERAL_MENU_BAR, opt::global::ShowMenuBar),
    CheckRow(IDC_GENERAL_SORT, opt::global::SortAlphabetical),
    CheckRow(IDC_GENERAL_TRAY, opt::global::MinimizeToTray),
    NumberRow(IDC_GENERAL_MRU_COUNT, opt::global::MruCount).Range(0, 9).Spin(IDC_GENERAL_MRU_SPIN),
};
constexpr PageRowGroup kGeneralGroups[] = {RowsOf<kGeneralRows>()};

// The path with its variables substituted; false with the error's text in `error`.
bool Expand(const std::u16string& path, YUnicodeString& expanded, std::u16string& error) {
    YReportMessageParams report;
    if (ExpandPathFields(expanded, YUnicodeString(path.c_str()), report)) {
        return true;
    }
    error = report.GetText();
    return false;
}

}  // namespace

const PageDescriptor kGlobalGeneralPage{.templateId = IDD_GLOBAL_GENERAL, .rows = kGeneralGroups};

GlobalGeneralPage::GlobalGeneralPage(const PageDescriptor& descriptor,
                                     const GlobalOptionsArgs& args)
    : YDescriptorPage(descriptor, PageRecords{args.config}),
      config_(args.config),
      trayOptionEnabled_(args.trayOptionEnabled),
      menuBarFixed_(args.menuBarFixed),
      toolbarFixed_(args.toolbarFixed) {
    // In a U3 environment both strings stay empty, which FolderEditable also takes as a reason to
    // lock the folder.
    if (!IsU3Environment()) {
        folderText_ = ToU16String(GetAppConfigPath(GetLibraryApplicationName()));
        startingFolder_ = folderText_;
    }
}

// Decides more than the look of the controls: CheckRules and StoreExtra ask it too, so a locked
// folder is neither checked nor saved.
bool GlobalGeneralPage::FolderEditable() const {
    return !startingFolder_.empty() && !IsU3Environment();
}

bool GlobalGeneralPage::OnInitDialog() {
    // The base class sets the page up first, so the enabling below has the last word.
    const bool result = YDescriptorPage::OnInitDialog();
    const bool transferProgram =
        CompareNoCase(ToU16String(GetLibraryApplicationName()), u"Ferrowin") == 0;
    // The flags have opposite senses: the tray flag enables its box, the two "fixed" flags disable
    // theirs. Only the enabling changes here, not the boxes' values.
    EnableWindow(GetDlgItem(IDC_GENERAL_TRAY), trayOptionEnabled_ ? TRUE : FALSE);
    EnableWindow(GetDlgItem(IDC_GENERAL_TOOLBAR), toolbarFixed_ ? FALSE : TRUE);
    // Under the application name tested above, the menu bar box is disabled even when
    // menuBarFixed_ is false; the toolbar box is not affected by the name.
    EnableWindow(GetDlgItem(IDC_GENERAL_MENU_BAR), menuBarFixed_ || transferProgram ? FALSE : TRUE);
    for (UINT id : {IDC_GENERAL_CONFIG_FOLDER, IDC_GENERAL_CONFIG_BROWSE}) {
        EnableWindow(GetDlgItem(id), FolderEditable() ? TRUE : FALSE);
    }
    return result;
}

// Runs in both directions, so after a save exchange folderText_ holds what CheckRules and
// StoreExtra work on.
void GlobalGeneralPage::ExchangeExtra(DataExchange* exchange) {
    DDX_Text(exchange, IDC_GENERAL_CONFIG_FOLDER, folderText_);
}

void GlobalGeneralPage::CheckRules(DataExchange* exchange) {
    if (FolderEditable()) {
        // A folder that cannot be expanded keeps the user on the page with every other
        // change of it, rather than dropping them while only the folder was at fault.
        YUnicodeString expanded;
        std::u16string error;
        if (!Expand(folderText_, expanded, error)) {
            exchange->PrepareCtrl(IDC_GENERAL_CONFIG_FOLDER);
            exchange->Fail(error);
            return;
        }
        // The expanded path is tested, since the typed text may contain variables that do not name
        // a folder as they stand.
        DDV_FolderWritable(exchange, expanded, IDC_GENERAL_CONFIG_FOLDER,
                           LDK_E_FOLDER_ACCESS_DENIED, LDK_E_FOLDER_NOT_VALID);
        // The check reports through this flag; going on would rewrite folderText_ from a folder
        // that was just refused.
        if (exchange->failed) {
            return;
        }
        // Text that counts as equal to its expansion is kept as typed, variables included;
        // otherwise the expansion takes its place.
        if (!IsExpandedPathEqual(YUnicodeString(folderText_.c_str()), expanded)) {
            folderText_ = ToU16String(expanded);
        }
    }
    int tray = static_cast<int>(ValueOf(IDC_GENERAL_TRAY)->number);
    DDV_KindrowInstalled(exchange, tray);
    // A folder failure has already returned above. Clearing the box on the screen keeps the same
    // refusal from meeting the user again unless the box is ticked once more.
    if (exchange->failed) {
        SendMessageW(GetDlgItem(IDC_GENERAL_TRAY), BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

void GlobalGeneralPage::StoreExtra() {
    YDescriptorPage::StoreExtra();
    // The value is read from the configuration, not from the check box, so it is the page's new
    // one only if the rows were stored before. Turning the connect dialog on switches the quick
    // connect dialog off; turning it off leaves the other alone.
    if (config_->GetShowConnectDialog()) {
        config_->SetShowQuickConnectDialog(false);
    }
    // The texts are compared exactly, so a different spelling of the same folder goes on to be
    // saved.
    if (!FolderEditable() || folderText_ == startingFolder_) {
        return;
    }
    YUnicodeString expanded;
    std::u16string error;
    if (!Expand(folderText_, expanded, error)) {
        AfxMessageBox(error, MB_ICONEXCLAMATION);
    } else if (!IsExpandedPathEqual(YUnicodeString(startingFolder_.c_str()), expanded)) {
        // Shown only when the folder itself differs. Replacing a plain path by a variable that
        // expands to the same folder is saved without this notice.
        std::u16string notice =
            u"The change to the Configuration Folder will take effect the "
            u"next time you start " +
            ToU16String(GetLibraryApplicationName()) + u".";
        AfxMessageBox(notice, MB_ICONWARNING);
    }
    SaveAppConfigPath(folderText_.c_str(), true);
    // The saved text becomes the new reference, so storing again without a further change neither
    // saves nor shows a notice.
    startingFolder_ = folderText_;
}

void GlobalGeneralPage::BrowseForConfigFolder() {
    const HWND edit = GetDlgItem(IDC_GENERAL_CONFIG_FOLDER);
    // Read from the control because folderText_ may lag behind what has been typed since the last
    // exchange.
    const std::u16string text = WindowText(edit);
    YUnicodeString expanded;
    std::u16string error;
    // The folder dialog starts from a real path, so text that cannot be expanded is reported and
    // the browsing ends here.
    if (!Expand(text, expanded, error)) {
        AfxMessageBox(error, MB_ICONEXCLAMATION);
        return;
    }
    // Goes in as the starting folder and comes back as the choice. Choosing the folder the text
    // already stands for changes nothing, so a text with variables survives.
    std::u16string chosen = ToU16String(expanded);
    if (BrowseForFolderDialog(GetSafeHwnd(),
                              u"Select a folder to be used as the configuration folder:", chosen,
                              BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE) &&
        !IsExpandedPathEqual(YUnicodeString(text.c_str()), YUnicodeString(chosen.c_str()))) {
        // The member and the edit control are set together so that they agree before the next
        // exchange.
        folderText_ = chosen;
        SetWindowTextW(edit, chosen.c_str());
    }
    SetFocus(edit);
}

// Takes only the click of the browse button; other commands go on to the base class.
bool GlobalGeneralPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_GENERAL_CONFIG_BROWSE && HIWORD(wParam) == BN_CLICKED) {
        BrowseForConfigFolder();
        return true;
    }
    return YDescriptorPage::OnCommand(wParam, lParam);
}

std::unique_ptr<YDescriptorPage> MakeGlobalGeneralPage(const PageDescriptor& descriptor,
                                                       const GlobalOptionsArgs& args) {
    return std::make_unique<GlobalGeneralPage>(descriptor, args);
}
