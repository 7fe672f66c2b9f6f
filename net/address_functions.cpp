// Making addresses from records and text, and the host-and-port text functions.
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "net/internet_address.h"
#include "net/winsock_startup.h"

namespace net {
namespace {

// Makes an address of the family and applies the setter; null when it fails.
template <class Setter>
IInternetAddress* MakeAddress(int family, Setter set) {
    IInternetAddress* address = CreateAddress(family);
    if (address != nullptr && !set(address)) {
        // The caller gets null and could not release the object, so it is given up here.
        address->Release();
        return nullptr;
    }
    return address;
}

// The older path of ParseNumericSockaddr: dotted IPv4 only.
bool ParseDottedSockaddr(const char* host, WORD port, platform::SOCKADDR* address, int* length) {
    // An empty host stands for any local address.
    platform::ULONG value = platform::INADDR_ANY;
    if (*host != '\0') {
        value = platform::inet_addr(host);
        // inet_addr also takes short forms such as "10.1", so the four parts are checked
        // separately.
        if (!IsDottedQuad(host) || value == platform::INADDR_NONE) {
            return false;
        }
    }
    // Without a record to fill, the call only answers whether the host is numeric, and length is
    // not looked at.
    if (address == nullptr) {
        return true;
    }
    // On entry *length is the room in the caller's record; on success it becomes the size written.
    if (length == nullptr || *length < static_cast<int>(sizeof(platform::SOCKADDR_IN))) {
        return false;
    }
    platform::SOCKADDR_IN record{};
    record.sin_family = platform::AF_INET;
    record.sin_port = platform::htons(port);
    record.sin_addr.s_addr = value;
    std::memcpy(address, &record, sizeof(record));
    *length = sizeof(record);
    return true;
}

}  // namespace

// Only these two families have an address class; any other gives null, which MakeAddress passes on
// to its callers.
IInternetAddress* CreateAddress(int family) {
    if (family == platform::AF_INET) {
        return new YAddressIPv4;
    }
    if (family == platform::AF_INET6) {
        return new YAddressIPv6;
    }
    return nullptr;
}

IInternetAddress* CreateAddressFromAddrinfo(const platform::ADDRINFOA* node) {
    if (node == nullptr) {
        return nullptr;
    }
    return MakeAddress(node->ai_family,
                       [node](IInternetAddress* a) { return a->SetFromAddrinfo(node); });
}

IInternetAddress* CreateAddressFromHostent(const platform::HOSTENT* entry, int index, WORD port) {
    if (entry == nullptr) {
        return nullptr;
    }
    return MakeAddress(entry->h_addrtype,
                       [&](IInternetAddress* a) { return a->SetFromHostent(entry, index, port); });
}

IInternetAddress* CreateAddressFromSockaddr(const platform::SOCKADDR* address, int length) {
    // The record must at least hold the family, which is read below to choose the class.
    if (address == nullptr || length < static_cast<int>(sizeof(WORD))) {
        return nullptr;
    }
    return MakeAddress(address->sa_family,
                       [&](IInternetAddress* a) { return a->SetFromSockaddr(address, length); });
}

IInternetAddress* CreateAddressFromNumeric(const char* host, WORD port) {
    // Room for a record of either family; length goes in as this capacity and comes back as the
    // size used.
    platform::SOCKADDR_STORAGE area{};
    int length = sizeof(area);
    auto* address = reinterpret_cast<platform::SOCKADDR*>(&area);
    if (!ParseNumericSockaddr(host, port, address, &length)) {
        return nullptr;
    }
    return CreateAddressFromSockaddr(address, length);
}

IInternetAddress* CreateAddressFromText(const char* hostPort) {
    YString host;
    WORD port = 0;
    if (!SplitHostPort(hostPort, host, port)) {
        return nullptr;
    }
    return CreateAddressFromNumeric(host, port);
}

IInternetAddress* CreateAddressFromText(const char16_t* hostPort) {
    const YString narrow(hostPort);
    return CreateAddressFromText(static_cast<const char*>(narrow));
}

// The number of colons decides the form. None means a host alone, one means host and port, and
// more mean an IPv6 address, which needs brackets to carry a port. A text without a port leaves
// port at 0. A false return can leave host already filled, as with "a:99999", so callers must go
// by the result.
bool SplitHostPort(const char* text, YString& host, WORD& port) {
    host.Empty();
    port = 0;
    if (text == nullptr) {
        return false;
    }
    const std::string whole(text);
    const size_t first = whole.find(':');
    const size_t last = whole.rfind(':');
    std::string portText;
    bool hasPort = false;
    if (first == std::string::npos) {
        host = text;
        return true;
    }
    if (first == last) {
        host = whole.substr(0, first).c_str();
        portText = whole.substr(first + 1);
        hasPort = true;
    } else {
        const size_t open = whole.find('[');
        const size_t close = whole.find(']');
        // Refuses a bracket without its partner, or a closing one before the opening one.
        if ((open == std::string::npos) != (close == std::string::npos) ||
            (open != std::string::npos && close < open)) {
            return false;
        }
        // Bare IPv6 such as "::1": no colon can be told apart as the port's, so all of it is the
        // host.
        if (open == std::string::npos) {
            host = text;
            return true;
        }
        if (open != 0) {
            return false;
        }
        host = whole.substr(1, close - 1).c_str();
        // In "[::1]:80" the last colon (5) lies behind the bracket (4) and starts the port; in
        // "[::1]" it (2) belongs to the address.
        if (last > close) {
            portText = whole.substr(last + 1);
            hasPort = true;
        }
    }
    if (!hasPort) {
        return true;
    }
    char* end = nullptr;
    const unsigned long value = std::strtoul(portText.c_str(), &end, 10);
    // A zero counts only if digits were read: "host:0" passes and "host:" fails. Numbers too large
    // for strtoul come back as its maximum and fail the range test.
    if (value > 65535 || (value == 0 && end == portText.c_str())) {
        return false;
    }
    port = static_cast<WORD>(value);
    return true;
}

// Brackets go around a host with a colon, so "::1" and "80" give "[::1]:80". The host must come
// without brackets, or it gets a second pair. A null or empty port leaves out the colon too.
YUnicodeString FormatHostPort(const char16_t* host, const char16_t* port) {
    YUnicodeString text;
    const YUnicodeString hostText(host != nullptr ? host : u"");
    if (hostText.IsEmpty()) {
        text = u"[]";
    } else if (hostText.Find(u':') >= 0) {
        text = u"[";
        text += hostText;
        text += u']';
    } else {
        text = hostText;
    }
    if (port != nullptr && *port != u'\0') {
        text += u':';
        text.Append(port);
    }
    return text;
}

// A port of 0 is written as ":0", unlike an empty port text in the other overloads.
YUnicodeString FormatHostPort(const char16_t* host, WORD port) {
    const YUnicodeString portText(std::to_string(port).c_str());
    return FormatHostPort(host, static_cast<const char16_t*>(portText));
}

YString FormatHostPort(const char* host, const char* port) {
    const YUnicodeString wideHost(host != nullptr ? host : "");
    const YUnicodeString widePort(port != nullptr ? port : "");
    return YString(FormatHostPort(static_cast<const char16_t*>(wideHost),
                                  static_cast<const char16_t*>(widePort)));
}

bool IsDottedQuad(const char* text) {
    if (text == nullptr) {
        return false;
    }
    const char* part = text;
    for (int i = 0; i < 4; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(*part))) {
            return false;
        }
        if (i == 3) {
            return true;
        }
        part = std::strchr(part, '.');
        if (part == nullptr) {
            return false;
        }
        ++part;
    }
    return true;
}

