// YProxySocket: what every proxy socket shares. A proxy socket owns an inner socket that
// connects to the proxy and is that socket's sink. It runs the proxy's handshake by
// driving the negotiator of its kind (YProxyNegotiator): it hands the negotiator the
// proxy's bytes, writes what the negotiator queues, one inner operation at a time, and
// acts on the verdict. From then on it passes data through in both directions, so that its
// user never learns that a proxy is involved.
//
// The handshake has a deadline, counted from the start of the connect (the connection to
// the proxy included): a proxy that stays silent, drips bytes or streams without ever
// finishing the handshake fails it with the kind's time-out report. The connection to the
// proxy is then closed. A bind's deadline ends at its first reply, when the proxy listens
// for the peer: waiting for a peer is not bounded, as with any listening socket.
//
// The handshake's outcome arrives once: through HandshakeEnded (the caller's OnConnect
// unless the kind says otherwise), on a pool thread, or on the dispatcher's thread for a
// time-out. Before the handshake has finished, data operations complete later, on the
// dispatcher's thread (deferred delivery), with an error. Bytes that arrived together with
// the end of the handshake belong to the destination: they are kept as pending data and
// handed out by the next reads before anything else is read from the inner socket.
//
// The lock guards the caller's sink, the inner-socket pointer, the pending data, the state
// and the deadline. It is never held across a call into the inner socket or a sink, so
// that inner completions (on pool threads) may enter the proxy at any time. The negotiator
// is used by one handshake step at a time: there is never more than one inner operation
// outstanding during the handshake.
#pragma once

#include <atomic>
#include <chrono>
#include <initializer_list>
#include <memory>

#include "foundation/counted_object.h"
#include "foundation/locks.h"
#include "foundation/timer_queue.h"
#include "net/deferred_delivery.h"
#include "net/proxy_negotiator.h"
#include "net/socket_interfaces.h"

namespace net {

// How long a proxy's handshake may take unless its builder says otherwise.
inline constexpr std::chrono::milliseconds kDefaultProxyHandshakeTimeout = std::chrono::seconds(30);

enum class ProxyState {
    Idle,            // no connect started
    Connecting,      // connecting to the proxy
    Negotiating,     // the handshake runs
    AwaitingPeer,    // bind: the proxy listens for the peer
    PassingThrough,  // the handshake has finished: data passes through
    Failed,          // the handshake failed or ran out of time; there is no way back
};

class YProxySocket : public YUnknown<ISocket>, public ISocketSink, public ITimer {
public:
    ~YProxySocket() override;

    // The faces share one count.
    platform::HRESULT QueryInterface(platform::REFIID id, void** object) override {
        return YUnknown<ISocket>::QueryInterface(id, object);
    }
    platform::ULONG AddRef() override { return YUnknown<ISocket>::AddRef(); }
    platform::ULONG Release() override { return YUnknown<ISocket>::Release(); }

    DWORD Read(DWORD cookie, IBuffer* buffer) override;
    DWORD Write(DWORD cookie, IBuffer* buffer) override;
    DWORD ReadOob(DWORD cookie, IBuffer* buffer) override;
    DWORD WriteOob(DWORD cookie, IBuffer* buffer) override;
    // Takes the inner socket out of the object and closes it; a handshake under way then
    // ends with the inner socket's error.
    DWORD Close() override;
    void SetSink(ISocketSink* sink) override;
    // Holds a reference to the sink.
    void SetListenSink(IListenSocketSink* sink) override;
    DWORD Shutdown(int how) override;
    DWORD SetInheritable(bool inheritable) override;
    DWORD SetOption(int option, const void* value, int length, int level) override;
    DWORD GetOption(int option, void* value, int* length, int level) override;
    // The local end of the connection to the proxy.
    DWORD GetLocalAddress(IInternetAddress** address) override;
    // Datagrams do not pass a proxy: a deferred completion with ERROR_NOT_SUPPORTED.
    DWORD WriteTo(DWORD cookie, IInternetAddress* address, IBuffer* buffer) override;
    DWORD ReadFrom(DWORD cookie, IBuffer* buffer) override;

