// Connecting a session: the connection from the protocol table, the connect time-out,
// cloning, the transformer, applying a configuration, the states a connection reports,
// disconnecting and closing down.
#include <ctime>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/protocol_table.h"
#include "terminal/session/encoding/transformer_by_name.h"
#include "terminal/session/term_session.h"

namespace {

// Creates and ends a session's connection, and passes the states it reports on to the script,
// window, log and host. Connect builds the stream and a fresh emulator through CreateConnection,
// starts the time-out and learns the outcome in OnConnectionStateChanged. connection_ and config_
// are replaced under lock_, while streams are disconnected after it is released. CloseDown, and
// Disconnect when no countdown is pending, drain the received bytes before letting go of the
// connection, because the pump finds those bytes through it.
constexpr platform::UINT kMillisecondsPerSecond = 1000;

}  // namespace

void TermSession::MakeEmulator() {
    // The old emulator is destroyed before its replacement is built; the assignment below alone
    // would construct the new one while the old still existed. screen_ and send_ must already be
    // set, since both are dereferenced here.
    emulator_.reset();
    // Each request of the interpreter goes to the part of the session that owns it.
    const TermSessionServices services{.screen = *screen_,
                                       .link = send_->GetSendPath(),
                                       .pause = *this,
                                       .settings = emulationLink_,
                                       .log = log_,
                                       .printing = printing_,
                                       .titles = window_,
                                       .cursor = window_.Cursor(),
                                       .hostCommands = emulationLink_,
                                       .downloads = transfers_,
                                       .termcap = emulationLink_,
                                       .keymaps = keymaps_,
                                       .sendStrings = send_->Strings()};
    emulator_ = std::make_unique<TermEmulator>(emulationHost_, services);
    emulator_->SelectEmulation(emulationLink_.GetEmulationText(EmulationTextOption::Emulation));
}

// The transformer outlives a connection, so both ways of getting a new one call this to keep
// leftovers of the earlier input out of it.
void TermSession::ResetTransformerState() {
    transformer_->ResetInput();
    transformer_->ClearBytes();
}

void TermSession::ApplyWordDelimiters() {
    const SessionConfig& config = *config_.Get();
    if (config.Get(opt::UseWordDelimiterChars)) {
        const YUnicodeString delimiters = config.Get(opt::WordDelimiterChars);
        window_.SetWordDelimiters(ToU16View(delimiters));
    }
}

void TermSession::SetTransformerByName(const YUnicodeString& name) {
    const YString narrow(name);
    // The old transformer stays alive in this local until the stream has been given the new one;
    // otherwise the stream would briefly hold a pointer to a destroyed object.
    std::unique_ptr<IEncodingTransformer> previous = std::move(transformer_);
    transformer_ = CreateTransformerByName(
        std::string_view(static_cast<const char*>(narrow), narrow.GetLength()));
    const YUnknownPointer<TermStream> stream = GetStream();
    if (stream.IsValid()) {
        stream->SetTransformer(transformer_.get());
    }
}

bool TermSession::CreateConnection(const YUnicodeString& protocolName) {
    ConnectProtocolTable& table = GetConnectProtocolTable();
    TermStream* stream = nullptr;
    for (int i = 0; i < table.GetSize(); ++i) {
        // Case does not matter and the first match wins, so "ssh2" finds an entry named "SSH2".
        // With no match the method returns before it touches the current connection or emulator.
        if (table[i].protocolName.CompareNoCase(protocolName) == 0) {
            stream = table[i].createConnection(this);
            break;
        }
    }
    if (stream == nullptr) {
        return false;
    }
    {
        YLock lock(&lock_);
        connection_.Attach(stream);
    }
    // The new connection has reported nothing yet.
    state_ = kTermStateNotConnected;
    stream->SetTransformer(transformer_.get());
    MakeEmulator();
    window_.ResetPalette();
    ResetTransformerState();
    return true;
}

bool TermSession::Connect() {
    if (!CreateConnection(config_->GetTerminalProtocol())) {
        return false;
    }
    // Both flags describe an earlier attempt and would otherwise give this one the wrong reason
    // for ending.
    disconnectRequested_ = false;
    connectTimedOut_ = false;
    const YUnknownPointer<TermStream> stream = GetStream();
    if (host_->IsTraceOn()) {
        YUnicodeString text;
        text.Format(kTraceBanner, YUnicodeString(host_->GetVersionText().c_str()));
        const YString banner(text);
        // The banner is put in the receive buffer, so it takes the same way through the pump as
        // host output, and ahead of it because Connect has not run yet.
        stream->GetBuffer().Append(static_cast<const char*>(banner), banner.GetLength());
    }
    // The timer starts before the attempt because a state reported from inside Connect stops it;
    // started afterwards, it would run on with nothing left to wait for.
    StartConnectTimer();
    // A failed attempt is reported as a state change and the method still returns true. False
    // means that no connection could be created.
    if (!stream->Connect()) {
        YReportMessageParams none;
        OnConnectionStateChanged(kTermStateNotConnected, YUnicodeString(), &none);
    }
    return true;
}

