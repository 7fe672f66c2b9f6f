// YProxySocket's handshake: the connection to the proxy, the negotiator's steps over the
// inner socket, the ends of the handshake and its deadline.
#include "foundation/basic_buffer.h"
#include "foundation/messages.h"
#include "net/proxy_socket.h"
#include "net/socket_timers.h"

namespace net {
namespace {

// Each handshake read takes at most this much of the proxy's answer.
constexpr DWORD kHandshakeReadSize = 1024;
// The timer queue's units (100 ns) in a millisecond.
constexpr platform::LONGLONG kTimerUnitsPerMillisecond = YTimerQueue::kUnitsPerSecond / 1000;

}  // namespace

// The end of a handshake that ran out of time, delivered on the dispatcher's thread like
// the proxy's other notifications that do not come from the inner socket.
class YProxySocket::TimeoutDpc : public YUnknown<IDeferredProcedure> {
public:
    TimeoutDpc(YProxySocket* proxy, DWORD cookie, DWORD error)
        : proxy_(proxy), cookie_(cookie), error_(error) {}
    void Run(platform::ULONG_PTR) override { proxy_->HandshakeEnded(cookie_, error_); }

private:
    // The counted reference keeps the proxy alive until Run, even if its user lets go of it after
    // the deadline has fired.
    YUnknownPointer<YProxySocket> proxy_;
    DWORD cookie_;
    DWORD error_;
};

// True means that the outcome will be reported through HandshakeEnded, even if the attempt fails
// at once. The test for Idle and the move to Connecting share one lock, so of two concurrent
// starts only one wins.
bool YProxySocket::StartHandshake(DWORD cookie, std::unique_ptr<YProxyNegotiator> negotiator,
                                  const YString& proxyHost, platform::WORD proxyPort) {
    {
        YLock lock(lock_.Get());
        if (state_.load() != ProxyState::Idle) {
            return false;
        }
        cookie_ = cookie;
        negotiator_ = std::move(negotiator);
        // The report is fetched now so that Expired, which may run while a handshake step uses the
        // negotiator, need not call it.
        timeoutError_ = negotiator_->HandshakeTimedOut();
        state_.store(ProxyState::Connecting);
    }
    // The state must already be Connecting, because ArmDeadline keeps its timer only while the
    // connect or the negotiation is under way.
    ArmDeadline();
    YUnknownPointer<ISocket> inner = Inner();
    if (inner.IsValid()) {
        inner->ConnectByName(0, proxyHost, proxyPort, nullptr);
    } else {
        // The inner socket is gone after a Close or when the deadline has already fired. In the
        // latter case the state is Failed and this call does nothing.
        FailHandshake(YRK_E_CONNECTION_ABORTED);
    }
    return true;
}

// The load and the store are separate atomic operations; the lock is what makes them one step. The
// state is atomic so that tests such as IsPassingThrough can read it without the lock.
bool YProxySocket::MoveState(std::initializer_list<ProxyState> from, ProxyState to) {
    for (const ProxyState state : from) {
        if (state_.load() == state) {
            state_.store(to);
            return true;
        }
    }
    return false;
}

bool YProxySocket::IsHandshaking() const {
    const ProxyState state = state_.load();
    return state == ProxyState::Connecting || state == ProxyState::Negotiating ||
           state == ProxyState::AwaitingPeer;
}

void YProxySocket::OnConnect(DWORD, DWORD error) {
    if (state_.load() != ProxyState::Connecting) {
        return;
    }
    if (error != 0) {
        FailHandshake(negotiator_->ProxyConnectFailed(error));
        return;
    }
    {
        YLock lock(lock_.Get());
        // The test at the top was made without the lock, and the deadline may have fired since.
        // This move decides whether the negotiator may start.
        if (!MoveState({ProxyState::Connecting}, ProxyState::Negotiating)) {
            return;
        }
    }
    Negotiate(nullptr);
}

void YProxySocket::OnRead(DWORD cookie, DWORD error, IBuffer* buffer) {
    if (IsPassingThrough()) {
        if (YUnknownPointer<ISocketSink> sink = CallerSink(); sink.IsValid()) {
            sink->OnRead(cookie, error, buffer);
        }
        return;
    }
    // A completion that arrives after the handshake has failed ends here, such as the error caused
    // by Expired closing the inner socket.
    if (!IsHandshaking()) {
        return;
    }
    if (error != 0) {
        FailHandshake(error);
    } else if (buffer->GetLength() == 0) {
        FailHandshake(YRK_E_FIREWALL_CONNECT_FAILED);  // the proxy closed the connection
    } else {
        // The exchange copies the bytes, which leaves the buffer free to be filled again by the
        // next read.
        exchange_.Receive(buffer->GetData(), buffer->GetLength());
        Negotiate(buffer);
    }
}

void YProxySocket::OnWrite(DWORD cookie, DWORD error, IBuffer* buffer, DWORD written) {
    if (IsPassingThrough()) {
        if (YUnknownPointer<ISocketSink> sink = CallerSink(); sink.IsValid()) {
            sink->OnWrite(cookie, error, buffer, written);
        }
        return;
    }
    if (!IsHandshaking()) {
        return;
    }
    if (error != 0) {
        FailHandshake(negotiator_->RequestWriteFailed(error));
    } else if (exchange_.GetOutcome() == YProxyExchange::Outcome::Done) {
        // The negotiator gave its verdict when it queued its last bytes; success is reported only
        // now that they have been written.
        Succeed();
    } else {
        // The buffer just written held the request, so the answer is read into a new one.
        ReadHandshake(nullptr);
    }
}

// The order of the tests matters: a failure discards queued output, and queued output goes out
// before Done is acted on. Each path starts at most one inner operation or ends the handshake,
// which keeps a single operation outstanding.
void YProxySocket::Negotiate(IBuffer* buffer) {
    negotiator_->Process(exchange_);
    // The first stage of a bind is noted before the verdict, so the deadline is already lifted
    // when the next read starts waiting for the peer.
    if (exchange_.TakeBound()) {
        EnterAwaitingPeer();
    }
    if (exchange_.GetOutcome() == YProxyExchange::Outcome::Failed) {
        FailHandshake(exchange_.GetError());
        return;
    }
    // OnWrite continues from here, either finishing or reading the answer.
    if (YUnknownPointer<IBuffer> output = exchange_.TakeOutput(); output.IsValid()) {
        if (!InnerWrite(output.Get())) {
            FailHandshake(YRK_E_CONNECTION_ABORTED);
        }
        return;
    }
    if (exchange_.GetOutcome() == YProxyExchange::Outcome::Done) {
        Succeed();
    } else {
        ReadHandshake(buffer);
    }
}

void YProxySocket::ReadHandshake(IBuffer* buffer) {
    YUnknownPointer<IBuffer> target(buffer);
    if (!target.IsValid()) {
        target.Attach(new YBasicBuffer(kHandshakeReadSize));
    }
    if (!InnerRead(target.Get())) {
        FailHandshake(YRK_E_CONNECTION_ABORTED);
    }
}

void YProxySocket::Succeed() {
    DWORD cookie = 0;
    {
        YLock lock(lock_.Get());
        if (!MoveState({ProxyState::Negotiating, ProxyState::AwaitingPeer},
                       ProxyState::PassingThrough)) {
            return;
        }
        // Stored under the same lock as the state change. A Read that already sees PassingThrough
        // must wait for this lock in TakePending, and so finds these bytes before it turns to the
        // inner socket.
        pending_ = exchange_.TakeInput();
        pendingOffset_ = 0;
        cookie = cookie_;
    }
    CancelDeadline();
    HandshakeEnded(cookie, 0);
}

// Success, failure and time-out compete through MoveState under the lock, and the first to leave
// the handshake states reports. Later ones return without a notification. The inner socket stays
// in place here, so a later Close still closes it.
void YProxySocket::FailHandshake(DWORD error) {
    DWORD cookie = 0;
    {
        YLock lock(lock_.Get());
        if (!MoveState({ProxyState::Connecting, ProxyState::Negotiating, ProxyState::AwaitingPeer},
                       ProxyState::Failed)) {
            return;
        }
        cookie = cookie_;
    }
    CancelDeadline();
    HandshakeEnded(cookie, error);
}

// Only the move from Negotiating counts, so a repeated Bound has no effect. Once the state is
// AwaitingPeer, a deadline that fires before it is cancelled is ignored by Expired.
void YProxySocket::EnterAwaitingPeer() {
    DWORD cookie = 0;
    {
        YLock lock(lock_.Get());
        if (!MoveState({ProxyState::Negotiating}, ProxyState::AwaitingPeer)) {
            return;
        }
        cookie = cookie_;
    }
    CancelDeadline();
    HandshakeBound(cookie);
}

void YProxySocket::HandshakeEnded(DWORD cookie, DWORD error) {
    DeliverConnect(cookie, error);
}

void YProxySocket::HandshakeBound(DWORD) {}

void YProxySocket::ArmDeadline() {
    // The time-out is passed as a negative count of 100 ns units: the default of 30 s is 30,000 ms
    // times 10,000, or -300,000,000.
    YUnknownPointer<ITimerQueue> timers = GetTimerQueue();
    // A deadline near enough may fire inside CreateTimer, on this thread.
    ITimerQueue::TimerEntry* entry = timers->CreateTimer(
        -handshakeTimeout_.count() * kTimerUnitsPerMillisecond, static_cast<ITimer*>(this), 0);
    {
        YLock lock(lock_.Get());
        // If the deadline fired inside CreateTimer, the state is Failed by now and CancelDeadline
        // has already run. The entry is then not stored but cancelled below, as nobody else would
        // do it.
        const ProxyState state = state_.load();
        if ((state == ProxyState::Connecting || state == ProxyState::Negotiating) &&
            deadline_ == nullptr) {
            deadline_ = entry;
            timers_ = timers;
            return;
        }
    }
    timers->Cancel(&entry);
}

// The entry is taken out under the lock, so of several callers only one gets it and the others
// find null. That lets each end of the handshake, and Close, call this without asking whether a
// deadline is armed.
void YProxySocket::CancelDeadline() {
    ITimerQueue::TimerEntry* entry = nullptr;
    YUnknownPointer<ITimerQueue> timers;
    {
        YLock lock(lock_.Get());
        entry = deadline_;
        deadline_ = nullptr;
        timers = timers_;
        timers_ = nullptr;
    }
    if (entry != nullptr) {
        timers->Cancel(&entry);
    }
}

void YProxySocket::Expired(ITimerQueue::TimerEntry*, platform::ULONG_PTR) {
    YUnknownPointer<ISocket> inner;
    DWORD cookie = 0;
    {
        YLock lock(lock_.Get());
        // AwaitingPeer is not in the list, because waiting for a peer has no limit. Moving to
        // Failed before the close below also makes OnRead, OnWrite and OnConnect drop the
        // completions it causes.
        if (!MoveState({ProxyState::Connecting, ProxyState::Negotiating}, ProxyState::Failed)) {
            return;
        }
        cookie = cookie_;
        inner = inner_;
        inner_ = nullptr;
    }
    CancelDeadline();
    // The outstanding inner operation ends with an error that nobody hears any more.
    if (inner.IsValid()) {
        inner->Close();
    }
    // Expired may run inside CreateTimer, on the thread that is still in StartHandshake. Deferring
    // the report keeps the caller's sink from being entered before that call has returned.
    QueueDeferred(new TimeoutDpc(this, cookie, timeoutError_));
}

}  // namespace net
