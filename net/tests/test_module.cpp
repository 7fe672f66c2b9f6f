// Registers the test binary as the program's module, carrying the foundation's messages
// (the network layer's texts among them), as every deliverable does.
#include "foundation/messages.h"
#include "platform/module.h"

namespace {
const platform::HMODULE testProgramModule =
    platform::RegisterModule(u"net_tests", &testProgramModule, true, {&kFoundationMessages});
}  // namespace
