// Test doubles of the send road: FakeSendSession (an ISendSession that records what the
// send road asks of its session, with settable answers), FakeSendStream (a connection that
// keeps what it was given and takes only as much as a test lets it) and FakeSendSources
// (fixed machine values for the escapes).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "linkdesk/keymap/keymap.h"
#include "terminal/emulation/encoding_transformer.h"
#include "terminal/emulation/key_sequences.h"
#include "terminal/session/connection/term_stream.h"
#include "terminal/session/send/send_session.h"
#include "terminal/session/send/send_string_escapes.h"
#include "terminal/session/testing/recording_session_host.h"

class SessionSend;

class FakeSendStream : public TermStream {
public:
    bool Connect() override { return true; }
    void Disconnect() override { Note("disconnect"); }
    int Write(const char* bytes, int count) override;
    int WriteDirect(const char* bytes, int count) override;
    bool OfferKey(platform::UINT virtualKey, platform::UINT repeat, platform::UINT flags) override;
    void AbortOutput() override { Note("abort-output"); }
    void AreYouThere() override { Note("are-you-there"); }
    void InterruptProcess() override { Note("interrupt"); }
    void Synch() override { Note("synch"); }
    void SendBreak() override { Note("break"); }
    void FlushAgent() override { Note("flush-agent"); }
    bool IsWriteBlocked(int) override { return blocked; }
    bool CanSend() override { return !blocked; }

    void Note(const std::string& call) { calls.push_back(call); }

    // Every byte the connection took, in order.
    std::string written;
    // What WriteDirect took.
    std::string direct;
    // While set, Write takes nothing and CanSend answers false.
    bool blocked = false;
    // The most bytes one Write takes (-1: all).
    int writeLimit = -1;
    // The virtual key OfferKey takes (-1: none).
    int takenKey = -1;
    // Runs at each Write, before the bytes are taken.
    std::function<void()> onWrite;
    std::vector<std::string> calls;
};

class FakeSendSources : public ISendStringSources {
public:
    std::u16string GetUserName() override { return userName; }
    std::u16string GetComputerName() override { return computerName; }
    std::u16string GetFirstAddress(int family) override;
    std::u16string GetFirstHardwareAddress() override { return hardwareAddress; }
    std::u16string GetSessionUserName() override { return sessionUser; }

    std::u16string userName = u"alice";
    std::u16string computerName = u"host.example.org";
    std::u16string ipv4 = u"192.0.2.7";
    std::u16string ipv6 = u"2001:db8::7";
    std::u16string hardwareAddress = u"00-1A-2B-3C-4D-5E";
    std::u16string sessionUser = u"bob";
};

// Records its own calls into the host's list, so that one list shows the session's and the
// window's calls in order.
class FakeSendSession : public ISendSession, public IReconnectPrompt, public IAutoPrintToggle {
public:
    // Connected to a new FakeSendStream, with the pass-through transformer ("None").
    FakeSendSession();
    ~FakeSendSession() override;

    FakeSendStream& Stream() { return *stream_.Get(); }
    void SetConnected(bool connected);
    // Another connection stands in for the fake stream (null: the fake stream again).
    void SetConnection(TermStream* connection) { connection_ = connection; }
    // Uses the transformer of that name (transformer_by_name.h).
    void SetTransformer(std::string_view name);
    // The SessionSend the pause timer and pastes reach (a paste of clipboardText starts a
    // paced sender on it).
    void Attach(SessionSend* send);
    // Runs the pause timer's tick as the session's window would.
    void FirePauseTimer();
    // How many recorded calls start with a prefix.
    int Count(const std::string& prefix) const { return host.Count(prefix); }
    bool Called(const std::string& call) const { return Count(call) > 0; }
    // The window's key state.
    TermKeyState& Keys() { return *host.keyState; }

    // The reconnect countdown and auto print the keys reach are this session too.
    SendRoles Roles() { return {*this, *this}; }
    bool IsPending() const override { return reconnectPending; }
    void ReconnectNow() override { Note("reconnect-now"); }
    void Cancel(bool quiet) override {
        Note(quiet ? "cancel-reconnect quiet" : "cancel-reconnect");
    }
    void ToggleAutoPrint() override { Note("auto-print"); }

    // ISendSession.
    YUnknownPointer<TermStream> TakeConnection() override;
    IEncodingTransformer& GetTransformer() override { return *transformer_; }
    SendSettings GetSendSettings() override {
        ++settingsReads;
        return settings;
    }
    IKeymap& GetKeymap() override { return keymap; }
    ISessionHost& GetHost() override { return host; }
    bool IsLocked() override { return locked; }
    void ClearIdleCounters() override { ++idleClears; }
    void RecordSentText(std::u16string_view text) override { recorded += text; }
    std::u16string GetSessionUserName() override { return u"bob"; }
    int GetBusyCount() override { return busy; }
    void BeginBusy() override { ++busy; }
    void EndBusy() override { --busy; }
    bool Reconnect() override;
    bool CanReconnectOnEnter() override { return savedSession; }
    void Disconnect() override { Note("disconnect"); }
    void ToggleMonitorServer() override { Note("monitor"); }
    void FlushOutput() override { Note("flush-output"); }
    bool IsHoldScreen() override { return holdScreen; }
    void SetHoldScreen(bool hold) override;
    void SetFlowHold(bool hold) override;
    bool CancelTransfer() override;
    void NotifyScriptKeyPressed() override { ++keyNotices; }
    void NoteTypedSend() override { ++typedSends; }
    std::string GetKeySequence(int code) override { return MakeKeySequence(code, modes); }
    bool IsNewlineMode() override { return newlineMode; }
    void Sleep(platform::DWORD milliseconds) override;
    bool WaitForSession(int& outcome) override;
    bool SetSendPauseTimer(platform::UINT milliseconds) override;
    void KillSendPauseTimer() override { Note("kill-pause-timer"); }

    void Note(const std::string& call) { host.Note(call); }

    // The window: its calls, its answers (menu, scroll and document codes) and its key
    // state.
    RecordingSessionHost host;
    SendSettings settings;
    Keymap keymap;
    KeySequenceModes modes;
    bool locked = false;
    bool savedSession = true;
    bool reconnectPending = false;
    bool holdScreen = false;
    bool newlineMode = false;
    bool transferRunning = false;
    int busy = 0;
    int idleClears = 0;
    int keyNotices = 0;
    int typedSends = 0;
    int settingsReads = 0;
    // The text a paste starts a paced sender with (none: the paste sends nothing).
    std::u16string clipboardText;
    // How WaitForSession ends: 0 lets the caller go on, any other value ends the wait with
    // it; each wait first runs the hook (a test frees the connection there).
    int waitAnswer = 0;
    std::function<void()> onWait;
    std::u16string recorded;
    // The session's and the window's calls, in order.
    std::vector<std::string>& calls = host.calls;
    std::vector<platform::DWORD> sleeps;

private:
    YUnknownPointer<FakeSendStream> stream_;
    YUnknownPointer<TermStream> connection_;
    bool connected_ = true;
    std::unique_ptr<IEncodingTransformer> transformer_;
    SessionSend* send_ = nullptr;
};
