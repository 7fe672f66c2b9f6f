// Connecting a session: the connection from the protocol table, cloning, applying a
// configuration, the states a connection reports, disconnecting and closing down.
#include <ctime>

#include "foundation/drop_lock_pointer.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/protocol_table.h"
#include "linkdesk/values/profile_records.h"
#include "terminal/session/send/session_send.h"
#include "terminal/session/term_session.h"

void TermSession::MakeEmulator() {
    emulator_.reset();
    emulator_ = std::make_unique<TermEmulator>(host_.document, *this, host_.app);
    emulator_->SelectEmulation(GetEmulationText(EmulationTextOption::Emulation));
}

void TermSession::ResetTransformerState() {
    transformer_->ResetInput();
    transformer_->ClearBytes();
}

void TermSession::ReloadCachedOptions() {
    const TerminalConfig& terminal = config_->GetTerminalConfig();
    EmulationOptions& o = options_;
    o.lineWrap = terminal.Get(opt::LineWrap);
    o.keypadMode = terminal.Get(opt::KeypadMode) != 0;
    o.cursorKeyMode = terminal.Get(opt::CursorKeyMode);
    o.newlineMode = terminal.Get(opt::NewlineMode);
    o.waitForStringsIgnoresColor = terminal.Get(opt::WaitForStringsIgnoresColor);
    o.scoLineWrap = terminal.Get(opt::ScoLineWrap);
    o.displayTab = terminal.Get(opt::DisplayTab);
    o.translateIncomingCrToCrlf = terminal.Get(opt::TranslateIncomingCrToCrlf);
    o.audioBell = terminal.Get(opt::AudioBell);
    o.visualBell = terminal.Get(opt::VisualBell);
    o.useAnswerback = terminal.Get(opt::UseAnswerback);
    o.ignoreWindowTitleChangeRequests = terminal.Get(opt::IgnoreWindowTitleChangeRequests);
    o.jumpScroll = terminal.Get(opt::JumpScroll);
    o.enableKeypadModeSwitching = terminal.Get(opt::EnableKeypadModeSwitching);
    o.enableCursorKeyModeSwitching = terminal.Get(opt::EnableCursorKeyModeSwitching);
    o.enableLineWrapModeSwitching = terminal.Get(opt::EnableLineWrapModeSwitching);
    o.enable80132ColumnSwitching = terminal.Get(opt::Enable80132ColumnSwitching);
    o.sgrZeroResetsAnsiColor = terminal.Get(opt::SgrZeroResetsAnsiColor);
    o.strip8thBit = terminal.Get(opt::Strip8thBit);
    const SessionConfig& config = *config_.Get();
    o.useTitleBar = config.Get(opt::UseTitleBar);
    o.useGlobalAdvancedPrintSettings = config.Get(opt::UseGlobalAdvancedPrintSettings);
    o.disablePassThroughPrinting = config.Get(opt::DisablePassThroughPrinting);
    o.bufferPassThroughPrinting = config.Get(opt::BufferPassThroughPrinting);
    o.executeEscapeSequence = (GetGlobalConfig()->Get(opt::global::ExecuteEscapeSequence) != 0);
    o.suppressExecuteEscapeSequenceExitCodes =
        (GetGlobalConfig()->Get(opt::global::SuppressExecuteEscapeSequenceExitCodes) != 0);
    o.useSystemCaret = (GetGlobalConfig()->Get(opt::global::UseSystemCaret) != 0);
    o.globalDisablePassThroughPrinting =
        (GetGlobalConfig()->Get(opt::global::DisablePassThroughPrinting) != 0);
    o.globalBufferPassThroughPrinting =
        (GetGlobalConfig()->Get(opt::global::BufferPassThroughPrinting) != 0);
}

void TermSession::ApplyWordDelimiters() {
    const SessionConfig& config = *config_.Get();
    if (UsesWordDelimiters()) {
        const YUnicodeString delimiters = config.Get(opt::WordDelimiterChars);
        wordClasses_.SetDelimiters(
            std::u16string_view(static_cast<const char16_t*>(delimiters), delimiters.GetLength()));
    }
}

