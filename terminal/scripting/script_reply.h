// The records a session posts to the script thread that waits on it: ScriptReply (the
// result of a request), ScriptException (its error), and IScriptThread, the channel that
// carries them. The receiver owns a posted record.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/counted_object.h"
#include "platform/types.h"
#include "platform/unknown.h"

class IReportMessageParams;

// Script failures: message ids of facility 0x11D (the scripting messages).
// "%1: %2": a member and what was wrong with its call; the same when a timer failed.
inline constexpr platform::DWORD kScriptErrorCallFailed = 0xE11D0001;
inline constexpr platform::DWORD kScriptErrorTimerFailed = 0xE11D0002;
inline constexpr platform::DWORD kScriptErrorNotConnected = 0xE11D0003;
inline constexpr platform::DWORD kScriptErrorConnectionLost = 0xE11D0006;
inline constexpr platform::DWORD kScriptErrorConnectFailed = 0xE11D0007;
inline constexpr platform::DWORD kScriptErrorClipboardFormat = 0xE11D0008;
// The codes a script is interrupted with: the user cancelled it, or it was stopped (its
// session ended, or the program quits).
inline constexpr platform::DWORD kScriptErrorCancelled = 0xE11D0014;
inline constexpr platform::DWORD kScriptErrorStopped = 0xE11D0015;

struct ScriptReply {
    enum Type : int {
        kNone = 0,
        kString = 1,
        kInteger = 4,
        kStringAndInteger = 5,
        kBoolean = 16,
        kSession = 32,
    };
    int type = kNone;
    std::u16string text;
    int integer = 0;
    bool boolean = false;
    // The session of a reply of type kSession, counted: the reply may outlive the tab.
    YUnknownPointer<platform::IUnknown> session;
};

struct ScriptException {
    platform::DWORD code = 0;
    std::u16string text;  // the report's text: the error's description
};

// An error of a message id with its inserts, its text from the message tables.
std::unique_ptr<ScriptException> MakeScriptError(
    platform::DWORD code, std::initializer_list<std::u16string_view> inserts = {});
// An error carrying a report as it is.
std::unique_ptr<ScriptException> MakeScriptError(const IReportMessageParams& report);

// The reply channel of the script thread a session answers (slot 0 posts a reply, slot 1
// an error). Callable from the session's thread; the records arrive on the script thread.
class IScriptThread {
public:
    virtual ~IScriptThread() = default;
    virtual void PostReply(std::unique_ptr<ScriptReply> reply) = 0;
    virtual void PostError(std::unique_ptr<ScriptException> error) = 0;
};
