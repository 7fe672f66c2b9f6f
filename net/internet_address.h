// Internet addresses: an endpoint (IPv4 or IPv6 address and port, with the socket type and
// protocol to use with it) as a counted object, its two classes, and the functions that
// make addresses from the system's records and from text.
//
// Families are the platform's numbers (2 and 23). Every setter clears the valid flag first
// and sets it again only when it succeeded. Ports are given and returned in host order.
#pragma once

#include "foundation/counted_object.h"
#include "foundation/internet_address_interface.h"
#include "foundation/strings.h"
#include "platform/winsock_names.h"

namespace net {

using platform::BYTE;
using platform::WORD;

// The full address interface; the foundation's (which log events read) is its base.
class IInternetAddress : public ::IInternetAddress {
public:
    virtual bool IsValid() const = 0;
    // Equal after masking both addresses to their first `bits` bits (clamped to the
    // address's size); ports as in Equals.
    virtual bool MatchesPrefix(const IInternetAddress* other, int bits) const = 0;
    // The same family and address; the ports must be equal only when both are non-zero.
    // IPv6 flow and scope are not compared.
    virtual bool Equals(const IInternetAddress* other) const = 0;
    virtual bool IsAny() const = 0;
    virtual bool IsLoopback() const = 0;
    virtual bool SetFromSockaddr(const platform::SOCKADDR* address, int length) = 0;
    virtual bool SetFromAddrinfo(const platform::ADDRINFOA* node) = 0;
    // Address `index` of an IPv4 host entry, with the port.
    virtual bool SetFromHostent(const platform::HOSTENT* entry, int index, WORD port) = 0;
    // A numeric address text (never a name) and a port.
    virtual bool SetFromText(const char* host, WORD port) = 0;
    // "host", "host:port", "[v6]" or "[v6]:port" (see SplitHostPort).
    virtual bool SetFromHostPortText(const char* text) = 0;
    // Stores the port and returns it.
    virtual WORD SetPort(WORD port) = 0;
    virtual void SetSocketType(int type) = 0;
    virtual void SetProtocol(int protocol) = 0;
    virtual bool SetRawAddress(const BYTE* bytes, int length) = 0;
    // The numeric text, with the port as "a.b.c.d:port" or "[v6]:port"; empty when invalid.
    virtual bool ToString(YString& text, bool withPort) const = 0;
    virtual bool GetRawAddress(const BYTE** bytes, int* length) const = 0;
    virtual bool GetSockaddr(const platform::SOCKADDR** address, int* length) const = 0;
    virtual int GetFamily() const = 0;
    virtual int GetSocketType() const = 0;
    virtual int GetProtocol() const = 0;

protected:
    ~IInternetAddress() = default;
};

// The parts both classes share: count, valid flag, socket type and protocol.
template <class Record, int kFamily, int kBytes>
class YAddressBase : public YUnknown<IInternetAddress> {
public:
    YAddressBase();
    bool IsValid() const override { return valid_; }
    bool MatchesPrefix(const IInternetAddress* other, int bits) const override;
    bool Equals(const IInternetAddress* other) const override;
    bool IsAny() const override;
    bool SetFromAddrinfo(const platform::ADDRINFOA* node) override;
    bool SetFromHostPortText(const char* text) override;
    WORD SetPort(WORD port) override;
    void SetSocketType(int type) override { socketType_ = type; }
    void SetProtocol(int protocol) override { protocol_ = protocol; }
    bool SetRawAddress(const BYTE* bytes, int length) override;
    bool GetRawAddress(const BYTE** bytes, int* length) const override;
    WORD GetPort() const override;
    bool GetSockaddr(const platform::SOCKADDR** address, int* length) const override;
    int GetFamily() const override { return kFamily; }
    int GetSocketType() const override { return socketType_; }
    int GetProtocol() const override { return protocol_; }
    YString GetAddressText(bool withPort) const override;

protected:
    BYTE* Raw();
    const BYTE* Raw() const;

    bool valid_ = true;
    int socketType_ = platform::SOCK_STREAM;
    int protocol_ = platform::IPPROTO_TCP;
    Record record_{};
};

class YAddressIPv4 : public YAddressBase<platform::SOCKADDR_IN, platform::AF_INET, 4> {
public:
    bool IsLoopback() const override;
    bool SetFromSockaddr(const platform::SOCKADDR* address, int length) override;
    bool SetFromHostent(const platform::HOSTENT* entry, int index, WORD port) override;
    bool SetFromText(const char* host, WORD port) override;
    bool ToString(YString& text, bool withPort) const override;
};

class YAddressIPv6 : public YAddressBase<platform::SOCKADDR_IN6, platform::AF_INET6, 16> {
public:
    bool IsLoopback() const override;
    bool SetFromSockaddr(const platform::SOCKADDR* address, int length) override;
    bool SetFromHostent(const platform::HOSTENT*, int, WORD) override { return valid_ = false; }
    bool SetFromText(const char* host, WORD port) override;
    bool ToString(YString& text, bool withPort) const override;
};

// New addresses with one reference (the caller's), or null.
IInternetAddress* CreateAddress(int family);
IInternetAddress* CreateAddressFromAddrinfo(const platform::ADDRINFOA* node);
IInternetAddress* CreateAddressFromHostent(const platform::HOSTENT* entry, int index, WORD port);
IInternetAddress* CreateAddressFromSockaddr(const platform::SOCKADDR* address, int length);
IInternetAddress* CreateAddressFromNumeric(const char* host, WORD port);
IInternetAddress* CreateAddressFromText(const char* hostPort);
IInternetAddress* CreateAddressFromText(const char16_t* hostPort);

// Splits "host", "host:port", "[v6]" and "[v6]:port"; false for malformed brackets, a port
// above 65535 or a port text without digits.
bool SplitHostPort(const char* text, YString& host, WORD& port);
// "host:port", with the host in brackets when it contains ':' ("[]" for an empty host); no
// ":port" part when the port text is empty.
YUnicodeString FormatHostPort(const char16_t* host, const char16_t* port);
YUnicodeString FormatHostPort(const char16_t* host, WORD port);
YString FormatHostPort(const char* host, const char* port);
// True when the text starts with four dot-separated parts that each start with a digit.
bool IsDottedQuad(const char* text);
// A numeric host text (empty for the any-address) with the port as a socket address of
// at most *length bytes (none is written when address is null). Abbreviated IPv4 forms
// such as 10.1 are refused.
bool ParseNumericSockaddr(const char* host, WORD port, platform::SOCKADDR* address, int* length);
// 1 (stream) for TCP, 2 (datagram) for UDP, else 0.
int SocketTypeFromProtocol(int protocol);
// Whether an IPv6 stream socket can be made.
bool IsIpv6Available();

}  // namespace net
