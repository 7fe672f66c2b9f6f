// Registration of the program's module with its message tables (its own, the windows'
// documents', the frame's, the scripting's, the printing's and the foundation's): the module a
// report without a module of its own is formatted from; and with the program's own resources.
#include "terminal/app/ondrel_module.h"

#include "foundation/messages.h"
#include "ondrel/messages.h"
#include "ondrel/ondrel_resources.h"
#include "platform/framework/resources.h"
#include "platform/module.h"
#include "terminal/document/document_messages.h"
#include "terminal/frame/frame_messages.h"
#include "terminal/scripting/scripting_messages.h"
#include "terminal/session/printing/printing_message_table.h"

namespace {

platform::HMODULE RegisterOndrelModule(const void* addressInside) {
    const platform::HMODULE module =
        platform::RegisterModule(u"Ondrel", addressInside, true,
                                 {&kOndrelMessages, &kDocumentMessages, &kTerminalFrameMessages,
                                  &kScriptingMessages, &kPrintingMessages, &kFoundationMessages});
    platform::RegisterResources(module, &kOndrelResources);
    return module;
}

const platform::HMODULE ondrelModule = RegisterOndrelModule(&ondrelModule);

}  // namespace

platform::HMODULE GetOndrelModule() {
    return ondrelModule;
}
