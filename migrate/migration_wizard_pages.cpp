// The pages of the migration wizard.
#include "migrate/migration_wizard_pages.h"

#include <filesystem>

#include "foundation_ui/monitor_helpers.h"
#include "migrate/folder_paths.h"
#include "migrate/messages.h"
#include "migrate/migrate_app.h"
#include "migrate/migrate_module.h"
#include "migrate/migrate_resources.h"
#include "migrate/migration_wizard.h"
#include "migrate/migrator.h"
#include "migrate/simple_router.h"
#include "migrate/window_destination.h"
#include "platform/controls/static_control.h"
#include "platform/framework/message_box.h"
#include "platform/framework/resource_images.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_paint.h"
#include "platform/window/window_styles.h"

using namespace platform;

namespace {

// Leads the user through the wizard and carries the folder texts between the edit controls and the
// wizard object. On a folder page, OnSetActive fills the edit from the wizard, and OnWizardNext
// stores the text, checks it and returns either the next page's id or -1 to stay. Leaving forward
// pushes the page's own id, which Back later pops and returns. The results page posts itself a
// message when it becomes active, and the migration runs in the handler of that message, with the
// log window already attached to the router.
constexpr UINT kSourceEdit = 1011;
constexpr UINT kSourceBrowse = 1012;
constexpr UINT kDestinationEdit = 1006;
constexpr UINT kDestinationBrowse = 1007;
constexpr UINT kLogEdit = 1001;

// The folder itself when it exists, else its nearest existing parent.
YUnicodeString NearestExistingFolder(const YUnicodeString& folder) {
    std::filesystem::path path(NativePath(folder));
    std::error_code error;
    // With only "/a" present, "/a/b/c" is cut to "/a/b" and then to "/a". A relative text such as
    // "x" can shrink to an empty path, which ends the loop too.
    while (!path.empty() && !std::filesystem::is_directory(path, error)) {
        // The parent of the root is the root itself, so without this test the loop would never end
        // there.
        if (path == path.parent_path()) {
            break;
        }
        path = path.parent_path();
    }
    return YUnicodeString(platform::ToUtf16(path.string(), platform::CP_UTF8).c_str());
}

}  // namespace

bool MigrationWizardPage::OnInitDialog() {
    const bool result = PropertyPage::OnInitDialog();
    // A page template without this control simply goes without the icon.
    if (const HWND icon = GetDlgItem(IDC_MIGRATION_ICON); icon != nullptr) {
        SendMessageW(icon, STM_SETICON,
                     reinterpret_cast<WPARAM>(
                         LoadIconW(GetMigrateModule(), MAKEINTRESOURCEW(IDI_MIGRATION))),
                     0);
    }
    return result;
}

void MigrationWizardPage::ShowButtons(DWORD flags, const char16_t* nextLabel) {
    PropertySheet* sheet = GetSheet();
    sheet->SetWizardButtons(flags);
    // The button belongs to the sheet and keeps its text from page to page. Each page that shows
    // it therefore sets the label; otherwise "Migrate" would remain after going back from the new
    // folder page.
    if (nextLabel != nullptr) {
        SetWindowTextW(sheet->GetDlgItem(ID_WIZNEXT), nextLabel);
    }
}

// Call this only once the page's checks have passed: a push for a page that is then not left would
// make a later Back return to the wrong place.
LONG_PTR MigrationWizardPage::GoNext(UINT next) {
    wizard_.PushPage(GetTemplateId());
    return static_cast<LONG_PTR>(next);
}

LONG_PTR MigrationWizardPage::OnWizardBack() {
    // The entry is taken off the history, so going forward again pushes it anew and the history
    // does not grow with each round trip.
    return static_cast<LONG_PTR>(wizard_.PopPage());
}

MigrationWizardIntroPage::MigrationWizardIntroPage(MigrationWizard& wizard)
    : MigrationWizardPage(wizard, MigrationWizard::kIntroPage) {}

