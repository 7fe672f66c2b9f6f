// Registers the test binary as the program's module with the scripting and the foundation's
// messages, as the program does, so that the reports of scripts find their texts.
#include "foundation/messages.h"
#include "platform/module.h"
#include "terminal/scripting/scripting_messages.h"

namespace {
const platform::HMODULE scriptingTestProgramModule =
    platform::RegisterModule(u"terminal_scripting_tests", &scriptingTestProgramModule, true,
                             {&kScriptingMessages, &kFoundationMessages});
}  // namespace
