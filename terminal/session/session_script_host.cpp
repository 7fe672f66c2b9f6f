// The session's side of a running script: the pending command and the events it hears.
#include "terminal/session/session_script_host.h"

#include <algorithm>

#include "foundation/interfaces.h"
#include "foundation/report.h"
#include "linkdesk/config/global_config.h"
#include "platform/framework/framework_messages.h"
#include "platform/framework/message_box.h"
#include "terminal/scripting/script_commands.h"
#include "terminal/scripting/script_engine_lookup.h"
#include "terminal/session/host/document_roles.h"
#include "terminal/session/host/script_command_line.h"
#include "terminal/session/host/script_window.h"
#include "terminal/session/send/session_send.h"
#include "terminal/session/term_session.h"

namespace {

// Connects a session to a script thread. RunScript starts the thread; a script request that has to
// wait becomes pendingCommand_, which is fed characters, keys, cursor moves and connection states,
// and answers go back through replyChannel_. While synchronous_ is set received data is held back,
// and the end of the run pumps it out. A script may move to another tab: the new tab takes
// thread_, startSession_ names the tab it began in, and that tab's holdingSession_ points to the
// current one. The logon list and logon script are driven from here too.
constexpr platform::DWORD kScriptingDisabledReport = 0xA100000C;
constexpr platform::DWORD kLogonScriptingDisabledQuestion = 0xA100000B;

}  // namespace

// EndMovedScript ends a script that began here and now runs in another tab; OnScriptEnded then
// ends one whose thread this tab itself holds. With synchronous_ cleared beforehand, neither pumps
// data into this session.
SessionScriptHost::~SessionScriptHost() {
    logonList_.reset();
    linkedSession_ = YUnknownPointer<TermSession>();
    // The session's other parts are gone: nothing held back is shown any more.
    synchronous_ = false;
    EndMovedScript();
    OnScriptEnded();
}

// A script that began here and moved on still counts as active here for as long as its present tab
// runs it.
bool SessionScriptHost::HasActiveScript() const {
    if (HoldsRunningScript()) {
        return true;
    }
    return holdingSession_ != nullptr && holdingSession_->Script().thread_ != nullptr &&
           holdingSession_->Script().thread_->IsRunning();
}

void SessionScriptHost::EndMovedScript() {
    if (holdingSession_ != nullptr) {
        TermSession* holder = holdingSession_;
        // Cleared before the call, because the holder's OnScriptEnded compares this pointer with
        // its own tab. Finding null, it leaves this tab alone instead of pumping data into it.
        holdingSession_ = nullptr;
        holder->Script().OnScriptEnded();
    }
}

// Example: a script starts in A, moves to B, then to C. At the second move B goes into
// synchronousSessions_ if it was synchronous, and A's holdingSession_ changes from B to C. If the
// script then moves back to A, A's holdingSession_ becomes null, since A holds the thread itself
// again.
bool SessionScriptHost::TakeOverScript(SessionScriptHost& from) {
    SessionScriptHost& other = from;
    // Both conditions are tested before anything moves, so a refused takeover leaves the script
    // with the other tab.
    if (other.thread_ == nullptr || (sink_.GetWindow() == nullptr && !sink_.Create())) {
        return false;
    }
    thread_ = std::move(other.thread_);
    replyChannel_ = thread_.get();
    // From here on the script's requests arrive at this tab's sink.
    thread_->SetSessionSink(&sink_);
    startSession_ = other.startSession_;
    synchronousSessions_ = std::move(other.synchronousSessions_);
    // The tab left behind keeps its Synchronous until the run ends; this one clears its
    // own then.
    std::erase_if(synchronousSessions_,
                  [this](const YUnknownPointer<TermSession>& s) { return s.Get() == &tab_; });
    // The start session is reached through its pointer (it ends the script when it goes);
    // a tab between is held until the end.
    if (other.synchronous_ && &other.tab_ != startSession_) {
        synchronousSessions_.emplace_back(&other.tab_);
    }
    if (startSession_ != nullptr && startSession_ != &tab_) {
        startSession_->Script().holdingSession_ = &tab_;
    } else if (startSession_ == &tab_) {
        holdingSession_ = nullptr;
    }
    // Comes last, since it clears the startSession_ read above. The thread has already been moved
    // out, so this does not end it; a command still pending in the other tab is dropped.
    other.ReleaseScript();
    return true;
}

