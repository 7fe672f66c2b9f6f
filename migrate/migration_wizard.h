// The migration wizard: GuiMigrator, the migrator that asks for the folders, and its
// four-page wizard "Migration Wizard".
//
// At construction the wizard detects the source (the given folder when it holds
// "Global.ini", found without regard to case; else the older edition's registered folder,
// or that of its "Global" subkey, when it holds one; else nothing) and proposes a
// destination: "<application data>/Yorlith/Ondrel/Config" for product 3, else
// "<application data>/Yorlith/Config"; while that fails the folder check for a reason
// other than a missing source, "<name>Yorlith", then "<name>Yorlith1", "2", ... are tried.
// Without an application-data folder the proposal stays empty.
//
// Pages: the introduction (Next), the older folder (Back, Next; leaving needs a folder
// with "Global.ini", else 0xE10D000D), the new folder (Back, "Migrate"; leaving refuses
// the older edition's registered folder, 0xE10D0029, and runs the folder check), the
// results (only "Close", disabled while the migration runs, on the page's message 1072,
// with its log shown live). Next remembers the page left; Back returns to it, keeping
// what was typed unchecked. Cancel ends at once; the result stays 2 until a migration ran.
#pragma once

#include <memory>
#include <vector>

#include "migrate/migrator.h"
#include "platform/framework/property_sheet.h"

class MigrationWizardPage;

class MigrationWizard : public platform::PropertySheet {
public:
    // The page ids.
    static constexpr platform::UINT kIntroPage = 11463;
    static constexpr platform::UINT kOldFolderPage = 134;
    static constexpr platform::UINT kNewFolderPage = 133;
    static constexpr platform::UINT kResultsPage = 130;
    // Posted to the results page to run the migration.
    static constexpr platform::UINT kRunMigrationMessage = 1072;

    MigrationWizard(int product, const YUnicodeString& source, const YUnicodeString& destination,
                    bool updateRegistry);
    ~MigrationWizard() override;

    const YUnicodeString& GetSource() const { return source_; }
    void SetSource(const YUnicodeString& folder) { source_ = folder; }
    const YUnicodeString& GetDestination() const { return destination_; }
    void SetDestination(const YUnicodeString& folder) { destination_ = folder; }
    int GetResult() const { return result_; }
    // Shows the wizard with the utility's own page templates.
    platform::LONG_PTR DoModal() override;

    // The folder holds "Global.ini".
    static bool SourceHoldsConfiguration(const YUnicodeString& folder);
    // The folder check of the destination against the source; shown as a warning when
    // asked. 0 when valid, else the message id.
    int ValidateDestination(YReportMessageParams& report, bool showMessage);

    void PushPage(platform::UINT id) { history_.push_back(id); }
    platform::UINT PopPage();
    // Runs the migration once and keeps its result.
    void RunMigration();

private:
    void DetectSource();
    void ProposeDestination();

    int product_;
    YUnicodeString source_;
    YUnicodeString destination_;
    bool updateRegistry_;
    int result_;
    std::vector<platform::UINT> history_;
    std::vector<std::unique_ptr<MigrationWizardPage>> pages_;
};

class GuiMigrator : public Migrator {
public:
    GuiMigrator(int product, const YUnicodeString& source, const YUnicodeString& destination,
                bool updateRegistry);

    // Clears the report: the wizard checks the folders itself.
    int Validate(YReportMessageParams& report) override;
    // Runs the wizard: the migration's result, or 2 when the wizard was closed before.
    int Migrate() override;

private:
    MigrationWizard wizard_;
};
