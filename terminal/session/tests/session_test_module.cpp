// Registers the test binary as the program's module with the scripting and the foundation's
// messages, as the program does, so that the errors a session posts to its scripts find
// their texts.
#include "foundation/messages.h"
#include "platform/module.h"
#include "terminal/scripting/scripting_messages.h"

namespace {
const platform::HMODULE sessionTestProgramModule =
    platform::RegisterModule(u"terminal_session_tests", &sessionTestProgramModule, true,
                             {&kScriptingMessages, &kFoundationMessages});
}  // namespace
