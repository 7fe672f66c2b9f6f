// YProxySocket: what every proxy socket shares. A proxy socket owns an inner socket that
// connects to the proxy, is that socket's sink, performs the proxy's handshake on it and
// from then on passes data through in both directions, so that its user never learns that
// a proxy is involved.
//
// Before the handshake has finished, data operations complete later, on the dispatcher's
// thread (deferred delivery), with an error. Bytes that arrived together with the end of
// the handshake belong to the destination: they are kept as pending data and handed out
// by the next reads before anything else is read from the inner socket.
//
// The lock guards the caller's sink, the inner-socket pointer and the pending data. It is
// never held across a call into the inner socket or a sink, so that inner completions
// (on pool threads) may enter the proxy at any time.
#pragma once

#include <atomic>

#include "foundation/counted_object.h"
#include "foundation/locks.h"
#include "net/deferred_delivery.h"
#include "net/socket_interfaces.h"

namespace net {

class YProxySocket : public YUnknown<ISocket>, public ISocketSink {
public:
    // Takes a reference to the inner socket and becomes its sink.
    explicit YProxySocket(ISocket* inner);
    ~YProxySocket() override;

    // Both faces share one count.
    platform::HRESULT QueryInterface(platform::REFIID id, void** object) override {
        return YUnknown<ISocket>::QueryInterface(id, object);
    }
    platform::ULONG AddRef() override { return YUnknown<ISocket>::AddRef(); }
    platform::ULONG Release() override { return YUnknown<ISocket>::Release(); }

    DWORD Read(DWORD cookie, IBuffer* buffer) override;
    DWORD Write(DWORD cookie, IBuffer* buffer) override;
    DWORD ReadOob(DWORD cookie, IBuffer* buffer) override;
    DWORD WriteOob(DWORD cookie, IBuffer* buffer) override;
    // Takes the inner socket out of the object and closes it.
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

    // Urgent data is the caller's in every state.
    void OnReadOob(DWORD cookie, DWORD error, IBuffer* buffer) override;
    void OnWriteOob(DWORD cookie, DWORD error, IBuffer* buffer, DWORD written) override;

protected:
    // True once the handshake has finished and data passes through.
    virtual bool IsPassingThrough() const = 0;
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
    bool HasInner();
    // Start an operation of the inner socket with the lock released, whose outcome comes
    // through this sink; false when there is no inner socket (after Close).
    bool InnerConnectByName(DWORD cookie, const char* host, platform::WORD port);
    bool InnerRead(DWORD cookie, IBuffer* buffer);
    // Writes a copy of the bytes (in a buffer wiped at its end when `secret`).
    bool InnerWrite(DWORD cookie, const void* bytes, DWORD length, bool secret = false);
    // Keeps the bytes of the buffer from `offset` to its length as the pending data.
    void KeepPending(IBuffer* buffer, DWORD offset);
    // The caller's OnConnect, called at once on this thread.
    void DeliverConnect(DWORD cookie, DWORD error);

    YUnknownPointer<ISynchObject> lock_;

private:
    // Hands out pending data into the buffer; false when there is none.
    bool TakePending(IBuffer* buffer);
    // The inner socket with a reference, or null, for a call made without the lock.
    YUnknownPointer<ISocket> Inner();

    YUnknownPointer<ISocketSink> sink_;
    YUnknownPointer<IListenSocketSink> listenSink_;
    YUnknownPointer<ISocket> inner_;
    YUnknownPointer<IBuffer> pending_;
    DWORD pendingOffset_ = 0;
};

}  // namespace net
