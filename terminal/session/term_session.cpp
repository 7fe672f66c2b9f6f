// The session object: construction, destruction, counting, the window it belongs to, the
// configuration getters the connection calls, the holds and the notification window.
#include "terminal/session/term_session.h"

#include <algorithm>

#include "linkdesk/config/connect_config.h"
#include "linkdesk/config/global_config.h"
#include "terminal/session/encoding/transformer_by_name.h"

namespace {

// Lines of a screen are as wide as the widest column mode the program allows at least.
constexpr int kSessionLineCapacity = 132;

}  // namespace

// The configuration must not be null: the body reads it unchecked, while a null host is replaced
// by the session's own. Members are built in the order the class declares them, not the order
// written here, so send_ has to stay declared ahead of transfers_ and emulationLink_, which
// dereference it in this list.
TermSession::TermSession(ISessionHost* host, SessionConfig* config, int rows, int columns)
    : host_(host != nullptr ? host : &noHost_),
      config_(config),
      printing_(Core()),
      countdown_(Core(), notifications_, kReconnectTimerId),
      send_(std::make_unique<SessionSend>(static_cast<ISendSession&>(*this),
                                          SendRoles{countdown_, printing_})),
      keymaps_(),
      window_(Core()),
      log_(Core(), window_),
      script_(Scripted(), *this, notifications_, kScriptWaitTimerId),
      transfers_(Core(), script_, send_->GetSendPath()),
      monitor_(Core(), notifications_),
      emulationLink_(Core(), log_, *send_) {
    ApplyWordDelimiters();
    emulationLink_.LoadTermcap();
    const TerminalConfig& terminal = config->GetTerminalConfig();
    keymaps_.SetConfig(config);
    keymaps_.LoadKeymap(terminal.Get(opt::KeymapName), terminal.Get(opt::KeymapFilename), *host_);
    // The line capacity is the larger of the two widths: 80 columns still pass 132, while 200
    // columns pass 200.
    screen_ = std::make_unique<TermScreen>(
        rows, columns, std::max(columns, kSessionLineCapacity), terminal.Get(opt::Scrollback),
        terminal.Get(opt::AnsiColor), terminal.Get(opt::ColorSchemeOverridesAnsiColor));
    SetTransformerByName(terminal.Get(opt::OutputTransformerName));
    window_.ResetPalette();
    window_.Cursor() =
        CursorLook(terminal.Get(opt::BlinkingCursor), terminal.Get(opt::CursorStyle));
    emulationLink_.ReloadOptions(*config);
    // Comes last, so that every role the timer and notice handlers reach exists before the window
    // does.
    notifications_.Create();
}

TermSession::~TermSession() {
    // A running script is stopped, and its thread ended, before anything it reaches goes.
    script_.OnScriptEnded();
    // Goes before the roles are shut down, so that no timer or monitor notice is delivered to one
    // that is already closed.
    notifications_.Destroy();
    transfers_.Cancel();
    transfers_.Release();
    if (send_ != nullptr) {
        send_->StopPacedSender();
    }
    log_.GetReceiveCapture().Close();
    log_.WriteDisconnectMessage();
    ReleaseConnection(true);
    monitor_.Stop();
    emulator_.reset();
    send_.reset();
    window_.StopRecorderAsking();
}

// Only the script face is answered; any other id, IUnknown's included, gets E_NOINTERFACE and a
// null pointer. The cast matters because the class has several bases, and the caller needs the
// address of the IScriptSession part.
platform::HRESULT TermSession::QueryInterface(platform::REFIID riid, void** object) {
    if (object == nullptr) {
        return platform::E_POINTER;
    }
    *object = nullptr;
    if (riid != IID_IScriptSession) {
        return platform::E_NOINTERFACE;
    }
    *object = static_cast<IScriptSession*>(this);
    // This reference belongs to the caller, who must release it.
    AddRef();
    return platform::S_OK;
}

// --- The window -------------------------------------------------------------------------------

