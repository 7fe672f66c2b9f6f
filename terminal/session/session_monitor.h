// SessionMonitor: the SSH monitor server of one session (the key function
// SSH_TOGGLE_MONITOR_SERVER), which the SSH2 plug-in's "StartMonitorServer" export starts
// when that plug-in is loaded, and the session's IMonitorServerSink.
//
// Starting parses "Monitor Listen Address" and hands the server the session's connection,
// this sink, the address, "Monitor Username", "Monitor Password" and "Monitor Allow Remote
// Input" (which it may change and which are then written back, with the address it really
// listens on) and the connection's trace level. The server's notices arrive on any thread
// and are posted to the session's window (1025 ready, 1026 a client connected, 1027
// stopped), whose thread carries them out: the state, the frame's status text, a report to
// the user. The close-down stops a running server.
#pragma once

#include "foundation/counted_object.h"
#include "foundation/notification_sink.h"
#include "platform/types.h"
#include "terminal/session/connection/monitor_server.h"
#include "terminal/session/session_core.h"

// The address of the SSH2 plug-in's export, remembered at start-up when that plug-in is
// loaded; null (the default) means no monitor server. Set before sessions run.
void SetMonitorServerStarter(StartMonitorServerFunction start);
StartMonitorServerFunction GetMonitorServerStarter();

class SessionMonitor final : public IMonitorServerSink {
public:
    static constexpr platform::UINT kReadyMessage = 1025;
    static constexpr platform::UINT kClientMessage = 1026;
    static constexpr platform::UINT kStoppedMessage = 1027;
    // "Monitor server has stopped:\r\n%1\r\n", with the server's report as insert.
    static constexpr platform::DWORD kStoppedReport = 0xE100004C;
    // The states: no server or not reported yet, a client is connected, ready.
    static constexpr int kStateNone = 0;
    static constexpr int kStateClientConnected = 1;
    static constexpr int kStateReady = 2;

    SessionMonitor(ISessionCore& session, YNotificationSink& window)
        : session_(session), window_(window) {}
    SessionMonitor(const SessionMonitor&) = delete;
    SessionMonitor& operator=(const SessionMonitor&) = delete;

    // Stops a running server; otherwise starts one (with the plug-in's export, on a
    // connected session). A server that does not start changes nothing.
    void Toggle();
    // Stops and releases a running server (the close-down).
    void Stop();
    bool IsRunning() const { return server_.IsValid(); }
    int GetState() const { return state_; }
    // What the status bar says of the server: ready with its listen address, a client
    // connected, or nothing (empty) without either.
    std::u16string GetStatusText() const;
    // The connection went: no client, no readiness.
    void ResetState() { state_ = kStateNone; }
    // A notice posted to the session's window, on its thread.
    void OnMessage(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam);

    // IMonitorServerSink (any thread); counted with the session.
    platform::HRESULT QueryInterface(platform::REFIID riid, void** object) override;
    platform::ULONG AddRef() override;
    platform::ULONG Release() override;
    void OnMonitorReady() override;
    void OnMonitorClientConnected() override;
    void OnMonitorStopped(const IReportMessageParams* report, bool stopped) override;

private:
    ISessionCore& session_;
    YNotificationSink& window_;
    YUnknownPointer<IMonitorServer> server_;
    int state_ = kStateNone;
};
