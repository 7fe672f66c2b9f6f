// Nested message loops of the calling thread.
#include "terminal/app/message_loops.h"

#include "platform/framework/win_thread.h"
#include "platform/window/message_queue.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_types.h"
#include "terminal/app/term_app_interface.h"
#include "terminal/session/session_script_host.h"
#include "terminal/session/term_session.h"

namespace message_loops {

namespace {

// Runs message loops inside a call on the current thread: until a session can send, until a
// condition gives zero, or for one round of the queue. Messages taken are given to Dispatch, which
// offers them to pre-translation first and goes no further when that has consumed them. Handlers
// run inside these loops, so the state a caller waits on can change with each dispatch and is
// asked for again afterwards.
void Dispatch(platform::MSG& message) {
    if (platform::AfxPreTranslateMessage(&message)) {
        return;
    }
    platform::TranslateMessage(&message);
    platform::DispatchMessageW(&message);
}

// Waits for one message: false when it is WM_QUIT (or the queue failed).
bool GetOne(platform::MSG& message) {
    // GetMessageW gives -1 on failure, so a plain non-zero test would go on to dispatch a message
    // that was not filled in.
    return platform::GetMessageW(&message, nullptr, 0, 0) > 0;
}

bool Waiting() {
    platform::MSG message{};
    return platform::PeekMessageW(&message, nullptr, 0, 0, platform::PM_NOREMOVE) != 0;
}

}  // namespace

// Wraps the session in callbacks instead of reading its state once, because the stream can go away
// while messages are dispatched.
bool WaitForSession(TermSession& session, int& outcome) {
    SessionWaitState state;
    state.isConnected = [&session] { return session.GetStream().IsValid(); };
    state.canSend = [&session] {
        const YUnknownPointer<TermStream> stream = session.GetStream();
        return stream.IsValid() && stream->CanSend();
    };
    state.scriptWaits = [&session] { return session.Script().GetPendingCommand() != nullptr; };
    return WaitForSession(state, outcome);
}

// False means the session can send and no message is queued; `outcome` is then left as it was.
// True ends the wait early, with 0 when the connection is gone and -1 when the script's command is
// no longer pending or the loop met its end.
bool WaitForSession(const SessionWaitState& session, int& outcome) {
    const bool forScript = session.scriptWaits();
    for (;;) {
        if (!session.isConnected()) {
            outcome = 0;
            return true;
        }
        // Being able to send is not enough: messages already queued are handled first, as one of
        // them may change the connection.
        if (session.canSend() && !Waiting()) {
            return false;
        }
        // The first message is waited for, the ones already behind it only taken.
        platform::MSG message{};
        bool more = GetOne(message);
        while (more) {
            Dispatch(message);
            // Tested after each message rather than once per batch, so the wait ends right behind
            // the message that completed the command.
            if (forScript && !session.scriptWaits()) {
                outcome = -1;
                return true;
            }
            if (platform::PeekMessageW(&message, nullptr, 0, 0, platform::PM_REMOVE) == 0) {
                break;
            }
            more = message.message != platform::WM_QUIT;
        }
        if (!more) {
            platform::PostQuitMessage(static_cast<int>(message.wParam));
            outcome = -1;
            return true;
        }
    }
}

int RunModalLoop(const std::function<int()>& condition) {
    // Keys typed ahead belong to no one while the loop runs.
    platform::MSG message{};
    while (platform::PeekMessageW(&message, nullptr, platform::WM_KEYFIRST, platform::WM_KEYLAST,
                                  platform::PM_REMOVE) != 0) {
        Dispatch(message);
    }
    int answer = condition();
    // A non-zero answer keeps the loop going, so the normal end returns 0. The condition is asked
    // only after a dispatched message; a change that comes without a message goes unnoticed until
    // the next one.
    while (answer != 0) {
        if (!GetOne(message)) {
            return 0;
        }
        Dispatch(message);
        answer = condition();
    }
    return answer;
}

// Blocks for the first message, then takes what is queued without waiting. True tells the caller
// to stop, false that the queue ran empty.
bool PumpOnce() {
    platform::MSG message{};
    if (!GetOne(message)) {
        return true;
    }
    Dispatch(message);
    while (platform::PeekMessageW(&message, nullptr, 0, 0, platform::PM_REMOVE) != 0) {
        if (message.message == platform::WM_QUIT) {
            platform::PostQuitMessage(static_cast<int>(message.wParam));
            return true;
        }
        Dispatch(message);
    }
    return false;
}

// Looks at the first queued socket message without removing it, so one with another event stays in
// place for the ordinary loop. At most one message is dispatched for each call.
void DispatchSocketNotify() {
    platform::MSG message{};
    if (platform::PeekMessageW(&message, nullptr, ITermApp::kSocketNotifyMessage,
                               ITermApp::kSocketNotifyMessage, platform::PM_NOREMOVE) == 0 ||
        platform::LOWORD(static_cast<std::uintptr_t>(message.lParam)) !=
            ITermApp::kSocketNotifyEvent) {
        return;
    }
    if (platform::PeekMessageW(&message, nullptr, ITermApp::kSocketNotifyMessage,
                               ITermApp::kSocketNotifyMessage, platform::PM_REMOVE) != 0) {
        Dispatch(message);
    }
}

}  // namespace message_loops
