// Registers the test binary as the program's module, as every program does, with the
// foundation's messages.
#include "foundation/messages.h"
#include "platform/module.h"

namespace {
const platform::HMODULE setupTestProgramModule = platform::RegisterModule(
    u"linkdesk_setup_tests", &setupTestProgramModule, true, {&kFoundationMessages});
}  // namespace
