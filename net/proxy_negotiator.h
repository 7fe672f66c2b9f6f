// The handshake of a proxy kind as bytes in and bytes out. A proxy socket (YProxySocket)
// owns the connection to the proxy and drives a YProxyNegotiator through a YProxyExchange:
// it appends what the proxy sends to the exchange's input, lets the negotiator take what
// it can, writes what the negotiator queued for the proxy, and acts on its verdict. The
// negotiator never touches a socket, a sink or a thread, so a test can run a handshake from
// a script of bytes.
#pragma once

#include <vector>

#include "foundation/counted_object.h"
#include "foundation/interfaces.h"
#include "platform/errors.h"
#include "platform/types.h"

namespace net {

using platform::BYTE;
using platform::DWORD;

// The queues between a proxy socket and its negotiator, and the negotiator's verdict.
class YProxyExchange {
public:
    enum class Outcome {
        Negotiating,  // more bytes are needed, or the queued ones must be written first
        Done,         // the handshake has finished (once the queued bytes are written)
        Failed,       // the handshake failed with GetError()
    };

    // --- For the negotiator
    // The proxy's bytes not taken yet.
    const BYTE* GetInput() const { return input_.data() + consumed_; }
    DWORD GetInputLength() const { return static_cast<DWORD>(input_.size() - consumed_); }
    // Takes `count` bytes (at most what there is) from the front of the input.
    void Consume(DWORD count);
    // Queues bytes for the proxy; `secret` ones (credentials) go out in a wiped buffer.
    void Send(const void* bytes, DWORD length, bool secret = false);
    // The handshake is done once the queued bytes have been written; the input left then
    // is the destination's first data.
    void Finish();
    // The handshake failed: `error` is a message id or a socket error.
    void Fail(DWORD error);
    // A bind's first stage is done: the proxy listens for the peer, and the handshake goes
    // on without a deadline until the peer has connected.
    void Bound() { bound_ = true; }

    // --- For the proxy socket
    // Appends the proxy's bytes to the input.
    void Receive(const BYTE* bytes, DWORD length);
    // The bytes queued for the proxy (null when none), which the exchange forgets.
    YUnknownPointer<IBuffer> TakeOutput();
    // Whether Bound was called since the last time this was asked.
    bool TakeBound();
    Outcome GetOutcome() const { return outcome_; }
    DWORD GetError() const { return error_; }
    // The input not taken (null when none), which the exchange forgets.
    YUnknownPointer<IBuffer> TakeInput();

private:
    std::vector<BYTE> input_;
    size_t consumed_ = 0;
    YUnknownPointer<IBuffer> output_;
    bool outputSecret_ = false;
    bool bound_ = false;
    Outcome outcome_ = Outcome::Negotiating;
    DWORD error_ = 0;
};

class YProxyNegotiator {
public:
    virtual ~YProxyNegotiator() = default;

    // One step of the handshake: called once the connection to the proxy is up (with no
    // input), then after each read that brought the proxy's bytes. It takes what it can of
    // the input, queues what the proxy must be sent and gives its verdict. Queued bytes are
    // written before anything more is read; while the outcome stays Negotiating the proxy
    // socket then reads again.
    virtual void Process(YProxyExchange& exchange) = 0;

    // The reports of the failures that the proxy socket sees itself: the connection to the
    // proxy could not be made, a request could not be written, the handshake outlasted its
    // deadline.
    virtual DWORD ProxyConnectFailed(DWORD error) const { return error; }
    virtual DWORD RequestWriteFailed(DWORD error) const { return error; }
    virtual DWORD HandshakeTimedOut() const { return platform::WSAETIMEDOUT; }
};

}  // namespace net
