// Windows of the user's other processes (window peers): a running instance of a program
// finds another's window and sends it messages, as a second start hands its work to the
// first.
//
// A process shares its top-level windows once it calls ShareWindowsWithOtherProcesses:
// from then on, until StopSharingWindows or its end, a thread of its own answers the other
// processes of the same user (window_peer_protocol.h has the socket and the records; a
// process of another user is refused). FindWindowW looks at the calling process's
// top-level windows first, then at those the user's other processes share; the handle of
// another process's window works with the calls below, each carried to that process and
// answered there by the window's own thread:
//   SendMessageW (waiting at most kPeerSendTimeout), SendMessageTimeoutW, PostMessageW,
//   IsWindow, IsIconic, GetWindowThreadProcessId, GetWindowPlacement, ShowWindow,
//   SetForegroundWindow and GetLastActivePopup.
// A call that cannot reach the process fails with ERROR_INVALID_WINDOW_HANDLE, one that
// runs out of time with ERROR_TIMEOUT. A window procedure may claim a message sent from
// another process (ClaimSentMessage, message_queue.h) only while that process still waits
// for the answer; its result is then passed on however long it takes. Message parameters
// travel as numbers, so only messages whose parameters are numbers cross: WM_NULL, WM_CLOSE
// and those from WM_USER on (the program's own and registered ones); others are refused
// with ERROR_ACCESS_DENIED, as are messages to windows that are not top-level. PostMessageW to
// HWND_BROADCAST of a registered message (RegisterWindowMessageW) reaches the sharing processes'
// top-level windows too, waiting at most half a second for each process to take it;
// PostBroadcastFromWindow does the same with the sending window as lParam, which arrives
// there as that window.
//
// Each call to another process waits a bounded time, and so does FindWindowW over all the
// processes together (kPeerQueryTimeout). A caller that makes several calls in a row and
// must be done by a given time (a later start of a program handing its work over) sets a
// PeerCallDeadline: while it lives, the calls of its thread to other processes end by it.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

// How long SendMessageW waits for another process's window.
constexpr DWORD kPeerSendTimeout = 30000;

// Ends the calls this thread makes to other processes' windows (FindWindowW, sends, posts
// and questions) by `milliseconds` from its making, for as long as it lives: a call that
// would wait longer waits only until then, and one made after it has passed fails at once
// with ERROR_TIMEOUT. A send leaves the other process part of the time to answer that the
// window did not answer in time, rather than be cut off. Deadlines nest; the nearest
// counts. Not copied: it belongs to the thread that made it.
class PeerCallDeadline {
public:
    explicit PeerCallDeadline(DWORD milliseconds);
    ~PeerCallDeadline();
    PeerCallDeadline(const PeerCallDeadline&) = delete;
    PeerCallDeadline& operator=(const PeerCallDeadline&) = delete;

    // Milliseconds left before this thread's nearest deadline (INFINITE without one).
    static DWORD Left();

private:
    std::int64_t previous_;
};

// Starts answering the user's other processes; TRUE when it runs (also when it already
// did), FALSE with the last error when the runtime folder or the socket cannot be had.
BOOL ShareWindowsWithOtherProcesses();
// Stops answering; requests under way finish first.
void StopSharingWindows();

// The first top-level window whose class name (and, when given, window text) matches,
// without regard to case for the class name; message-only windows are never found. Null
// (last error ERROR_FILE_NOT_FOUND) when there is none.
HWND FindWindowW(const char16_t* className, const char16_t* windowName);

}  // namespace platform