bool TermSession::CreateConnection(const YUnicodeString& protocolName) {
    ConnectProtocolTable& table = GetConnectProtocolTable();
    TermStream* stream = nullptr;
    for (int i = 0; i < table.GetSize(); ++i) {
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
    stream->SetTransformer(transformer_.get());
    MakeEmulator();
    ResetPalette();
    ResetTransformerState();
    return true;
}

bool TermSession::Connect() {
    if (!CreateConnection(config_->GetTerminalProtocol())) {
        return false;
    }
    disconnectRequested_ = false;
    const YUnknownPointer<TermStream> stream = TakeConnection();
    if (host_.document != nullptr && host_.document->IsTraceOn()) {
        YString banner;
        const std::string version =
            host_.app != nullptr ? host_.app->GetVersionText() : std::string();
        YUnicodeString text;
        text.Format(kTraceBanner, YUnicodeString(version.c_str()));
        banner = text;
        stream->GetBuffer().Append(static_cast<const char*>(banner), banner.GetLength());
    }
    if (!stream->Connect()) {
        YReportMessageParams none;
        OnConnectionStateChanged(kTermStateNotConnected, YUnicodeString(), &none);
    }
    return true;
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
    ResetPalette();
    ResetTransformerState();
    return true;
}

void TermSession::ApplySessionConfig(SessionConfig* config, bool resetFlags, bool unlock) {
    YUnknownPointer<SessionConfig> previous;
    {
        YLock lock(&lock_);
        previous = config_;
        config_ = YUnknownPointer<SessionConfig>(config);
    }
    ApplyWordDelimiters();
    const TerminalConfig& terminal = config->GetTerminalConfig();
    cursor_ = CursorLook(terminal.Get(opt::BlinkingCursor), terminal.Get(opt::CursorStyle));
    idleSeconds_ = 0;
    noOpSeconds_ = 0;
    if (resetFlags) {
        title_.Unlock();
        sftpTab_ = false;
    }
    zmodem_.Reset();
    ReloadCachedOptions();
    MakeEmulator();
    screen_->SetColorMode(terminal.Get(opt::AnsiColor),
                          terminal.Get(opt::ColorSchemeOverridesAnsiColor));
    CloseDown(true);
    flowHold_ = false;
    selectionPause_ = false;
    busyCount_ = 0;
    disconnectRequested_ = false;
    if (unlock && reconnectSeconds_ <= 0) {
        userLock_.ForceUnlock();
    }
}

void TermSession::ReleaseConnection(bool disconnect) {
    YUnknownPointer<TermStream> stream;
    {
        YLock lock(&lock_);
        stream = connection_;
        connection_ = YUnknownPointer<TermStream>();
    }
    if (disconnect && stream.Get() != nullptr) {
        stream->Disconnect();
    }
}

void TermSession::OnConnectionStateChanged(int state, const YUnicodeString& text,
                                           IReportMessageParams* report) {
    OfferStateToCommand(state, text, report);
    state_ = state;
    const bool connected = state == kTermStateConnected || state == kTermStateSettingUp;
    if (connected) {
        connectedTime_.SetConnectTime(static_cast<std::int64_t>(std::time(nullptr)));
        disconnectRequested_ = false;
        connectedOnce_ = true;
    } else {
        lastAppendCount_ = -1;
    }
    hostReceiveFile_.Close();
    if (!connected) {
        StopRecorderAsking();
        monitorState_ = 0;
        ReleaseConnection(false);
    }
    if (host_.document != nullptr) {
        YReportMessageParams none;
        host_.document->OnSessionStateChanged(
            *this, state, std::u16string(static_cast<const char16_t*>(text), text.GetLength()),
            report != nullptr ? *report : none);
    }
}

void TermSession::OnConnectionClosed(IReportMessageParams* report, int reason) {
    YReportMessageParams copy;
    if (report != nullptr) {
        copy.Assign(report);
    }
    if (reason == kTermCloseRequested) {
        disconnectRequested_ = true;
        copy.Reset(0);
    }
    if (host_.view != nullptr) {
        host_.view->RemoveTimedSession(*this);
    }
    CloseDown(false);
    OnConnectionStateChanged(kTermStateNotConnected, YUnicodeString(), &copy);
}

void TermSession::Disconnect() {
    disconnectRequested_ = true;
    if (reconnectSeconds_ > 0) {
        CancelReconnect(false);
        YReportMessageParams none;
        OnConnectionStateChanged(kTermStateNotConnected, YUnicodeString(), &none);
        return;
    }
    PumpReceivedData(true);
    if (log_ != nullptr) {
        log_->WriteDisconnectMessage();
    }
    YUnknownPointer<TermStream> stream;
    {
        YLock lock(&lock_);
        stream = connection_;
        connection_ = YUnknownPointer<TermStream>();
    }
    if (stream.Get() != nullptr) {
        stream->Disconnect();
    } else {
        YReportMessageParams none;
        OnConnectionStateChanged(kTermStateNotConnected, YUnicodeString(), &none);
    }
}

void TermSession::CloseDown(bool keepLog) {
    PumpReceivedData(true);
    if (log_ != nullptr) {
        log_->WriteDisconnectMessage();
        if (!keepLog) {
            log_.reset();
        }
    }
    printer_.reset();
    send_->StopPacedSender();
    SetTransfer(nullptr);
    // A connection still held is ended here, so that no plug-in connection is left
    // running without its session.
    ReleaseConnection(true);
}

void TermSession::Resize(int rows, int columns, int scrollback, bool tellConnection) {
    if (tellConnection) {
        const YUnknownPointer<TermStream> stream = TakeConnection();
        if (stream.Get() != nullptr) {
            stream->SetSize(rows, columns);
        }
    }
    screen_->Resize(rows, columns, scrollback);
}