void TermSession::SetDocument(ISessionHost* host) {
    // host_ is never null after this, which is why the rest of the class calls through it without
    // a check.
    host_ = host != nullptr ? host : &noHost_;
    emulationHost_ = EmulationHost{host_, host_};
}

// Stops at the first window that cannot be moved. Those moved before it are not moved back, so
// false does not mean that nothing changed.
bool TermSession::MoveToThread(platform::DWORD threadId) {
    if (!notifications_.MoveToThread(threadId)) {
        return false;
    }
    // The script's requests follow the session to its new thread, and so do a running
    // transfer's time-outs, which must not run beside the receive pump there.
    if (!script_.GetSink().MoveToThread(threadId) || !transfers_.MoveToThread(threadId)) {
        return false;
    }
    const YUnknownPointer<TermStream> stream = GetStream();
    // A session without a connection has nothing left to move and counts as a success.
    return !stream.IsValid() || stream->MoveNotificationsToThread(threadId);
}

platform::LRESULT TermSession::NotificationWindow::OnNotify(platform::UINT message,
                                                            platform::WPARAM wParam,
                                                            platform::LPARAM lParam) {
    // The range test includes both ends and relies on the monitor's messages being numbered
    // without foreign ones between them.
    if (message >= SessionMonitor::kReadyMessage && message <= SessionMonitor::kStoppedMessage) {
        session_.monitor_.OnMessage(message, wParam, lParam);
        return 0;
    }
    return YNotificationSink::OnNotify(message, wParam, lParam);
}

// The ids must stay distinct, since the first branch that matches takes the tick. An unknown id is
// ignored.
platform::LRESULT TermSession::NotificationWindow::OnTimer(platform::UINT_PTR id) {
    if (id == kSendPauseTimerId) {
        session_.send_->Strings().OnPauseTimer();
    } else if (id == kReconnectTimerId) {
        session_.countdown_.OnTick();
    } else if (id == kConnectTimerId) {
        session_.OnConnectTimeout();
    } else if (id == kScriptWaitTimerId) {
        session_.script_.OnWaitTimeout();
    }
    return 0;
}

// --- Configuration getters (any thread) ---------------------------------------------------

void TermSession::GetSessionConfig(ISessionConfig** config) {
    // The lock is held until the reference is taken; otherwise another thread could replace the
    // configuration and drop its last reference between the read and AddRef.
    YLock lock(&lock_);
    *config = config_.Get();
    if (*config != nullptr) {
        (*config)->AddRef();
    }
}

bool TermSession::GetConnectConfig(ConnectConfig** config) {
    YLock lock(&lock_);
    *config = nullptr;
    // On failure the caller finds a null pointer and owns nothing; on true it holds a reference to
    // release.
    if (config_.Get() == nullptr || !config_->HasValidTerminalConfig()) {
        return false;
    }
    *config = config_->GetTermConnectConfig();
    if (*config != nullptr) {
        (*config)->AddRef();
    }
    return *config != nullptr;
}

YString& TermSession::GetTerminalType(YString& type) {
    YLock lock(&lock_);
    const TerminalConfig& terminal = config_->GetTerminalConfig();
    YUnicodeString text = terminal.Get(opt::TerminalType);
    // The configured type counts only when it is switched on and not empty. With "XTerm" switched
    // on the result is "xterm"; switched off, an emulation named "VT100" gives "vt100".
    if (!terminal.Get(opt::UseTerminalType) || text.IsEmpty()) {
        text = terminal.Get(opt::Emulation);
    }
    type = YString(text);
    type.MakeLower();
    return type;
}

// The pointer comes without a reference, and the lock covers only the read. It stays good only
// while something else holds the configuration; GetSessionConfig is the variant that adds a
// reference.
ISessionConfig* TermSession::GetConfig() {
    YLock lock(&lock_);
    return config_.Get();
}

SessionConfig* TermSession::GetSessionConfigObject() {
    YLock lock(&lock_);
    return config_.Get();
}

// The answer can be outdated as soon as the lock is released, so code that goes on to use the
// connection takes it with GetStream and tests that.
bool TermSession::IsConnected() {
    YLock lock(&lock_);
    return connection_.Get() != nullptr;
}

