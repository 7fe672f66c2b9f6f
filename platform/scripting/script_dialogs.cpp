// The dialogs lent to a thread's scripts.
#include "platform/scripting/script_dialogs.h"

namespace platform {
namespace {

thread_local IScriptDialogs* threadDialogs = nullptr;

}  // namespace

IScriptDialogs* SetThreadScriptDialogs(IScriptDialogs* dialogs) {
    IScriptDialogs* previous = threadDialogs;
    threadDialogs = dialogs;
    return previous;
}

IScriptDialogs* GetThreadScriptDialogs() {
    return threadDialogs;
}

}  // namespace platform
