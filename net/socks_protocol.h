// The bytes of the SOCKS protocols (version 4, and version 5 with the user-name/password
// method): the requests a client sends, the collection of a proxy's reply from reads of any
// size, and the checks of each reply, which give 0 or the failure's message id.
//
// Every length comes from the protocol or from a length byte of the reply, so a reply
// never grows beyond 262 bytes; bytes after a complete reply are left to the caller.
#pragma once

#include <array>
#include <vector>

#include "foundation/strings.h"
#include "net/internet_address.h"

namespace net {

using platform::BYTE;
using platform::DWORD;

// A destination as the request names it: an IPv4 or IPv6 address, else a name.
struct SocksDestination {
    std::array<BYTE, 16> address{};
    int addressLength = 0;  // 4, 16, or 0 for a name
    YString name;
    WORD port = 0;  // host order
};

// Which reply is awaited: SOCKS4 (8 bytes), a SOCKS5 method or authentication reply (2
// bytes), or a SOCKS5 request reply (sized by its address type).
enum class SocksReplyForm { Socks4, Socks5Short, Socks5 };

class YSocksReplyCollector {
public:
    static constexpr DWORD kCapacity = 1024;

    void Reset(SocksReplyForm form);
    // Takes bytes until the reply is complete; returns the count taken.
    DWORD Feed(const BYTE* bytes, DWORD length);
    bool IsComplete() const { return count_ == Needed(); }
    const BYTE* GetData() const { return reply_.data(); }
    DWORD GetLength() const { return count_; }

private:
    // The reply's length as far as the bytes so far tell.
    DWORD Needed() const;

    SocksReplyForm form_ = SocksReplyForm::Socks4;
    std::array<BYTE, kCapacity> reply_{};
    DWORD count_ = 0;
};

// VN 4, CD (1 connect, 2 bind), port, IPv4 address, an empty user id.
std::vector<BYTE> BuildSocks4Request(bool bind, const SocksDestination& destination);
// Version 5 with no authentication, and with user name/password too when asked.
std::vector<BYTE> BuildSocks5MethodSelection(bool withCredentials);
// The user-name/password sub-negotiation (secure); the caller has checked both lengths.
YString BuildSocks5Credentials(const YString& user, const YString& password);
// VER 5, CMD, RSV, ATYP 1, 4 or 3 with the destination, port. Empty when a name is longer
// than 255 bytes.
std::vector<BYTE> BuildSocks5Request(bool bind, const SocksDestination& destination);

// The checks; `bound` (when not null) receives the reply's address with a reference.
DWORD CheckSocks4Reply(const BYTE* reply, IInternetAddress** bound);
// On success `withCredentials` tells whether the proxy chose user name and password.
DWORD CheckSocks5MethodReply(const BYTE* reply, bool& withCredentials);
DWORD CheckSocks5AuthReply(const BYTE* reply);
DWORD CheckSocks5Reply(const BYTE* reply, DWORD length, IInternetAddress** bound);

}  // namespace net
