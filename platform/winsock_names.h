// Name services of the socket stand-in: getaddrinfo and getnameinfo with the platform's
// records and flags, the older gethostbyname and gethostbyaddr, and the conversion of
// internationalised host names to their ASCII form.
//
// Results carry the platform's numbers: families 2 and 23, the platform's address records,
// and errors as socket error codes (WSAHOST_NOT_FOUND for a name that does not exist,
// WSATRY_AGAIN when no name server answered, ...). Every call blocks while the system's
// resolver works; callers run them on a worker thread.
#pragma once

#include "platform/winsock.h"

namespace platform {

// AI_PASSIVE (0x01), AI_CANONNAME (0x02) and AI_NUMERICHOST (0x04) are the system's
// macros, which have the platform's values (see socket_native.h).
constexpr int NI_NUMERICHOST = 0x02;
constexpr int NI_NAMEREQD = 0x04;
constexpr int NI_NUMERICSERV = 0x08;
constexpr int NI_MAXHOST = 1025;
constexpr int NI_MAXSERV = 32;

// The platform's layout: the canonical name comes before the address.
struct ADDRINFOA {
    int ai_flags;
    int ai_family;
    int ai_socktype;
    int ai_protocol;
    SIZE_T ai_addrlen;
    char* ai_canonname;
    SOCKADDR* ai_addr;
    ADDRINFOA* ai_next;
};

struct HOSTENT {
    char* h_name;
    char** h_aliases;
    short h_addrtype;
    short h_length;
    char** h_addr_list;
};

// Looks up a host (and a service) with the hints' flags (AI_PASSIVE, AI_CANONNAME,
// AI_NUMERICHOST), family, socket type and protocol. Only IPv4 and IPv6 results are given.
// 0 and the list (freed with freeaddrinfo), or the socket error code.
int getaddrinfo(const char* node, const char* service, const ADDRINFOA* hints, ADDRINFOA** result);
void freeaddrinfo(ADDRINFOA* list);
// The host (and service) of an address: 0 or the socket error code (WSAHOST_NOT_FOUND
// for an address without a name when NI_NAMEREQD is given).
int getnameinfo(const SOCKADDR* address, int length, char* host, DWORD hostLength, char* service,
                DWORD serviceLength, int flags);

// The older lookups, IPv4 only. The entry belongs to the calling thread and stays valid
// until its next call of either; null on failure with the socket error as the last error.
HOSTENT* gethostbyname(const char* name);
HOSTENT* gethostbyaddr(const char* address, int length, int type);

// The ASCII form of a host name (labels beyond ASCII in punycode with the "xn--" prefix),
// written with its terminating zero into `ascii` of `capacity` characters. Returns the
// characters written without the zero, or 0 when the name cannot be converted (the last
// error says why: ERROR_INVALID_NAME, ERROR_INSUFFICIENT_BUFFER, or ERROR_NOT_SUPPORTED when
// the system has no conversion).
int IdnToAscii(DWORD flags, const char16_t* unicode, int length, char16_t* ascii, int capacity);

}  // namespace platform
