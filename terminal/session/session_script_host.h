// SessionScriptHost: the session's side of scripting: the script thread the session holds
// (RunScript starts one, the end of its run or the session's end stops it), the sink that
// takes its requests with the handlers behind it (SessionScriptRequests), the reply channel
// of the script the session answers, the one pending blocking command (ScriptCommand) with
// its wait timer (timer 3 of the session's window), "Synchronous", and the events the
// session offers the command: each received character, the end of a receive pass, room to
// send, a typed key, a connection state. A transfer that a script started answers the
// script when it ends.
//
// A script can move to another tab of its window (TakeOverScript): the tab it moved to
// holds the thread and answers its requests, the tab it started in (the start session)
// remembers where it went (the holding session), so either end can stop it; the sessions
// whose Synchronous the script set move with it and are released when its run ends. The
// host also runs the session's logon actions when its connection comes up: the logon list
// (SimpleScript), else the logon script file.
//
// Everything runs on the session's window thread.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "foundation/notification_sink.h"
#include "foundation/strings.h"
#include "platform/types.h"
#include "terminal/emulation/emulation_services.h"
#include "terminal/scripting/script_command.h"
#include "terminal/scripting/script_reply.h"
#include "terminal/scripting/script_thread.h"
#include "terminal/scripting/script_thread_sink.h"
#include "terminal/session/session_script_requests.h"
#include "terminal/session/simple_script.h"
#include "terminal/session/transfer/file_transfer.h"

class IReportMessageParams;
class IScriptedSession;
class TermSession;

class SessionScriptHost final : public IScriptCommandHost, public ITransferEndListener {
public:
    // `tab` is the session as the other tabs' script hosts hold it while a script moves
    // between tabs (compared, counted, handed on); everything else goes through `session`.
    SessionScriptHost(IScriptedSession& session, TermSession& tab, YNotificationSink& window,
                      platform::UINT_PTR timerId)
        : session_(session), tab_(tab), window_(window), timerId_(timerId) {}
    SessionScriptHost(const SessionScriptHost&) = delete;
    SessionScriptHost& operator=(const SessionScriptHost&) = delete;
    ~SessionScriptHost() override;

    // --- running scripts
    // Runs a script file in the session with the engine its extension names (the header
    // may name another): makes the session's script thread when it has none. Nothing runs
    // in a locked session or when scripting is disabled by policy (the user is told); false
    // then and when the thread cannot start ("Failed to initialize scripting").
    bool RunScript(std::u16string_view path, bool synchronous);
    // The held script, or the one that moved on from this session, is running.
    bool HasActiveScript() const;
    // The session holds a script thread whose run goes on.
    bool HoldsRunningScript() const { return thread_ != nullptr && thread_->IsRunning(); }
    // Stops the held script with the error `code` (0xE11D0014 cancelled, 0xE11D0015
    // stopped); its run then ends as usual.
    void InterruptScript(platform::DWORD code);
    // Script > Cancel (0xE11D0014), or the session's tab or window closing (0xE11D0015):
    // drops the pending command, interrupts the script with `code` where it runs now and
    // clears Synchronous.
    void CancelScript(platform::DWORD code = kScriptErrorCancelled);
    // Moves the script that `from` (another tab's script host) holds to this session (both
    // tabs of one window; this session holds none); `from` lets it go. False, with nothing
    // moved, when this session's end of the requests cannot be made.
    bool TakeOverScript(SessionScriptHost& from);
    // The session whose pending Connect waits for this session's connection (a tab the
    // script opened); null: none.
    void SetLinkedSession(TermSession* session);
    // This session's pending Connect waits for the connection of `made`, a tab the script
    // opened.
    void LinkOpenedTab(TermSession& made);
    // True when the tab is this session.
    bool IsOwnTab(const TermSession* tab) const { return tab == &tab_; }
    // Forgets the held script without stopping it (it moved on).
    void ReleaseScript();
    // The session the held script started in (itself unless it moved here); null when
    // none is held.
    TermSession* GetStartSession() const { return startSession_; }
    // Where the script started here runs now (null: here, or none).
    TermSession* GetHoldingSession() const { return holdingSession_; }
    // The run ended (message 1043), or the session closes: the thread is stopped and
    // deleted, the pending command and Synchronous cleared, and held data looked at again.
    // A script started here that runs in another tab is ended there.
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

    // --- logon actions
    // The connection came up: the command line's "/SCRIPT" when the window still has it,
    // else the logon list when "Use Login Script" has one, else the logon script file
    // ("Use Script File"). Nothing for an SFTP tab, nor twice for one connection.
    void StartLogonActions();
    // The connection went: the next one logs on again.
    void ResetLogonActions() { logonStarted_ = false; }
    // The receive pump's hooks: bytes before the interpreter sees them (each byte once),
    // and the end of a pass, when the logon list runs.
    void OnReceivedDataStart(std::span<const std::uint8_t> fresh);
    void RunLogonList();
    bool HasLogonList() const { return logonList_ != nullptr; }
    void DropLogonList() { logonList_.reset(); }

    // --- events of the session
    void OnKeyPressed();
    // True when a pending command took the connection's readiness.
    bool OfferReadyToSend();
    void OnConnectionStateChanged(int state, const YUnicodeString& text,
                                  const IReportMessageParams* report);
    // Offers a connection state of `changed` to the pending command; true when the command
    // is finished with (it is gone then).
    bool OfferStateToCommand(int state, std::u16string_view text, platform::DWORD code,
                             TermSession& changed);
    // A transfer a script started (SetScriptTransfer) answers the script with an empty
    // reply when it ends.
    void SetScriptTransfer(bool on) { scriptTransfer_ = on; }
    void OnTransferEnded() override;

private:
    // Offers each character the interpreter hands on to the pending command.
    class CommandObserver : public IReceiveObserver {
    public:
        explicit CommandObserver(SessionScriptHost& host) : host_(host) {}
        bool OnCharacterReceived(char16_t ch) override;

    private:
        SessionScriptHost& host_;
    };

    // The logon list's sends go to the session's send strings.
    class LogonSender : public SimpleScript::ISender {
    public:
        explicit LogonSender(IScriptedSession& session) : session_(session) {}
        void SendString(std::u16string_view text, bool hidden) override;

    private:
        IScriptedSession& session_;
    };

    // Asks whether the disabled logon action's option ("Use Login Script" for the logon
    // list, else "Use Script File") is to be turned off.
    void AskToDisableLogonAction(bool logonList);
    bool RunLogonScriptFile();
    // Ends the script that runs in the holding session.
    void EndMovedScript();
    void ReleaseSynchronousSessions();

    IScriptedSession& session_;
    TermSession& tab_;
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
    // The held script's start session (null: none held), and, in a start session whose
    // script moved on, the session that holds it now.
    TermSession* startSession_ = nullptr;
    TermSession* holdingSession_ = nullptr;
    // The sessions whose Synchronous the held script set; they move with it.
    std::vector<YUnknownPointer<TermSession>> synchronousSessions_;
    YUnknownPointer<TermSession> linkedSession_;
    LogonSender logonSender_{session_};
    std::unique_ptr<SimpleScript> logonList_;
    bool logonStarted_ = false;
};
