// The SOCKS socket's operations and its handshake.
#include "net/socks_socket.h"

#include <cstring>

#include "foundation/basic_buffer.h"
#include "foundation/messages.h"
#include "net/proxy_command.h"
#include "net/socket_dpc.h"

namespace net {
namespace {

constexpr DWORD kSocksReadSize = 1024;
constexpr int kMaxCredentialBytes = 255;

bool IsUsableCredential(const YString& text) {
    return !text.IsEmpty() && text.GetLength() <= kMaxCredentialBytes && !HasLineBreakOrNul(text);
}

// The destination from a socket address: false when it is neither IPv4 nor IPv6.
bool DestinationFromAddress(IInternetAddress* address, SocksDestination& destination) {
    const BYTE* raw = nullptr;
    int length = 0;
    if (address == nullptr || !address->GetRawAddress(&raw, &length) ||
        (length != 4 && length != 16)) {
        return false;
    }
    destination = SocksDestination{};
    std::memcpy(destination.address.data(), raw, length);
    destination.addressLength = length;
    destination.port = address->GetPort();
    return true;
}

}  // namespace

YSocksSocket::YSocksSocket(IFirewallUI* firewall, ISocket* inner) : YProxySocket(inner) {
    proxyHost_ = firewall->GetFirewallHostname();
    proxyPort_ = firewall->GetFirewallPort();
    const YUnicodeString type = firewall->GetFirewallType();
    if (type.CompareNoCase(u"SOCKSv4") == 0) {
        kind_ = kSocks4;
    } else if (type.CompareNoCase(u"SOCKSv5_USERPASS") == 0) {
        kind_ = kSocks5UserPass;
    }
    if (kind_ == kSocks5UserPass) {
        YStringI user;
        YStringI password;
        firewall->GetFirewallUsername(&user);
        firewall->GetFirewallPassword(&password);
        user_.MakeSecure();
        password_.MakeSecure();
        user_ = user.GetString();
        password_ = password.GetString();
        if (!IsUsableCredential(user_) || !IsUsableCredential(password_)) {
            configError_ = YRK_E_SOCKS5_INVALID_CREDENTIALS;
        }
    }
}

DWORD YSocksSocket::RefusedError(bool) const {
    return YRK_E_NOT_CONNECTED;
}

DWORD YSocksSocket::Create(IInternetAddress*) {
    return configError_;
}

DWORD YSocksSocket::Listen(int) {
    return 0;
}

DWORD YSocksSocket::Refuse(DWORD cookie, DWORD error) {
    Defer<YOnConnectSocketDpc>(cookie, error);
    return error;
}

DWORD YSocksSocket::CheckDestination() const {
    if (configError_ != 0) {
        return configError_;
    }
    if (kind_ == kSocks4 && destination_.addressLength == 16) {
        return platform::WSAEAFNOSUPPORT;
    }
    if (destination_.addressLength == 0 && destination_.name.GetLength() > 255) {
        return platform::WSAENAMETOOLONG;
    }
    return 0;
}

DWORD YSocksSocket::Connect(DWORD cookie, IInternetAddress* address) {
    if (!DestinationFromAddress(address, destination_)) {
        return Refuse(cookie, platform::WSAEAFNOSUPPORT);
    }
    if (const DWORD error = CheckDestination(); error != 0) {
        return Refuse(cookie, error);
    }
    Start(cookie, false);
    return 0;
}

DWORD YSocksSocket::ConnectByName(DWORD cookie, const char* host, platform::WORD port,
                                  IHostnameResolverSink*) {
    if (configError_ != 0) {
        return Refuse(cookie, configError_);
    }
    if (!IsSafeProxyHost(host)) {
        return Refuse(cookie, platform::WSAEINVAL);
    }
    platform::SOCKADDR_STORAGE numeric{};
    int length = sizeof(numeric);
    YUnknownPointer<IInternetAddress> address;
    if (ParseNumericSockaddr(host, port, reinterpret_cast<platform::SOCKADDR*>(&numeric),
                             &length)) {
        address.Attach(
            CreateAddressFromSockaddr(reinterpret_cast<platform::SOCKADDR*>(&numeric), length));
    }
    if (!DestinationFromAddress(address.Get(), destination_)) {
        destination_ = SocksDestination{};
        destination_.name = host;
        destination_.port = port;
    }
    if (const DWORD error = CheckDestination(); error != 0) {
        return Refuse(cookie, error);
    }
    Start(cookie, false);
    return 0;
}

DWORD YSocksSocket::Bind(DWORD cookie, IInternetAddress* address) {
    DWORD error = DestinationFromAddress(address, destination_) ? CheckDestination()
                                                                : platform::WSAEAFNOSUPPORT;
    if (error != 0) {
        {
            YLock lock(lock_.Get());
            cookie_ = cookie;
        }
        DeliverBind(error);
        return error;
    }
    Start(cookie, true);
    return platform::WSA_IO_PENDING;
}

DWORD YSocksSocket::Accept(DWORD cookie, ISocket*) {
    YLock lock(lock_.Get());
    acceptFlags_ |= 1;
    acceptCookie_ = cookie;
    if ((acceptFlags_ & 6) == 2) {
        lock.Unlock();
        DeliverAccept();
    }
    return 0;
}

DWORD YSocksSocket::GetPeerAddress(IInternetAddress** address) {
    YLock lock(lock_.Get());
    if (!peer_.IsValid()) {
        return YRK_E_FIREWALL_PEER_ADDRESS_UNAVAILABLE;
    }
    *address = peer_.Get();
    peer_->AddRef();
    return 0;
}

DWORD YSocksSocket::GetLocalAddress(IInternetAddress** address) {
    YLock lock(lock_.Get());
    if (!local_.IsValid()) {
        return platform::WSAENOTCONN;
    }
    *address = local_.Get();
    local_->AddRef();
    return 0;
}

void YSocksSocket::Start(DWORD cookie, bool bind) {
    {
        YLock lock(lock_.Get());
        state_.store(-1);
        bindMode_ = bind;
        cookie_ = cookie;
        acceptFlags_ = 0;
        bindResult_ = 0;
    }
    if (!InnerConnectByName(cookie, proxyHost_, proxyPort_)) {
        Fail(YRK_E_CONNECTION_ABORTED);
    }
}

void YSocksSocket::OnConnect(DWORD, DWORD error) {
    if (state_.load() != -1) {
        return;
    }
    if (error != 0) {
        Fail(error);
    } else if (kind_ == kSocks4) {
        SendSocks4Request();
    } else {
        const auto bytes = BuildSocks5MethodSelection(kind_ == kSocks5UserPass);
        Send(bytes.data(), static_cast<DWORD>(bytes.size()), kAwaitingMethod,
             SocksReplyForm::Socks5Short);
    }
}

void YSocksSocket::Send(const void* bytes, DWORD length, int state, SocksReplyForm form,
                        bool secret) {
    DWORD cookie = 0;
    {
        YLock lock(lock_.Get());
        collector_.Reset(form);
        state_.store(state);
        cookie = cookie_;
    }
    YUnknownPointer<IBuffer> reply(new YBasicBuffer(kSocksReadSize, false), true);
    if (!InnerRead(cookie, reply.Get()) || !InnerWrite(cookie, bytes, length, secret)) {
        Fail(YRK_E_NOT_CONNECTED);
    }
}

void YSocksSocket::SendSocks4Request() {
    if (destination_.addressLength == 0) {
        // SOCKS4 names IPv4 addresses only: the name is looked up here.
        platform::ADDRINFOA hints{};
        hints.ai_family = platform::AF_INET;
        hints.ai_socktype = platform::SOCK_STREAM;
        platform::ADDRINFOA* found = nullptr;
        const int code = platform::getaddrinfo(destination_.name, nullptr, &hints, &found);
        YUnknownPointer<IInternetAddress> address;
        if (code == 0 && found != nullptr) {
            address.Attach(CreateAddressFromAddrinfo(found));
        }
        if (found != nullptr) {
            platform::freeaddrinfo(found);
        }
        const WORD port = destination_.port;
        if (!DestinationFromAddress(address.Get(), destination_)) {
            Fail(code != 0 ? static_cast<DWORD>(code) : platform::WSAHOST_NOT_FOUND);
            return;
        }
        destination_.port = port;
    }
    const auto bytes = BuildSocks4Request(bindMode_, destination_);
    Send(bytes.data(), static_cast<DWORD>(bytes.size()),
         bindMode_ ? kAwaitingBind : kAwaitingConnect, SocksReplyForm::Socks4);
}

void YSocksSocket::SendSocks5Request() {
    const auto bytes = BuildSocks5Request(bindMode_, destination_);
    Send(bytes.data(), static_cast<DWORD>(bytes.size()),
         bindMode_ ? kAwaitingBind : kAwaitingConnect, SocksReplyForm::Socks5);
}

void YSocksSocket::OnRead(DWORD cookie, DWORD error, IBuffer* buffer) {
    const int state = state_.load();
    if (state == kPassing) {
        if (YUnknownPointer<ISocketSink> sink = CallerSink(); sink.IsValid()) {
            sink->OnRead(cookie, error, buffer);
        }
        return;
    }
    if (state == kFailed || state == -1) {
        return;
    }
    if (error != 0 || buffer->GetLength() == 0) {
        Fail(error != 0 ? error : YRK_E_FIREWALL_CONNECT_FAILED);
        return;
    }
    DWORD offset = 0;
    for (;;) {
        bool complete = false;
        {
            YLock lock(lock_.Get());
            offset += collector_.Feed(buffer->GetData() + offset, buffer->GetLength() - offset);
            complete = collector_.IsComplete();
        }
        if (!complete) {
            if (!InnerRead(cookie, buffer)) {
                Fail(YRK_E_CONNECTION_ABORTED);
            }
            return;
        }
        if (!HandleReply(buffer, offset)) {
            return;
        }
    }
}

void YSocksSocket::OnWrite(DWORD cookie, DWORD error, IBuffer* buffer, DWORD written) {
    const int state = state_.load();
    if (state == kPassing) {
        // After the handshake a failed write is the write's outcome only.
        if (YUnknownPointer<ISocketSink> sink = CallerSink(); sink.IsValid()) {
            sink->OnWrite(cookie, error, buffer, written);
        }
    } else if (error != 0) {
        Fail(error);
    }
}

}  // namespace net
