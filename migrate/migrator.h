// The migrators: the silent one (OndrelMigrator), which checks and migrates one pair of
// folders, and the wizard (migration_wizard.h), which asks for them first.
//
// Validate answers 0 or the message id it put into the report; Migrate answers 0 or a
// message id or error code, having reported each step through the program's router.
//
// Validate, the first failing test deciding:
//   1. the source must exist: 0xE10D0004 (source);
//   2. the destination must not be the source, nor lie inside it, nor hold it (compared
//      as files, folder_paths.h), existing or not: 0xE10D0003 (destination);
//   3. a destination that is missing or empty is valid;
//   4. the destination must not be the folder the older edition is registered to use
//      (HKEY_CURRENT_USER "SOFTWARE\Yorlith\Ondrel" "Config Path"): 0xE10D0029;
//   5. its "Global"/"Migration Status v3.1": missing 0xE10D0001, 2 or 3 0xE10D0002, any
//      other 0xE10D0005 (destination).
//
// Migrate: creates the destination, makes an INI factory on it the program's default for
// the run (removed on every way out), opens "MigrateLog.txt", copies the source (links
// as links), marks the destination with status 1, loads the protocol plug-ins once per
// process, moves the old firewall settings, fixes the stored paths (path_fixer.h), marks
// status 2, writes the registry pointer unless told not to and the redirect file
// "YLTRedirect.ini" into the source. A pointer or redirect that cannot be written is a
// warning (topic 101); the migration still succeeds.
#pragma once

#include "foundation/report.h"
#include "foundation/strings.h"

class Migrator {
public:
    explicit Migrator(bool updateRegistry) : updateRegistry_(updateRegistry) {}
    virtual ~Migrator() = default;
    Migrator(const Migrator&) = delete;
    Migrator& operator=(const Migrator&) = delete;

    virtual int Validate(YReportMessageParams& report) = 0;
    virtual int Migrate() = 0;

protected:
    bool updateRegistry_;
};

class OndrelMigrator : public Migrator {
public:
    OndrelMigrator(const YUnicodeString& source, const YUnicodeString& destination,
                   bool updateRegistry);

    int Validate(YReportMessageParams& report) override;
    int Migrate() override;

private:
    int CopyConfiguration();
    void WriteRecords();

    YUnicodeString source_;
    YUnicodeString destination_;
};

// Loads the protocol plug-ins of the product from the folder (the program's), once per
// process for product 3: 0, or the code it reported as critical.
int LoadProtocols(int product, const YUnicodeString& folder);

// The folder the older edition is registered to use ("Config Path" of HKEY_CURRENT_USER
// "SOFTWARE\Yorlith\Ondrel", else of its subkey "Global"); empty when unset.
YUnicodeString GetRegisteredOlderFolder(bool withGlobalSubkey);

// The program's folder (that of the running executable).
YUnicodeString GetProgramFolder();
