// SessionScriptHost: the session's side of scripting: the script thread the session holds
// (RunScript starts one, the end of its run or the session's end stops it), the sink that
// takes its requests with the handlers behind it (SessionScriptRequests), the reply channel
// of the script the session answers, the one pending blocking command (ScriptCommand) with
// its wait timer (timer 3 of the session's window), "Synchronous", and the events the
// session offers the command: each received character, the end of a receive pass, room to
// send, a typed key, a connection state. A transfer that a script started answers the
// script when it ends.
//
// Everything runs on the session's window thread.
#pragma once

#include <memory>
#include <string_view>

#include "foundation/notification_sink.h"
#include "foundation/strings.h"
#include "platform/types.h"
#include "terminal/emulation/emulation_services.h"
#include "terminal/scripting/script_command.h"
#include "terminal/scripting/script_thread.h"
#include "terminal/scripting/script_thread_sink.h"
#include "terminal/session/session_script_requests.h"

class IReportMessageParams;
class TermSession;

class SessionScriptHost final : public IScriptCommandHost {
public:
    SessionScriptHost(TermSession& session, YNotificationSink& window, platform::UINT_PTR timerId)
        : session_(session), window_(window), timerId_(timerId) {}
    SessionScriptHost(const SessionScriptHost&) = delete;
    SessionScriptHost& operator=(const SessionScriptHost&) = delete;
    ~SessionScriptHost() override;

    // --- running scripts
    // Runs a script file in the session with the engine its extension names (the header
    // may name another): makes the session's script thread when it has none. Nothing runs
    // in a locked session or when scripting is disabled by policy (the user is told); false
    // then and when the thread cannot start ("Failed to initialize scripting").
    bool RunScript(std::u16string_view path, bool synchronous);
    // A script thread is held and its run has not ended.
    bool HasActiveScript() const { return thread_ != nullptr && thread_->IsRunning(); }
    // Stops the held script with the error `code` (0xE11D0014 cancelled, 0xE11D0015
    // stopped); its run then ends as usual.
    void InterruptScript(platform::DWORD code);
    // Script > Cancel: drops the pending command, interrupts the script (0xE11D0014) and
    // clears Synchronous.
    void CancelScript();
    // The run ended (message 1043), or the session closes: the thread is stopped and
    // deleted, the pending command and Synchronous cleared, and held data looked at again.
    void OnScriptEnded();
    // The wait timer ticked: the pending wait ends (0 for WaitForStrings and ReadString,
    // false for the others).
    void OnWaitTimeout();
    // After a change of the connection's state other than "being set up", a frozen request
    // runs again.
    void ReplayFrozenRequest();
    // The sink the script's requests reach.
    ScriptThreadSink& GetSink() { return sink_; }

    // IScriptCommandHost: the script the session answers (null: none); replacing the
    // pending command (null clears it and stops the wait timer).
    IScriptThread* GetScriptReplyChannel() override { return replyChannel_; }
    void SetPendingCommand(std::unique_ptr<ScriptCommand> command) override;
    ScriptCommand* GetPendingCommand() { return pendingCommand_.get(); }
    void SetScriptReplyChannel(IScriptThread* channel) { replyChannel_ = channel; }
    void GetCursorPosition(int& row, int& column) override;
    bool CanSendNow(int count) override;
    bool SendPaced(std::u16string_view text) override;
    // Starts the wait timer of a pending command (0: no time-out); false when it cannot
    // run.
    bool SetWaitTimeout(platform::UINT milliseconds);

    // While set, received data waits for the script unless its pending command lets it
    // flow.
    void SetSynchronous(bool on) { synchronous_ = on; }
    // Synchronous mode ends (with the run that set it): what it held back is shown now.
    void EndSynchronous();
    bool IsSynchronous() const { return synchronous_; }

    // --- what the receive pump asks
    // A script is held: its data is looked at on every idle visit.
    bool HasScriptThread() const { return replyChannel_ != nullptr; }
    // The received bytes stay unread for the script.
    bool HoldsReceivedData() const;
    // The observer of the interpreter's characters (null: none).
    IReceiveObserver* GetReceiveObserver();
    // The pass has ended: a pending command looks at the cursor.
    void AfterReceivePass();

    // --- events of the session
    void OnKeyPressed();
    // True when a pending command took the connection's readiness.
    bool OfferReadyToSend();
    void OnConnectionStateChanged(int state, const YUnicodeString& text,
                                  const IReportMessageParams* report);
    // A transfer a script started (SetScriptTransfer) answers the script with an empty
    // reply when it ends.
    void SetScriptTransfer(bool on) { scriptTransfer_ = on; }
    void OnTransferEnded();

private:
    // Offers each character the interpreter hands on to the pending command.
    class CommandObserver : public IReceiveObserver {
    public:
        explicit CommandObserver(SessionScriptHost& host) : host_(host) {}
        bool OnCharacterReceived(char16_t ch) override;

    private:
        SessionScriptHost& host_;
    };

    TermSession& session_;
    YNotificationSink& window_;
    platform::UINT_PTR timerId_;
    SessionScriptRequests requests_{session_, *this};
    // Declared before the thread: the thread is stopped before its sink goes.
    ScriptThreadSink sink_{requests_};
    std::unique_ptr<ScriptThread> thread_;
    std::unique_ptr<ScriptCommand> pendingCommand_;
    IScriptThread* replyChannel_ = nullptr;
    CommandObserver observer_{*this};
    bool synchronous_ = false;
    bool scriptTransfer_ = false;
};
