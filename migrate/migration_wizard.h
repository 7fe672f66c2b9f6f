// The migration wizard: GuiMigrator, the migrator that asks for the folders and runs the
// migration on its last page.
#pragma once

#include "migrate/migrator.h"

class GuiMigrator : public Migrator {
public:
    GuiMigrator(int product, const YUnicodeString& source, const YUnicodeString& destination,
                bool updateRegistry);

    // Clears the report: the wizard checks the folders itself.
    int Validate(YReportMessageParams& report) override;
    // Runs the wizard: the migration's result, or 2 when the wizard was closed before.
    int Migrate() override;

private:
    int product_;
    YUnicodeString source_;
    YUnicodeString destination_;
};
