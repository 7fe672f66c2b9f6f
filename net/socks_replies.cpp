// The SOCKS socket's handling of complete replies and the delivery of its outcomes.
#include "foundation/messages.h"
#include "net/socks_socket.h"

namespace net {

// Returns true in one case: a first bind reply succeeded and bytes from `offset` on may hold the
// second. In the other cases the reply has been dealt with here and nothing is left to parse.
bool YSocksSocket::HandleReply(IBuffer* buffer, DWORD offset) {
    // Kept in a local because FinishReply changes state_, and the bind test further down needs the
    // state in which the reply arrived.
    const int state = state_.load();
    const bool trailing = offset < buffer->GetLength();
    const BYTE* reply = collector_.GetData();
    if (state == kAwaitingMethod || state == kAwaitingAuth) {
        // Nothing may follow these replies before the next request.
        bool withCredentials = false;
        DWORD error = state == kAwaitingMethod ? CheckSocks5MethodReply(reply, withCredentials)
                                               : CheckSocks5AuthReply(reply);
        // A proxy may choose just what was offered; asking for credentials from a socket of
        // another kind is a failure.
        if (error == 0 && withCredentials && kind_ != kSocks5UserPass) {
            error = YRK_E_SOCKS5_AUTH_METHOD_REJECTED;
        }
        if (error == 0 && trailing) {
            error = YRK_E_SOCKS_REPLY_TOO_LONG;
        }
        if (error != 0) {
            Fail(error);
        } else if (withCredentials) {
            const YString bytes = BuildSocks5Credentials(user_, password_);
            Send(static_cast<const char*>(bytes), static_cast<DWORD>(bytes.GetLength()),
                 kAwaitingAuth, SocksReplyForm::Socks5Short, true);
        } else {
            SendSocks5Request();
        }
        return false;
    }
    YUnknownPointer<IInternetAddress> bound;
    const DWORD error = kind_ == kSocks4 ? CheckSocks4Reply(reply, bound.ReleaseAndGetAddress())
                                         : CheckSocks5Reply(reply, collector_.GetLength(),
                                                            bound.ReleaseAndGetAddress());
    FinishReply(state, error, bound.Get(), buffer, offset);
    // The second bind reply may follow the first in the same packet.
    if (state == kAwaitingBind && error == 0) {
        if (trailing) {
            return true;
        }
        // With nothing left over, the second reply has to be read. By now the state is
        // kAwaitingPeer, so a read that cannot start is recorded by Fail as the result of the
        // accept, not of the bind.
        if (!InnerRead(cookie_, buffer)) {
            Fail(YRK_E_CONNECTION_ABORTED);
        }
    }
    return false;
}

// Records what a reply brought, moves the state on and then tells the sink. Addresses are stored
// under the lock before any delivery, so a sink that asks for them finds them.
void YSocksSocket::FinishReply(int state, DWORD error, IInternetAddress* bound, IBuffer* buffer,
                               DWORD offset) {
    if (error != 0) {
        Fail(error);
        return;
    }
    DWORD cookie = 0;
    {
        YLock lock(lock_.Get());
        cookie = cookie_;
        // The second bind reply names the peer that connected; a connect reply and the first bind
        // reply name the proxy's own side.
        if (state == kAwaitingPeer) {
            peer_ = bound;
        } else {
            local_ = bound;
        }
        // The peer of a connect is the destination itself. It is known when the request carried an
        // address, not when it carried a name.
        if (state == kAwaitingConnect && destination_.addressLength != 0) {
            peer_.Attach(CreateAddress(destination_.addressLength == 4 ? platform::AF_INET
                                                                       : platform::AF_INET6));
            if (peer_.IsValid()) {
                peer_->SetRawAddress(destination_.address.data(), destination_.addressLength);
                peer_->SetPort(destination_.port);
            }
        }
        // Emptied before the state becomes kAwaitingPeer, so that the second reply is collected
        // from its first byte.
        if (state == kAwaitingBind) {
            collector_.Reset(kind_ == kSocks4 ? SocksReplyForm::Socks4 : SocksReplyForm::Socks5);
        }
    }
    if (state == kAwaitingBind) {
        state_.store(kAwaitingPeer);
        DeliverBind(0);
        return;
    }
    // Bytes behind the reply already belong to the connection. They are put aside before kPassing
    // is stored, so whoever sees that state does not miss them.
    KeepPending(buffer, offset);
    state_.store(kPassing);
    if (state == kAwaitingConnect) {
        DeliverConnect(cookie, 0);
        return;
    }
    YLock lock(lock_.Get());
    bindResult_ = 0;
    // Bit 2 says that the result of the accept is known. Delivery also needs bit 1, so without it
    // the result waits in bindResult_.
    acceptFlags_ |= 2;
    if (acceptFlags_ & 1) {
        // Unlocked first because DeliverAccept takes the lock itself and calls out to the sink.
        lock.Unlock();
        DeliverAccept();
    }
}

void YSocksSocket::Fail(DWORD error) {
    if (error == 0) {
        error = YRK_E_SOCKS_CONNECT_FAILED;
    }
    int state = state_.load();
    // The exchange lets one caller move the socket to kFailed; a later failure, or one after the
    // handshake, returns without a report. When the exchange does not succeed, `state` is reloaded
    // and tested again, and in the end it holds the state that was left.
    do {
        if (state == kFailed || state == kPassing) {
            return;
        }
    } while (!state_.compare_exchange_weak(state, kFailed));
    YLock lock(lock_.Get());
    // The state that was left picks the outcome: a connect reports to the connect sink, a bind
    // before its first reply reports OnBind, and a bind already reported leaves its error for the
    // accept.
    if (!bindMode_) {
        const DWORD cookie = cookie_;
        lock.Unlock();
        DeliverConnect(cookie, error);
    } else if (state != kAwaitingPeer) {
        lock.Unlock();
        DeliverBind(error);
    } else {
        bindResult_ = error;
        acceptFlags_ |= 2;
        if (acceptFlags_ & 1) {
            lock.Unlock();
            DeliverAccept();
        }
    }
}

void YSocksSocket::DeliverBind(DWORD error) {
    YUnknownPointer<IBindSocketSink> sink;
    DWORD cookie = 0;
    {
        YLock lock(lock_.Get());
        cookie = cookie_;
        IBindSocketSink* face = dynamic_cast<IBindSocketSink*>(ListenSink().Get());
        // The listen sink is asked first; the caller's sink serves when the first has no
        // IBindSocketSink face. With neither, the outcome is dropped.
        if (face == nullptr) {
            face = dynamic_cast<IBindSocketSink*>(CallerSink().Get());
        }
        sink = face;
    }
    if (sink.IsValid()) {
        sink->OnBind(cookie, error);
    }
}

void YSocksSocket::DeliverAccept() {
    YUnknownPointer<IListenSocketSink> sink;
    DWORD cookie = 0;
    DWORD result = 0;
    {
        YLock lock(lock_.Get());
        // Bit 4 marks the accept as delivered. It is tested and set under one lock, so two callers
        // arriving together still give a single OnAccept.
        if (acceptFlags_ & 4) {
            return;
        }
        acceptFlags_ |= 4;
        sink = ListenSink();
        cookie = acceptCookie_;
        result = bindResult_;
    }
    if (!sink.IsValid()) {
        return;
    }
    // A failure carries no socket and no addresses. On success this socket itself is the accepted
    // connection, since the peer's data comes through the proxy on the same link.
    if (result != 0) {
        sink->OnAccept(cookie, result, nullptr, nullptr, nullptr);
    } else {
        sink->OnAccept(cookie, 0, this, local_.Get(), peer_.Get());
    }
}

}  // namespace net
