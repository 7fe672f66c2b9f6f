// Registration of the utility's module with its message tables and the wizard's pages.
#include "migrate/migrate_module.h"

#include "foundation/messages.h"
#include "migrate/messages.h"
#include "migrate/migrate_resources.h"
#include "platform/framework/resources.h"

namespace {

platform::HMODULE RegisterMigrateModule(const void* addressInside) {
    const platform::HMODULE module = platform::RegisterModule(
        u"migrate", addressInside, true, {&kMigrateMessages, &kFoundationMessages});
    platform::RegisterResources(module, &kMigrateResources);
    return module;
}

const platform::HMODULE migrateModule = RegisterMigrateModule(&migrateModule);

}  // namespace

platform::HMODULE GetMigrateModule() {
    return migrateModule;
}
