// The migration wizard and GuiMigrator.
#include "migrate/migration_wizard.h"

#include <filesystem>

#include "foundation/paths.h"
#include "foundation_ui/y_dialog.h"
#include "migrate/exit_status.h"
#include "migrate/folder_paths.h"
#include "migrate/messages.h"
#include "migrate/migrate_app.h"
#include "migrate/migrate_module.h"
#include "migrate/migration_wizard_pages.h"
#include "platform/controls/common_controls.h"
#include "platform/framework/message_box.h"
#include "platform/shell_folders.h"
#include "platform/text.h"

namespace {

// Holds the wizard's state, which is the two folders, the page history and the result, and does
// the work behind its pages. The constructor settles the source before it proposes a destination,
// because the proposal is checked against that source. The pages then read and set the folders,
// ask for the check and start RunMigration, which stores the result that GuiMigrator returns once
// the modal loop ends. Each folder check and the migration itself make a new OndrelMigrator from
// the folders as they are at that moment.
void ShowWarning(const YReportMessageParams& report, platform::HWND owner) {
    ShowMigrateMessage(report.GetText(), platform::MB_ICONWARNING, owner);
}

}  // namespace

MigrationWizard::MigrationWizard(int product, const YUnicodeString& source,
                                 const YUnicodeString& destination, bool updateRegistry)
    : PropertySheet(u"Migration Wizard"),
      product_(product),
      source_(source),
      destination_(destination),
      updateRegistry_(updateRegistry),
      result_(static_cast<int>(kMigrateWizardClosed)) {
    SetWizardMode();
    // Room for the three pages that can be left with Next; the results page is never pushed.
    history_.reserve(3);
    pages_.push_back(std::make_unique<MigrationWizardIntroPage>(*this));
    pages_.push_back(std::make_unique<MigrationWizardOldFolderPage>(*this));
    pages_.push_back(std::make_unique<MigrationWizardNewFolderPage>(*this));
    pages_.push_back(std::make_unique<MigrationWizardLogPage>(*this));
    for (const auto& page : pages_) {
        // The sheet is given plain pointers, while pages_ keeps the ownership.
        AddPage(page.get());
    }
    DetectSource();
    ProposeDestination();
}

// Defined here, where the page classes are complete: the header only declares MigrationWizardPage,
// and unique_ptr needs the full type to delete it.
MigrationWizard::~MigrationWizard() = default;

bool MigrationWizard::SourceHoldsConfiguration(const YUnicodeString& folder) {
    if (folder.IsEmpty()) {
        return false;
    }
    std::error_code error;
    // A folder that cannot be opened sets the error and gives an empty range, so the answer is
    // false and nothing is thrown.
    for (const auto& entry : std::filesystem::directory_iterator(NativePath(folder), error)) {
        const std::u16string name =
            platform::ToUtf16(entry.path().filename().string(), platform::CP_UTF8);
        if (platform::CompareNoCase(name, u"Global.ini") == 0 && entry.is_regular_file(error)) {
            return true;
        }
    }
    return false;
}

void MigrationWizard::DetectSource() {
    if (SourceHoldsConfiguration(source_)) {
        return;
    }
    YUnicodeString registered = GetRegisteredOlderFolder(false);
    // The second place is asked only when the first gives no folder at all, not when its folder
    // lacks the file.
    if (registered.IsEmpty()) {
        registered = GetRegisteredOlderFolder(true);
    }
    source_ = SourceHoldsConfiguration(registered) ? registered : YUnicodeString();
}

void MigrationWizard::ProposeDestination() {
    if (destination_.IsEmpty()) {
        std::u16string appData;
        if (platform::SHGetFolderPathW(platform::CSIDL_APPDATA, nullptr, 0, appData) != 0 ||
            appData.empty()) {
            // The destination stays empty, and ValidateDestination answers that with
            // MIG_E_SPECIFY_FOLDER until the user enters one.
            return;
        }
        const char16_t* below = product_ == 3 ? u"Yorlith/Ondrel/Config" : u"Yorlith/Config";
        destination_ = CombinePath(YUnicodeString(appData.c_str()), below);
    }
    destination_ = NormaliseFolder(destination_);
    YUnicodeString parent;
    YUnicodeString name;
    SplitFolderAndName(destination_, parent, name);
    YReportMessageParams report;
    for (int number = 0;; ++number) {
        const int code = ValidateDestination(report, false);
        // Another destination name cannot cure a missing source, so this code ends the search as
        // well; otherwise the loop would go on without end.
        if (code == 0 || code == static_cast<int>(MIG_E_FOLDER_NOT_FOUND)) {
            return;
        }
        // Built from the first name, not from the previous candidate: "Config" is followed by
        // "ConfigYorlith", "ConfigYorlith1", "ConfigYorlith2".
        YUnicodeString candidate = name + u"Yorlith";
        if (number > 0) {
            candidate += YUnicodeString(platform::ToUtf16(std::to_string(number)).c_str());
        }
        destination_ = CombinePath(parent, candidate);
    }
}

int MigrationWizard::ValidateDestination(YReportMessageParams& report, bool showMessage) {
    // Clears what an earlier check left, since ProposeDestination passes the same report again and
    // again.
    report = YReportMessageParams();
    if (destination_.IsEmpty()) {
        report = YReportMessageParams(MIG_E_SPECIFY_FOLDER, GetMigrateModule());
        if (showMessage) {
            ShowWarning(report, GetSafeHwnd());
        }
        return static_cast<int>(MIG_E_SPECIFY_FOLDER);
    }
    OndrelMigrator migrator(source_, destination_, updateRegistry_);
    const int code = migrator.Validate(report);
    if (code != 0 && showMessage) {
        ShowWarning(report, GetSafeHwnd());
    }
    return code;
}

platform::LONG_PTR MigrationWizard::DoModal() {
    platform::InitCommonControls();
    YResourceHandleGuard guard(GetMigrateModule());
    return PropertySheet::DoModal();
}

platform::UINT MigrationWizard::PopPage() {
    if (history_.empty()) {
        // With no page remembered, Back leads to the introduction.
        return kIntroPage;
    }
    const platform::UINT id = history_.back();
    history_.pop_back();
    return id;
}

void MigrationWizard::RunMigration() {
    OndrelMigrator migrator(source_, destination_, updateRegistry_);
    result_ = migrator.Migrate();
    if (result_ != 0) {
        // The box shows one general text whatever went wrong; the precise code stays in result_
        // and becomes the result of the run.
        ShowWarning(YReportMessageParams(MIG_E_MIGRATION_FAILED, GetMigrateModule()),
                    GetSafeHwnd());
    }
}

GuiMigrator::GuiMigrator(int product, const YUnicodeString& source,
                         const YUnicodeString& destination, bool updateRegistry)
    : Migrator(updateRegistry), wizard_(product, source, destination, updateRegistry) {}

int GuiMigrator::Validate(YReportMessageParams& report) {
    report = YReportMessageParams();
    // 0 lets MigrateApp::Run go on to Migrate, where the pages make the checks.
    return 0;
}

int GuiMigrator::Migrate() {
    // The return value is not used: what counts is whether a migration ran, and result_ tells
    // that.
    wizard_.DoModal();
    return wizard_.GetResult();
}
