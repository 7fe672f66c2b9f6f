// Registers the test binary as the program's module, as every program does: its file is
// what the library takes for the running program's (the plug-in loader compares plug-in
// files with it), and it carries the foundation's messages and the test pages' templates.
#include "foundation/messages.h"
#include "linkdesk/options/tests/options_test_resources.h"
#include "platform/framework/resources.h"
#include "platform/module.h"

namespace {

platform::HMODULE RegisterOptionsTestModule(const void* addressInside) {
    const platform::HMODULE module = platform::RegisterModule(
        u"linkdesk_options_tests", addressInside, true, {&kFoundationMessages});
    platform::RegisterResources(module, &kOptionsTestResources);
    return module;
}

const platform::HMODULE optionsTestProgramModule =
    RegisterOptionsTestModule(&optionsTestProgramModule);

}  // namespace