void SessionScriptHost::SetLinkedSession(TermSession* session) {
    linkedSession_ = YUnknownPointer<TermSession>(session);
    // A tab linked to itself would offer its state to its own command twice, so this case is
    // treated like no link.
    if (session == nullptr || session == &tab_) {
        linkedSession_ = YUnknownPointer<TermSession>();
        return;
    }
    // A tab whose connection came up before it was linked (a cloned channel) answers now.
    const int state = session_.GetConnectionState();
    // The link serves for one answer and is dropped once the requester's command takes the state.
    // Until then it stays, and OnConnectionStateChanged tries again at the next change.
    if (state != kTermStateNotConnected &&
        linkedSession_->Script().OfferStateToCommand(state, u"", 0, tab_)) {
        linkedSession_ = YUnknownPointer<TermSession>();
    }
}

// The link points from the new tab back to this one, whose pending command waits for the new
// connection.
void SessionScriptHost::LinkOpenedTab(TermSession& made) {
    made.Script().SetLinkedSession(&tab_);
}

// replyChannel_ points to the thread, so it must not outlast it; clearing the pending command also
// stops its wait timer.
void SessionScriptHost::ReleaseScript() {
    thread_.reset();
    replyChannel_ = nullptr;
    startSession_ = nullptr;
    synchronousSessions_.clear();
    SetPendingCommand(nullptr);
}

bool SessionScriptHost::RunScript(std::u16string_view path, bool synchronous) {
    if (session_.Window().IsLocked()) {
        return false;
    }
    // Only the file's name goes into the message: "scripts/login.py" gives "login.py", and a path
    // without a slash is used whole.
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
    // A thread that already exists is used again, with its sink and start tab unchanged.
    if (thread_ == nullptr) {
        if (sink_.GetWindow() == nullptr && !sink_.Create()) {
            session_.GetHost().ShowMessage(u"Failed to initialize scripting\n");
            return false;
        }
        IScriptWindow* document = session_.GetHost().GetScriptWindow();
        auto thread = std::make_unique<ScriptThread>(
            document != nullptr ? document->GetFrameWindow() : nullptr);
        // The thread goes into thread_ only after Init has succeeded, so the null tests elsewhere
        // never meet a half-started one.
        if (!thread->Init()) {
            session_.GetHost().ShowMessage(u"Failed to initialize scripting\n");
            return false;
        }
        thread->SetSessionSink(&sink_);
        thread_ = std::move(thread);
        replyChannel_ = thread_.get();
        startSession_ = &tab_;
    }
    return thread_->Run(ScriptEngineForFile(path), std::u16string(path));
}

void SessionScriptHost::InterruptScript(platform::DWORD code) {
    if (thread_ != nullptr) {
        thread_->Interrupt(code);
    }
}

// The script may run here or, after a move, in another tab. In both cases the pending command goes
// before the interrupt, so later characters or state changes no longer reach it. With no script at
// all, synchronous_ is left alone.
void SessionScriptHost::CancelScript(platform::DWORD code) {
    if (holdingSession_ != nullptr) {
        SessionScriptHost& holder = holdingSession_->Script();
        holder.SetPendingCommand(nullptr);
        if (holder.thread_ != nullptr) {
            holder.thread_->Interrupt(code);
        }
        holdingSession_ = nullptr;
    } else if (thread_ != nullptr) {
        SetPendingCommand(nullptr);
        thread_->Interrupt(code);
    } else {
        return;
    }
    synchronous_ = false;
}

void SessionScriptHost::OnScriptEnded() {
    if (thread_ == nullptr && holdingSession_ != nullptr) {
        // The script started here runs in another tab (this one is going): it ends there.
        EndMovedScript();
        synchronous_ = false;
        return;
    }
    if (thread_ != nullptr) {
        // Stop waits for the thread: nothing it uses goes before it has ended.
        thread_->Stop();
        thread_.reset();
    }
    // Moved into a local because ReleaseScript clears the member; the local also keeps these tabs
    // alive until they have been pumped.
    std::vector<YUnknownPointer<TermSession>> synchronous = std::move(synchronousSessions_);
    // The tab the script started in, unless that tab is going (it let go of the script
    // first): its Synchronous ends with the run too.
    TermSession* start = startSession_ != &tab_ ? startSession_ : nullptr;
    if (start != nullptr && start->Script().holdingSession_ != &tab_) {
        start = nullptr;
    }
    if (start != nullptr) {
        start->Script().holdingSession_ = nullptr;
    }
    holdingSession_ = nullptr;
    // The script's state is gone before any data is pumped, so the text shown below meets no
    // pending command and no reply channel.
    ReleaseScript();
    for (const YUnknownPointer<TermSession>& other : synchronous) {
        other->Script().SetSynchronous(false);
        other->PumpReceivedData(false);
    }
    if (start != nullptr && start->Script().synchronous_) {
        start->Script().synchronous_ = false;
        start->PumpReceivedData(false);
    }
    EndSynchronous();
}

