// YHttpProxyNegotiator: the HTTP proxy's handshake. It sends the CONNECT request (already
// made for the destination, with Basic credentials when there are any) and reads the
// proxy's reply; the handshake is done at the reply's empty line, and the bytes after it
// belong to the destination. Whatever the inner failure, a connection to the proxy that
// cannot be made is reported as "Firewall failed to connect." and a request that cannot
// be written as "Unexpected firewall result.".
#pragma once

#include "foundation/strings.h"
#include "net/http_proxy_reply.h"
#include "net/proxy_negotiator.h"

namespace net {

class YHttpProxyNegotiator : public YProxyNegotiator {
public:
    // `secret`: the request holds credentials and goes out in a wiped buffer.
    YHttpProxyNegotiator(const YString& request, bool secret);

    void Process(YProxyExchange& exchange) override;
    DWORD ProxyConnectFailed(DWORD error) const override;
    DWORD RequestWriteFailed(DWORD error) const override;

private:
    YString request_;
    bool secret_;
    bool sent_ = false;
    YHttpProxyReply reply_;
};

}  // namespace net
