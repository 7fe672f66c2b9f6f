// The kinds of pending script command and their completion rules.
#include "terminal/scripting/script_commands.h"

#include <memory>
#include <utility>

namespace {

// Connection states as the session reports them.
constexpr int kCommandStateDisconnected = 1;
constexpr int kCommandStateConnected = 2;
constexpr int kCommandStateConnecting = 4;

std::unique_ptr<ScriptReply> BooleanReply(bool value) {
    auto reply = std::make_unique<ScriptReply>();
    reply->type = ScriptReply::kBoolean;
    reply->boolean = value;
    return reply;
}

}  // namespace

void ScriptCommand_Send::OnReadyToSend() {
    // The text goes out whole or not at all: while the connection cannot take all of it, the
    // command stays pending and tries again at the next event.
    if (sent_ || !Host().CanSendNow(static_cast<int>(text_.size()))) {
        return;
    }
    // Set before the send, so that a further ready event arriving during SendPaced returns at the
    // test above and does not type the text twice.
    sent_ = true;
    // The connection may end while the text goes out: the session then completes this
    // command (and deletes it) before SendPaced returns.
    const std::weak_ptr<const bool> pending = pending_;
    const bool sent = Host().SendPaced(text_);
    // pending_ is the sole owner of the flag, so the weak pointer expires exactly when the command
    // is destroyed. This test uses locals only and must come before any use of a member.
    if (pending.expired()) {
        return;
    }
    if (sent) {
        CompleteWithReply(std::make_unique<ScriptReply>());
    } else {
        CompleteWithError(kScriptErrorConnectionLost);
    }
}

ScriptCommand_WaitForCursor::ScriptCommand_WaitForCursor(IScriptCommandHost& host)
    : ScriptCommand(host) {
    // The starting position is taken at construction, so any movement after that counts, even one
    // before the first OnCursorMoved.
    host.GetCursorPosition(startRow_, startColumn_);
}

void ScriptCommand_WaitForCursor::OnCursorMoved() {
    int row = 0;
    int column = 0;
    Host().GetCursorPosition(row, column);
    // Only the position at the time of the call is compared: a cursor that moved and came back
    // between two calls does not end the wait.
    if (row != startRow_ || column != startColumn_) {
        CompleteWithReply(BooleanReply(true));
    }
}

// Tries each start in turn and stops at the first full match or at the first partial one cut off
// by the buffer's end. With target "abc", buffer "xab" fails at 0, matches two characters from 1
// and reaches the end: false with position 1. Once "c" arrives, the same start gives true.
bool ScriptCommand_WaitForStringBase::Find(std::u16string_view target,
                                           std::size_t& position) const {
    const std::size_t length = buffer_.size();
    for (std::size_t start = 0; start < length; ++start) {
        std::size_t i = 0;
        while (i < target.size() && start + i < length && target[i] == buffer_[start + i]) {
            ++i;
        }
        // Tested before the end of the buffer, since a match that finishes on the last character
        // meets both conditions.
        if (i == target.size()) {
            position = start;
            return true;
        }
        if (start + i == length) {
            // The buffer ends inside a prefix of the target.
            position = start;
            return false;
        }
    }
    position = length;
    return false;
}

void ScriptCommand_WaitForStringBase::Trim(std::size_t position) {
    buffer_.erase(0, std::min(position, buffer_.size()));
}

// Searches after every character. What Trim leaves is a proper prefix of the target, so the buffer
// stays shorter than the target between calls.
bool ScriptCommand_WaitForString::OnCharacterReceived(char16_t ch) {
    buffer_ += ch;
    std::size_t position = 0;
    if (Find(target_, position)) {
        CompleteWithReply(BooleanReply(true));
        return false;
    }
    Trim(position);
    return true;
}

// Works out one position, best, for all strings: the earliest match, or while there is none, the
// earliest place where a match may still begin. With "abc" and "b", receiving "ab" gives a partial
// match at 0 and a full one at 1; the full match wins, so the index is 2 and the text read is "a".
bool ScriptCommand_WaitForStrings::OnCharacterReceived(char16_t ch) {
    buffer_ += ch;
    std::size_t best = buffer_.size();
    // An empty list counts as found, so the first character completes the command with index 0;
    // best is then the buffer's length, and that character is part of the text read.
    bool found = strings_.empty();
    int index = 0;
    for (std::size_t i = 0; i < strings_.size(); ++i) {
        std::size_t position = 0;
        const bool match = Find(strings_[i], position);
        // The first match replaces best even if a partial match stood earlier. After that only a
        // strictly smaller position wins, which keeps the earlier string on a tie.
        if (match && (!found || position < best)) {
            index = static_cast<int>(i) + 1;
            found = true;
            best = position;
        } else if (!match && !found && position < best) {
            best = position;
        }
    }
    // Characters before best can no longer belong to a match. Without a match the same characters
    // are trimmed below, so none is appended twice.
    if (read_) {
        readResult_.append(buffer_, 0, best);
    }
    if (!found) {
        Trim(best);
        return true;
    }
    auto reply = std::make_unique<ScriptReply>();
    reply->type = read_ ? ScriptReply::kStringAndInteger : ScriptReply::kInteger;
    reply->integer = index;
    if (read_) {
        reply->text = std::move(readResult_);
    }
    CompleteWithReply(std::move(reply));
    return false;
}

void ScriptCommand_WaitForKey::OnKeyPressed() {
    CompleteWithReply(BooleanReply(true));
}

bool ScriptCommand_Connect::OnConnectionStateChanged(int state, std::u16string_view,
                                                     platform::DWORD, platform::IUnknown* session) {
    if (state == kCommandStateDisconnected) {
        CompleteWithError(kScriptErrorConnectFailed);
        return true;
    }
    if (state == kCommandStateConnected || state == kCommandStateConnecting) {
        // The only path that returns false; the command stays pending until a later state arrives.
        if (waitForFullConnection_ && state == kCommandStateConnecting) {
            return false;
        }
        auto reply = std::make_unique<ScriptReply>();
        reply->type = ScriptReply::kSession;
        reply->session = session;
        CompleteWithReply(std::move(reply));
    }
    return true;
}

// The state is not looked at, so being disconnected is a normal completion here and not the
// connection lost error of the base.
bool ScriptCommand_Disconnect::OnConnectionStateChanged(int, std::u16string_view, platform::DWORD,
                                                        platform::IUnknown*) {
    CompleteWithReply(std::make_unique<ScriptReply>());
    return true;
}
