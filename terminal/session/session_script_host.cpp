// The session's side of a running script: the pending command and the events it hears.
#include "terminal/session/session_script_host.h"

#include "foundation/interfaces.h"
#include "terminal/session/send/session_send.h"
#include "terminal/session/term_session.h"

void SessionScriptHost::SetPendingCommand(std::unique_ptr<ScriptCommand> command) {
    // A command that completes clears itself from inside one of its own operations: the
    // old one is deleted after the new one is in place, and the caller returns at once.
    pendingCommand_ = std::move(command);
    if (pendingCommand_ == nullptr) {
        window_.KillTimer(timerId_);
    }
}

void SessionScriptHost::GetCursorPosition(int& row, int& column) {
    const TermScreen& screen = session_.GetScreen();
    row = screen.GetCursorRow();
    column = screen.GetCursorColumn();
}

bool SessionScriptHost::CanSendNow(int count) {
    const YUnknownPointer<TermStream> stream = session_.GetStream();
    return stream.IsValid() && !stream->IsWriteBlocked(count);
}

bool SessionScriptHost::SendPaced(std::u16string_view text) {
    // The paced sender answers the characters it queued, or the non-zero value with which a
    // wait for the connection ended (the connection went away).
    return session_.Send().SendTextPaced(text, false, false) == static_cast<int>(text.size());
}

bool SessionScriptHost::SetWaitTimeout(platform::UINT milliseconds) {
    return milliseconds == 0 || window_.SetTimer(timerId_, milliseconds);
}

bool SessionScriptHost::HoldsReceivedData() const {
    if (pendingCommand_ == nullptr) {
        return synchronous_;
    }
    return synchronous_ && !pendingCommand_->LetsDataFlow();
}

IReceiveObserver* SessionScriptHost::GetReceiveObserver() {
    return pendingCommand_ != nullptr ? &observer_ : nullptr;
}

void SessionScriptHost::AfterReceivePass() {
    if (pendingCommand_ != nullptr) {
        pendingCommand_->OnCursorMoved();
    }
}

void SessionScriptHost::OnKeyPressed() {
    if (pendingCommand_ != nullptr) {
        pendingCommand_->OnKeyPressed();
    }
}

bool SessionScriptHost::OfferReadyToSend() {
    if (pendingCommand_ == nullptr) {
        return false;
    }
    pendingCommand_->OnReadyToSend();
    return true;
}

void SessionScriptHost::OnConnectionStateChanged(int state, const YUnicodeString& text,
                                                 const IReportMessageParams* report) {
    if (ScriptCommand* command = pendingCommand_.get()) {
        const std::u16string_view view(static_cast<const char16_t*>(text), text.GetLength());
        const platform::DWORD code = report != nullptr ? report->GetCode() : 0;
        // A command that completed has cleared itself already; one that is finished with
        // without a reply is deleted here.
        if (command->OnConnectionStateChanged(state, view, code,
                                              static_cast<ITermSession*>(&session_)) &&
            pendingCommand_.get() == command) {
            SetPendingCommand(nullptr);
        }
    }
    if (state == kTermStateNotConnected) {
        SetPendingCommand(nullptr);
    }
}

void SessionScriptHost::OnTransferEnded() {
    if (!scriptTransfer_) {
        return;
    }
    scriptTransfer_ = false;
    if (replyChannel_ != nullptr) {
        replyChannel_->PostReply(std::make_unique<ScriptReply>());
    }
}

bool SessionScriptHost::CommandObserver::OnCharacterReceived(char16_t ch) {
    ScriptCommand* command = host_.pendingCommand_.get();
    return command == nullptr || command->OnCharacterReceived(ch);
}
