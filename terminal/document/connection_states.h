// ConnectionStates: what a window does as its sessions' connections change state: the tab
// images, labels and cursor of a session setting up; the timed sessions and logging of a
// connected one; after a disconnect the automatic reconnect or the reconnect prompt, the
// failure reports, closing or clearing the tab; the reconnects of every tab, one after
// another while connections are serialised; and the next queued connect.
#pragma once

#include <deque>
#include <string>

#include "foundation/counted_object.h"
#include "terminal/session/host/reconnecting.h"
#include "terminal/session/term_session.h"

class IReportMessageParams;
class TermDoc;

class ConnectionStates final : public IReconnecting {
public:
    explicit ConnectionStates(TermDoc& document) : document_(document) {}
    ConnectionStates(const ConnectionStates&) = delete;
    ConnectionStates& operator=(const ConnectionStates&) = delete;

    // The session's connection changed state (kTermState...); the report may carry the
    // reason of a close (code 0: none).
    void OnSessionStateChanged(TermSession& session, int state, const std::u16string& statusText,
                               const IReportMessageParams& report);
    // After a disconnect: the reconnect countdown, or the reconnect prompt.
    void OnSessionDisconnected(TermSession& session, const std::u16string& text, bool start);
    // Reconnects every tab that can be (one after another while connections are serialised).
    void ReconnectAll() override;
    // The frame's icon of a session that is not connected, when it is the active one.
    void UpdateWindowIcon(TermSession& session);
    // Reconnects no more sessions (the window closes).
    void Clear() { pendingReconnects_.clear(); }

private:
    void ClearScreenAndScrollback(TermSession& session);

    TermDoc& document_;
    std::deque<YUnknownPointer<TermSession>> pendingReconnects_;
};
