// ShellExecuteW and MessageBeep through their handlers.
#include "platform/framework/shell_execute.h"

#include <mutex>

#include "platform/errors.h"
#include "platform/shell_launch.h"

namespace platform {
namespace {

// Sends open requests and beeps to replaceable handlers kept in one mutex-guarded record.
// ShellExecuteW and MessageBeep copy their handler under the lock and call the copy after
// releasing it, so a slow handler blocks no other thread and a handler may itself install another.
// Without a shell handler the request goes to the desktop's opener.
struct Handlers {
    std::mutex lock;
    ShellExecuteHandler shell;
    BeepHandler beep;
};

// Never deleted, so the record stays valid while other static objects are destroyed at exit.
Handlers& TheHandlers() {
    static Handlers* handlers = new Handlers;
    return *handlers;
}

LONG_PTR OpenWithDesktop(const std::u16string& verb, const std::u16string& file) {
    if (!verb.empty() && verb != u"open") {
        return SE_ERR_NOASSOC;
    }
    const bool isAddress = file.find(u"://") != std::u16string::npos || file.starts_with(u"www.") ||
                           file.starts_with(u"mailto:");
    const DWORD error = isAddress ? OpenUrl(file) : OpenDocument(file);
    if (error == ERROR_SUCCESS) {
        // Callers test for a value above 32, so 33 is the smallest that means success.
        return 33;
    }
    return error == ERROR_FILE_NOT_FOUND ? SE_ERR_FNF : SE_ERR_ACCESSDENIED;
}

}  // namespace

LONG_PTR ShellExecuteW(HWND, const char16_t* verb, const char16_t* file, const char16_t*,
                       const char16_t*, int) {
    ShellExecuteHandler handler;
    {
        Handlers& handlers = TheHandlers();
        std::lock_guard guard(handlers.lock);
        handler = handlers.shell;
    }
    // A u16string cannot be built from null, so null becomes empty text; an empty verb then counts
    // as "open".
    const std::u16string verbText = verb != nullptr ? verb : u"";
    const std::u16string fileText = file != nullptr ? file : u"";
    return handler ? handler(verbText, fileText) : OpenWithDesktop(verbText, fileText);
}

BOOL MessageBeep(UINT type) {
    BeepHandler handler;
    {
        Handlers& handlers = TheHandlers();
        std::lock_guard guard(handlers.lock);
        handler = handlers.beep;
    }
    if (handler) {
        handler(type);
    }
    return TRUE;
}

ShellExecuteHandler SetShellExecuteHandler(ShellExecuteHandler handler) {
    Handlers& handlers = TheHandlers();
    std::lock_guard guard(handlers.lock);
    std::swap(handlers.shell, handler);
    return handler;
}

BeepHandler SetBeepHandler(BeepHandler handler) {
    Handlers& handlers = TheHandlers();
    std::lock_guard guard(handlers.lock);
    std::swap(handlers.beep, handler);
    return handler;
}

}  // namespace platform