bool MigrationWizardIntroPage::OnSetActive() {
    ShowButtons(PSWIZB_NEXT, u"Next >");
    return PropertyPage::OnSetActive();
}

LONG_PTR MigrationWizardIntroPage::OnWizardNext() {
    return GoNext(MigrationWizard::kOldFolderPage);
}

MigrationWizardFolderPage::MigrationWizardFolderPage(MigrationWizard& wizard, UINT id, UINT edit,
                                                     UINT browse, const char16_t* browseTitle)
    : MigrationWizardPage(wizard, id), edit_(edit), browse_(browse), browseTitle_(browseTitle) {}

bool MigrationWizardFolderPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The low word names the control and the high word the notification. Anything but a click on
    // this page's own browse button goes to the base class.
    if (LOWORD(wParam) == browse_ && HIWORD(wParam) == BN_CLICKED) {
        Browse();
        return true;
    }
    return MigrationWizardPage::OnCommand(wParam, lParam);
}

YUnicodeString MigrationWizardFolderPage::EditText() const {
    const HWND edit = GetDlgItem(edit_);
    const int length = GetWindowTextLengthW(edit);
    // GetWindowTextW also writes a terminating null and counts it in the size it is given: five
    // characters need room for six. The resize below drops that extra place again.
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    GetWindowTextW(edit, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return YUnicodeString(text.c_str());
}

void MigrationWizardFolderPage::SetEditText(const YUnicodeString& text) {
    SetWindowTextW(GetDlgItem(edit_), text);
}

void MigrationWizardFolderPage::FocusEdit() {
    SetFocus(GetDlgItem(edit_));
}

void MigrationWizardFolderPage::Browse() {
    // The typed folder may not exist yet, so the dialog is given the nearest one that does. The
    // edit changes only when a folder is chosen; after a cancel the typed text stays.
    YUnicodeString folder = NearestExistingFolder(EditText());
    if (BrowseForFolder(GetSafeHwnd(), browseTitle_, folder)) {
        SetEditText(folder);
    }
    FocusEdit();
}

MigrationWizardOldFolderPage::MigrationWizardOldFolderPage(MigrationWizard& wizard)
    : MigrationWizardFolderPage(wizard, MigrationWizard::kOldFolderPage, kSourceEdit, kSourceBrowse,
                                u"Select current Ondrel configuration folder") {}

bool MigrationWizardOldFolderPage::OnSetActive() {
    ShowButtons(PSWIZB_BACK | PSWIZB_NEXT, u"Next >");
    // Filled at each activation from the wizard, which also holds text stored by Back, so the user
    // finds what was typed before.
    SetEditText(wizard_.GetSource());
    return PropertyPage::OnSetActive();
}

LONG_PTR MigrationWizardOldFolderPage::OnWizardNext() {
    // Stored before the check, so the check and the message's insert both use the text as typed,
    // even when it is refused.
    wizard_.SetSource(EditText());
    if (!MigrationWizard::SourceHoldsConfiguration(wizard_.GetSource())) {
        YReportMessageParams report(MIG_E_NO_CONFIGURATION, GetMigrateModule());
        report.AddInsert(wizard_.GetSource());
        ShowMigrateMessage(report.GetText(), MB_ICONWARNING, GetSheet()->GetSafeHwnd());
        FocusEdit();
        return -1;
    }
    return GoNext(MigrationWizard::kNewFolderPage);
}

LONG_PTR MigrationWizardOldFolderPage::OnWizardBack() {
    // A text that would fail the check is kept as well; it is checked when Next is pressed.
    wizard_.SetSource(EditText());
    return MigrationWizardPage::OnWizardBack();
}

MigrationWizardNewFolderPage::MigrationWizardNewFolderPage(MigrationWizard& wizard)
    : MigrationWizardFolderPage(wizard, MigrationWizard::kNewFolderPage, kDestinationEdit,
                                kDestinationBrowse, u"Select new configuration folder") {}

bool MigrationWizardNewFolderPage::OnSetActive() {
    // The button is still Next under another label: it leads to the results page, whose activation
    // starts the migration.
    ShowButtons(PSWIZB_BACK | PSWIZB_NEXT, u"Migrate");
    SetEditText(wizard_.GetDestination());
    return PropertyPage::OnSetActive();
}

LONG_PTR MigrationWizardNewFolderPage::OnWizardNext() {
    wizard_.SetDestination(EditText());
    const YUnicodeString registered = GetRegisteredOlderFolder(false);
    // Both texts must be non-empty before they are compared as folders. An empty destination
    // passes on to ValidateDestination, which asks for a folder.
    if (!registered.IsEmpty() && !wizard_.GetDestination().IsEmpty() &&
        IsSameFolder(wizard_.GetDestination(), registered)) {
        ShowMigrateMessage(
            YReportMessageParams(MIG_E_REGISTERED_FOLDER, GetMigrateModule()).GetText(),
            MB_ICONWARNING, GetSheet()->GetSafeHwnd());
        FocusEdit();
        return -1;
    }
    YReportMessageParams report;
    // With true the check shows its own warning, so only the focus is left to set here.
    if (wizard_.ValidateDestination(report, true) != 0) {
        FocusEdit();
        return -1;
    }
    return GoNext(MigrationWizard::kResultsPage);
}

LONG_PTR MigrationWizardNewFolderPage::OnWizardBack() {
    wizard_.SetDestination(EditText());
    return MigrationWizardPage::OnWizardBack();
}

MigrationWizardLogPage::MigrationWizardLogPage(MigrationWizard& wizard)
    : MigrationWizardPage(wizard, MigrationWizard::kResultsPage) {}

MigrationWizardLogPage::~MigrationWizardLogPage() = default;

bool MigrationWizardLogPage::OnSetActive() {
    PropertySheet* sheet = GetSheet();
    sheet->SetWizardButtons(PSWIZB_DISABLEDFINISH);
    ShowWindow(sheet->GetDlgItem(ID_WIZBACK), SW_HIDE);
    ShowWindow(sheet->GetDlgItem(IDCANCEL), SW_HIDE);
    SetWindowTextW(sheet->GetDlgItem(ID_WIZFINISH), u"Close");
    // Child controls are drawn into the sheet's window: the place of the hidden ones is
    // painted again.
    InvalidateRect(sheet->GetSafeHwnd(), nullptr, TRUE);
    // Made before the message is posted, so the log window is in place for the first report; a
    // second activation keeps the existing one.
    if (!log_) {
        log_ = std::make_unique<WindowDestination>(GetMigrateRouter(), GetDlgItem(kLogEdit));
    }
    // Posted instead of called directly, so that this activation can finish before the long work
    // begins.
    PostMessage(MigrationWizard::kRunMigrationMessage);
    return PropertyPage::OnSetActive();
}

bool MigrationWizardLogPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message != MigrationWizard::kRunMigrationMessage) {
        return MigrationWizardPage::OnWndMsg(message, wParam, lParam, result);
    }
    *result = 0;
    // Each activation posts the message again. The flag is set before the run starts, so a
    // repeated message does nothing, even one that arrives while the migration is still going on.
    if (ran_) {
        return true;
    }
    ran_ = true;
    PropertySheet* sheet = GetSheet();
    // Pending painting is done now, because this handler does not return to the message loop until
    // the migration has ended.
    UpdateWindow(sheet->GetSafeHwnd());
    const HWND finish = sheet->GetDlgItem(ID_WIZFINISH);
    EnableWindow(finish, FALSE);
    wizard_.RunMigration();
    // Enabled again whether or not the migration succeeded; the result is kept in the wizard.
    EnableWindow(finish, TRUE);
    SetFocus(finish);
    return true;
}

void MigrationWizardLogPage::PostNcDestroy() {
    // The edit control that the destination was made for is gone by now, so it is dropped here and
    // not left until the wizard deletes the page.
    log_.reset();
    MigrationWizardPage::PostNcDestroy();
}
