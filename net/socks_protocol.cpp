// SOCKS requests, reply collection and reply checks.
#include "net/socks_protocol.h"

#include <algorithm>
#include <cstring>

#include "foundation/messages.h"

namespace net {
namespace {

constexpr BYTE kSocks4ReplyLength = 8;
// Address types as they stand in the fourth byte of a SOCKS5 request or reply; they decide how
// long the address field is.
constexpr BYTE kAtypIpv4 = 1;
constexpr BYTE kAtypName = 3;
constexpr BYTE kAtypIpv6 = 4;

// High byte first, as the protocol wants: port 1080 (0x0438) becomes 4, 56.
void AppendPort(std::vector<BYTE>& bytes, WORD port) {
    bytes.push_back(static_cast<BYTE>(port >> 8));
    bytes.push_back(static_cast<BYTE>(port & 0xFF));
}

// A new address of the family from raw bytes and a port in network order.
IInternetAddress* AddressFromReply(int family, const BYTE* raw, int length, const BYTE* port) {
    // The caller owns the reference returned. Null means that no object could be made, and callers
    // pass it on as it is.
    IInternetAddress* address = CreateAddress(family);
    if (address != nullptr) {
        address->SetRawAddress(raw, length);
        address->SetPort(static_cast<WORD>((port[0] << 8) | port[1]));
    }
    return address;
}

// Hands the reference to the caller, or releases it when the caller did not ask for the address,
// so that it does not leak.
void Store(IInternetAddress** bound, IInternetAddress* address) {
    if (bound != nullptr) {
        *bound = address;
    } else if (address != nullptr) {
        address->Release();
    }
}

}  // namespace

// Old bytes stay in reply_; just the count is cleared. Needed therefore must not look at a byte
// before count_ covers it.
void YSocksReplyCollector::Reset(SocksReplyForm form) {
    form_ = form;
    count_ = 0;
}

DWORD YSocksReplyCollector::Needed() const {
    switch (form_) {
        case SocksReplyForm::Socks4:
            return kSocks4ReplyLength;
        case SocksReplyForm::Socks5Short:
            return 2;
        case SocksReplyForm::Socks5:
            break;
    }
    // The address type is the fourth byte, so four bytes are asked for before it is read. IPv4
    // then makes 4 + 4 + 2 = 10 bytes and IPv6 4 + 16 + 2 = 22.
    if (count_ < 4) {
        return 4;
    }
    if (reply_[3] == kAtypIpv4) {
        return 10;
    }
    if (reply_[3] == kAtypIpv6) {
        return 22;
    }
    // Any other type is sized like a name: the fifth byte gives the name's length, and 4 + 1 + 2
    // bytes surround it. A length of 11 makes 18 bytes, and 255 the maximum of 262.
    // CheckSocks5Reply turns unknown types down afterwards.
    return count_ < 5 ? 5 : reply_[4] + 7u;
}

DWORD YSocksReplyCollector::Feed(const BYTE* bytes, DWORD length) {
    DWORD taken = 0;
    // The needed length can grow once the address type is known, so take in steps.
    while (taken < length && !IsComplete()) {
        // Not complete means that more is needed than is held, so a step is at least one byte. A
        // 10-byte IPv4 reply in a 12-byte read is taken as 4 and then 6; the return value 10 tells
        // the caller that two bytes remain.
        const DWORD step = std::min(length - taken, Needed() - count_);
        std::memcpy(reply_.data() + count_, bytes + taken, step);
        count_ += step;
        taken += step;
    }
    return taken;
}

// Copies four address bytes whatever addressLength says, so the caller must have an IPv4 address
// in place. The result is 9 bytes long, the last being the end of the empty user id.
std::vector<BYTE> BuildSocks4Request(bool bind, const SocksDestination& destination) {
    std::vector<BYTE> bytes{4, static_cast<BYTE>(bind ? 2 : 1)};
    AppendPort(bytes, destination.port);
    bytes.insert(bytes.end(), destination.address.begin(), destination.address.begin() + 4);
    bytes.push_back(0);
    return bytes;
}

std::vector<BYTE> BuildSocks5MethodSelection(bool withCredentials) {
    // The second byte counts the methods that follow. With credentials, method 0 is still offered,
    // so the proxy may choose to go without them.
    if (withCredentials) {
        return {5, 2, 0, 2};
    }
    return {5, 1, 0};
}

// Each text follows its own length byte: user "bob" and password "secret" give 1, 3, bob, 6,
// secret, 11 bytes in all. A length above 255 would be cut by the cast and no longer match the
// text.
YString BuildSocks5Credentials(const YString& user, const YString& password) {
    YString bytes;
    bytes.MakeSecure();
    const char header[2] = {1, static_cast<char>(user.GetLength())};
    bytes.Append(header, 2);
    bytes.Append(static_cast<const char*>(user), user.GetLength());
    const char passwordLength = static_cast<char>(password.GetLength());
    bytes.Append(&passwordLength, 1);
    bytes.Append(static_cast<const char*>(password), password.GetLength());
    return bytes;
}

std::vector<BYTE> BuildSocks5Request(bool bind, const SocksDestination& destination) {
    std::vector<BYTE> bytes{5, static_cast<BYTE>(bind ? 2 : 1), 0};
    if (destination.addressLength == 4 || destination.addressLength == 16) {
        bytes.push_back(destination.addressLength == 4 ? kAtypIpv4 : kAtypIpv6);
        bytes.insert(bytes.end(), destination.address.begin(),
                     destination.address.begin() + destination.addressLength);
    } else {
        // The length has to fit in one byte, so a longer name cannot be expressed and gives an
        // empty request.
        if (destination.name.GetLength() > 255) {
            return {};
        }
        bytes.push_back(kAtypName);
        bytes.push_back(static_cast<BYTE>(destination.name.GetLength()));
        const auto* name =
            reinterpret_cast<const BYTE*>(static_cast<const char*>(destination.name));
        bytes.insert(bytes.end(), name, name + destination.name.GetLength());
    }
    AppendPort(bytes, destination.port);
    return bytes;
}

// Needs all 8 bytes: the port is at offset 2 and the address at offset 4. `bound` is written for
// code 90 alone, so it must hold a sensible value beforehand.
DWORD CheckSocks4Reply(const BYTE* reply, IInternetAddress** bound) {
    if (reply[0] != 0 && reply[0] != 4) {
        return YRK_E_SOCKS_UNEXPECTED_VERSION;
    }
    switch (reply[1]) {
        case 90:
            Store(bound, AddressFromReply(platform::AF_INET, reply + 4, 4, reply + 2));
            return 0;
        case 91:
            return YRK_E_SOCKS4_GENERAL_FAILURE;
        case 92:
            return YRK_E_SOCKS4_IDENTD_UNREACHABLE;
        case 93:
            return YRK_E_SOCKS4_USER_ID_MISMATCH;
        default:
            return YRK_E_SOCKS_CONNECT_FAILED;
    }
}

DWORD CheckSocks5MethodReply(const BYTE* reply, bool& withCredentials) {
    if (reply[0] != 5) {
        return YRK_E_SOCKS_UNEXPECTED_VERSION;
    }
    // Method 0 needs no credentials and method 2 asks for them. Any other answer, such as 255,
    // ends the handshake and leaves withCredentials as it was.
    if (reply[1] != 0 && reply[1] != 2) {
        return YRK_E_SOCKS5_AUTH_METHOD_REJECTED;
    }
    withCredentials = reply[1] == 2;
    return 0;
}

// The status byte alone decides; any value but 0 counts as rejected credentials.
DWORD CheckSocks5AuthReply(const BYTE* reply) {
    return reply[1] == 0 ? 0 : YRK_E_SOCKS5_INVALID_CREDENTIALS;
}

DWORD CheckSocks5Reply(const BYTE* reply, DWORD length, IInternetAddress** bound) {
    // Indexed by reply code minus 1, so the order matters: code 5 picks entry 4, connection
    // refused. Codes above 8 get the general failure.
    static constexpr DWORD kFailures[] = {
        YRK_E_SOCKS5_GENERAL_FAILURE,       YRK_E_SOCKS5_NOT_ALLOWED,
        YRK_E_SOCKS5_NETWORK_UNREACHABLE,   YRK_E_SOCKS5_HOST_UNREACHABLE,
        YRK_E_SOCKS5_CONNECTION_REFUSED,    YRK_E_SOCKS5_TIMED_OUT,
        YRK_E_SOCKS5_COMMAND_NOT_SUPPORTED, YRK_E_SOCKS5_ADDRESS_TYPE_NOT_SUPPORTED,
    };
    if (reply[0] != 5) {
        return YRK_E_SOCKS_UNEXPECTED_VERSION;
    }
    // A refusal is reported before the address is looked at, so its own reason reaches the caller
    // whatever address type came with it.
    if (reply[1] != 0) {
        return reply[1] <= 8 ? kFailures[reply[1] - 1] : YRK_E_SOCKS_CONNECT_FAILED;
    }
    // An IPv6 outside address is as good as an IPv4 one: the connection stands.
    if (reply[3] == kAtypIpv4 && length == 10) {
        Store(bound, AddressFromReply(platform::AF_INET, reply + 4, 4, reply + 8));
    } else if (reply[3] == kAtypIpv6 && length == 22) {
        Store(bound, AddressFromReply(platform::AF_INET6, reply + 4, 16, reply + 20));
    } else if (reply[3] == kAtypName) {
        const BYTE zero[6] = {};
        Store(bound, AddressFromReply(platform::AF_INET, zero, 4, zero + 4));
    } else {
        return YRK_E_SOCKS5_UNRECOGNIZED_ADDRESS;
    }
    return 0;
}

}  // namespace net
