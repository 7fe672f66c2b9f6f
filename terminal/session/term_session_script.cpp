// The session's pending script command: the one blocking script request that waits in the
// session, and the events the session offers it (received characters, the end of a
// receive pass, room to send, key presses and connection state changes).
#include "terminal/session/term_session.h"

void TermSession::SetPendingCommand(std::unique_ptr<ScriptCommand> command) {
    // A command that completes clears itself from inside one of its own operations: the
    // old one is deleted after the new one is in place, and the caller returns at once.
    pendingCommand_ = std::move(command);
    if (pendingCommand_ == nullptr) {
        window_.KillTimer(kScriptWaitTimerId);
    }
}

bool TermSession::SetWaitTimeout(platform::UINT milliseconds) {
    return milliseconds == 0 || window_.SetTimer(kScriptWaitTimerId, milliseconds);
}

bool TermSession::HoldsReceivedData() {
    if (pendingCommand_ == nullptr) {
        return synchronous_;
    }
    return synchronous_ && !pendingCommand_->LetsDataFlow();
}

IReceiveObserver* TermSession::GetReceiveObserver() {
    return pendingCommand_ != nullptr ? &commandObserver_ : nullptr;
}

void TermSession::AfterReceivePass() {
    if (pendingCommand_ != nullptr) {
        pendingCommand_->OnCursorMoved();
    }
}

void TermSession::NotifyScriptKeyPressed() {
    if (pendingCommand_ != nullptr) {
        pendingCommand_->OnKeyPressed();
    }
}

bool TermSession::OfferReadyToSendToCommand() {
    if (pendingCommand_ == nullptr) {
        return false;
    }
    pendingCommand_->OnReadyToSend();
    return true;
}

void TermSession::OfferStateToCommand(int state, const YUnicodeString& text,
                                      const IReportMessageParams* report) {
    if (ScriptCommand* command = pendingCommand_.get()) {
        const std::u16string_view view(static_cast<const char16_t*>(text), text.GetLength());
        const platform::DWORD code = report != nullptr ? report->GetCode() : 0;
        // A command that completed has cleared itself already; one that is finished with
        // without a reply is deleted here.
        if (command->OnConnectionStateChanged(state, view, code, this) &&
            pendingCommand_.get() == command) {
            SetPendingCommand(nullptr);
        }
    }
    if (state == kTermStateNotConnected) {
        SetPendingCommand(nullptr);
    }
}

bool TermSession::CommandObserver::OnCharacterReceived(char16_t ch) {
    ScriptCommand* command = session_.pendingCommand_.get();
    return command == nullptr || command->OnCharacterReceived(ch);
}
