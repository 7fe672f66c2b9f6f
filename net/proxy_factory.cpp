// The choice of the proxy socket by firewall type.
#include "net/proxy_factory.h"

#include "net/firewall_credentials.h"
#include "net/generic_proxy_socket.h"
#include "net/http_proxy_socket.h"
#include "net/socks_socket.h"

namespace net {

// Every socket returned carries one reference for the caller, whichever branch supplies it.
ISocket* CreateProxySocket(IFirewallUI* firewall, ISocket* inner,
                           std::chrono::milliseconds handshakeTimeout) {
    if (firewall == nullptr || inner == nullptr) {
        return nullptr;
    }
    const YUnicodeString type = firewall->GetFirewallType();
    const auto is = [&type](const char16_t* name) { return type.CompareNoCase(name) == 0; };
    // This must precede the constructors below, since the new socket takes its settings from the
    // firewall. A direct connection needs no credentials, so the user is not asked.
    if (!is(u"None")) {
        AskMissingFirewallCredentials(*firewall);
    }
    if (is(u"Generic Proxy")) {
        return new YGenericProxySocket(firewall, inner, handshakeTimeout);
    }
    // The three SOCKS names share one class, which is handed the firewall itself and not the name
    // matched here.
    if (is(u"SOCKSv4") || is(u"SOCKSv5") || is(u"SOCKSv5_USERPASS")) {
        return new YSocksSocket(firewall, inner, handshakeTimeout);
    }
    if (is(u"HTTP")) {
        return new YHttpProxySocket(firewall, inner, handshakeTimeout);
    }
    if (is(u"HTTP_BASICAUTH")) {
        return new YHttpBasicAuthProxySocket(firewall, inner, handshakeTimeout);
    }
    if (is(u"None")) {
        // The extra reference stands in for the one a new proxy socket would have, so the caller
        // releases the result alike in both cases.
        inner->AddRef();
        return inner;
    }
    return nullptr;
}

}  // namespace net
