// SessionScriptRequests: what a session does for each request of the script it holds (the
// handlers behind its ScriptThreadSink): the screen's size, cursor and text, the session's
// state and path, Synchronous, and the blocking requests that leave a pending command
// (Send, the waits, Connect and Disconnect).
//
// Requests that need a connection check its state first: a session that is still being
// set up freezes a request that needs the full connection (it runs again after the next
// change of state); otherwise a missing connection fails with 0xE11D0003 naming the member.
// Requests that need the window's tabs, dialogs, printer, clipboard, transfers or command
// line are not offered yet and fail with E_NOTIMPL.
//
// Rows and columns from a script are clamped to the screen before they index it.
#pragma once

#include <string>

#include "terminal/scripting/script_thread_sink.h"

class SessionScriptHost;
class TermSession;

class SessionScriptRequests final : public IScriptRequestHandler {
public:
    SessionScriptRequests(TermSession& session, SessionScriptHost& host)
        : session_(session), host_(host) {}

    ScriptOutcome HandleImmediate(int code, ScriptRequest* request, ScriptReply& reply) override;
    ScriptOutcome HandleBlocking(int code, ScriptRequest* request) override;
    void OnScriptEnded() override;
    IScriptThread* GetScriptReplyChannel() override;
    platform::IUnknown* GetScriptSessionObject() override;

    // Screen.Get and Screen.Get2 of a rectangle given 1-based as the script gave it.
    std::u16string ScreenText(const ScreenGetRequest& rectangle);
    std::u16string ScreenTextLines(const ScreenGetRequest& rectangle);

private:
    // Whether the connection's state is in `mask` (2 connected, 4 being set up): nothing
    // when it is, a freeze or the error `code` naming `member` when not.
    bool RequireConnection(int mask, const char16_t* member, ScriptOutcome& outcome,
                           platform::DWORD code = kScriptErrorNotConnected);
    ScriptOutcome StartWait(int code, ScriptRequest* request);
    ScriptOutcome ConnectAgain(const ConnectAndWaitRequest& request);

    TermSession& session_;
    SessionScriptHost& host_;
};
