// The session's SSH monitor server and its notices.
#include "terminal/session/session_monitor.h"

#include <atomic>

#include "linkdesk/config/connect_config.h"
#include "linkdesk/config/session_config.h"
#include "net/internet_address.h"
#include "terminal/emulation/screen/term_screen.h"
#include "terminal/emulation/term_emulator.h"
#include "terminal/session/host/session_host.h"

namespace {

// Runs at most one monitor server on the session's connection and turns its notices into a state,
// status bar text and a report. Toggle passes this object to the registered starter as the sink;
// the OnMonitor methods touch neither server_ nor state_ but post a window message, and OnMessage
// does the work when it arrives. Stop, reached from Toggle or from a stopped notice, clears both
// fields.
constexpr const char16_t* kMonitorConnected = u"Monitor server connection established\r\n";
constexpr const char16_t* kMonitorReady = u"Monitor server ready (%1)\r\n";
// The top two bits of a report code that carries an error.
constexpr platform::DWORD kErrorSeverity = 0xC0000000;

// The function-local static is built on first use, so a setter called during start-up finds it
// ready; the atomic lets other threads read the pointer without a lock.
std::atomic<StartMonitorServerFunction>& MonitorServerStarter() {
    static std::atomic<StartMonitorServerFunction> start{nullptr};
    return start;
}

}  // namespace

void SetMonitorServerStarter(StartMonitorServerFunction start) {
    MonitorServerStarter() = start;
}

StartMonitorServerFunction GetMonitorServerStarter() {
    return MonitorServerStarter().load();
}

void SessionMonitor::Toggle() {
    const StartMonitorServerFunction start = GetMonitorServerStarter();
    const YUnknownPointer<TermStream> connection = session_.GetStream();
    if (start == nullptr || !connection.IsValid()) {
        return;
    }
    if (server_.IsValid()) {
        Stop();
        return;
    }
    SessionConfig& config = *session_.GetSessionConfigObject();
    YUnknownPointer<net::IInternetAddress> address(
        net::CreateAddressFromText(
            static_cast<const char16_t*>(config.Get(opt::MonitorListenAddress))),
        true);
    // A listen address that does not parse ends the attempt before anything is started or written
    // back.
    if (!address.IsValid()) {
        return;
    }
    YUnicodeString userName = config.Get(opt::MonitorUsername);
    YUnicodeString password = config.Get(opt::MonitorPassword);
    int allowInput = config.Get(opt::MonitorAllowRemoteInput) ? 1 : 0;
    const ConnectConfig* connect = config.GetTermConnectConfig();
    // The starter gets pointers to local copies and may change them, so the configuration keeps
    // its old values unless a server really started. Without a connection configuration the trace
    // level is 0.
    server_.Attach(start(connection.Get(), this, address.Get(), &userName, &password, &allowInput,
                         connect != nullptr ? connect->GetTraceLevel() : 0));
    if (!server_.IsValid()) {
        return;
    }
    config.Set(opt::MonitorListenAddress, server_->GetListenAddressText());
    config.Set(opt::MonitorUsername, userName);
    config.Set(opt::MonitorPassword, password);
    config.Set(opt::MonitorAllowRemoteInput, allowInput != 0);
    if (config.IsModified()) {
        session_.GetHost().SaveSessionConfig();
    }
}

void SessionMonitor::Stop() {
    // The local pointer keeps the server alive while server_ is already empty, so a nested Stop
    // during server->Stop() finds nothing to stop.
    const YUnknownPointer<IMonitorServer> server = server_;
    server_ = nullptr;
    state_ = kStateNone;
    if (server.IsValid()) {
        server->Stop();
    }
}

std::u16string SessionMonitor::GetStatusText() const {
    if (state_ == kStateClientConnected) {
        return kMonitorConnected;
    }
    if (state_ != kStateReady) {
        return {};
    }
    YUnicodeString text;
    text.Format(kMonitorReady,
                server_.IsValid() ? server_->GetListenAddressText() : YUnicodeString());
    return ToU16String(text);
}

// state_ is set before the status text is asked for, because GetStatusText chooses its text by
// state_.
void SessionMonitor::OnMessage(platform::UINT message, platform::WPARAM wParam,
                               platform::LPARAM lParam) {
    ISessionHost& host = session_.GetHost();
    if (message == kReadyMessage) {
        state_ = kStateReady;
        host.SetStatusBarText(GetStatusText());
    } else if (message == kClientMessage) {
        state_ = kStateClientConnected;
        host.SetStatusBarText(GetStatusText());
    } else if (message == kStoppedMessage) {
        // The receiver owns the posted report.
        if (auto* report = reinterpret_cast<IReportMessageParams*>(lParam)) {
            host.ReportToUser(*report);
            report->Release();
        }
        if (wParam != 0) {
            Stop();
        }
    }
}

platform::HRESULT SessionMonitor::QueryInterface(platform::REFIID, void** object) {
    if (object != nullptr) {
        *object = nullptr;
    }
    return platform::E_NOINTERFACE;
}

// References to the sink count on the session, so a server that holds one keeps the session alive.
platform::ULONG SessionMonitor::AddRef() {
    return session_.AddRef();
}

platform::ULONG SessionMonitor::Release() {
    return session_.Release();
}

void SessionMonitor::OnMonitorReady() {
    window_.PostNotification(kReadyMessage, 0, 0);
}

void SessionMonitor::OnMonitorClientConnected() {
    window_.PostNotification(kClientMessage, 0, 0);
}

void SessionMonitor::OnMonitorStopped(const IReportMessageParams* report, bool stopped) {
    platform::LPARAM posted = 0;
    // Both top bits must be set: 0xC0000005 passes, while 0x80000005 masks to 0x80000000 and is
    // posted without a report.
    if (stopped && report != nullptr && (report->GetCode() & kErrorSeverity) == kErrorSeverity) {
        auto* copy = new YReportMessageParams(kStoppedReport);
        copy->AddInsert(report->GetText());
        // OnMessage casts the number back to IReportMessageParams*, so exactly that base pointer
        // has to be posted, not the derived one.
        posted = reinterpret_cast<platform::LPARAM>(static_cast<IReportMessageParams*>(copy));
    }
    // When the post fails no receiver will release the report, so it is released here.
    if (!window_.PostNotification(kStoppedMessage, stopped ? 1 : 0, posted) && posted != 0) {
        reinterpret_cast<IReportMessageParams*>(posted)->Release();
    }
}
