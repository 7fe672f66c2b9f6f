// ScriptThreadSink: a session's end of the script protocol. It takes the requests of the
// script thread that the session answers, on the session's window thread, hands each to
// the session (IScriptRequestHandler) and answers the script with the outcome.
//
// The script thread hands a request in with Submit (any thread): the record joins the
// sink's mailbox and a message (1041 immediate, 1042 blocking) wakes the session's thread.
// There the immediate dispatcher prepares a reply, lets the session fill it and posts it; a
// refusal is posted as the error. The blocking dispatcher lets the session set a pending
// command (which answers later) or answer at once. A request that needs a connection while
// the connection is still being set up is frozen: kept whole and replayed after the next
// change of the connection's state (ReplayFrozenRequest). A code of neither kind is
// answered too (an empty reply at once, an error for a blocking one), so a script never
// waits for an answer that cannot come.
//
// Message 1043 tells the session that the script's run has ended; message 1046, sent,
// answers the frame window's handle. Records left in the mailbox when the sink goes are
// freed with it.
#pragma once

#include <deque>
#include <memory>
#include <mutex>

#include "foundation/notification_sink.h"
#include "terminal/scripting/script_reply.h"
#include "terminal/scripting/script_request.h"

// How the session handled a request.
struct ScriptOutcome {
    enum Kind { kDone, kFreeze, kError };
    static ScriptOutcome Done() { return {kDone, nullptr}; }
    static ScriptOutcome Freeze() { return {kFreeze, nullptr}; }
    static ScriptOutcome Error(std::unique_ptr<ScriptException> error) {
        return {kError, std::move(error)};
    }
    Kind kind = kDone;
    std::unique_ptr<ScriptException> error;
};

// What the sink asks of its session (on the session's thread).
class IScriptRequestHandler {
public:
    virtual ~IScriptRequestHandler() = default;
    // An immediate request: the reply's type is set for the code; the handler fills it.
    virtual ScriptOutcome HandleImmediate(int code, ScriptRequest* request, ScriptReply& reply) = 0;
    // A blocking request: the handler sets a pending command or answers through the reply
    // channel itself.
    virtual ScriptOutcome HandleBlocking(int code, ScriptRequest* request) = 0;
    // The script's run has ended (message 1043).
    virtual void OnScriptEnded() = 0;
    // Where replies go: the script thread the session holds (null: none).
    virtual IScriptThread* GetScriptReplyChannel() = 0;
    // The frame window of the session's window, which owns the script's own windows
    // (message 1046, sent by Window.Show); null when none (a session no window shows).
    virtual platform::HWND GetScriptFrameWindow() { return nullptr; }
};

class ScriptThreadSink final : public YNotificationSink {
public:
    explicit ScriptThreadSink(IScriptRequestHandler& handler) : handler_(handler) {}
    ~ScriptThreadSink() override;

    // Hands a request to the session (any thread; `message` is 1041 or 1042). False, with
    // the request dropped, when the session's window cannot be reached.
    bool Submit(platform::UINT message, int code, std::unique_ptr<ScriptRequest> request);
    // Tells the session that the run ended (any thread).
    void PostScriptEnded();

    // Runs a frozen request again; nothing when none is frozen.
    void ReplayFrozenRequest();
    bool HasFrozenRequest() const { return frozen_ != nullptr; }

    platform::LRESULT OnNotify(platform::UINT message, platform::WPARAM wParam,
                               platform::LPARAM lParam) override;

    // The reply type of an immediate request's code.
    static int ReplyTypeOf(int code);

private:
    struct Entry {
        platform::UINT message = 0;
        int code = 0;
        std::unique_ptr<ScriptRequest> request;
    };

    void Dispatch(std::unique_ptr<Entry> entry);
    void DispatchImmediate(std::unique_ptr<Entry> entry);
    void DispatchBlocking(std::unique_ptr<Entry> entry);
    void PostError(std::unique_ptr<ScriptException> error);

    IScriptRequestHandler& handler_;
    std::mutex mutex_;
    std::deque<std::unique_ptr<Entry>> mailbox_;  // guarded by mutex_
    std::unique_ptr<Entry> frozen_;
};
