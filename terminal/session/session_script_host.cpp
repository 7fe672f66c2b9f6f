// The session's side of a running script: the pending command and the events it hears.
#include "terminal/session/session_script_host.h"

#include "foundation/interfaces.h"
#include "foundation/report.h"
#include "linkdesk/config/global_config.h"
#include "terminal/scripting/script_commands.h"
#include "terminal/scripting/script_engine_lookup.h"
#include "terminal/session/send/session_send.h"
#include "terminal/session/term_session.h"

namespace {

constexpr platform::DWORD kScriptingDisabledReport = 0xA100000C;

}  // namespace

SessionScriptHost::~SessionScriptHost() {
    OnScriptEnded();
}

bool SessionScriptHost::RunScript(std::u16string_view path, bool synchronous) {
    if (session_.Window().IsLocked()) {
        return false;
    }
    const std::size_t slash = path.find_last_of(u'/');
    const std::u16string_view fileName =
        slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    if (GetGlobalConfig()->DisableAllScripting()) {
        YReportMessageParams report(kScriptingDisabledReport);
        report.AddInsert(std::u16string(fileName).c_str());
        session_.GetHost().ShowMessage(report.GetText());
        return false;
    }
    synchronous_ = synchronous;
    if (thread_ == nullptr) {
        if (sink_.GetWindow() == nullptr && !sink_.Create()) {
            session_.GetHost().ShowMessage(u"Failed to initialize scripting\n");
            return false;
        }
        auto thread = std::make_unique<ScriptThread>(nullptr);
        if (!thread->Init()) {
            session_.GetHost().ShowMessage(u"Failed to initialize scripting\n");
            return false;
        }
        thread->SetSessionSink(&sink_);
        thread_ = std::move(thread);
        replyChannel_ = thread_.get();
    }
    return thread_->Run(ScriptEngineForFile(path), std::u16string(path));
}

void SessionScriptHost::InterruptScript(platform::DWORD code) {
    if (thread_ != nullptr) {
        thread_->Interrupt(code);
    }
}

void SessionScriptHost::CancelScript() {
    if (thread_ == nullptr) {
        return;
    }
    SetPendingCommand(nullptr);
    thread_->Interrupt(kScriptErrorCancelled);
    synchronous_ = false;
}

void SessionScriptHost::OnScriptEnded() {
    if (thread_ != nullptr) {
        // Stop waits for the thread: nothing it uses goes before it has ended.
        thread_->Stop();
        thread_.reset();
    }
    replyChannel_ = nullptr;
    SetPendingCommand(nullptr);
    EndSynchronous();
}

void SessionScriptHost::EndSynchronous() {
    if (synchronous_) {
        synchronous_ = false;
        // What Synchronous held back is shown now.
        session_.PumpReceivedData(false);
    }
}

void SessionScriptHost::OnWaitTimeout() {
    if (pendingCommand_ == nullptr) {
        window_.KillTimer(timerId_);
        return;
    }
    auto reply = std::make_unique<ScriptReply>();
    if (dynamic_cast<ScriptCommand_WaitForStrings*>(pendingCommand_.get()) != nullptr) {
        reply->type = ScriptReply::kInteger;
    } else {
        reply->type = ScriptReply::kBoolean;
    }
    if (replyChannel_ != nullptr) {
        replyChannel_->PostReply(std::move(reply));
    }
    SetPendingCommand(nullptr);
}

void SessionScriptHost::ReplayFrozenRequest() {
    if (replyChannel_ != nullptr) {
        sink_.ReplayFrozenRequest();
    }
}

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
