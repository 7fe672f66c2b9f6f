// YSocksNegotiator: one SOCKS handshake, version 4 or version 5 (without authentication,
// or with user name and password), asking the proxy either to connect to a destination
// (CONNECT) or to accept one incoming connection for the client (BIND).
//
// A connect is done at the proxy's reply. A bind reports Bound at the first reply (the
// proxy now listens at the reply's address) and is done at the second (the peer that
// connected); both replies may arrive in one read. The addresses the replies give are kept
// for the socket: the local one (where the proxy connected from, or where it listens) and
// the peer (the destination, or the peer that connected). A proxy that sends more than the
// method or authentication reply before the next request fails the handshake.
#pragma once

#include "foundation/counted_object.h"
#include "net/proxy_negotiator.h"
#include "net/socks_protocol.h"

namespace net {

enum class SocksKind { Socks4, Socks5, Socks5UserPass };

class YSocksNegotiator : public YProxyNegotiator {
public:
    // The credentials are used by Socks5UserPass only; the caller has checked them.
    YSocksNegotiator(SocksKind kind, bool bind, const SocksDestination& destination,
                     const YString& user, const YString& password);

    void Process(YProxyExchange& exchange) override;
    // "SOCKS connection failed: connection timed out."
    DWORD HandshakeTimedOut() const override;

    // The addresses the replies gave so far (null before).
    YUnknownPointer<IInternetAddress> GetLocalAddress() const { return local_; }
    YUnknownPointer<IInternetAddress> GetPeerAddress() const { return peer_; }

private:
    enum class State {
        Idle,             // nothing sent yet
        AwaitingMethod,   // SOCKS5 method selection sent
        AwaitingAuth,     // SOCKS5 user name and password sent
        AwaitingConnect,  // connect request sent
        AwaitingBind,     // bind request sent: the first reply is awaited
        AwaitingPeer,     // bind: the second reply (the peer connected) is awaited
        Passing,          // the handshake has finished
        Failed,
    };

    bool IsAwaitingReply() const;
    // Queues a request and awaits its reply of the given form in `state`.
    void Send(YProxyExchange& exchange, const void* bytes, DWORD length, State state,
              SocksReplyForm form, bool secret = false);
    void SendSocks4Request(YProxyExchange& exchange);
    void SendSocks5Request(YProxyExchange& exchange);
    // Handles the complete reply in the collector.
    void HandleReply(YProxyExchange& exchange);
    void HandleNegotiationReply(YProxyExchange& exchange);
    // Fails the handshake; an error of 0 becomes the general SOCKS failure.
    void Fail(YProxyExchange& exchange, DWORD error);

    SocksKind kind_;
    bool bind_;
    SocksDestination destination_;
    YString user_;
    YString password_;
    State state_ = State::Idle;
    YSocksReplyCollector collector_;
    YUnknownPointer<IInternetAddress> local_;
    YUnknownPointer<IInternetAddress> peer_;
};

}  // namespace net
