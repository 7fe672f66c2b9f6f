// Reconnecting a session, by name or with its own configuration, and the once-a-second
// idle checks.
#include "linkdesk/config/connect_config.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_database.h"
#include "platform/framework/win_thread.h"
#include "terminal/session/term_session.h"

namespace {

// "Idle NO-OP Timeout" when the option reads 0.
constexpr int kDefaultNoOpTimeout = 60;

}  // namespace

// Picks the configuration in this order: a default session is cloned whatever byName says,
// otherwise byName reads it again from the database, and otherwise the session's present
// configuration object is used as it is. Only a failed lookup fills the report; any other false is
// Connect's own answer.
bool TermSession::ReconnectSession(YReportMessageParams& report, bool byName) {
    if (countdown_.IsPending()) {
        countdown_.Cancel(true);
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
        // Covers both a path with no entry and an entry of another type. The latter has to be
        // released here, because config takes over the object only once the cast has succeeded.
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
    ApplySessionConfig(config.Get(), false);
    if (ConnectConfig* terminal = config->GetTermConnectConfig()) {
        const int traceLevel = static_cast<int>(config->Get(opt::TraceLevel));
        // A positive option wins over the host's trace switch, which can only raise the level from
        // 0 to 1. Option 3 gives 3 either way; option 0 gives 1 with tracing on and 0 with it off.
        terminal->SetTraceLevel(traceLevel > 0 ? traceLevel : (host_->IsTraceOn() ? 1 : 0));
    }
    screen_->ScrollUp(screen_->GetRows());
    return Connect();
}

// Shows a message only when the report has a code, so a connection attempt that fails after the
// lookup returns false without one from here.
bool TermSession::Reconnect() {
    YReportMessageParams report;
    const bool connected = ReconnectSession(report, true);
    if (!connected && report.GetCode() != 0) {
        host_->ReportToUser(report);
    }
    return connected;
}

// A running countdown counts as something to disconnect, although there is no connection yet.
bool TermSession::CanDisconnect() {
    if (GetGlobalConfig()->Get(opt::global::DisableClose) != 0 || IsLocked()) {
        return false;
    }
    return IsConnected() || countdown_.IsPending();
}

bool TermSession::CanReconnect() {
    return !IsLocked() && !IsConnected();
}

void TermSession::OnIdleCheck() {
    const YUnknownPointer<TermStream> stream = GetStream();
    // Without a valid stream neither counter advances.
    if (!stream.IsValid()) {
        return;
    }
    const SessionConfig& config = *config_.Get();
    if (config.Get(opt::IdleCheck)) {
        ++idleSeconds_;
        const YUnicodeString idleString = config.Get(opt::IdleString);
        // This counter is not set back here, unlike noOpSeconds_ below; ClearIdleCounters does
        // that.
        if (idleSeconds_ > config.Get(opt::IdleTimeout) && !idleString.IsEmpty() &&
            stream->CanSend()) {
            send_->Strings().SendString(ToU16View(idleString));
        }
    }
    if (config.Get(opt::IdleNoOpCheck)) {
        ++noOpSeconds_;
        int timeout = config.Get(opt::IdleNoOpTimeout);
        if (timeout <= 0) {
            timeout = kDefaultNoOpTimeout;
        }
        // The comparison is strict: with the option at 0 the timeout becomes 60, the keep-alive
        // goes out on the 61st check, and counting starts again from 0.
        if (noOpSeconds_ > timeout) {
            stream->SendKeepAlive();
            noOpSeconds_ = 0;
        }
    }
    const int ejectInterval = config.Get(opt::UseGlobalAdvancedPrintSettings)
                                  ? GetGlobalConfig()->Get(opt::global::EjectPageInterval)
                                  : config.Get(opt::EjectPageInterval);
    if (ejectInterval > 0) {
        printing_.Tick();
    }
}