bool ParseNumericSockaddr(const char* host, WORD port, platform::SOCKADDR* address, int* length) {
    if (host == nullptr) {
        return false;
    }
    const YSocketLibrary& library = SocketLibrary();
    if (library.getaddrinfo == nullptr || library.freeaddrinfo == nullptr) {
        return ParseDottedSockaddr(host, port, address, length);
    }
    platform::ADDRINFOA hints{};
    const bool empty = *host == '\0';
    if (empty) {
        // A null host with AI_PASSIVE yields the wildcard address. getaddrinfo needs a host or a
        // service, hence the "0" passed below; the real port is written in afterwards.
        hints.ai_flags = AI_PASSIVE;
        hints.ai_socktype = platform::SOCK_STREAM;
    } else {
        // Keeps getaddrinfo from asking a name server.
        hints.ai_flags = AI_NUMERICHOST;
    }
    platform::ADDRINFOA* found = nullptr;
    if (library.getaddrinfo(empty ? nullptr : host, empty ? "0" : nullptr, &hints, &found) != 0 ||
        found == nullptr) {
        return false;
    }
    // getaddrinfo may read "10.1" as IPv4, so the quad test keeps this path as strict as
    // ParseDottedSockaddr.
    bool parsed = found->ai_addr != nullptr &&
                  (empty || found->ai_family != platform::AF_INET || IsDottedQuad(host));
    if (parsed && address != nullptr) {
        const int size = static_cast<int>(found->ai_addrlen);
        parsed = length != nullptr && *length >= size;
        if (parsed) {
            std::memcpy(address, found->ai_addr, static_cast<size_t>(size));
            *length = size;
            // The port was not given to getaddrinfo, so it is set in the copy, in network byte
            // order.
            if (found->ai_family == platform::AF_INET) {
                reinterpret_cast<platform::SOCKADDR_IN*>(address)->sin_port = platform::htons(port);
            } else if (found->ai_family == platform::AF_INET6) {
                reinterpret_cast<platform::SOCKADDR_IN6*>(address)->sin6_port =
                    platform::htons(port);
            }
        }
    }
    // Reached whether or not the record fitted, so the list is freed on both outcomes.
    library.freeaddrinfo(found);
    return parsed;
}

int SocketTypeFromProtocol(int protocol) {
    switch (protocol) {
        case platform::IPPROTO_TCP:
            return platform::SOCK_STREAM;
        case platform::IPPROTO_UDP:
            return platform::SOCK_DGRAM;
        default:
            // As a getaddrinfo hint, 0 leaves the socket type open.
            return 0;
    }
}

bool IsIpv6Available() {
    // Every lookup asks: a socket made once answers for the rest of the run (a failed probe,
    // which may be for want of descriptors, is tried again).
    static std::atomic<bool> available{false};
    // Relaxed order is enough because the flag guards no other data; two threads may both probe,
    // and both would store true.
    if (available.load(std::memory_order_relaxed)) {
        return true;
    }
    const platform::SOCKET probe = platform::socket(platform::AF_INET6, platform::SOCK_STREAM, 0);
    if (probe == platform::INVALID_SOCKET) {
        return false;
    }
    platform::closesocket(probe);
    available.store(true, std::memory_order_relaxed);
    return true;
}

}  // namespace net