void SessionScriptHost::EndSynchronous() {
    if (synchronous_) {
        // The flag has to be off before the pump, because HoldsReceivedData would otherwise still
        // hold the data back.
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
    // Only the type is chosen here; the value stays what a new ScriptReply holds. A wait for
    // several strings answers with a number, the other waits with a boolean.
    auto reply = std::make_unique<ScriptReply>();
    if (dynamic_cast<ScriptCommand_WaitForStrings*>(pendingCommand_.get()) != nullptr) {
        reply->type = ScriptReply::kInteger;
    } else {
        reply->type = ScriptReply::kBoolean;
    }
    if (replyChannel_ != nullptr) {
        replyChannel_->PostReply(std::move(reply));
    }
    // Clearing the command also kills the timer, so one wait times out once.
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
    // The timer belongs to the pending command. Putting in a new command does not start it;
    // SetWaitTimeout does.
    if (pendingCommand_ == nullptr) {
        window_.KillTimer(timerId_);
    }
}

void SessionScriptHost::GetCursorPosition(int& row, int& column) {
    const TermScreen& screen = session_.GetScreen();
    row = screen.GetCursorRow();
    column = screen.GetCursorColumn();
}

// False without a connection as well as when the write would block. OfferReadyToSend tells a
// pending command when sending can go on.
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
    // 0 means wait without limit: no timer is started and the call counts as a success.
    return milliseconds == 0 || window_.SetTimer(timerId_, milliseconds);
}

// Without a command a synchronous run holds everything back; with one, the command decides by
// LetsDataFlow. A run that is not synchronous never holds data.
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

// True says that a command was pending, not that it sent anything.
bool SessionScriptHost::OfferReadyToSend() {
    if (pendingCommand_ == nullptr) {
        return false;
    }
    pendingCommand_->OnReadyToSend();
    return true;
}

bool SessionScriptHost::OfferStateToCommand(int state, std::u16string_view text,
                                            platform::DWORD code, TermSession& changed) {
    ScriptCommand* command = pendingCommand_.get();
    if (command == nullptr) {
        return false;
    }
    // A command that completed has cleared itself already; one that is finished with
    // without a reply is deleted here.
    if (!command->OnConnectionStateChanged(state, text, code,
                                           static_cast<ITermSession*>(&changed))) {
        return false;
    }
    // The command may have cleared or replaced itself during the call. The old pointer is
    // therefore only compared, not followed, and a new command in its place is kept.
    if (pendingCommand_.get() == command) {
        SetPendingCommand(nullptr);
    }
    return true;
}

void SessionScriptHost::OnConnectionStateChanged(int state, const YUnicodeString& text,
                                                 const IReportMessageParams* report) {
    const std::u16string_view view = ToU16View(text);
    const platform::DWORD code = report != nullptr ? report->GetCode() : 0;
    if (linkedSession_.IsValid()) {
        // The tab a script opened: the requester's Connect waits for this connection.
        const YUnknownPointer<TermSession> linked = linkedSession_;
        if (linked->Script().OfferStateToCommand(state, view, code, tab_)) {
            linkedSession_ = YUnknownPointer<TermSession>();
        }
    }
    if (replyChannel_ != nullptr) {
        OfferStateToCommand(state, view, code, tab_);
    }
    // The command was offered the state first and could still reply; whatever is left after a
    // disconnect, even one that declined the state, is dropped along with its timer.
    if (state == kTermStateNotConnected) {
        SetPendingCommand(nullptr);
    }
}

void SessionScriptHost::OnTransferEnded() {
    // Transfers the script did not start end without a reply. For its own, the flag is cleared
    // before posting, so one transfer gives one reply.
    if (!scriptTransfer_) {
        return;
    }
    scriptTransfer_ = false;
    if (replyChannel_ != nullptr) {
        replyChannel_->PostReply(std::make_unique<ScriptReply>());
    }
}

