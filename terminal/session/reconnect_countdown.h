// ReconnectCountdown: the automatic reconnect of one session: after its connection dropped
// the screen counts down "Auto Reconnect Interval" seconds on the session's timer 4,
// rewriting its line in place, and then reconnects. Enter reconnects at once, Ctrl+C and
// Disconnect cancel; while it runs the session is busy (typed keys are held back).
//
// Everything runs on the session's window thread.
#pragma once

#include "foundation/notification_sink.h"
#include "platform/types.h"
#include "terminal/session/send/send_session.h"
#include "terminal/session/session_core.h"

class ReconnectCountdown final : public IReconnectPrompt {
public:
    static constexpr platform::UINT kTickMilliseconds = 1000;
    static constexpr const char16_t* kPrompt =
        u"\r\nPress Ctrl+C to cancel or Enter to reconnect immediately.";
    static constexpr const char16_t* kReconnectingIn = u"\r\nReconnecting in %1!d! seconds...";
    static constexpr const char16_t* kCanceled = u"\r\nReconnect canceled.";

    ReconnectCountdown(ISessionCore& session, YNotificationSink& window, platform::UINT_PTR timerId)
        : session_(session), window_(window), timerId_(timerId) {}
    ReconnectCountdown(const ReconnectCountdown&) = delete;
    ReconnectCountdown& operator=(const ReconnectCountdown&) = delete;

    // Starts counting: the frame flashes, the session is busy, and the screen shows the
    // message (may be null), the prompt and the seconds left.
    void Start(const char16_t* message);
    // Starts the timer alone (the document resumes a countdown without writing).
    void StartTimer();
    // Writes "Reconnect canceled.", ends the busy state and stops; unless quiet, with
    // "Close On Disconnect" the tab is closed.
    void Cancel(bool quiet) override;
    // Stops counting and reconnects now.
    void ReconnectNow() override;
    bool IsPending() const override { return seconds_ > 0; }
    // The timer ticked: one second less, rewritten in place, or the reconnect at 0.
    void OnTick();

private:
    ISessionCore& session_;
    YNotificationSink& window_;
    platform::UINT_PTR timerId_;
    int seconds_ = 0;
};
