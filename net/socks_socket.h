// YSocksSocket: the proxy socket for SOCKS version 4 and version 5 (without
// authentication, or with user name and password). It asks the proxy either to connect to
// a destination (CONNECT) or to accept one incoming connection for the client (BIND),
// through a YSocksNegotiator, and after the proxy's reply passes data through.
//
// In bind mode the first reply goes to the bind sink's OnBind (the proxy now listens at the
// local address), the second to the listen sink's OnAccept, with this socket itself as the
// accepted connection. Credentials live in wiped buffers and are checked (present, at most
// 255 bytes, no CR, LF or NUL) before anything is sent. Refusals before connecting arrive
// later, on the dispatcher's thread. A socket makes one connect or bind: a second one is
// refused with WSAEALREADY.
#pragma once

#include "net/firewall_ui.h"
#include "net/proxy_socket.h"
#include "net/socks_negotiator.h"

namespace net {

class YSocksSocket : public YProxySocket {
public:
    YSocksSocket(IFirewallUI* firewall, ISocket* inner,
                 std::chrono::milliseconds handshakeTimeout = kDefaultProxyHandshakeTimeout);

    // No handle is made: the configuration error.
    DWORD Create(IInternetAddress* address) override;
    // Asks the proxy to accept a connection from `address`; WSA_IO_PENDING.
    DWORD Bind(DWORD cookie, IInternetAddress* address) override;
    DWORD Listen(int backlog) override;
    DWORD Accept(DWORD cookie, ISocket* accepted) override;
    DWORD Connect(DWORD cookie, IInternetAddress* address) override;
    DWORD ConnectByName(DWORD cookie, const char* host, platform::WORD port,
                        IHostnameResolverSink* observer) override;
    // The destination (connect) or the peer that connected (bind); 0xE104003C when unknown.
    DWORD GetPeerAddress(IInternetAddress** address) override;
    // The address the proxy reported for its end; WSAENOTCONN before the reply.
    DWORD GetLocalAddress(IInternetAddress** address) override;

protected:
    DWORD RefusedError(bool) const override;
    // By mode: connect to OnConnect; bind to OnBind before the first reply, else to the
    // accept.
    void HandshakeEnded(DWORD cookie, DWORD error) override;
    void HandshakeBound(DWORD cookie) override;

private:
    // Checks the destination for this kind: 0 or the error.
    DWORD CheckDestination() const;
    // Starts the handshake for the destination: 0 or the error (nothing started).
    DWORD Start(DWORD cookie, bool bind);
    void DeliverBind(DWORD cookie, DWORD error);
    void DeliverAccept();
    // A deferred OnConnect with the error; returns it.
    DWORD Refuse(DWORD cookie, DWORD error);

    SocksKind kind_ = SocksKind::Socks5;
    DWORD configError_ = 0;
    YString proxyHost_;
    platform::WORD proxyPort_ = 0;
    YString user_;
    YString password_;
    SocksDestination destination_;
    // The handshake's negotiator (owned by the base), for the addresses of its replies.
    YSocksNegotiator* negotiator_ = nullptr;
    bool bindMode_ = false;
    // A bind's stages: the first reply in, Accept called, the second reply (or the failure
    // after the first) in, the accept delivered.
    bool bound_ = false;
    bool acceptCalled_ = false;
    bool peerReplied_ = false;
    bool acceptDelivered_ = false;
    DWORD acceptCookie_ = 0;
    DWORD bindResult_ = 0;
    YUnknownPointer<IInternetAddress> local_;
    YUnknownPointer<IInternetAddress> peer_;
};

}  // namespace net
