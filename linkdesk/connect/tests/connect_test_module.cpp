// Registers the test binary as the program's module, as every program does: its file is
// what the library takes for the running program's (the plug-in loader compares plug-in
// files with it), and it carries the foundation's messages.
#include "foundation/messages.h"
#include "platform/module.h"

namespace {
const platform::HMODULE connectTestProgramModule = platform::RegisterModule(
    u"linkdesk_connect_tests", &connectTestProgramModule, true, {&kFoundationMessages});
}  // namespace
