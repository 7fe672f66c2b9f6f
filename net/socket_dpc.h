// Deferred socket notifications: a sink call packed as a deferred procedure, so that a
// socket event is delivered later on the dispatcher's thread instead of inside the call
// that caused it. Each procedure holds the sink and the buffer until it has run.
#pragma once

#include "foundation/counted_object.h"
#include "foundation/deferred_procedure.h"
#include "net/socket_interfaces.h"

namespace net {

class YSocketDpc : public YUnknown<IDeferredProcedure> {
public:
    YSocketDpc(ISocketSink* sink, DWORD cookie, DWORD error, IBuffer* buffer)
        : sink_(sink), cookie_(cookie), error_(error), buffer_(buffer) {}

protected:
    YUnknownPointer<ISocketSink> sink_;
    DWORD cookie_;
    DWORD error_;
    YUnknownPointer<IBuffer> buffer_;
};

class YOnConnectSocketDpc : public YSocketDpc {
public:
    YOnConnectSocketDpc(ISocketSink* sink, DWORD cookie, DWORD error)
        : YSocketDpc(sink, cookie, error, nullptr) {}
    void Run(platform::ULONG_PTR argument) override;
};

class YOnReadSocketDpc : public YSocketDpc {
public:
    using YSocketDpc::YSocketDpc;
    void Run(platform::ULONG_PTR argument) override;
};

class YOnReadOobSocketDpc : public YSocketDpc {
public:
    using YSocketDpc::YSocketDpc;
    void Run(platform::ULONG_PTR argument) override;
};

// Runs nothing when the sink is not an IReadFromSocketSink.
class YOnReadFromSocketDpc : public YSocketDpc {
public:
    YOnReadFromSocketDpc(ISocketSink* sink, DWORD cookie, DWORD error, IBuffer* buffer,
                         IInternetAddress* sender, DWORD flags)
        : YSocketDpc(sink, cookie, error, buffer), sender_(sender), flags_(flags) {}
    void Run(platform::ULONG_PTR argument) override;

private:
    YUnknownPointer<IInternetAddress> sender_;
    DWORD flags_;
};

class YOnWriteSocketDpc : public YSocketDpc {
public:
    YOnWriteSocketDpc(ISocketSink* sink, DWORD cookie, DWORD error, IBuffer* buffer, DWORD written)
        : YSocketDpc(sink, cookie, error, buffer), written_(written) {}
    void Run(platform::ULONG_PTR argument) override;

private:
    DWORD written_;
};

class YOnWriteOobSocketDpc : public YSocketDpc {
public:
    YOnWriteOobSocketDpc(ISocketSink* sink, DWORD cookie, DWORD error, IBuffer* buffer,
                         DWORD written)
        : YSocketDpc(sink, cookie, error, buffer), written_(written) {}
    void Run(platform::ULONG_PTR argument) override;

private:
    DWORD written_;
};

}  // namespace net
