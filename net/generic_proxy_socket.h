// YGenericProxySocket: the proxy socket that connects to a relay, optionally waits for the
// relay's prompt, sends one command made from a template for the destination (for example
// "connect %h %p" and a line end), and then passes data through. The HTTP proxy sockets
// derive from it and replace the command, the settings test and the negotiator.
//
// The settings come from the firewall once, at construction. The command is sent as text
// on the connection; no shell or program runs here. A destination host that could end a
// line (control characters, blanks) is refused before anything is sent. A socket makes one
// connect: a second one is refused with WSAEALREADY.
#pragma once

#include "net/firewall_ui.h"
#include "net/proxy_command.h"
#include "net/proxy_socket.h"

namespace net {

class YGenericProxySocket : public YProxySocket {
public:
    YGenericProxySocket(IFirewallUI* firewall, ISocket* inner,
                        std::chrono::milliseconds handshakeTimeout = kDefaultProxyHandshakeTimeout);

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
    // Failures found before connecting reach OnConnect at once, on this thread.
    DWORD ConnectByName(DWORD cookie, const char* host, platform::WORD port,
                        IHostnameResolverSink* observer) override;
    // The destination is known only to the proxy.
    DWORD GetPeerAddress(IInternetAddress** address) override;

protected:
    DWORD RefusedError(bool hasInner) const override;
    // The negotiator of the connect, for the expanded command.
    virtual std::unique_ptr<YProxyNegotiator> MakeNegotiator();

    YString prompt_;
    YString command_;
    YString proxyHost_;
    platform::WORD proxyPort_ = 0;
    DWORD configError_ = 0;
};

}  // namespace net
