// The computer's network adapters with their addresses: GetAdaptersAddresses and the older
// GetAdaptersInfo, over getifaddrs.
//
// An adapter is a network interface of the system, in the system's order: its name, its
// index, its hardware address (none for the loopback interface), whether it is up (and
// running), and its IPv4 and IPv6 addresses in the platform's records. Both calls fill one
// caller's buffer: when it is too small they answer ERROR_BUFFER_OVERFLOW with the size
// needed, and the caller calls again with that much.
#pragma once

#include "platform/winsock.h"

namespace platform {

constexpr int MAX_ADAPTER_ADDRESS_LENGTH = 8;
constexpr int MAX_ADAPTER_NAME_LENGTH = 256;
constexpr DWORD ERROR_NO_DATA = 232;

// Flags of GetAdaptersAddresses; what they skip is never listed here anyway, and friendly
// names are not given.
constexpr ULONG GAA_FLAG_SKIP_ANYCAST = 0x0002;
constexpr ULONG GAA_FLAG_SKIP_MULTICAST = 0x0004;
constexpr ULONG GAA_FLAG_SKIP_DNS_SERVER = 0x0008;
constexpr ULONG GAA_FLAG_SKIP_FRIENDLY_NAME = 0x0020;

struct SOCKET_ADDRESS {
    SOCKADDR* lpSockaddr;
    int iSockaddrLength;
};

struct IP_ADAPTER_UNICAST_ADDRESS {
    IP_ADAPTER_UNICAST_ADDRESS* Next;
    SOCKET_ADDRESS Address;
};

enum IF_OPER_STATUS { IfOperStatusUp = 1, IfOperStatusDown = 2 };

struct IP_ADAPTER_ADDRESSES {
    IP_ADAPTER_ADDRESSES* Next;
    char* AdapterName;
    IP_ADAPTER_UNICAST_ADDRESS* FirstUnicastAddress;
    BYTE PhysicalAddress[MAX_ADAPTER_ADDRESS_LENGTH];
    DWORD PhysicalAddressLength;
    IF_OPER_STATUS OperStatus;
    DWORD IfIndex;
};

// The adapters with addresses of the family (AF_INET, AF_INET6 or AF_UNSPEC for both).
// ERROR_SUCCESS, ERROR_BUFFER_OVERFLOW (with *size set), ERROR_NO_DATA when there is no
// adapter, ERROR_INVALID_PARAMETER.
ULONG GetAdaptersAddresses(ULONG family, ULONG flags, void* reserved,
                           IP_ADAPTER_ADDRESSES* addresses, ULONG* size);

struct IP_ADDRESS_STRING {
    char String[16];
};
struct IP_ADDR_STRING {
    IP_ADDR_STRING* Next;
    IP_ADDRESS_STRING IpAddress;
    IP_ADDRESS_STRING IpMask;
};

struct IP_ADAPTER_INFO {
    IP_ADAPTER_INFO* Next;
    char AdapterName[MAX_ADAPTER_NAME_LENGTH + 4];
    UINT AddressLength;
    BYTE Address[MAX_ADAPTER_ADDRESS_LENGTH];
    DWORD Index;
    // The IPv4 addresses ("0.0.0.0" alone when the adapter has none).
    IP_ADDR_STRING IpAddressList;
};

// The adapters with their IPv4 addresses as dotted texts.
ULONG GetAdaptersInfo(IP_ADAPTER_INFO* adapters, ULONG* size);

}  // namespace platform
