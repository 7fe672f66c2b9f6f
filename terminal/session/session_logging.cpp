// The session's log, raw log and text capture.
#include "terminal/session/session_logging.h"

#include "linkdesk/config/connect_config.h"
#include "linkdesk/config/session_config.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "terminal/emulation/screen/term_screen.h"
#include "terminal/emulation/term_emulator.h"
#include "terminal/session/host/session_host.h"
#include "terminal/session/log/log_file_name_store.h"

// Keeps one session log, either text or raw, and beside it an independent capture of received
// bytes to a file. The toggles open or close them; a new log takes its settings from the
// configuration at that moment, so later changes do not reach them through this code. Screen lines
// go to the log only while it logs text, and received bytes only while it is raw.
SessionLogSettings SessionLogging::GetLogSettings() {
    const SessionConfig& config = *session_.GetSessionConfigObject();
    SessionLogSettings settings;
    settings.connectMessage = config.Get(opt::CustomLogMessageConnect);
    settings.disconnectMessage = config.Get(opt::CustomLogMessageDisconnect);
    settings.eachLineMessage = config.Get(opt::CustomLogMessageEachLine);
    // Without a connect configuration the host name stays empty.
    if (const ConnectConfig* connect = config.GetTermConnectConfig()) {
        settings.hostName = connect->GetHostname();
    }
    settings.sessionName = config.GetSessionName();
    settings.fileName = config.GetExpandedLogFilename();
    settings.onlyCustom = config.Get(opt::LogOnlyCustom);
    settings.append = config.Get(opt::LogMode);
    settings.raw = config.Get(opt::RawLog);
    settings.prompt = config.Get(opt::LogPrompt);
    settings.multipleSessions = config.Get(opt::LogMultipleSessions);
    return settings;
}

void SessionLogging::ToggleLog() {
    ToggleLogWith(&StartSessionLog);
}

void SessionLogging::ToggleRawLog() {
    ToggleLogWith(&StartRawSessionLog);
}

void SessionLogging::ToggleLogWith(LogStarter start) {
    // Either toggle closes whatever log is open. With a text log running, ToggleRawLog only closes
    // it; a second call starts the raw log.
    if (log_ != nullptr) {
        log_.reset();
        return;
    }
    GlobalLogFileNameStore store;
    log_ = start(GetLogSettings(), store);
}

LogMenuState SessionLogging::GetLogMenuState() const {
    return GetLogSessionMenuState(log_.get(), window_.IsLocked());
}

LogMenuState SessionLogging::GetRawLogMenuState() const {
    return GetRawLogSessionMenuState(log_.get(), window_.IsLocked());
}

void SessionLogging::CloseLog(bool keep) {
    // With keep set, the log stays open and later output continues in it.
    if (!keep) {
        log_.reset();
    }
}

void SessionLogging::WriteDisconnectMessage() {
    if (log_ != nullptr) {
        log_->WriteDisconnectMessage();
    }
}

void SessionLogging::LogScreenLine() {
    // The call below needs its leading "::", since the member of the same name would otherwise
    // hide the free function.
    if (IsLoggingText()) {
        ::LogScreenLine(*log_, session_.GetScreen(), platform::CellCodePageOf(platform::GetACP()));
    }
}

void SessionLogging::ContinueLogLine() {
    if (log_ != nullptr) {
        log_->ContinueLine();
    }
}

void SessionLogging::WriteRaw(std::span<const platform::BYTE> bytes) {
    // The null test must come first, as there is no log object while logging is off.
    if (log_ != nullptr && log_->IsRaw()) {
        LogReceivedBytes(*log_, bytes);
    }
}

void SessionLogging::ToggleReceiveCapture() {
    if (capture_.IsOpen()) {
        capture_.Close();
        return;
    }
    ISessionHost& host = session_.GetHost();
    const std::u16string path = host.AskSaveFile(kCaptureTitle, kCaptureButton, kCaptureFilter);
    // An empty path means the dialog was cancelled, so nothing is opened or reported.
    if (path.empty()) {
        return;
    }
    auto file = std::make_unique<YFile>();
    // CREATE_ALWAYS empties a file that already exists.
    if (!file->Open(ToYUnicodeString(path), platform::GENERIC_WRITE, platform::CREATE_ALWAYS)) {
        YUnicodeString text;
        text.Format(kCaptureOpenFailed, ToYUnicodeString(path));
        host.ShowMessage(ToU16String(text));
        return;
    }
    capture_.Begin(std::move(file), false, false);
}

std::size_t SessionLogging::Capture(std::span<const platform::BYTE> bytes) {
    std::size_t count = 0;
    // The count is returned after a failed write too; the failure itself reaches the user through
    // the host.
    if (capture_.Capture(bytes, count) == HostReceiveFile::Result::WriteFailed) {
        session_.GetHost().ReportToUser(YReportMessageParams(platform::GetLastError()));
    }
    return count;
}
