// The nested message loops of ITermApp, on the calling thread: each message goes through the
// calling thread's pre-translation (so a window thread's own thread messages, a moved
// session or queued reports, are handled inside the loop as in its main loop), then to its
// window. A WM_QUIT met by a loop that does not end the thread is posted again, so the
// thread's own loop still sees it.
#pragma once

#include <functional>

class TermSession;

namespace message_loops {

// What a wait for a session asks of it before and between messages.
struct SessionWaitState {
    std::function<bool()> isConnected;
    std::function<bool()> canSend;
    // Whether a script still waits on a pending command of the session.
    std::function<bool()> scriptWaits;
};

// ITermApp::WaitForSession: see term_app_interface.h. The script's wait counts only when a
// script waited as the wait began: a paste or a send of the window's own goes on until the
// connection takes it.
bool WaitForSession(TermSession& session, int& outcome);
bool WaitForSession(const SessionWaitState& session, int& outcome);
// ITermApp::RunModalLoop.
int RunModalLoop(const std::function<int()>& condition);
// ITermApp::PumpOnce.
bool PumpOnce();
// ITermApp::DispatchSocketNotify.
void DispatchSocketNotify();

}  // namespace message_loops