    // The inner socket's outcomes: the handshake's steps, then pass-through. Urgent data is
    // the caller's in every state.
    void OnConnect(DWORD cookie, DWORD error) override;
    void OnRead(DWORD cookie, DWORD error, IBuffer* buffer) override;
    void OnWrite(DWORD cookie, DWORD error, IBuffer* buffer, DWORD written) override;
    void OnReadOob(DWORD cookie, DWORD error, IBuffer* buffer) override;
    void OnWriteOob(DWORD cookie, DWORD error, IBuffer* buffer, DWORD written) override;

    // The handshake's deadline.
    void Expired(ITimerQueue::TimerEntry* entry, platform::ULONG_PTR cookie) override;

protected:
    // Takes a reference to the inner socket and becomes its sink. A time-out of zero or
    // less is the default.
    YProxySocket(ISocket* inner, std::chrono::milliseconds handshakeTimeout);

    // Starts the handshake for the caller's cookie: connects the inner socket to the proxy,
    // arms the deadline, and runs the negotiator once the connection is up. False, with
    // nothing started, when a connect or bind was started before.
    bool StartHandshake(DWORD cookie, std::unique_ptr<YProxyNegotiator> negotiator,
                        const YString& proxyHost, platform::WORD proxyPort);
    bool IsStarted() const { return state_.load() != ProxyState::Idle; }
    bool IsPassingThrough() const { return state_.load() == ProxyState::PassingThrough; }

    // The handshake's outcome (0: data passes through), once; the caller's OnConnect here.
    virtual void HandshakeEnded(DWORD cookie, DWORD error);
    // A bind's first stage has finished (the negotiator said Bound).
    virtual void HandshakeBound(DWORD cookie);
    // The error of a data operation refused before the end of the handshake, or after
    // Close (`hasInner` false), and of the forwarded calls without an inner socket.
    virtual DWORD RefusedError(bool hasInner) const = 0;

    YUnknownPointer<ISocketSink> CallerSink();
    YUnknownPointer<IListenSocketSink> ListenSink();
    // Queues a deferred notification of the caller's sink (none without a sink).
    template <class Dpc, class... Args>
    void Defer(Args... args) {
        if (YUnknownPointer<ISocketSink> sink = CallerSink(); sink.IsValid()) {
            QueueDeferred(new Dpc(sink.Get(), args...));
        }
    }
    // The caller's OnConnect, called at once on this thread.
    void DeliverConnect(DWORD cookie, DWORD error);

    YUnknownPointer<ISynchObject> lock_;

private:
    class TimeoutDpc;

    // One handshake step: the negotiator takes the input, then its output is written, the
    // handshake ends, or more is read (into `buffer` when there is one).
    void Negotiate(IBuffer* buffer);
    // Reads more of the proxy's answer, into `buffer` or a new one.
    void ReadHandshake(IBuffer* buffer);
    // The ends of the handshake; each does nothing when the state has moved on.
    void Succeed();
    void FailHandshake(DWORD error);
    void EnterAwaitingPeer();
    bool IsHandshaking() const;
    // Moves the state to `to` when it is one of `from` (the lock held); false otherwise.
    bool MoveState(std::initializer_list<ProxyState> from, ProxyState to);

    void ArmDeadline();
    void CancelDeadline();

    // Hands out pending data into the buffer; false when there is none.
    bool TakePending(IBuffer* buffer);
    // The inner socket with a reference, or null, for a call made without the lock.
    YUnknownPointer<ISocket> Inner();
    // Inner operations started without the lock; false when there is no inner socket.
    bool InnerRead(IBuffer* buffer);
    bool InnerWrite(IBuffer* buffer);

    YUnknownPointer<ISocketSink> sink_;
    YUnknownPointer<IListenSocketSink> listenSink_;
    YUnknownPointer<ISocket> inner_;
    YUnknownPointer<IBuffer> pending_;
    DWORD pendingOffset_ = 0;

    std::atomic<ProxyState> state_{ProxyState::Idle};
    DWORD cookie_ = 0;
    std::unique_ptr<YProxyNegotiator> negotiator_;
    YProxyExchange exchange_;

    const std::chrono::milliseconds handshakeTimeout_;
    DWORD timeoutError_ = 0;
    YUnknownPointer<ITimerQueue> timers_;
    ITimerQueue::TimerEntry* deadline_ = nullptr;
};

}  // namespace net
