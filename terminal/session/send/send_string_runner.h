// SendStringRunner: sends send strings with their escapes (send_string_escapes.h), and
// DeferredSender, which continues a string one second after its pause escape.
//
// Each SendString appends to the pending text and works it through. While a paced sender
// runs (a paste), the pending text waits for it to finish. At \p what was collected is
// sent and the rest waits for the pause timer of the session's own notification window,
// so the continuation runs on the session's thread like every other send. At \v what was
// collected is sent and the clipboard pasted; when that starts a paced sender, the rest
// waits for the paste to end. A string handed in while the send path sends a secret (a
// hidden logon reply) stays a secret to its end, also the part sent after a pause.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "terminal/emulation/emulation_services.h"
#include "terminal/session/send/send_session.h"
#include "terminal/session/send/send_string_escapes.h"

class SendPath;
class SessionSend;

// The one-shot pause timer of a session.
class DeferredSender {
public:
    static constexpr platform::UINT kPauseMilliseconds = 1000;

    explicit DeferredSender(ISendSession& session) : session_(session) {}
    // Starts the pause; false when the timer cannot run.
    bool Schedule();
    // The timer ticked: stops it; true when a pause was running.
    bool Fire();
    void Cancel();
    bool IsScheduled() const { return scheduled_; }

private:
    ISendSession& session_;
    bool scheduled_ = false;
};

class SendStringRunner final : public ISendStringExpander {
public:
    SendStringRunner(SessionSend& owner, ISendSession& session, SendPath& path,
                     ISendStringSources& sources)
        : owner_(owner), session_(session), path_(path), sources_(sources), pause_(session) {}
    ~SendStringRunner() override { pause_.Cancel(); }

    // Appends the text to the pending text and works through it (an empty text continues
    // the pending one). The text is a secret when the send path is sending one now.
    void SendString(std::u16string_view text);
    void OnPauseTimer();
    std::string ExpandSendString(std::string_view text) override;
    bool HasPendingText() const { return !pending_.empty(); }

private:
    // A string not yet worked through, with whether it was handed in as a secret.
    struct PendingString {
        std::u16string text;
        bool secret = false;
    };

    void Send(const std::u16string& text, bool secret);

    SessionSend& owner_;
    ISendSession& session_;
    SendPath& path_;
    ISendStringSources& sources_;
    DeferredSender pause_;
    std::deque<PendingString> pending_;
};
