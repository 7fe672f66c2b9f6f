// The operations every proxy socket shares: pass-through, deferred refusals, pending data.
#include "net/proxy_socket.h"

#include <algorithm>
#include <cstring>

#include "net/socket_dpc.h"

namespace net {

// The sink is set in the body, when all members have been initialised, since the inner socket can
// call back from then on.
YProxySocket::YProxySocket(ISocket* inner, std::chrono::milliseconds handshakeTimeout)
    : lock_(new YCriticalSection, true),
      inner_(inner),
      handshakeTimeout_(handshakeTimeout > std::chrono::milliseconds::zero()
                            ? handshakeTimeout
                            : kDefaultProxyHandshakeTimeout) {
    if (inner_.IsValid()) {
        inner_->SetSink(this);
    }
}

YProxySocket::~YProxySocket() = default;

// The copy holds its own reference, so the sink can be called after the lock is released even if
// SetSink replaces it meanwhile.
YUnknownPointer<ISocketSink> YProxySocket::CallerSink() {
    YLock lock(lock_.Get());
    return sink_;
}

YUnknownPointer<ISocket> YProxySocket::Inner() {
    YLock lock(lock_.Get());
    return inner_;
}

void YProxySocket::SetSink(ISocketSink* sink) {
    YUnknownPointer<ISocketSink> taken(sink);
    YLock lock(lock_.Get());
    sink_ = taken;
}

YUnknownPointer<IListenSocketSink> YProxySocket::ListenSink() {
    YLock lock(lock_.Get());
    return listenSink_;
}

void YProxySocket::SetListenSink(IListenSocketSink* sink) {
    YUnknownPointer<IListenSocketSink> taken(sink);
    YLock lock(lock_.Get());
    listenSink_ = taken;
}

// The inner socket is taken out under the lock and closed outside it. A second Close finds none
// and returns the refusal error.
DWORD YProxySocket::Close() {
    YUnknownPointer<ISocket> inner;
    {
        YLock lock(lock_.Get());
        inner = inner_;
        // The state is left alone: during a handshake, the inner socket's error must still pass
        // IsHandshaking to reach FailHandshake and be reported.
        inner_ = nullptr;
        pending_ = nullptr;
    }
    CancelDeadline();
    return inner.IsValid() ? inner->Close() : RefusedError(false);
}

// With 10 bytes pending and a buffer of 4, three reads return 4, 4 and 2 bytes; the last one drops
// the pending buffer. The read after that goes to the inner socket.
bool YProxySocket::TakePending(IBuffer* buffer) {
    YLock lock(lock_.Get());
    if (!pending_.IsValid()) {
        return false;
    }
    const DWORD available = pending_->GetLength() - pendingOffset_;
    const DWORD count = std::min(available, buffer->GetCapacity());
    if (count > 0) {
        std::memcpy(buffer->GetData(), pending_->GetData() + pendingOffset_, count);
    }
    buffer->SetLength(count);
    pendingOffset_ += count;
    if (pendingOffset_ >= pending_->GetLength()) {
        pending_ = nullptr;
        pendingOffset_ = 0;
    }
    return true;
}

// A return of 0 means that the outcome will come through the sink, which includes refusals. Reads
// are refused both before the handshake has finished and after Close.
DWORD YProxySocket::Read(DWORD cookie, IBuffer* buffer) {
    YUnknownPointer<ISocket> inner = Inner();
    if (!IsPassingThrough() || !inner.IsValid()) {
        Defer<YOnReadSocketDpc>(cookie, RefusedError(inner.IsValid()), buffer);
        return 0;
    }
    // Pending bytes came first in the stream and must be used up before the inner socket is read.
    // They too are delivered later, so the sink's OnRead does not run inside this call.
    if (TakePending(buffer)) {
        Defer<YOnReadSocketDpc>(cookie, 0, buffer);
        return 0;
    }
    // The caller's cookie goes down unchanged and comes back in OnRead, which forwards it in the
    // pass-through state.
    return inner->Read(cookie, buffer);
}

// A refused write completes later with a written count of 0; an accepted one is reported by the
// inner socket through OnWrite.
DWORD YProxySocket::Write(DWORD cookie, IBuffer* buffer) {
    YUnknownPointer<ISocket> inner = Inner();
    if (!IsPassingThrough() || !inner.IsValid()) {
        Defer<YOnWriteSocketDpc>(cookie, RefusedError(inner.IsValid()), buffer, 0);
        return 0;
    }
    return inner->Write(cookie, buffer);
}

// Urgent data takes no part in the pending bytes, so an accepted call goes straight to the inner
// socket.
DWORD YProxySocket::ReadOob(DWORD cookie, IBuffer* buffer) {
    YUnknownPointer<ISocket> inner = Inner();
    if (!IsPassingThrough() || !inner.IsValid()) {
        Defer<YOnReadOobSocketDpc>(cookie, RefusedError(inner.IsValid()), buffer);
        return 0;
    }
    return inner->ReadOob(cookie, buffer);
}

DWORD YProxySocket::WriteOob(DWORD cookie, IBuffer* buffer) {
    YUnknownPointer<ISocket> inner = Inner();
    if (!IsPassingThrough() || !inner.IsValid()) {
        Defer<YOnWriteOobSocketDpc>(cookie, RefusedError(inner.IsValid()), buffer, 0);
        return 0;
    }
    return inner->WriteOob(cookie, buffer);
}

// Refused in every state, without looking at the address or the inner socket.
DWORD YProxySocket::WriteTo(DWORD cookie, IInternetAddress*, IBuffer* buffer) {
    Defer<YOnWriteSocketDpc>(cookie, platform::ERROR_NOT_SUPPORTED, buffer, 0);
    return 0;
}

DWORD YProxySocket::ReadFrom(DWORD cookie, IBuffer* buffer) {
    Defer<YOnReadFromSocketDpc>(cookie, platform::ERROR_NOT_SUPPORTED, buffer, nullptr, 0);
    return 0;
}

// Unlike reads and writes, this and the option calls below do not depend on the handshake state.
// They need only an inner socket, so options can be set before the connect.
DWORD YProxySocket::Shutdown(int how) {
    YUnknownPointer<ISocket> inner = Inner();
    return inner.IsValid() ? inner->Shutdown(how) : RefusedError(false);
}

DWORD YProxySocket::SetInheritable(bool inheritable) {
    YUnknownPointer<ISocket> inner = Inner();
    return inner.IsValid() ? inner->SetInheritable(inheritable) : RefusedError(false);
}

DWORD YProxySocket::SetOption(int option, const void* value, int length, int level) {
    YUnknownPointer<ISocket> inner = Inner();
    return inner.IsValid() ? inner->SetOption(option, value, length, level) : RefusedError(false);
}

DWORD YProxySocket::GetOption(int option, void* value, int* length, int level) {
    YUnknownPointer<ISocket> inner = Inner();
    return inner.IsValid() ? inner->GetOption(option, value, length, level) : RefusedError(false);
}

DWORD YProxySocket::GetLocalAddress(IInternetAddress** address) {
    YUnknownPointer<ISocket> inner = Inner();
    return inner.IsValid() ? inner->GetLocalAddress(address) : RefusedError(false);
}

// No state is tested here because the handshake itself neither reads nor writes urgent data.
void YProxySocket::OnReadOob(DWORD cookie, DWORD error, IBuffer* buffer) {
    if (YUnknownPointer<ISocketSink> sink = CallerSink(); sink.IsValid()) {
        sink->OnReadOob(cookie, error, buffer);
    }
}

void YProxySocket::OnWriteOob(DWORD cookie, DWORD error, IBuffer* buffer, DWORD written) {
    if (YUnknownPointer<ISocketSink> sink = CallerSink(); sink.IsValid()) {
        sink->OnWriteOob(cookie, error, buffer, written);
    }
}

// True says only that an inner socket was there; the outcome arrives in OnRead. The cookie is 0
// because the handshake's completions are told apart by state, while the caller's own cookie waits
// in cookie_.
bool YProxySocket::InnerRead(IBuffer* buffer) {
    YUnknownPointer<ISocket> inner = Inner();
    if (inner.IsValid()) {
        inner->Read(0, buffer);
    }
    return inner.IsValid();
}

bool YProxySocket::InnerWrite(IBuffer* buffer) {
    YUnknownPointer<ISocket> inner = Inner();
    if (inner.IsValid()) {
        inner->Write(0, buffer);
    }
    return inner.IsValid();
}

// Without a sink the outcome is dropped and not kept for one set later.
void YProxySocket::DeliverConnect(DWORD cookie, DWORD error) {
    if (YUnknownPointer<ISocketSink> sink = CallerSink(); sink.IsValid()) {
        sink->OnConnect(cookie, error);
    }
}

}  // namespace net
