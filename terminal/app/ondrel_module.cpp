// Registration of the program's module with its message tables (its own, the windows'
// documents', the frame's, the scripting's and the foundation's): the module a report without
// a module of its own is formatted from.
#include "terminal/app/ondrel_module.h"

#include "foundation/messages.h"
#include "ondrel/messages.h"
#include "platform/module.h"
#include "terminal/document/document_messages.h"
#include "terminal/frame/frame_messages.h"
#include "terminal/scripting/scripting_messages.h"

namespace {

platform::HMODULE RegisterOndrelModule(const void* addressInside) {
    return platform::RegisterModule(u"Ondrel", addressInside, true,
                                    {&kOndrelMessages, &kDocumentMessages, &kTerminalFrameMessages,
                                     &kScriptingMessages, &kFoundationMessages});
}

const platform::HMODULE ondrelModule = RegisterOndrelModule(&ondrelModule);

}  // namespace

platform::HMODULE GetOndrelModule() {
    return ondrelModule;
}