// A setting of 30 gives a timer of 30 * 1000 = 30000 milliseconds.
void TermSession::StartConnectTimer() {
    // 0 or less: no time-out.
    const int seconds = GetGlobalConfig()->Get(opt::global::ConnectTimeout);
    awaitingConnection_ = seconds > 0;
    if (awaitingConnection_) {
        notifications_.SetTimer(kConnectTimerId,
                                static_cast<platform::UINT>(seconds) * kMillisecondsPerSecond);
    }
}

void TermSession::StopConnectTimer() {
    awaitingConnection_ = false;
    notifications_.KillTimer(kConnectTimerId);
}

void TermSession::OnConnectTimeout() {
    // Any state the connection reported ended the wait: a connection that is up, or still
    // authenticating with the user (state 4), is not timed out.
    const bool timedOut = awaitingConnection_ && IsConnected();
    StopConnectTimer();
    if (timedOut) {
        // Set before the release, so that a not-connected state reported from the disconnect
        // onwards already carries the time-out as its reason.
        connectTimedOut_ = true;
        ReleaseConnection(true);
    }
}

bool TermSession::CloneConnection(TermStream& other, bool sftpTab) {
    sftpTab_ = sftpTab;
    TermStream* stream = other.OpenChannel(this);
    if (stream == nullptr) {
        return false;
    }
    {
        YLock lock(&lock_);
        connection_.Attach(stream);
    }
    MakeEmulator();
    window_.ResetPalette();
    ResetTransformerState();
    return true;
}

bool TermSession::CanOpenSftpTab(bool sftpOnly) {
    const YUnknownPointer<TermStream> stream = GetStream();
    if (!stream.IsValid()) {
        return false;
    }
    // The protocol matters just for an SFTP-only request; otherwise the stream alone decides
    // whether it can open another channel.
    if (sftpOnly && GetSessionConfigObject()->GetTerminalProtocol().CompareNoCase(u"SSH2") != 0) {
        return false;
    }
    return stream->CanOpenChannel();
}

void TermSession::ApplySessionConfig(SessionConfig* config, bool resetFlags) {
    ApplySessionConfig(config, resetFlags, !script_.HoldsRunningScript());
}

// config must not be null. The old configuration is held in previous until the method returns, so
// its reference is dropped outside lock_ and after the parts below have moved to the new one.
void TermSession::ApplySessionConfig(SessionConfig* config, bool resetFlags, bool unlock) {
    YUnknownPointer<SessionConfig> previous;
    {
        YLock lock(&lock_);
        previous = config_;
        config_ = YUnknownPointer<SessionConfig>(config);
    }
    keymaps_.SetConfig(config);
    ApplyWordDelimiters();
    const TerminalConfig& terminal = config->GetTerminalConfig();
    window_.Cursor() =
        CursorLook(terminal.Get(opt::BlinkingCursor), terminal.Get(opt::CursorStyle));
    idleSeconds_ = 0;
    noOpSeconds_ = 0;
    if (resetFlags) {
        window_.UnlockTitle();
        sftpTab_ = false;
    }
    emulationLink_.ReloadOptions(*config);
    MakeEmulator();
    screen_->SetColorMode(terminal.Get(opt::AnsiColor),
                          terminal.Get(opt::ColorSchemeOverridesAnsiColor));
    CloseDown(true);
    flowHold_ = false;
    selectionPause_ = false;
    busyCount_ = 0;
    // Cleared after CloseDown, since a requested close reported while the old connection ends sets
    // this flag in OnConnectionClosed.
    disconnectRequested_ = false;
    if (unlock && !countdown_.IsPending()) {
        window_.ForceUnlock();
    }
}

// The pointer is taken out under the lock, but Disconnect runs without it, so a callback that
// needs lock_ is not blocked and a nested release finds nothing to end twice. Pass false for a
// connection that has already ended.
void TermSession::ReleaseConnection(bool disconnect) {
    YUnknownPointer<TermStream> stream;
    {
        YLock lock(&lock_);
        stream = connection_;
        connection_ = YUnknownPointer<TermStream>();
    }
    if (disconnect && stream.IsValid()) {
        stream->Disconnect();
    }
}

