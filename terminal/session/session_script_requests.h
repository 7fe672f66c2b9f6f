// SessionScriptRequests: what a session does for each request of the script it holds (the
// handlers behind its ScriptThreadSink): the screen's size, cursor and text, the session's
// state and path, Synchronous, and the blocking requests that leave a pending command
// (Send, the waits, Connect and Disconnect). The requests answered through the window
// (ScriptWindowRequests) and with the session's files, printers and keys
// (ScriptIoRequests) go to their own handlers.
//
// Requests that need a connection check its state first: a session that is still being
// set up freezes a request that needs the full connection (it runs again after the next
// change of state); otherwise a missing connection fails with 0xE11D0003 naming the member.
// A code of neither kind the session knows is refused with E_NOTIMPL.
//
// Rows and columns from a script are clamped to the screen before they index it.
#pragma once

#include <string>

#include "terminal/scripting/script_thread_sink.h"
#include "terminal/session/script_io_requests.h"
#include "terminal/session/script_window_requests.h"

class IScriptedSession;
class SessionScriptHost;
class TermSession;

class SessionScriptRequests final : public IScriptRequestHandler {
public:
    SessionScriptRequests(IScriptedSession& session, SessionScriptHost& host)
        : session_(session), host_(host) {}

    ScriptOutcome HandleImmediate(int code, ScriptRequest* request, ScriptReply& reply) override;
    ScriptOutcome HandleBlocking(int code, ScriptRequest* request) override;
    void OnScriptEnded() override;
    IScriptThread* GetScriptReplyChannel() override;
    platform::HWND GetScriptFrameWindow() override;

    // Screen.Get and Screen.Get2 of a rectangle given 1-based as the script gave it.
    std::u16string ScreenText(const ScreenGetRequest& rectangle);
    std::u16string ScreenTextLines(const ScreenGetRequest& rectangle);

private:
    ScriptOutcome StartWait(int code, ScriptRequest* request);
    // Session.Connect: again with the session's own configuration (no arguments), or to
    // the sessions the arguments name.
    ScriptOutcome ConnectAgain(const ConnectAndWaitRequest& request);
    ScriptOutcome ConnectTo(const ConnectAndWaitRequest& request);
    // Session.ConnectInTab: a new tab of the arguments' session (this one until the
    // window opened one of its own).
    ScriptOutcome ConnectInTab(const ConnectAndWaitRequest& request);

    IScriptedSession& session_;
    SessionScriptHost& host_;
    ScriptWindowRequests window_{session_, host_};
    ScriptIoRequests io_{session_, host_};
};
