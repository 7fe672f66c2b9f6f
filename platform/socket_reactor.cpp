// The socket reactors: threads that wait with epoll for every socket of the process and
// hand each readiness to the socket's object, which finishes its waiting operations.
//
// There are two: one waits for input (data, urgent data, accepts), the other for output
// (sends, connects), so that a transfer's receiving and sending sides copy their bytes on
// two threads at once, as two blocking threads would. Sockets are registered
// edge-triggered under an id; the id, not a pointer, travels through epoll, and each thread
// finds the object through a table of weak references, so a readiness that arrives after a
// socket ended finds nothing. The reactors live until the process ends.
#include <sys/epoll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <thread>

#include "platform/socket_object.h"

namespace platform {
namespace {

class SocketReactor {
public:
    explicit SocketReactor(std::uint32_t events)
        : events_(events), epoll_(::epoll_create1(EPOLL_CLOEXEC)) {
        if (epoll_ >= 0) {
            std::thread([this] { Run(); }).detach();
        }
    }

    bool Register(std::uint64_t id, const std::shared_ptr<SocketObject>& socket, int descriptor) {
        if (epoll_ < 0) {
            return false;
        }
        {
            std::lock_guard guard(lock_);
            sockets_[id] = socket;
        }
        epoll_event event{};
        event.events = events_ | EPOLLET;
        event.data.u64 = id;
        if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, descriptor, &event) != 0) {
            std::lock_guard guard(lock_);
            sockets_.erase(id);
            return false;
        }
        return true;
    }

    void Unregister(std::uint64_t id, int descriptor) {
        if (descriptor >= 0) {
            ::epoll_ctl(epoll_, EPOLL_CTL_DEL, descriptor, nullptr);
        }
        std::lock_guard guard(lock_);
        sockets_.erase(id);
    }

private:
    void Run() {
        epoll_event events[64];
        for (;;) {
            const int count = ::epoll_wait(epoll_, events, 64, -1);
            if (count < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return;
            }
            for (int i = 0; i < count; ++i) {
                std::shared_ptr<SocketObject> socket;
                {
                    std::lock_guard guard(lock_);
                    auto found = sockets_.find(events[i].data.u64);
                    if (found != sockets_.end()) {
                        socket = found->second.lock();
                    }
                }
                if (socket) {
                    socket->OnReady(events[i].events);
                }
            }
        }
    }

    std::uint32_t events_;
    int epoll_;
    std::mutex lock_;
    std::map<std::uint64_t, std::weak_ptr<SocketObject>> sockets_;
};

// Never destroyed: their threads may still run while static objects end.
SocketReactor& InputReactor() {
    static SocketReactor* reactor = new SocketReactor(EPOLLIN | EPOLLPRI | EPOLLRDHUP);
    return *reactor;
}

SocketReactor& OutputReactor() {
    static SocketReactor* reactor = new SocketReactor(EPOLLOUT);
    return *reactor;
}

std::atomic<std::uint64_t> lastReactorId{0};

}  // namespace

std::uint64_t RegisterWithReactor(const std::shared_ptr<SocketObject>& socket, int descriptor) {
    const std::uint64_t id = ++lastReactorId;
    if (!InputReactor().Register(id, socket, descriptor)) {
        return 0;
    }
    if (!OutputReactor().Register(id, socket, descriptor)) {
        InputReactor().Unregister(id, descriptor);
        return 0;
    }
    return id;
}

void UnregisterFromReactor(std::uint64_t id, int descriptor) {
    if (id != 0) {
        InputReactor().Unregister(id, descriptor);
        OutputReactor().Unregister(id, descriptor);
    }
}

}  // namespace platform
