// IScriptSession: what the script objects ask of a session they hold, a tab that a request
// names or a reply hands back (ScriptReply::session, TermSessionRequest). Everything else a
// script wants of a session goes to it as a request; this one is answered on any thread.
#pragma once

#include "platform/unknown.h"

class ISessionConfig;

inline constexpr platform::IID IID_IScriptSession = {
    0x6D1E2F40, 0x5B7A, 0x4C31, {0x9A, 0x52, 0x3E, 0x17, 0xC4, 0x80, 0x2D, 0x61}};

class IScriptSession : public platform::IUnknown {
public:
    // The session's current configuration with a reference for the caller (null: none).
    virtual void GetScriptSessionConfig(ISessionConfig** config) = 0;

protected:
    ~IScriptSession() = default;
};
