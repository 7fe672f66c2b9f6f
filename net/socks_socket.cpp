// The SOCKS socket: its settings, the destination checks, and the delivery of the
// handshake's outcomes by mode.
#include "net/socks_socket.h"

#include <cstring>

#include "foundation/messages.h"
#include "net/proxy_command.h"
#include "net/socket_dpc.h"

namespace net {
namespace {

constexpr int kMaxCredentialBytes = 255;

// The SOCKS5 sub-negotiation gives each text one length byte, hence the limit of 255; empty texts
// and texts with line breaks or NULs are turned down as well.
bool IsUsableCredential(const YString& text) {
    return !text.IsEmpty() && text.GetLength() <= kMaxCredentialBytes && !HasLineBreakOrNul(text);
}

// The destination from a socket address: false when it is neither IPv4 nor IPv6.
bool DestinationFromAddress(IInternetAddress* address, SocksDestination& destination) {
    const BYTE* raw = nullptr;
    int length = 0;
    // The length is checked before anything is written: 16 bytes are all the destination's array
    // holds. On failure the old destination stays as it was.
    if (address == nullptr || !address->GetRawAddress(&raw, &length) ||
        (length != 4 && length != 16)) {
        return false;
    }
    // Starts from an empty destination, so a name left by an earlier attempt does not linger
    // beside the address.
    destination = SocksDestination{};
    std::memcpy(destination.address.data(), raw, length);
    destination.addressLength = length;
    destination.port = address->GetPort();
    return true;
}

}  // namespace

YSocksSocket::YSocksSocket(IFirewallUI* firewall, ISocket* inner,
                           std::chrono::milliseconds handshakeTimeout)
    : YProxySocket(inner, handshakeTimeout) {
    proxyHost_ = firewall->GetFirewallHostname();
    proxyPort_ = firewall->GetFirewallPort();
    const YUnicodeString type = firewall->GetFirewallType();
    // The type is compared without regard to case. A type that matches neither text leaves kind_
    // at its initial value.
    if (type.CompareNoCase(u"SOCKSv4") == 0) {
        kind_ = SocksKind::Socks4;
    } else if (type.CompareNoCase(u"SOCKSv5_USERPASS") == 0) {
        kind_ = SocksKind::Socks5UserPass;
    }
    if (kind_ == SocksKind::Socks5UserPass) {
        YStringI user;
        YStringI password;
        firewall->GetFirewallUsername(&user);
        firewall->GetFirewallPassword(&password);
        user_.MakeSecure();
        password_.MakeSecure();
        user_ = user.GetString();
        password_ = password.GetString();
        if (!IsUsableCredential(user_) || !IsUsableCredential(password_)) {
            // A constructor has no result to return, so the error is kept, and Create, Connect,
            // ConnectByName and Bind report it.
            configError_ = YRK_E_SOCKS5_INVALID_CREDENTIALS;
        }
    }
}

DWORD YSocksSocket::RefusedError(bool) const {
    return YRK_E_NOT_CONNECTED;
}

// The address is not used: the proxy's side decides the local address. What can fail here is the
// configuration read by the constructor.
DWORD YSocksSocket::Create(IInternetAddress*) {
    return configError_;
}

// Nothing to do, since the bind request already has the proxy listen; the backlog has no
// counterpart in SOCKS.
DWORD YSocksSocket::Listen(int) {
    return 0;
}

// The caller learns of the error twice, as the return value and through the deferred call with its
// cookie.
DWORD YSocksSocket::Refuse(DWORD cookie, DWORD error) {
    Defer<YOnConnectSocketDpc>(cookie, error);
    return error;
}

// The order sets which error wins: a handshake under way comes before a bad configuration, and
// that before an unfit destination.
DWORD YSocksSocket::CheckDestination() const {
    if (IsStarted()) {
        return platform::WSAEALREADY;
    }
    if (configError_ != 0) {
        return configError_;
    }
    // A SOCKS4 request has four address bytes, so IPv6 cannot be sent. The name limit below is
    // that of the SOCKS5 length byte, applied to each kind.
    if (kind_ == SocksKind::Socks4 && destination_.addressLength == 16) {
        return platform::WSAEAFNOSUPPORT;
    }
    if (destination_.addressLength == 0 && destination_.name.GetLength() > 255) {
        return platform::WSAENAMETOOLONG;
    }
    return 0;
}

DWORD YSocksSocket::Start(DWORD cookie, bool bind) {
    if (const DWORD error = CheckDestination(); error != 0) {
        return error;
    }
    {
        // The mode is set before the handshake starts, because HandshakeEnded reads it to choose
        // between the connect, bind and accept outcomes.
        YLock lock(lock_.Get());
        bindMode_ = bind;
    }
    auto negotiator =
        std::make_unique<YSocksNegotiator>(kind_, bind, destination_, user_, password_);
    // Ownership moves into StartHandshake on the next line, so the plain pointer is taken first.
    // HandshakeBound and HandshakeEnded read the reply addresses through it.
    negotiator_ = negotiator.get();
    return StartHandshake(cookie, std::move(negotiator), proxyHost_, proxyPort_)
               ? 0
               : platform::WSAEALREADY;
}

DWORD YSocksSocket::Connect(DWORD cookie, IInternetAddress* address) {
    // Tested before destination_ is written, so a second call does not replace the destination of
    // the first.
    if (IsStarted()) {
        return Refuse(cookie, platform::WSAEALREADY);
    }
    if (!DestinationFromAddress(address, destination_)) {
        return Refuse(cookie, platform::WSAEAFNOSUPPORT);
    }
    const DWORD error = Start(cookie, false);
    return error != 0 ? Refuse(cookie, error) : 0;
}

DWORD YSocksSocket::ConnectByName(DWORD cookie, const char* host, platform::WORD port,
                                  IHostnameResolverSink*) {
    if (IsStarted()) {
        return Refuse(cookie, platform::WSAEALREADY);
    }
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
    const DWORD error = Start(cookie, false);
    return error != 0 ? Refuse(cookie, error) : 0;
}

// The address is the one the request names to the proxy, not a local one to bind to. A failure is
// delivered to the bind sink before this returns; success returns WSA_IO_PENDING, with OnBind to
// follow.
DWORD YSocksSocket::Bind(DWORD cookie, IInternetAddress* address) {
    DWORD error = platform::WSAEALREADY;
    if (!IsStarted()) {
        error = DestinationFromAddress(address, destination_) ? Start(cookie, true)
                                                              : platform::WSAEAFNOSUPPORT;
    }
    if (error != 0) {
        DeliverBind(cookie, error);
        return error;
    }
    return platform::WSA_IO_PENDING;
}

// The accept and the proxy's second reply may come in either order. Whichever is second sees the
// other's flag under the lock and delivers. The socket passed in is not used, as this one becomes
// the connection.
DWORD YSocksSocket::Accept(DWORD cookie, ISocket*) {
    bool deliver = false;
    {
        YLock lock(lock_.Get());
        acceptCalled_ = true;
        acceptCookie_ = cookie;
        deliver = peerReplied_;
    }
    if (deliver) {
        DeliverAccept();
    }
    return 0;
}

// Unavailable until the handshake has given a peer, and after a SOCKS5 connect by name as well.
// The reference is added under the lock, so the object cannot be replaced in between.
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

void YSocksSocket::HandshakeBound(DWORD cookie) {
    {
        YLock lock(lock_.Get());
        // The proxy's listening address is stored before OnBind, so the sink can already ask for
        // it and pass it to the peer.
        local_ = negotiator_->GetLocalAddress();
        bound_ = true;
    }
    DeliverBind(cookie, 0);
}

void YSocksSocket::HandshakeEnded(DWORD cookie, DWORD error) {
    bool bindMode = false;
    bool bound = false;
    bool deliverAccept = false;
    {
        YLock lock(lock_.Get());
        bindMode = bindMode_;
        bound = bound_;
        if (error == 0) {
            // For a bind, HandshakeBound has already stored the local address, so the second reply
            // adds just the peer.
            if (!bindMode) {
                local_ = negotiator_->GetLocalAddress();
            }
            peer_ = negotiator_->GetPeerAddress();
        }
        // After a reported bind, success and failure alike belong to the accept. The result is
        // kept until Accept is called, or delivered below if it was called already.
        if (bindMode && bound) {
            bindResult_ = error;
            peerReplied_ = true;
            deliverAccept = acceptCalled_;
        }
    }
    if (!bindMode) {
        DeliverConnect(cookie, error);
    } else if (!bound) {
        DeliverBind(cookie, error);
    } else if (deliverAccept) {
        DeliverAccept();
    }
}

void YSocksSocket::DeliverBind(DWORD cookie, DWORD error) {
    // The bind sink is the listen sink's face, else the caller's sink's.
    YUnknownPointer<IListenSocketSink> listen = ListenSink();
    // Both pointers live to the end of the method: `sink` is a plain pointer into one of the two
    // objects, and their references keep it valid during the call.
    YUnknownPointer<ISocketSink> caller = CallerSink();
    IBindSocketSink* sink = dynamic_cast<IBindSocketSink*>(listen.Get());
    if (sink == nullptr) {
        sink = dynamic_cast<IBindSocketSink*>(caller.Get());
    }
    if (sink != nullptr) {
        sink->OnBind(cookie, error);
    }
}

void YSocksSocket::DeliverAccept() {
    YUnknownPointer<IInternetAddress> local;
    YUnknownPointer<IInternetAddress> peer;
    DWORD cookie = 0;
    DWORD result = 0;
    {
        YLock lock(lock_.Get());
        // Accept and HandshakeEnded can both get here; the flag lets the first through and turns
        // the second away.
        if (acceptDelivered_) {
            return;
        }
        acceptDelivered_ = true;
        cookie = acceptCookie_;
        result = bindResult_;
        // The addresses are copied under the lock so that OnAccept can run without it, which lets
        // the sink call back into this socket.
        local = local_;
        peer = peer_;
    }
    YUnknownPointer<IListenSocketSink> sink = ListenSink();
    if (!sink.IsValid()) {
        return;
    }
    if (result != 0) {
        sink->OnAccept(cookie, result, nullptr, nullptr, nullptr);
    } else {
        sink->OnAccept(cookie, 0, this, local.Get(), peer.Get());
    }
}

}  // namespace net
