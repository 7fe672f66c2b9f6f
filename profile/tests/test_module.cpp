// Registers the test binary as the program's module, carrying the foundation's messages, as
// every deliverable does, so that reports of the configuration store have their texts.
#include "foundation/messages.h"
#include "platform/module.h"

namespace {
const platform::HMODULE profileTestModule =
    platform::RegisterModule(u"profile_tests", &profileTestModule, true, {&kFoundationMessages});
}  // namespace
