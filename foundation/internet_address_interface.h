// The counted network-address interface through which log events read client and server
// addresses. The network layer's IPv4 and IPv6 address classes implement it.
#pragma once

#include "foundation/strings.h"
#include "platform/types.h"
#include "platform/unknown.h"

class IInternetAddress : public platform::IUnknown {
public:
    // The numeric address alone, or followed by ':' and the decimal port.
    virtual YString GetAddressText(bool withPort) const = 0;
    // The port in host byte order.
    virtual platform::WORD GetPort() const = 0;

protected:
    ~IInternetAddress() = default;
};
