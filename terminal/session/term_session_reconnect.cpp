// Reconnecting a session: by name or with its own configuration, the countdown of the
// automatic reconnect on the session's timer 4, the once-a-second idle checks, and the
// session's notification window.
#include "foundation/drop_lock_pointer.h"
#include "linkdesk/config/connect_config.h"
#include "linkdesk/config/session_database.h"
#include "platform/framework/win_thread.h"
#include "terminal/session/send/session_send.h"
#include "terminal/session/term_session.h"

namespace {

constexpr const char16_t* kReconnectPrompt =
    u"\r\nPress Ctrl+C to cancel or Enter to reconnect immediately.";
constexpr const char16_t* kReconnectingIn = u"\r\nReconnecting in %1!d! seconds...";
constexpr const char16_t* kReconnectCanceled = u"\r\nReconnect canceled.";
constexpr platform::UINT kReconnectTickMilliseconds = 1000;
// "Idle NO-OP Timeout" when the option reads 0.
constexpr int kDefaultNoOpTimeout = 60;

}  // namespace

bool TermSession::ReconnectSession(YReportMessageParams& report, bool byName) {
    if (reconnectSeconds_ > 0) {
        CancelReconnect(true);
    }
    YUnknownPointer<SessionConfig> config(GetSessionConfigObject());
    if (config->IsDefaultSession()) {
        auto* clone = dynamic_cast<SessionConfig*>(config->Clone());
        config.Attach(clone);
        // Prompts of the new connection belong to this thread's main window.
        platform::Wnd* mainWindow = platform::AfxGetMainWnd();
        if (ConnectConfig* terminal = clone->GetTermConnectConfig()) {
            terminal->SetParentWindow(mainWindow);
        }
        if (clone->HasValidTransferConfig()) {
            clone->GetTransferConnectConfig()->SetParentWindow(mainWindow);
        }
    } else if (byName) {
        SessionDatabase database;
        const YUnicodeString path = config->GetSessionPath();
        ISessionConfig* found = database.Lookup(path);
        auto* loaded = dynamic_cast<SessionConfig*>(found);
        if (loaded == nullptr) {
            if (found != nullptr) {
                found->Release();
            }
            report.Reset(kSessionNotFoundReport);
            report.AddInsert(static_cast<const char16_t*>(path));
            return false;
        }
        config.Attach(loaded);
    }
    ApplySessionConfig(config.Get(), false, false);
    if (ConnectConfig* terminal = config->GetTermConnectConfig()) {
        const int traceLevel = config->Get(opt::TraceLevel);
        const bool traceOn = host_.document != nullptr && host_.document->IsTraceOn();
        terminal->SetTraceLevel(traceLevel > 0 ? traceLevel : (traceOn ? 1 : 0));
    }
    screen_->ScrollUp(screen_->GetRows());
    return Connect();
}

bool TermSession::Reconnect() {
    YReportMessageParams report;
    const bool connected = ReconnectSession(report, true);
    if (!connected && report.GetCode() != 0 && host_.app != nullptr) {
        host_.app->ReportToUser(report);
    }
    return connected;
}

void TermSession::StartReconnectCountdown(const char16_t* message) {
    reconnectSeconds_ = GetGlobalConfig()->Get(opt::global::AutoReconnectInterval);
    StartReconnectTimer();
    if (host_.view != nullptr) {
        host_.view->FlashFrame();
    }
    BeginBusy();
    if (message != nullptr) {
        screen_->WriteFormatted(u"\r\n");
        screen_->WriteFormatted(message);
        screen_->WriteFormatted(u"\r\n");
    }
    screen_->WriteFormatted(kReconnectPrompt);
    screen_->WriteFormatted(kReconnectingIn, {reconnectSeconds_});
}

void TermSession::StartReconnectTimer() {
    window_.SetTimer(kReconnectTimerId, kReconnectTickMilliseconds);
}

void TermSession::OnReconnectTick() {
    --reconnectSeconds_;
    if (reconnectSeconds_ <= 0) {
        ReconnectNow();
        return;
    }
    screen_->SetCursorRow(screen_->GetCursorRow() - 1);
    screen_->WriteFormatted(kReconnectingIn, {reconnectSeconds_});
}

void TermSession::ReconnectNow() {
    window_.KillTimer(kReconnectTimerId);
    screen_->WriteFormatted(u"\r\n");
    Reconnect();
    reconnectSeconds_ = 0;
}

void TermSession::CancelReconnect(bool quiet) {
    screen_->WriteFormatted(kReconnectCanceled);
    EndBusy();
    reconnectSeconds_ = 0;
    window_.KillTimer(kReconnectTimerId);
    if (!quiet && config_->Get(opt::CloseOnDisconnect) && host_.document != nullptr) {
        host_.document->CloseSessionTab(*this);
    }
}

