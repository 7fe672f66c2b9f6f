// YGenericProxySocket: the proxy socket that connects to a relay, optionally waits for the
// relay's prompt, sends one command made from a template for the destination (for example
// "connect %h %p" and a line end), and then passes data through. The HTTP proxy sockets
// derive from it and replace the command and the reading of the relay's answer.
//
// The settings come from the firewall once, at construction. The command is sent as text
// on the connection; no shell or program runs here. A destination host that could end a
// line (control characters, blanks) is refused before anything is sent.
#pragma once

#include <optional>

#include "net/firewall_ui.h"
#include "net/proxy_command.h"
#include "net/proxy_socket.h"

namespace net {

class YGenericProxySocket : public YProxySocket {
public:
    YGenericProxySocket(IFirewallUI* firewall, ISocket* inner);

    // Tests the settings, keeps the result as the configuration error and returns it.
    virtual DWORD CheckConfiguration();
    // Expands the command template for the destination: 0 or the error.
    virtual DWORD ExpandCommand(const char* host, platform::WORD port);

    // No handle is made: the result of CheckConfiguration.
    DWORD Create(IInternetAddress* address) override;
    DWORD Bind(DWORD cookie, IInternetAddress* address) override;
    DWORD Listen(int backlog) override;
    // The listen sink hears WSAEOPNOTSUPP at once.
    DWORD Accept(DWORD cookie, ISocket* accepted) override;
    DWORD Connect(DWORD cookie, IInternetAddress* address) override;
    DWORD ConnectByName(DWORD cookie, const char* host, platform::WORD port,
                        IHostnameResolverSink* observer) override;
    // The destination is known only to the proxy.
    DWORD GetPeerAddress(IInternetAddress** address) override;

    void OnConnect(DWORD cookie, DWORD error) override;
    void OnRead(DWORD cookie, DWORD error, IBuffer* buffer) override;
    void OnWrite(DWORD cookie, DWORD error, IBuffer* buffer, DWORD written) override;

protected:
    bool IsPassingThrough() const override { return connected_.load(); }
    DWORD RefusedError(bool hasInner) const override;

    // The handshake's reactions, before the connection passes data through.
    virtual void OnProxyConnected(DWORD error);
    // The proxy's bytes before the end of the handshake (read errors and the proxy's
    // closing end the handshake before this).
    virtual void OnHandshakeData(IBuffer* buffer);
    virtual void OnCommandWritten(DWORD error);

    // Writes the expanded command to the proxy.
    void SendProxyCommand(bool secret = false);
    // Starts the next handshake read into the buffer (a new one when null).
    void ReadHandshake(IBuffer* buffer);
    // Ends the handshake: the caller's OnConnect with the stored cookie.
    void FinishHandshake(DWORD error);
    void SetConnected() { connected_.store(true); }

    YString prompt_;
    YString command_;
    YString proxyHost_;
    platform::WORD proxyPort_ = 0;
    DWORD configError_ = 0;

private:
    std::atomic<bool> connected_{false};
    std::atomic<DWORD> cookie_{0};
    std::optional<YPromptMatcher> promptMatcher_;
};

}  // namespace net
