// The IPv4 and IPv6 address classes.
#include "net/internet_address.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "net/winsock_startup.h"

namespace net {
namespace {

using platform::SOCKADDR_IN;
using platform::SOCKADDR_IN6;

// Keeps an endpoint inside the system's own socket record, so it can be handed to socket calls
// without conversion. The overloads of PortField and AddressField let the shared template reach
// the fields of either record type. The template's setters for resolver nodes and host:port text
// do the common checks, then call the family's SetFromSockaddr or SetFromText. These share valid_,
// which the getters of raw bytes, socket records and text test before they give anything out. The
// port stays in network order in the record and is converted only in SetPort and GetPort.
WORD& PortField(SOCKADDR_IN& record) {
    return record.sin_port;
}
WORD& PortField(SOCKADDR_IN6& record) {
    return record.sin6_port;
}
BYTE* AddressField(SOCKADDR_IN& record) {
    return reinterpret_cast<BYTE*>(&record.sin_addr);
}
BYTE* AddressField(SOCKADDR_IN6& record) {
    return record.sin6_addr.u.Byte;
}

}  // namespace

template <class Record, int kFamily, int kBytes>
YAddressBase<Record, kFamily, kBytes>::YAddressBase() {
    // The family field sits at the same place in both record types, so it can be written through
    // the generic one. The rest of the record is zero and valid_ starts true: a new object is the
    // any-address with port 0.
    reinterpret_cast<platform::SOCKADDR&>(record_).sa_family = kFamily;
}

template <class Record, int kFamily, int kBytes>
BYTE* YAddressBase<Record, kFamily, kBytes>::Raw() {
    return AddressField(record_);
}

template <class Record, int kFamily, int kBytes>
const BYTE* YAddressBase<Record, kFamily, kBytes>::Raw() const {
    // The cast only reaches the non-const overload; nothing is written through it.
    return AddressField(const_cast<Record&>(record_));
}

template <class Record, int kFamily, int kBytes>
bool YAddressBase<Record, kFamily, kBytes>::MatchesPrefix(const IInternetAddress* other,
                                                          int bits) const {
    // The cast gives null for a null argument and for the other family, so an IPv4 address does
    // not match its IPv4-mapped IPv6 form.
    const auto* same = dynamic_cast<const YAddressBase*>(other);
    if (same == nullptr || !same->valid_ || !valid_) {
        return false;
    }
    // Port 0 matches every port, so equality is not transitive: port 80 equals 0 and 0 equals 443,
    // but 80 does not equal 443. Do not build an ordering or a hash key on it.
    if (GetPort() != 0 && same->GetPort() != 0 && GetPort() != same->GetPort()) {
        return false;
    }
    // With 0 bits or fewer the loop below compares nothing, and two valid addresses of one family
    // match if their ports allow it.
    bits = std::clamp(bits, 0, kBytes * 8);
    const BYTE* mine = Raw();
    const BYTE* theirs = same->Raw();
    for (int i = 0; bits > 0; ++i, bits -= 8) {
        const BYTE mask = bits >= 8 ? 0xFF : static_cast<BYTE>(0xFF << (8 - bits));
        if ((mine[i] & mask) != (theirs[i] & mask)) {
            return false;
        }
    }
    return true;
}

template <class Record, int kFamily, int kBytes>
bool YAddressBase<Record, kFamily, kBytes>::Equals(const IInternetAddress* other) const {
    return MatchesPrefix(other, kBytes * 8);
}

template <class Record, int kFamily, int kBytes>
bool YAddressBase<Record, kFamily, kBytes>::IsAny() const {
    const BYTE* bytes = Raw();
    return valid_ && std::all_of(bytes, bytes + kBytes, [](BYTE b) { return b == 0; });
}

template <class Record, int kFamily, int kBytes>
bool YAddressBase<Record, kFamily, kBytes>::SetFromAddrinfo(const platform::ADDRINFOA* node) {
    valid_ = false;
    if (node == nullptr || node->ai_family != kFamily || node->ai_addr == nullptr) {
        return false;
    }
    // Stored before the address is checked, so they change even when SetFromSockaddr then refuses
    // the record.
    socketType_ = node->ai_socktype;
    protocol_ = node->ai_protocol;
    return this->SetFromSockaddr(node->ai_addr, static_cast<int>(node->ai_addrlen));
}

template <class Record, int kFamily, int kBytes>
bool YAddressBase<Record, kFamily, kBytes>::SetFromHostPortText(const char* text) {
    // Cleared here because a failed split returns before SetFromText can do it.
    valid_ = false;
    YString host;
    WORD port = 0;
    return SplitHostPort(text, host, port) && this->SetFromText(host, port);
}

template <class Record, int kFamily, int kBytes>
WORD YAddressBase<Record, kFamily, kBytes>::SetPort(WORD port) {
    // Leaves valid_ alone: setting a port does not make an invalid address valid.
    PortField(record_) = platform::htons(port);
    return port;
}

template <class Record, int kFamily, int kBytes>
WORD YAddressBase<Record, kFamily, kBytes>::GetPort() const {
    return platform::ntohs(PortField(const_cast<Record&>(record_)));
}

template <class Record, int kFamily, int kBytes>
bool YAddressBase<Record, kFamily, kBytes>::SetRawAddress(const BYTE* bytes, int length) {
    valid_ = false;
    if (bytes == nullptr || length != kBytes) {
        return false;
    }
    // Only the address bytes change; the port, and for IPv6 the flow and scope, keep their earlier
    // values.
    std::memcpy(Raw(), bytes, kBytes);
    return valid_ = true;
}

template <class Record, int kFamily, int kBytes>
bool YAddressBase<Record, kFamily, kBytes>::GetRawAddress(const BYTE** bytes, int* length) const {
    // The caller gets a pointer into record_, not a copy: it lasts only as long as this object,
    // and later setters change what it shows. On failure the outputs are not written.
    if (!valid_ || bytes == nullptr || length == nullptr) {
        return false;
    }
    *bytes = Raw();
    *length = kBytes;
    return true;
}

template <class Record, int kFamily, int kBytes>
bool YAddressBase<Record, kFamily, kBytes>::GetSockaddr(const platform::SOCKADDR** address,
                                                        int* length) const {
    if (!valid_ || address == nullptr || length == nullptr) {
        return false;
    }
    *address = reinterpret_cast<const platform::SOCKADDR*>(&record_);
    *length = sizeof(Record);
    return true;
}

template <class Record, int kFamily, int kBytes>
YString YAddressBase<Record, kFamily, kBytes>::GetAddressText(bool withPort) const {
    YString text;
    // The result can be ignored because ToString empties the text before it can fail.
    this->ToString(text, withPort);
    return text;
}

// The template's bodies are visible only in this file, so other files link against these two
// instantiations; another family would need its own line here.
template class YAddressBase<SOCKADDR_IN, platform::AF_INET, 4>;
template class YAddressBase<SOCKADDR_IN6, platform::AF_INET6, 16>;

// --- IPv4

bool YAddressIPv4::IsLoopback() const {
    return valid_ && Raw()[0] == 127;
}

bool YAddressIPv4::SetFromSockaddr(const platform::SOCKADDR* address, int length) {
    valid_ = false;
    if (address == nullptr || length < static_cast<int>(sizeof(SOCKADDR_IN)) ||
        address->sa_family != platform::AF_INET) {
        return false;
    }
    const auto& source = *reinterpret_cast<const SOCKADDR_IN*>(address);
    record_.sin_addr = source.sin_addr;
    record_.sin_port = source.sin_port;
    return valid_ = true;
}

bool YAddressIPv4::SetFromHostent(const platform::HOSTENT* entry, int index, WORD port) {
    valid_ = false;
    if (entry == nullptr || entry->h_addrtype != platform::AF_INET || entry->h_length != 4 ||
        index < 0 || entry->h_addr_list == nullptr) {
        return false;
    }
    // The list ends with a null entry and carries no count, so it is walked up to the index: with
    // two entries, index 5 stops at entry 2 instead of reading past the end.
    for (int i = 0; i <= index; ++i) {
        if (entry->h_addr_list[i] == nullptr) {
            return false;
        }
    }
    std::memcpy(Raw(), entry->h_addr_list[index], 4);
    SetPort(port);
    return valid_ = true;
}

bool YAddressIPv4::SetFromText(const char* host, WORD port) {
    valid_ = false;
    const platform::ULONG address = platform::inet_addr(host);
    if (address == platform::INADDR_NONE) {
        return false;
    }
    // Already in network order, so it is stored without conversion.
    record_.sin_addr.s_addr = address;
    SetPort(port);
    return valid_ = true;
}

bool YAddressIPv4::ToString(YString& text, bool withPort) const {
    text.Empty();
    if (!valid_) {
        return false;
    }
    const BYTE* b = Raw();
    std::string dotted = std::to_string(b[0]) + "." + std::to_string(b[1]) + "." +
                         std::to_string(b[2]) + "." + std::to_string(b[3]);
    if (withPort) {
        dotted += ":" + std::to_string(GetPort());
    }
    text = dotted.c_str();
    return true;
}

// --- IPv6

bool YAddressIPv6::IsLoopback() const {
    static constexpr BYTE kLoopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    return valid_ && std::memcmp(Raw(), kLoopback, 16) == 0;
}

bool YAddressIPv6::SetFromSockaddr(const platform::SOCKADDR* address, int length) {
    valid_ = false;
    // At least through the address; the scope identifier may be missing.
    constexpr int kMinimum = offsetof(SOCKADDR_IN6, sin6_scope_id);
    if (address == nullptr || length < kMinimum || address->sa_family != platform::AF_INET6) {
        return false;
    }
    // Zeroed first, so a source that stops before the scope identifier leaves 0 there and not the
    // previous address's zone.
    record_ = SOCKADDR_IN6{};
    // The limit keeps a larger source buffer, such as a general storage record, from overrunning
    // record_.
    std::memcpy(&record_, address,
                static_cast<size_t>(std::min<int>(length, sizeof(SOCKADDR_IN6))));
    return valid_ = true;
}

bool YAddressIPv6::SetFromText(const char* host, WORD port) {
    valid_ = false;
    const YSocketLibrary& library = SocketLibrary();
    if (host == nullptr || library.getaddrinfo == nullptr || library.freeaddrinfo == nullptr) {
        return false;
    }
    // Numeric only: a name would be looked up, blocking, on the calling thread.
    platform::ADDRINFOA hints{};
    hints.ai_flags = AI_NUMERICHOST;
    platform::ADDRINFOA* found = nullptr;
    if (library.getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr) {
        return false;
    }
    // The hints name no family, so IPv4 text can be parsed as well; SetFromAddrinfo then refuses
    // the node for its family. It copies what it needs, so the list can be freed right after.
    const bool set = SetFromAddrinfo(found);
    library.freeaddrinfo(found);
    if (set) {
        // The lookup was given no service, so the port has to be set separately.
        SetPort(port);
    }
    return set;
}

bool YAddressIPv6::ToString(YString& text, bool withPort) const {
    text.Empty();
    const YSocketLibrary& library = SocketLibrary();
    if (!valid_ || library.getnameinfo == nullptr) {
        return false;
    }
    SOCKADDR_IN6 copy = record_;
    // Cleared in a copy so that the text carries no zone suffix: fe80::1%4 reads fe80::1. The
    // stored scope stays usable for connecting.
    copy.sin6_flowinfo = 0;
    copy.sin6_scope_id = 0;
    char host[platform::NI_MAXHOST];
    char service[platform::NI_MAXSERV];
    const int flags = platform::NI_NUMERICHOST | (withPort ? platform::NI_NUMERICSERV : 0);
    if (library.getnameinfo(reinterpret_cast<const platform::SOCKADDR*>(&copy), sizeof(copy), host,
                            sizeof(host), withPort ? service : nullptr,
                            withPort ? sizeof(service) : 0, flags) != 0) {
        return false;
    }
    if (!withPort) {
        text = host;
        return true;
    }
    text = (std::string("[") + host + "]:" + service).c_str();
    return true;
}

}  // namespace net
