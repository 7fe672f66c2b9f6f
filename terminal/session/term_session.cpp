// The session object: construction, destruction, counting, the configuration getters the
// connection calls, the holds and the key map faces.
#include "terminal/session/term_session.h"

#include <algorithm>

#include "foundation/drop_lock_pointer.h"
#include "linkdesk/config/connect_config.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/values/profile_records.h"
#include "platform/text.h"
#include "terminal/session/encoding/transformer_by_name.h"
#include "terminal/session/send/session_send.h"

namespace {

// Lines of a screen are as wide as the widest column mode the program allows at least.
constexpr int kSessionLineCapacity = 132;

}  // namespace

TermSession::TermSession(const Host& host, SessionConfig* config, int rows, int columns)
    : host_(host), config_(config) {
    ApplyWordDelimiters();
    LoadTermcap();
    const TerminalConfig& terminal = config->GetTerminalConfig();
    emulationKeymap_ = std::make_unique<Keymap>();
    LoadKeymap(terminal.Get(opt::KeymapName), terminal.Get(opt::KeymapFilename));
    screen_ = std::make_unique<TermScreen>(
        rows, columns, std::max(columns, kSessionLineCapacity), terminal.Get(opt::Scrollback),
        terminal.Get(opt::AnsiColor), terminal.Get(opt::ColorSchemeOverridesAnsiColor));
    const YString transformerName(terminal.Get(opt::OutputTransformerName));
    transformer_ = CreateTransformerByName(
        std::string_view(static_cast<const char*>(transformerName), transformerName.GetLength()));
    ResetPalette();
    cursor_ = CursorLook(terminal.Get(opt::BlinkingCursor), terminal.Get(opt::CursorStyle));
    ReloadCachedOptions();
    send_ = std::make_unique<SessionSend>(*this);
    window_.Create();
}

TermSession::~TermSession() {
    pendingCommand_.reset();
    window_.Destroy();
    if (transfer_ != nullptr) {
        transfer_->Cancel();
        SetTransfer(nullptr);
    }
    if (send_ != nullptr) {
        send_->StopPacedSender();
    }
    hostReceiveFile_.Close();
    if (log_ != nullptr) {
        log_->WriteDisconnectMessage();
    }
    ReleaseConnection(true);
    emulator_.reset();
    send_.reset();
    StopRecorderAsking();
}

platform::HRESULT TermSession::QueryInterface(platform::REFIID, void** object) {
    if (object != nullptr) {
        *object = nullptr;
    }
    return platform::E_NOINTERFACE;
}

void TermSession::LoadTermcap() {
    termcap_ = std::make_unique<Termcap>();
    const YUnicodeString path = Termcap::GetDefaultFilePath();
    if (!path.IsEmpty()) {
        termcap_->LoadFile(path);
    }
}

// --- Configuration getters (any thread) ---------------------------------------------------

void TermSession::GetSessionConfig(ISessionConfig** config) {
    YLock lock(&lock_);
    *config = config_.Get();
    if (*config != nullptr) {
        (*config)->AddRef();
    }
}

bool TermSession::GetConnectConfig(ConnectConfig** config) {
    YLock lock(&lock_);
    *config = nullptr;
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
    if (!terminal.Get(opt::UseTerminalType) || text.IsEmpty()) {
        text = terminal.Get(opt::Emulation);
    }
    type = YString(text);
    type.MakeLower();
    return type;
}

ISessionConfig* TermSession::GetConfig() {
    YLock lock(&lock_);
    return config_.Get();
}

SessionConfig* TermSession::GetSessionConfigObject() {
    YLock lock(&lock_);
    return config_.Get();
}

bool TermSession::IsConnected() {
    YLock lock(&lock_);
    return connection_.Get() != nullptr;
}

TermStream* TermSession::GetStream() {
    YLock lock(&lock_);
    return connection_.Get();
}

YUnknownPointer<TermStream> TermSession::TakeConnection() {
    YLock lock(&lock_);
    return YUnknownPointer<TermStream>(connection_.Get());
}

int TermSession::GetConnectionState() {
    return IsConnected() ? state_ : kTermStateNotConnected;
}

int TermSession::GetCursorColumn() const {
    const int column = screen_->GetCursorColumn();
    return column >= screen_->GetColumns() ? column - 1 : column;
}

bool TermSession::IsSecureConnection() {
    const YUnknownPointer<TermStream> stream = TakeConnection();
    return stream.Get() != nullptr && stream->IsSecure();
}

