// The sink call of each deferred socket notification.
#include "net/socket_dpc.h"

namespace net {

// Unpacks stored notifications: each Run passes the values kept since construction to the matching
// sink method and ignores its own argument.
void YOnConnectSocketDpc::Run(platform::ULONG_PTR) {
    sink_->OnConnect(cookie_, error_);
}

void YOnReadSocketDpc::Run(platform::ULONG_PTR) {
    sink_->OnRead(cookie_, error_, buffer_.Get());
}

void YOnReadOobSocketDpc::Run(platform::ULONG_PTR) {
    sink_->OnReadOob(cookie_, error_, buffer_.Get());
}

void YOnReadFromSocketDpc::Run(platform::ULONG_PTR) {
    // The sink is held as an ISocketSink, which has no OnReadFrom, so the wider interface is
    // looked up at run time.
    if (auto* sink = dynamic_cast<IReadFromSocketSink*>(sink_.Get()); sink != nullptr) {
        sink->OnReadFrom(cookie_, error_, buffer_.Get(), sender_.Get(), flags_);
    }
}

void YOnWriteSocketDpc::Run(platform::ULONG_PTR) {
    sink_->OnWrite(cookie_, error_, buffer_.Get(), written_);
}

void YOnWriteOobSocketDpc::Run(platform::ULONG_PTR) {
    sink_->OnWriteOob(cookie_, error_, buffer_.Get(), written_);
}

}  // namespace net