void TermSession::OnConnectionStateChanged(int state, const YUnicodeString& text,
                                           IReportMessageParams* report) {
    const bool connected = state == kTermStateConnected || state == kTermStateSettingUp;
    // Declared at method level because report may point to it until the host is told near the end.
    YReportMessageParams timedOut(kConnectTimedOutReport);
    if (!connected && connectTimedOut_) {
        // The end of a connection that did not come up in time: the time-out is the reason.
        connectTimedOut_ = false;
        disconnectRequested_ = false;
        report = &timedOut;
    }
    StopConnectTimer();
    script_.OnConnectionStateChanged(state, text, report);
    state_ = state;
    if (connected) {
        window_.SetConnectTime(static_cast<std::int64_t>(std::time(nullptr)));
        disconnectRequested_ = false;
        connectedOnce_ = true;
    } else {
        // DoIdleWork pumps when the append count differs from this value. If the old connection
        // stopped at 3 and the next also reaches 3, the reset to -1 still makes its bytes count as
        // new.
        lastAppendCount_ = -1;
    }
    log_.GetReceiveCapture().Close();
    if (!connected) {
        window_.StopRecorderAsking();
        monitor_.ResetState();
        ReleaseConnection(false);
    }
    YReportMessageParams none;
    host_->OnSessionStateChanged(state, ToU16String(text), report != nullptr ? *report : none);
    if (!connected) {
        // Logon actions start at one of the two connected states. With prompts in the window that
        // is kTermStateSettingUp, and the later kTermStateConnected does not start them again;
        // without them it is kTermStateConnected.
        script_.DropLogonList();
        script_.ResetLogonActions();
    } else if (state == (AsksForLogonInWindow() ? kTermStateSettingUp : kTermStateConnected)) {
        script_.StartLogonActions();
    }
    if (state != kTermStateSettingUp) {
        // A script's request that waited for the connection's outcome runs now.
        script_.ReplayFrozenRequest();
    }
}

bool TermSession::AsksForLogonInWindow() {
    ConnectConfig* raw = nullptr;
    if (!GetConnectConfig(&raw)) {
        return false;
    }
    YUnknownPointer<ConnectConfig> connect;
    connect.Attach(raw);
    return connect->GetAuthPromptsInWindow();
}

void TermSession::OnConnectionClosed(IReportMessageParams* report, int reason) {
    // The report is copied first, so what is passed on does not depend on the caller's object
    // while CloseDown lets go of the connection.
    YReportMessageParams copy;
    if (report != nullptr) {
        copy.Assign(report);
    }
    if (reason == kTermCloseRequested) {
        disconnectRequested_ = true;
        copy.Reset(0);
    }
    host_->RemoveTimedSession();
    // This must precede the state change, which drops the connection and with it the bytes still
    // waiting to be pumped.
    CloseDown(false);
    OnConnectionStateChanged(kTermStateNotConnected, YUnicodeString(), &copy);
}

void TermSession::Disconnect() {
    disconnectRequested_ = true;
    if (countdown_.IsPending()) {
        // While a countdown is pending, cancelling it is the whole disconnect, and the state is
        // reported from here.
        countdown_.Cancel(false);
        YReportMessageParams none;
        OnConnectionStateChanged(kTermStateNotConnected, YUnicodeString(), &none);
        return;
    }
    // Pumped while connection_ is still set; once it is cleared below, GetStream would no longer
    // lead to the unread bytes.
    PumpReceivedData(true);
    log_.WriteDisconnectMessage();
    YUnknownPointer<TermStream> stream;
    {
        YLock lock(&lock_);
        stream = connection_;
        connection_ = YUnknownPointer<TermStream>();
    }
    if (stream.IsValid()) {
        // No state is reported on this path; this method does so itself just when there is no
        // connection to end.
        stream->Disconnect();
    } else {
        YReportMessageParams none;
        OnConnectionStateChanged(kTermStateNotConnected, YUnicodeString(), &none);
    }
}

void TermSession::CloseDown(bool keepLog) {
    // The order matters: the last bytes must reach the log and printer before the disconnect
    // message is written, and the message must be written before the log closes.
    PumpReceivedData(true);
    log_.WriteDisconnectMessage();
    log_.CloseLog(keepLog);
    printing_.Release();
    send_->StopPacedSender();
    transfers_.Release();
    // A connection still held is ended here, so that no plug-in connection is left
    // running without its session.
    ReleaseConnection(true);
    monitor_.Stop();
}

// Pass false for tellConnection to change the screen without sending the size to the connection.
void TermSession::Resize(int rows, int columns, int scrollback, bool tellConnection) {
    if (tellConnection) {
        const YUnknownPointer<TermStream> stream = GetStream();
        if (stream.IsValid()) {
            stream->SetSize(rows, columns);
        }
    }
    screen_->Resize(rows, columns, scrollback);
}