int TermSession::GetReceiveRoom() {
    YLock lock(&lock_);
    TermStream* stream = connection_.Get();
    if (stream == nullptr) {
        return 0;
    }
    return stream->GetBuffer().GetReceiveRoom(transferRunning_.load());
}

void TermSession::SetWindowIcon(int index) {
    if (host_.view != nullptr) {
        host_.view->SetFrameIcon(index);
    }
}

void TermSession::OpenChannelTab(int a, int b) {
    if (host_.document != nullptr) {
        host_.document->OpenChannelTab(*this, a, b);
    }
}

// --- Holds ----------------------------------------------------------------------------------

void TermSession::PostConsumedNotice() {
    const YUnknownPointer<TermStream> stream = TakeConnection();
    if (stream.Get() != nullptr) {
        stream->GetNotificationSink().PostNotification(kTermStreamConsumedNotice, 0, 0);
    }
}

void TermSession::FlushOutput() {
    if (IsLocked()) {
        return;
    }
    const YUnknownPointer<TermStream> stream = TakeConnection();
    if (stream.Get() != nullptr) {
        stream->FlushOutput();
    }
    SetFlowHold(false);
}

void TermSession::SetLocalFlowControl(bool on) {
    localFlowControl_ = on;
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
    if (host_.view != nullptr) {
        host_.view->SendFrameMessage(kHoldIndicatorMessage, hold ? 1 : 0, 0);
    }
}

void TermSession::SetInputPaused(bool paused) {
    selectionPause_ = paused;
    if (!paused) {
        PostConsumedNotice();
    }
}

void TermSession::SetNewOutput(bool on) {
    newOutput_ = on;
}

void TermSession::ReportClosedUnseen() {
    if (!closedUnseen_ || host_.document == nullptr || !host_.document->IsActiveSession()) {
        return;
    }
    closedUnseen_ = false;
    YReportMessageParams report(kSessionClosedReport);
    report.AddInsert(YUnicodeString(title_.GetTitle().c_str()));
    if (host_.app != nullptr) {
        host_.app->ReportToUser(report);
    }
}

// --- Key maps -------------------------------------------------------------------------------

int TermSession::GetKeyCode(int keyIndex) const {
    if (const int code = runtimeKeymap_.GetKeyCode(keyIndex); code != 0) {
        return code;
    }
    if (const int code = config_->Option(opt::KeymapV2).GetKeyCode(keyIndex); code != 0) {
        return code;
    }
    return emulationKeymap_->GetKeyCode(keyIndex);
}

std::u16string TermSession::GetKeyValue(int keyIndex) const {
    if (runtimeKeymap_.GetKeyCode(keyIndex) != 0) {
        return runtimeKeymap_.GetKeyValue(keyIndex);
    }
    if (config_->Option(opt::KeymapV2).GetKeyCode(keyIndex) != 0) {
        return config_->Option(opt::KeymapV2).GetKeyValue(keyIndex);
    }
    return emulationKeymap_->GetKeyValue(keyIndex);
}

void TermSession::SetKeyCode(int keyIndex, int functionCode) {
    emulationKeymap_->SetKeyCode(keyIndex, functionCode);
}

void TermSession::SetKeyValue(int keyIndex, std::u16string_view text) {
    emulationKeymap_->SetKeyValue(keyIndex, text);
}

void TermSession::SetEmulationKeymap(std::unique_ptr<Keymap> keymap) {
    if (keymap != nullptr) {
        emulationKeymap_ = std::move(keymap);
    }
}

void TermSession::LoadKeymap(const YUnicodeString& name, const YUnicodeString& file) {
    auto keymap = std::make_unique<Keymap>();
    SessionConfig& config = *config_.Get();
    const std::u16string_view text(static_cast<const char16_t*>(name), name.GetLength());
    if (text == u"Custom") {
        YReportMessageParams report;
        const YUnicodeString path = config.ExpandPath(file);
        const bool loaded = keymap->Load(
            std::u16string(static_cast<const char16_t*>(path), path.GetLength()), &report);
        if (loaded) {
            config.Set(opt::KeymapName, name);
            config.Set(opt::KeymapFilename, file);
        }
        if (report.GetCode() != 0 && host_.app != nullptr) {
            host_.app->ShowMessage(report.GetText());
        }
    } else if (text != u"Default" && LoadBuiltinKeymap(*keymap, text)) {
        config.Set(opt::KeymapName, name);
    } else {
        config.Set(opt::KeymapName, YUnicodeString(u"Default"));
        keymap->LoadDefault();
    }
    emulationKeymap_ = std::move(keymap);
}