YUnknownPointer<TermStream> TermSession::GetStream() {
    YLock lock(&lock_);
    return YUnknownPointer<TermStream>(connection_.Get());
}

int TermSession::GetConnectionState() {
    // state_ may still hold a value from an earlier connection, so it counts only while one
    // exists.
    return IsConnected() ? state_ : kTermStateNotConnected;
}

bool TermSession::IsSecureConnection() {
    const YUnknownPointer<TermStream> stream = GetStream();
    return stream.IsValid() && stream->IsSecure();
}

int TermSession::GetReceiveRoom() {
    YLock lock(&lock_);
    // A plain pointer is enough here because the lock is held until the room has been worked out.
    TermStream* stream = connection_.Get();
    if (stream == nullptr) {
        return 0;
    }
    return stream->GetBuffer().GetReceiveRoom(transfers_.IsRunning());
}

// --- Holds ----------------------------------------------------------------------------------

void TermSession::PostConsumedNotice() {
    // Posted whenever one of the holds is lifted, even if another is still on; IsInputPaused goes
    // on answering true until both of its flags are clear.
    const YUnknownPointer<TermStream> stream = GetStream();
    if (stream.IsValid()) {
        stream->GetNotificationSink().PostNotification(kTermStreamConsumedNotice, 0, 0);
    }
}

void TermSession::FlushOutput() {
    if (IsLocked()) {
        return;
    }
    const YUnknownPointer<TermStream> stream = GetStream();
    if (stream.IsValid()) {
        stream->FlushOutput();
    }
    // Lifts the user's suspension even when there is no connection to flush.
    SetFlowHold(false);
}

void TermSession::SetLocalFlowControl(bool on) {
    localFlowControl_ = on;
    // Switching flow control off must not leave the output suspended, so the hold goes with it;
    // switching it on leaves the hold as it was.
    if (!on) {
        SetFlowHold(false);
    }
}

void TermSession::SetHoldScreen(bool hold) {
    holdScreen_ = hold;
    if (!hold) {
        PostConsumedNotice();
    }
}

void TermSession::SetFlowHold(bool hold) {
    flowHold_ = hold;
    if (!hold) {
        PostConsumedNotice();
    }
    // Sent on every call, changed or not, so the indicator follows the latest value.
    host_->SendFrameMessage(kHoldIndicatorMessage, hold ? 1 : 0, 0);
}

void TermSession::SetInputPaused(bool paused) {
    // Kept apart from flowHold_ so that ending a mouse selection does not resume output the user
    // suspended.
    selectionPause_ = paused;
    if (!paused) {
        PostConsumedNotice();
    }
}

TermSession::TerminalModes TermSession::GetTerminalModes() {
    TerminalModes modes;
    if (const TermEmulator* emulator = GetEmulator()) {
        // The interpreter's keypad mode is a number, and any value but 0 reads as on.
        modes.keypad = emulator->GetKeypadMode() != 0;
        modes.lineWrap = emulator->GetAutoWrap();
        modes.cursorKeys = emulator->GetCursorKeyMode();
        modes.newLine = emulator->GetNewlineMode();
    }
    return modes;
}

void TermSession::SetTerminalModes(const TerminalModes& modes) {
    TermEmulator* emulator = GetEmulator();
    if (emulator == nullptr) {
        return;
    }
    // Compared as on or off, so a nonzero keypad mode is left as it is when on is asked for,
    // rather than being overwritten with 1.
    const TerminalModes now = GetTerminalModes();
    if (modes.keypad != now.keypad) {
        emulator->SetKeypadMode(modes.keypad ? 1 : 0);
    }
    if (modes.lineWrap != now.lineWrap) {
        emulator->SetAutoWrap(modes.lineWrap);
    }
    if (modes.cursorKeys != now.cursorKeys) {
        emulator->SetCursorKeyMode(modes.cursorKeys);
    }
    if (modes.newLine != now.newLine) {
        emulator->SetNewlineMode(modes.newLine);
    }
}
