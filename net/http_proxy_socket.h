// The HTTP proxy sockets: a tunnel through an HTTP proxy opened with CONNECT (HTTP/1.0),
// without authentication (YHttpProxySocket) or with Basic authentication
// (YHttpBasicAuthProxySocket). They keep the generic proxy's operations and replace its
// command, its settings test and its negotiator (YHttpProxyNegotiator).
//
// A host that contains ':' (an IPv6 literal) is named in brackets in the request line.
#pragma once

#include "net/generic_proxy_socket.h"

namespace net {

class YHttpProxySocket : public YGenericProxySocket {
public:
    YHttpProxySocket(IFirewallUI* firewall, ISocket* inner,
                     std::chrono::milliseconds handshakeTimeout = kDefaultProxyHandshakeTimeout);

    // The proxy's host and port must be set; there is no command to test.
    DWORD CheckConfiguration() override;
    DWORD ExpandCommand(const char* host, platform::WORD port) override;

protected:
    std::unique_ptr<YProxyNegotiator> MakeNegotiator() override;
    // The request line for the destination, with its line end.
    DWORD ExpandRequestLine(const char* host, platform::WORD port, YString& line);
};

class YHttpBasicAuthProxySocket : public YHttpProxySocket {
public:
    // Takes the user name and password from the firewall, which may ask the user.
    YHttpBasicAuthProxySocket(
        IFirewallUI* firewall, ISocket* inner,
        std::chrono::milliseconds handshakeTimeout = kDefaultProxyHandshakeTimeout);

    // Also refuses credentials that hold CR, LF or NUL.
    DWORD CheckConfiguration() override;
    DWORD ExpandCommand(const char* host, platform::WORD port) override;

protected:
    // The request holds the credentials: it goes out in a wiped buffer.
    std::unique_ptr<YProxyNegotiator> MakeNegotiator() override;

private:
    // Base64 of the user name, ':' and the password (secure).
    YString credentials_;
    bool credentialsRefused_ = false;
};

}  // namespace net