bool SessionScriptHost::CommandObserver::OnCharacterReceived(char16_t ch) {
    // Looked up again for each character, because the command may complete and clear itself while
    // the observer is still in use. With no command left the answer is true.
    ScriptCommand* command = host_.pendingCommand_.get();
    return command == nullptr || command->OnCharacterReceived(ch);
}

void SessionScriptHost::StartLogonActions() {
    if (logonStarted_ || session_.IsSftpTab()) {
        return;
    }
    // Set before any action runs, so a nested call returns at once.
    logonStarted_ = true;
    if (auto* commandLine =
            FindDocumentRole<IScriptCommandLine>(session_.GetHost().GetScriptWindow())) {
        const std::u16string commandLineScript = commandLine->TakeScriptPath();
        if (!commandLineScript.empty()) {
            // A script from the command line takes the place of both configured logon actions.
            RunScript(commandLineScript, true);
            return;
        }
    }
    SessionConfig* config = session_.GetSessionConfigObject();
    if (config == nullptr) {
        return;
    }
    const bool disabled = GetGlobalConfig()->DisableAllScripting();
    if (config->Get(opt::UseLoginScript)) {
        ExpectSendList items;
        config->GetExpectSendScript(items);
        // An empty list counts as none and falls through to the script file. A list with items
        // returns below, and RunLogonList starts the script file when the list has finished.
        if (!items.empty()) {
            if (disabled) {
                AskToDisableLogonAction(true);
            } else {
                logonList_ = std::make_unique<SimpleScript>(
                    logonSender_, items, config->Get(opt::SendInitialCarriageReturn),
                    config->Get(opt::Strip8thBit) != 0);
            }
            return;
        }
    }
    if (config->Get(opt::UseScriptFile)) {
        if (disabled) {
            AskToDisableLogonAction(false);
        } else {
            RunLogonScriptFile();
        }
    }
}

bool SessionScriptHost::RunLogonScriptFile() {
    SessionConfig* config = session_.GetSessionConfigObject();
    if (config == nullptr) {
        return false;
    }
    const YUnicodeString path = config->ExpandPath(config->Get(opt::ScriptFilename));
    return RunScript(ToU16View(path), true);
}

void SessionScriptHost::AskToDisableLogonAction(bool logonList) {
    YReportMessageParams question(kLogonScriptingDisabledQuestion);
    if (platform::AfxMessageBox(question.GetText(),
                                platform::MB_YESNO | platform::MB_ICONQUESTION) !=
        platform::IDYES) {
        return;
    }
    // Only the option for the action that was refused is turned off; any answer but Yes leaves
    // both as they were.
    if (SessionConfig* config = session_.GetSessionConfigObject()) {
        if (logonList) {
            config->Set(opt::UseLoginScript, false);
        } else {
            config->Set(opt::UseScriptFile, false);
        }
    }
}

// Passes newly received bytes to the logon list; the list acts on them when RunLogonList calls
// Run.
void SessionScriptHost::OnReceivedDataStart(std::span<const std::uint8_t> fresh) {
    if (logonList_ != nullptr) {
        logonList_->OnDataArrived(fresh);
    }
}

void SessionScriptHost::RunLogonList() {
    if (logonList_ == nullptr) {
        return;
    }
    logonList_->Run();
    if (!logonList_->IsFinished()) {
        return;
    }
    // The list is gone before the script file starts, so data that arrives during the script no
    // longer goes to it.
    logonList_.reset();
    SessionConfig* config = session_.GetSessionConfigObject();
    if (config != nullptr && config->Get(opt::UseScriptFile)) {
        RunLogonScriptFile();
    }
}

void SessionScriptHost::LogonSender::SendString(std::u16string_view text, bool hidden) {
    // A hidden reply is a password: a running script recorder does not write it down and
    // "Local Echo" does not show it.
    SendPath& path = session_.Send().GetSendPath();
    const bool secret = path.IsSecret();
    // A path that is already secret stays so even for a visible reply, and the earlier value
    // returns afterwards: with false before and a hidden text it is true during the send and false
    // again after it.
    path.SetSecret(secret || hidden);
    session_.Send().Strings().SendString(text);
    path.SetSecret(secret);
}
