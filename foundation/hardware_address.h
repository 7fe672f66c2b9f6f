// The text form of a network adapter's hardware address.
#pragma once

#include "foundation/strings.h"
#include "platform/types.h"

// One hardware address as the network layer's adapter list holds it: up to 8 address
// bytes, then the number of bytes in use (6 for Ethernet). The adapter list's
// `YAdaptersAddresses::MacAddress` is this record.
struct YMacAddress {
    platform::BYTE address[8];
    platform::DWORD length;
};
static_assert(sizeof(YMacAddress) == 12);

// The address bytes as two upper-case hexadecimal digits each, joined with '-'
// ("00-1A-2B-3C-4D-5E"); no bytes give an empty text. A count above 8 is taken as 8: the
// record holds no more.
YUnicodeString FormatHardwareAddress(const YMacAddress& address);
