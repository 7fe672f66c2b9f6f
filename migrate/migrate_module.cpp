// Registration of the utility's module with its message tables.
#include "migrate/migrate_module.h"

#include "foundation/messages.h"
#include "migrate/messages.h"

namespace {

const platform::HMODULE migrateModule = platform::RegisterModule(
    u"migrate", &migrateModule, true, {&kMigrateMessages, &kFoundationMessages});

}  // namespace

platform::HMODULE GetMigrateModule() {
    return migrateModule;
}