bool TermSession::CanDisconnect() {
    if ((GetGlobalConfig()->Get(opt::global::DisableClose) != 0) || IsLocked()) {
        return false;
    }
    return IsConnected() || reconnectSeconds_ > 0;
}

bool TermSession::CanReconnect() {
    return !IsLocked() && !IsConnected();
}

void TermSession::OnIdleCheck() {
    const YUnknownPointer<TermStream> stream = TakeConnection();
    if (stream.Get() == nullptr) {
        return;
    }
    const SessionConfig& config = *config_.Get();
    if (config.Get(opt::IdleCheck)) {
        ++idleSeconds_;
        const YUnicodeString idleString = config.Get(opt::IdleString);
        if (idleSeconds_ > config.Get(opt::IdleTimeout) && !idleString.IsEmpty() &&
            stream->CanSend()) {
            SendString(std::u16string_view(static_cast<const char16_t*>(idleString),
                                           idleString.GetLength()));
        }
    }
    if (config.Get(opt::IdleNoOpCheck)) {
        ++noOpSeconds_;
        int timeout = config.Get(opt::IdleNoOpTimeout);
        if (timeout <= 0) {
            timeout = kDefaultNoOpTimeout;
        }
        if (noOpSeconds_ > timeout) {
            stream->SendKeepAlive();
            noOpSeconds_ = 0;
        }
    }
    const int ejectInterval = config.Get(opt::UseGlobalAdvancedPrintSettings)
                                  ? GetGlobalConfig()->Get(opt::global::EjectPageInterval)
                                  : config.Get(opt::EjectPageInterval);
    if (ejectInterval > 0) {
        if (printer_ != nullptr) {
            printer_->Tick();
        }
        if (emulator_ != nullptr) {
            emulator_->ReleaseFinishedPrintJob();
        }
    }
}

void TermSession::ClearIdleCounters() {
    idleSeconds_ = 0;
    noOpSeconds_ = 0;
}

// --- The notification window ----------------------------------------------------------------

platform::LRESULT TermSession::NotificationWindow::OnNotify(platform::UINT message,
                                                            platform::WPARAM wParam,
                                                            platform::LPARAM lParam) {
    if (message >= kMonitorReadyMessage && message <= kMonitorStoppedMessage) {
        session_.OnMonitorMessage(message, wParam, lParam);
        return 0;
    }
    return YNotificationSink::OnNotify(message, wParam, lParam);
}

platform::LRESULT TermSession::NotificationWindow::OnTimer(platform::UINT_PTR id) {
    if (id == kSendPauseTimerId) {
        session_.send_->OnSendPauseTimer();
    } else if (id != kScriptWaitTimerId) {
        session_.OnReconnectTick();
    }
    return 0;
}

void TermSession::OnMonitorReady() {
    window_.PostNotification(kMonitorReadyMessage, 0, 0);
}

void TermSession::OnMonitorClientConnected() {
    window_.PostNotification(kMonitorClientMessage, 0, 0);
}

void TermSession::OnMonitorStopped(const IReportMessageParams* report, bool stopped) {
    platform::LPARAM posted = 0;
    if (stopped && report != nullptr && (report->GetCode() & 0xC0000000) == 0xC0000000) {
        // The receiver owns and releases the posted report.
        auto* copy = new YReportMessageParams(kMonitorStoppedReport);
        copy->AddInsert(report->GetText());
        posted = reinterpret_cast<platform::LPARAM>(static_cast<IReportMessageParams*>(copy));
    }
    if (!window_.PostNotification(kMonitorStoppedMessage, stopped ? 1 : 0, posted) && posted != 0) {
        reinterpret_cast<IReportMessageParams*>(posted)->Release();
    }
}

void TermSession::OnMonitorMessage(platform::UINT message, platform::WPARAM wParam,
                                   platform::LPARAM lParam) {
    // The monitor server belongs to a protocol plug-in this build does not have: the
    // messages only move the state and pass a posted report on to the user.
    if (message == kMonitorReadyMessage) {
        monitorState_ = 2;
        if (host_.view != nullptr) {
            host_.view->SetStatusBarText(u"Monitor server ready\r\n");
        }
    } else if (message == kMonitorClientMessage) {
        monitorState_ = 1;
        if (host_.view != nullptr) {
            host_.view->SetStatusBarText(u"Monitor server connection established\r\n");
        }
    } else {
        auto* report = reinterpret_cast<IReportMessageParams*>(lParam);
        if (report != nullptr) {
            if (host_.app != nullptr) {
                host_.app->ReportToUser(*report);
            }
            report->Release();
        }
        if (wParam != 0) {
            monitorState_ = 0;
        }
    }
}
