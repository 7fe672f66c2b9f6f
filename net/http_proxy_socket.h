// The HTTP proxy sockets: a tunnel through an HTTP proxy opened with CONNECT (HTTP/1.0),
// without authentication (YHttpProxySocket) or with Basic authentication
// (YHttpBasicAuthProxySocket). They keep the generic proxy's operations and replace its
// command, its settings test and its reading of the proxy's answer.
//
// A host that contains ':' (an IPv6 literal) is named in brackets in the request line.
#pragma once

#include "net/generic_proxy_socket.h"
#include "net/http_proxy_reply.h"

namespace net {

class YHttpProxySocket : public YGenericProxySocket {
public:
    YHttpProxySocket(IFirewallUI* firewall, ISocket* inner);

    // The proxy's host and port must be set; there is no command to test.
    DWORD CheckConfiguration() override;
    DWORD ExpandCommand(const char* host, platform::WORD port) override;

protected:
    void OnProxyConnected(DWORD error) override;
    void OnHandshakeData(IBuffer* buffer) override;
    void OnCommandWritten(DWORD error) override;

    // The request line for the destination, with its line end.
    DWORD ExpandRequestLine(const char* host, platform::WORD port, YString& line);

private:
    YHttpProxyReply reply_;
};

class YHttpBasicAuthProxySocket : public YHttpProxySocket {
public:
    // Takes the user name and password from the firewall, which may ask the user.
    YHttpBasicAuthProxySocket(IFirewallUI* firewall, ISocket* inner);

    // Also refuses credentials that hold CR, LF or NUL.
    DWORD CheckConfiguration() override;
    DWORD ExpandCommand(const char* host, platform::WORD port) override;

protected:
    void OnProxyConnected(DWORD error) override;

private:
    // Base64 of the user name, ':' and the password (secure).
    YString credentials_;
    bool credentialsRefused_ = false;
};

}  // namespace net
