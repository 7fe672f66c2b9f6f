// Registers the test binary as the program's module, as every program does, with the
// foundation's messages.
#include "foundation/messages.h"
#include "platform/module.h"

namespace {
const platform::HMODULE keyboardTestProgramModule = platform::RegisterModule(
    u"linkdesk_keyboard_tests", &keyboardTestProgramModule, true, {&kFoundationMessages});
}  // namespace
