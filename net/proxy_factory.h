// CreateProxySocket: the socket to use for a connection through a firewall (a named proxy
// definition), chosen by the firewall's type name without regard to case.
//
// Fails closed: only the type "None" gives the inner socket itself (a direct connection);
// any name that is not a known proxy type gives no socket, so that a connection meant to
// go through a proxy never goes direct.
#pragma once

#include <chrono>

#include "net/firewall_ui.h"
#include "net/proxy_socket.h"
#include "net/socket_interfaces.h"

namespace net {

// A new proxy socket over `inner` (one reference, the caller's), the inner socket with one
// more reference for "None", or null for any other name. Credentials the proxy needs and
// the firewall lacks are asked of the user first, on this thread
// (AskMissingFirewallCredentials); then the settings are read from the firewall. The
// proxy's handshake, from the start of the connect, may take `handshakeTimeout` (the
// default for zero or less) before it fails with its time-out report.
ISocket* CreateProxySocket(
    IFirewallUI* firewall, ISocket* inner,
    std::chrono::milliseconds handshakeTimeout = kDefaultProxyHandshakeTimeout);

}  // namespace net
