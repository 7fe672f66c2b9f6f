// The computer's own addresses: YAdaptersAddresses lists the unicast addresses and the
// hardware addresses of its adapters; GetFirstLocalAddress picks the first address, which
// a session inserts into text it sends.
#pragma once

#include <vector>

#include "foundation/counted_object.h"
#include "foundation/hardware_address.h"
#include "net/internet_address.h"

namespace net {

struct YAdaptersAddresses {
    using MacAddress = YMacAddress;

    std::vector<YUnknownPointer<IInternetAddress>> addresses;
    std::vector<MacAddress> macAddresses;
};

// Fills the lists for the family (AF_INET, AF_INET6, or 0 for both), adapter by adapter in
// the system's order: every unicast address that is not a loopback address (of IPv6 only
// global and unique-local ones: a link-local address needs its zone to be reached), then
// the adapter's hardware address (also when it has none). Without the adapter-address list
// of the socket library, only IPv4 addresses (family 2 or 0), from the older adapter list,
// loopback included, and no hardware addresses. False when the system gives no list.
bool GetLocalAddresses(int family, YAdaptersAddresses& lists);
// The first local address of the family with one reference for the caller, or null.
IInternetAddress* GetFirstLocalAddress(int family);

}  // namespace net
