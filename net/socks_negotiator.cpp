// The SOCKS handshake: the requests in order, reply collection, and each reply's check.
#include "net/socks_negotiator.h"

#include <algorithm>

#include "foundation/messages.h"

namespace net {
namespace {

// The destination's address from a lookup result, keeping the port; false when none.
bool TakeAddress(IInternetAddress* address, SocksDestination& destination) {
    // An address that is missing or not four bytes long leaves the destination untouched. On
    // success addressLength goes from 0 to 4, which also lets HandleReply build the peer address
    // later.
    const BYTE* raw = nullptr;
    int length = 0;
    if (address == nullptr || !address->GetRawAddress(&raw, &length) || length != 4) {
        return false;
    }
    std::copy(raw, raw + length, destination.address.begin());
    destination.addressLength = length;
    return true;
}

}  // namespace

YSocksNegotiator::YSocksNegotiator(SocksKind kind, bool bind, const SocksDestination& destination,
                                   const YString& user, const YString& password)
    : kind_(kind), bind_(bind), destination_(destination) {
    // MakeSecure runs before the assignments, so both strings are already in that mode when the
    // credentials arrive.
    user_.MakeSecure();
    password_.MakeSecure();
    user_ = user;
    password_ = password;
}

// One message id serves all three kinds, version 4 included.
DWORD YSocksNegotiator::HandshakeTimedOut() const {
    return YRK_E_SOCKS5_TIMED_OUT;
}

// Works by exclusion: a state added to the enum counts as awaiting a reply, and so keeps Process
// reading, unless it is listed here.
bool YSocksNegotiator::IsAwaitingReply() const {
    return state_ != State::Idle && state_ != State::Passing && state_ != State::Failed;
}

// The first call sends the opening request and reads nothing; later calls feed input to the
// collector until a reply is whole. A partial reply stays in the collector, so the next call goes
// on where this one stopped.
void YSocksNegotiator::Process(YProxyExchange& exchange) {
    if (state_ == State::Idle) {
        if (kind_ == SocksKind::Socks4) {
            SendSocks4Request(exchange);
        } else {
            const auto bytes = BuildSocks5MethodSelection(kind_ == SocksKind::Socks5UserPass);
            Send(exchange, bytes.data(), static_cast<DWORD>(bytes.size()), State::AwaitingMethod,
                 SocksReplyForm::Socks5Short);
        }
        return;
    }
    // The state is tested again after each reply. Two 8-byte SOCKS4 bind replies in one 16-byte
    // read are handled in two rounds, while after a connect reply the state is Passing and the
    // bytes behind it stay in the exchange.
    while (IsAwaitingReply() && exchange.GetInputLength() > 0) {
        exchange.Consume(collector_.Feed(exchange.GetInput(), exchange.GetInputLength()));
        if (!collector_.IsComplete()) {
            return;
        }
        HandleReply(exchange);
    }
}

void YSocksNegotiator::Send(YProxyExchange& exchange, const void* bytes, DWORD length, State state,
                            SocksReplyForm form, bool secret) {
    // The collector and state are made ready before the bytes go out, so the next input is
    // measured against the new reply's form.
    collector_.Reset(form);
    state_ = state;
    exchange.Send(bytes, length, secret);
}

// A destination that already has an address skips the lookup. The request has room for four
// address bytes, so an IPv6 destination has to be refused before the handshake starts.
void YSocksNegotiator::SendSocks4Request(YProxyExchange& exchange) {
    if (destination_.addressLength == 0) {
        // SOCKS4 names IPv4 addresses only: the name is looked up here.
        platform::ADDRINFOA hints{};
        hints.ai_family = platform::AF_INET;
        hints.ai_socktype = platform::SOCK_STREAM;
        platform::ADDRINFOA* found = nullptr;
        // This call blocks until the lookup ends. No service is passed: the port comes from the
        // destination.
        const int code = platform::getaddrinfo(destination_.name, nullptr, &hints, &found);
        YUnknownPointer<IInternetAddress> address;
        if (code == 0 && found != nullptr) {
            address.Attach(CreateAddressFromAddrinfo(found));
        }
        if (found != nullptr) {
            platform::freeaddrinfo(found);
        }
        // A lookup can succeed and still give no usable IPv4 address; its code is then 0, so a
        // host-not-found error takes its place.
        if (!TakeAddress(address.Get(), destination_)) {
            Fail(exchange, code != 0 ? static_cast<DWORD>(code) : platform::WSAHOST_NOT_FOUND);
            return;
        }
    }
    const auto bytes = BuildSocks4Request(bind_, destination_);
    Send(exchange, bytes.data(), static_cast<DWORD>(bytes.size()),
         bind_ ? State::AwaitingBind : State::AwaitingConnect, SocksReplyForm::Socks4);
}

void YSocksNegotiator::SendSocks5Request(YProxyExchange& exchange) {
    const auto bytes = BuildSocks5Request(bind_, destination_);
    Send(exchange, bytes.data(), static_cast<DWORD>(bytes.size()),
         bind_ ? State::AwaitingBind : State::AwaitingConnect, SocksReplyForm::Socks5);
}

// Serves both two-byte replies. CheckSocks5AuthReply has no say in withCredentials, so after
// accepted credentials it is still false and the connect or bind request follows. A method reply
// of 5, 2 leads to the credentials instead, or to a failure when the kind is Socks5.
void YSocksNegotiator::HandleNegotiationReply(YProxyExchange& exchange) {
    const BYTE* reply = collector_.GetData();
    bool withCredentials = false;
    DWORD error = state_ == State::AwaitingMethod ? CheckSocks5MethodReply(reply, withCredentials)
                                                  : CheckSocks5AuthReply(reply);
    if (error == 0 && withCredentials && kind_ != SocksKind::Socks5UserPass) {
        error = YRK_E_SOCKS5_AUTH_METHOD_REJECTED;  // a method the client did not offer
    }
    if (error == 0 && exchange.GetInputLength() > 0) {
        error = YRK_E_SOCKS_REPLY_TOO_LONG;  // nothing may come before the next request
    }
    if (error != 0) {
        Fail(exchange, error);
    } else if (withCredentials) {
        const YString bytes = BuildSocks5Credentials(user_, password_);
        // The last argument marks these bytes as secret for the exchange; the other requests leave
        // it false.
        Send(exchange, static_cast<const char*>(bytes), static_cast<DWORD>(bytes.GetLength()),
             State::AwaitingAuth, SocksReplyForm::Socks5Short, true);
    } else {
        SendSocks5Request(exchange);
    }
}

void YSocksNegotiator::HandleReply(YProxyExchange& exchange) {
    if (state_ == State::AwaitingMethod || state_ == State::AwaitingAuth) {
        HandleNegotiationReply(exchange);
        return;
    }
    // Stays null if no address object could be made, which does not fail the handshake: the
    // getters then return null.
    YUnknownPointer<IInternetAddress> bound;
    const BYTE* reply = collector_.GetData();
    const DWORD error =
        kind_ == SocksKind::Socks4
            ? CheckSocks4Reply(reply, bound.ReleaseAndGetAddress())
            : CheckSocks5Reply(reply, collector_.GetLength(), bound.ReleaseAndGetAddress());
    if (error != 0) {
        Fail(exchange, error);
        return;
    }
    switch (state_) {
        case State::AwaitingConnect:
            local_ = bound;
            // A connect reply does not name the peer, so it is taken from the destination. With
            // SOCKS5 and a host name there is no address to take, and peer_ stays null; with
            // SOCKS4 the lookup has filled one in.
            if (destination_.addressLength != 0) {
                peer_.Attach(CreateAddress(destination_.addressLength == 4 ? platform::AF_INET
                                                                           : platform::AF_INET6));
                if (peer_.IsValid()) {
                    peer_->SetRawAddress(destination_.address.data(), destination_.addressLength);
                    peer_->SetPort(destination_.port);
                }
            }
            state_ = State::Passing;
            exchange.Finish();
            break;
        case State::AwaitingBind:
            local_ = bound;
            // The collector still counts the first reply as complete. It must be emptied, and the
            // state moved on, before Process loops or is called again for the second reply.
            collector_.Reset(kind_ == SocksKind::Socks4 ? SocksReplyForm::Socks4
                                                        : SocksReplyForm::Socks5);
            state_ = State::AwaitingPeer;
            exchange.Bound();
            break;
        default:  // AwaitingPeer
            peer_ = bound;
            state_ = State::Passing;
            exchange.Finish();
            break;
    }
}

// Failed is set before the exchange is told, and it also ends the loop in Process, so input left
// over is not parsed.
void YSocksNegotiator::Fail(YProxyExchange& exchange, DWORD error) {
    state_ = State::Failed;
    exchange.Fail(error != 0 ? error : YRK_E_SOCKS_CONNECT_FAILED);
}

}  // namespace net
