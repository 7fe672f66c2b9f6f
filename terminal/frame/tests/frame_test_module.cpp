// Registers the test binary as the program's module with the frame's and the foundation's
// messages, as the program does, so that reports of the frame find their texts.
#include "foundation/messages.h"
#include "platform/module.h"
#include "terminal/frame/frame_messages.h"

namespace {
const platform::HMODULE frameTestProgramModule =
    platform::RegisterModule(u"terminal_frame_tests", &frameTestProgramModule, true,
                             {&kTerminalFrameMessages, &kFoundationMessages});
}  // namespace
