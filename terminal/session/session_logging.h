// SessionLogging: what one session records into files: its session log (the screen's
// lines as the interpreter completes them, or, raw, the received bytes before anything
// else sees them) and its text capture (Receive ASCII, or the host's "receive": the
// received bytes written into a file up to a SUB).
//
// Everything runs on the session's window thread.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "platform/types.h"
#include "terminal/emulation/host_receive_file.h"
#include "terminal/session/log/session_log.h"
#include "terminal/session/log/session_log_control.h"
#include "terminal/session/session_core.h"
#include "terminal/session/session_window_services.h"

class SessionLogging final : public ISessionLog {
public:
    static constexpr const char16_t* kCaptureTitle = u"Specify Filename to Receive as ASCII";
    static constexpr const char16_t* kCaptureButton = u"Receive";
    static constexpr const char16_t* kCaptureFilter =
        u"Text Files (*.txt)|*.txt|All Files (*.*)|*.*||";
    static constexpr const char16_t* kCaptureOpenFailed = u"Unable to open %1 for writing";

    // `window` tells whether the session is locked (the menu states).
    SessionLogging(ISessionCore& session, const SessionWindowServices& window)
        : session_(session), window_(window) {}
    SessionLogging(const SessionLogging&) = delete;
    SessionLogging& operator=(const SessionLogging&) = delete;

    // --- the session log
    // File > Log Session (also at connect): closes a running log, else starts one with the
    // session's settings (asking for another file while the file cannot be opened; no log
    // when the user cancels).
    void ToggleLog();
    // File > Raw Log Session: closes a running log, else starts a raw one.
    void ToggleRawLog();
    LogMenuState GetLogMenuState() const;
    LogMenuState GetRawLogMenuState() const;
    // The log (null: not logging); a script's log replaces it.
    void SetLog(std::unique_ptr<SessionLog> log) { log_ = std::move(log); }
    SessionLog* GetLog() { return log_.get(); }
    // Unless keep, the log goes (its file closes).
    void CloseLog(bool keep);
    // The log's end-of-session text (disconnect, close-down, the session's end).
    void WriteDisconnectMessage();
    // A log that takes the screen's lines (not raw).
    bool IsLoggingText() const override { return log_ != nullptr && !log_->IsRaw(); }
    // The screen's cursor line, when logging text.
    void LogScreenLine() override;
    // The next line continues a wrapped one (no line prefix).
    void ContinueLogLine() override;
    // Received bytes, when the log is raw.
    void WriteRaw(std::span<const platform::BYTE> bytes);

    // --- the text capture
    // Receive ASCII: stops a running capture, else asks for a file and starts one that
    // shows the bytes as well.
    void ToggleReceiveCapture();
    HostReceiveFile& GetReceiveCapture() { return capture_; }
    // Writes bytes into the capture; a failed write is told to the user. The number of
    // bytes taken (those before a SUB).
    std::size_t Capture(std::span<const platform::BYTE> bytes);

private:
    using LogStarter = std::unique_ptr<SessionLog> (*)(const SessionLogSettings&,
                                                       ILogFileNameStore&);
    SessionLogSettings GetLogSettings();
    void ToggleLogWith(LogStarter start);

    ISessionCore& session_;
    const SessionWindowServices& window_;
    std::unique_ptr<SessionLog> log_;
    HostReceiveFile capture_;
};
