// The migration wizard.
#include "migrate/migration_wizard.h"

#include "migrate/exit_status.h"

GuiMigrator::GuiMigrator(int product, const YUnicodeString& source,
                         const YUnicodeString& destination, bool updateRegistry)
    : Migrator(updateRegistry), product_(product), source_(source), destination_(destination) {}

int GuiMigrator::Validate(YReportMessageParams& report) {
    report = YReportMessageParams();
    return 0;
}

int GuiMigrator::Migrate() {
    return static_cast<int>(kMigrateWizardClosed);
}
