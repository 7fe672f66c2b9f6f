// The socket interface and its sinks.
//
// Every operation of an ISocket that can take time is asynchronous: its outcome arrives
// exactly once through a sink call, on a thread-pool worker (or, for sockets that defer
// their notifications, on the dispatcher's thread), also when the operation failed while
// being started. Return values only tell how an operation started and differ between
// operations; callers learn outcomes from the sinks. The cookie is the caller's value and
// comes back unchanged with the outcome.
//
// Errors in sink calls are 0 for success, a socket or system error code (995 for an
// operation ended by Close), or a report message id 0xE104xxxx. A read's sink gets the
// buffer it passed, with its length set to the bytes received (0: the peer closed).
// Sinks are called without the socket's lock held, with a reference to the sink held.
#pragma once

#include "foundation/interfaces.h"
#include "net/internet_address.h"
#include "platform/unknown.h"

namespace net {

using platform::DWORD;

class IInputOutputSink : public platform::IUnknown {
public:
    virtual void OnRead(DWORD cookie, DWORD error, IBuffer* buffer) = 0;
    virtual void OnWrite(DWORD cookie, DWORD error, IBuffer* buffer, DWORD written) = 0;

protected:
    ~IInputOutputSink() = default;
};

class IInputOutput : public platform::IUnknown {
public:
    // Receives up to the buffer's capacity.
    virtual DWORD Read(DWORD cookie, IBuffer* buffer) = 0;
    // Sends the buffer's length.
    virtual DWORD Write(DWORD cookie, IBuffer* buffer) = 0;
    virtual DWORD Close() = 0;

protected:
    ~IInputOutput() = default;
};

class ISocketSink : public IInputOutputSink {
public:
    virtual void OnReadOob(DWORD cookie, DWORD error, IBuffer* buffer) = 0;
    virtual void OnWriteOob(DWORD cookie, DWORD error, IBuffer* buffer, DWORD written) = 0;
    virtual void OnConnect(DWORD cookie, DWORD error) = 0;

protected:
    ~ISocketSink() = default;
};

// A sink that also takes datagrams: the sender is null on error.
class IReadFromSocketSink : public ISocketSink {
public:
    virtual void OnReadFrom(DWORD cookie, DWORD error, IBuffer* buffer, IInternetAddress* sender,
                            DWORD flags) = 0;

protected:
    ~IReadFromSocketSink() = default;
};

class ISocket;

class IListenSocketSink : public platform::IUnknown {
public:
    virtual void OnAccept(DWORD cookie, DWORD error, ISocket* accepted, IInternetAddress* local,
                          IInternetAddress* remote) = 0;

protected:
    ~IListenSocketSink() = default;
};

class IBindSocketSink : public platform::IUnknown {
public:
    virtual void OnBind(DWORD cookie, DWORD error) = 0;

protected:
    ~IBindSocketSink() = default;
};

class IHostnameResolverSink;

class ISocket : public IInputOutput {
public:
    virtual void SetSink(ISocketSink* sink) = 0;
    virtual void SetListenSink(IListenSocketSink* sink) = 0;
    // Makes the handle for the address's family, socket type and protocol: 0 or the error.
    virtual DWORD Create(IInternetAddress* address) = 0;
    virtual DWORD Bind(DWORD cookie, IInternetAddress* address) = 0;
    virtual DWORD Listen(int backlog) = 0;
    // Accepts one connection into `accepted`, a socket already made by Create.
    virtual DWORD Accept(DWORD cookie, ISocket* accepted) = 0;
    virtual DWORD Connect(DWORD cookie, IInternetAddress* address) = 0;
    // Connects to a host name or a numeric address; the observer (may be null) hears the
    // lookup's outcome before OnConnect.
    virtual DWORD ConnectByName(DWORD cookie, const char* host, platform::WORD port,
                                IHostnameResolverSink* observer) = 0;
    virtual DWORD Shutdown(int how) = 0;
    virtual DWORD SetInheritable(bool inheritable) = 0;
    virtual DWORD SetOption(int option, const void* value, int length, int level) = 0;
    virtual DWORD GetOption(int option, void* value, int* length, int level) = 0;
    // New address objects (one reference for the caller) or the error.
    virtual DWORD GetPeerAddress(IInternetAddress** address) = 0;
    virtual DWORD GetLocalAddress(IInternetAddress** address) = 0;
    virtual DWORD ReadOob(DWORD cookie, IBuffer* buffer) = 0;
    virtual DWORD WriteOob(DWORD cookie, IBuffer* buffer) = 0;
    virtual DWORD WriteTo(DWORD cookie, IInternetAddress* address, IBuffer* buffer) = 0;
    virtual DWORD ReadFrom(DWORD cookie, IBuffer* buffer) = 0;

protected:
    ~ISocket() = default;
};

}  // namespace net
