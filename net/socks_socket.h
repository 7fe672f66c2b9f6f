// YSocksSocket: the proxy socket for SOCKS version 4 and version 5 (without
// authentication, or with user name and password). It asks the proxy either to connect to
// a destination (CONNECT) or to accept one incoming connection for the client (BIND), and
// after the proxy's reply passes data through.
//
// In bind mode the first reply goes to the bind sink's OnBind (the proxy now listens at the
// local address), the second to the listen sink's OnAccept, with this socket itself as the
// accepted connection. One read at a time collects the replies, so both bind replies may
// arrive in one packet. Credentials live in wiped buffers and are checked (present, at
// most 255 bytes, no CR, LF or NUL) before anything is sent.
#pragma once

#include "net/firewall_ui.h"
#include "net/proxy_socket.h"
#include "net/socks_protocol.h"

namespace net {

class YSocksSocket : public YProxySocket {
public:
    // The kinds, from the firewall's type name.
    static constexpr int kSocks4 = 0;
    static constexpr int kSocks5 = 2;
    static constexpr int kSocks5UserPass = 4;

    YSocksSocket(IFirewallUI* firewall, ISocket* inner);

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

    void OnConnect(DWORD cookie, DWORD error) override;
    void OnRead(DWORD cookie, DWORD error, IBuffer* buffer) override;
    void OnWrite(DWORD cookie, DWORD error, IBuffer* buffer, DWORD written) override;

protected:
    bool IsPassingThrough() const override { return state_.load() == kPassing; }
    DWORD RefusedError(bool) const override;

private:
    static constexpr int kFailed = 0;
    static constexpr int kPassing = 2;
    static constexpr int kAwaitingMethod = 3;
    static constexpr int kAwaitingConnect = 4;
    static constexpr int kAwaitingBind = 5;
    static constexpr int kAwaitingPeer = 6;
    static constexpr int kAwaitingAuth = 7;

    // Checks the destination for this kind: 0 or the error.
    DWORD CheckDestination() const;
    void Start(DWORD cookie, bool bind);
    // Sends a request and awaits its reply in `state`.
    void Send(const void* bytes, DWORD length, int state, SocksReplyForm form, bool secret = false);
    void SendSocks4Request();
    void SendSocks5Request();
    // Handles a complete reply; true when the rest of the buffer is the next reply.
    bool HandleReply(IBuffer* buffer, DWORD offset);
    void FinishReply(int state, DWORD error, IInternetAddress* bound, IBuffer* buffer,
                     DWORD offset);
    // Ends the handshake with an error, once; 0 becomes the general failure.
    void Fail(DWORD error);
    void DeliverBind(DWORD error);
    void DeliverAccept();
    // A deferred OnConnect with the error; returns it.
    DWORD Refuse(DWORD cookie, DWORD error);

    int kind_ = kSocks5;
    std::atomic<int> state_{-1};
    bool bindMode_ = false;
    DWORD cookie_ = 0;
    DWORD configError_ = 0;
    YString proxyHost_;
    platform::WORD proxyPort_ = 0;
    YString user_;
    YString password_;
    SocksDestination destination_;
    YSocksReplyCollector collector_;
    // Accept called (bit 0), second bind reply in (bit 1), accept delivered (bit 2).
    int acceptFlags_ = 0;
    DWORD acceptCookie_ = 0;
    DWORD bindResult_ = 0;
    YUnknownPointer<IInternetAddress> local_;
    YUnknownPointer<IInternetAddress> peer_;
};

}  // namespace net
