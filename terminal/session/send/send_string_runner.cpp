// Send strings: the pending text worked through escape by escape, with the pause timer.
#include "terminal/session/send/send_string_runner.h"

#include "platform/text.h"
#include "terminal/session/host/session_host.h"
#include "terminal/session/send/send_path.h"
#include "terminal/session/send/session_send.h"

// Works a queue of send strings through piece by piece, sending the text before each stop and then
// acting on the stop. SendString loops until the queue is empty or a pause or paste holds it;
// OnPauseTimer re-enters it with an empty text to go on. The scheduled_ flag is what keeps later
// strings waiting behind a pause.
bool DeferredSender::Schedule() {
    scheduled_ = session_.SetSendPauseTimer(kPauseMilliseconds);
    return scheduled_;
}

// Clears the flag before the caller resumes, as SendString would otherwise still see a pause and
// return. A tick with no pause running is ignored.
bool DeferredSender::Fire() {
    if (!scheduled_) {
        return false;
    }
    Cancel();
    return true;
}

void DeferredSender::Cancel() {
    if (scheduled_) {
        scheduled_ = false;
        session_.KillSendPauseTimer();
    }
}

void SendStringRunner::SendString(std::u16string_view text) {
    if (!text.empty()) {
        pending_.push_back({std::u16string(text), path_.IsSecret()});
    }
    // A paste or a pause in progress: the text waits for its end, in order.
    if (owner_.IsPasting() || pause_.IsScheduled()) {
        return;
    }
    while (!pending_.empty()) {
        PendingString& front = pending_.front();
        SendStringPiece piece = ExpandSendStringPiece(front.text, sources_);
        Send(piece.text, front.secret);
        front.text.erase(0, piece.consumed);
        // Removed before the stop is handled, so a string ending in \p leaves no empty entry, yet
        // its pause still delays the strings behind it.
        if (front.text.empty()) {
            pending_.pop_front();
        }
        if (piece.stop == SendStringStop::kPause) {
            if (pause_.Schedule()) {
                return;
            }
            // Without a timer the rest goes on at once rather than never.
        } else if (piece.stop == SendStringStop::kPaste) {
            session_.GetHost().Paste(u"");
            if (owner_.IsPasting()) {
                return;
            }
        }
    }
}

void SendStringRunner::OnPauseTimer() {
    if (pause_.Fire()) {
        SendString(u"");
    }
}

// Pauses and pastes are skipped here: ab\pcd gives abcd.
std::string SendStringRunner::ExpandSendString(std::string_view text) {
    std::u16string rest = platform::ToUtf16(text);
    std::u16string expanded;
    std::u16string_view view(rest);
    while (!view.empty()) {
        SendStringPiece piece = ExpandSendStringPiece(view, sources_);
        expanded += piece.text;
        view.remove_prefix(piece.consumed);
    }
    return platform::FromUtf16(expanded);
}

void SendStringRunner::Send(const std::u16string& text, bool secret) {
    if (text.empty()) {
        return;
    }
    // After a pause the path's flag may differ from the one the string was queued with, so the
    // string's own is set for this send and the former one restored.
    const bool wasSecret = path_.IsSecret();
    path_.SetSecret(secret);
    path_.SendText(text.data(), static_cast<int>(text.size()));
    path_.SetSecret(wasSecret);
}
