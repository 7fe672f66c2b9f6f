// The answering side of window peers: the listening socket, the reading thread and the
// answering threads.
#include "platform/window/window_peer_service.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/errors.h"
#include "platform/scoped_descriptor.h"

namespace platform::windowing {

// Carries a connection from accept to reply over two kinds of thread. The reading thread started
// here polls the listener, an eventfd and the unfinished callers, and keeps those callers in a
// local list that needs no lock. Once a request is whole, its connection passes through the queue
// to an answering thread, which runs the callback, replies and closes it. The queue, the idle
// count, the thread list and the stop flag are shared under lock_. Stopping ends the reading
// thread first, so that nothing more is queued while the answering threads drain what is left.
BOOL PeerService::Start(const std::string& folder) {
    std::lock_guard guard(lock_);
    if (reader_.joinable()) {
        return TRUE;
    }
    path_ = PeerSocketPath(folder, getpid());
    sockaddr_un address{};
    if (path_.size() >= sizeof address.sun_path) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return FALSE;
    }
    // Non-blocking, because AcceptCallers accepts until the socket has nothing more to give; a
    // blocking listener would hold the reading thread there.
    ScopedDescriptor listener(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    ScopedDescriptor stop(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (listener.Get() < 0 || stop.Get() < 0) {
        SetLastErrorFromErrno();
        return FALSE;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
    unlink(path_.c_str());  // left by an earlier process of this id
    // The mode is set before listen, as no one can connect until the socket listens.
    if (bind(listener.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        chmod(path_.c_str(), 0600) != 0 || listen(listener.Get(), SOMAXCONN) != 0) {
        SetLastErrorFromErrno();
        unlink(path_.c_str());
        return FALSE;
    }
    // Given up by the scoped owners only after every step that can fail, and stored before the
    // thread starts, since Serve reads both without the lock.
    listener_ = listener.Release();
    stop_ = stop.Release();
    stopping_ = false;
    reader_ = std::thread([this] { Serve(); });
    return TRUE;
}

void PeerService::Stop() {
    std::thread reader;
    {
        std::lock_guard guard(lock_);
        if (!reader_.joinable()) {
            return;
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(stop_, &one, sizeof one);
        reader = std::move(reader_);
    }
    // Joined without lock_, which the reading thread may need in Queue to finish its round.
    reader.join();
    std::vector<std::thread> answering;
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
        answering.swap(answering_);
        unlink(path_.c_str());
        close(listener_);
        close(stop_);
        listener_ = stop_ = -1;
    }
    queued_.notify_all();
    for (std::thread& thread : answering) {
        thread.join();
    }
}

void PeerService::Serve() {
    std::vector<Caller> callers;
    std::vector<pollfd> watched;
    for (;;) {
        watched.assign({{listener_, POLLIN, 0}, {stop_, POLLIN, 0}});
        for (const Caller& caller : callers) {
            watched.push_back({caller.connection, POLLIN, 0});
        }
        // Callers are kept in the order they came, so the first is the first to be late.
        int timeout = -1;
        if (!callers.empty()) {
            // Rounded up: 0.4 ms left becomes 1, not 0, so poll does not spin through the last
            // fraction before a deadline.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                callers.front().deadline - Clock::now());
            timeout = static_cast<int>(std::max<std::int64_t>(left.count(), 0));
        }
        if (poll(watched.data(), watched.size(), timeout) < 0 && errno != EINTR) {
            break;
        }
        if ((watched[1].revents & POLLIN) != 0) {
            break;
        }
        std::vector<Caller> waiting;
        const Clock::time_point now = Clock::now();
        for (std::size_t i = 0; i < callers.size(); ++i) {
            Caller& caller = callers[i];
            // Slot i + 2 belongs to caller i, as new callers are accepted only after this loop.
            // Any event counts, so a hang-up or error also reaches recv. After EINTR the events
            // are still the zeros assigned above.
            const ReadState state =
                watched[i + 2].revents != 0 ? ReadFrom(caller) : ReadState::More;
            PeerRequest request;
            if (state == ReadState::Whole &&
                DecodePeerRequest(caller.bytes.data(), caller.bytes.size(), &request)) {
                Queue(caller.connection, request);
            } else if (state == ReadState::More && caller.deadline > now) {
                // Moved in order, which keeps the earliest deadline at the front.
                waiting.push_back(std::move(caller));
            } else {
                close(caller.connection);
            }
        }
        callers.swap(waiting);
        AcceptCallers(callers);
    }
    for (const Caller& caller : callers) {
        close(caller.connection);
    }
}

void PeerService::AcceptCallers(std::vector<Caller>& callers) {
    for (;;) {
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            return;
        }
        uid_t user = 0;
        pid_t process = 0;
        // Another user's process gets no answer at all.
        if (!PeerCredentials(connection, &user, &process) || user != geteuid()) {
            close(connection);
            continue;
        }
        if (callers.size() >= kMaxWaiting) {
            close(callers.front().connection);
            callers.erase(callers.begin());
        }
        callers.push_back(Caller{connection, Clock::now() + kRequestTimeout, {}});
    }
}

// Reads until the request is whole or the socket runs dry. A Query with its 16-byte payload takes
// 12 bytes first, then, its length now known to be 28, the other 16.
PeerService::ReadState PeerService::ReadFrom(Caller& caller) {
    for (;;) {
        const std::optional<std::size_t> length =
            PeerRequestLength(caller.bytes.data(), caller.bytes.size());
        if (!length) {
            return ReadState::Broken;
        }
        // The header first, then the rest of the request; never a byte past it.
        const std::size_t wanted = *length == 0 ? kPeerRequestHeader : *length;
        if (*length != 0 && caller.bytes.size() == wanted) {
            return ReadState::Whole;
        }
        const std::size_t had = caller.bytes.size();
        caller.bytes.resize(wanted);
        const ssize_t got = recv(caller.connection, caller.bytes.data() + had, wanted - had, 0);
        // Cut back to what really came, since the size of bytes is the count received; a failed
        // recv adds nothing.
        caller.bytes.resize(had + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        if (got == 0) {
            return ReadState::Broken;
        }
        if (got < 0) {
            return errno == EAGAIN || errno == EINTR ? ReadState::More : ReadState::Broken;
        }
    }
}

void PeerService::Queue(int connection, const PeerRequest& request) {
    {
        std::lock_guard guard(lock_);
        if (queue_.size() >= kMaxQueued) {
            close(connection);
            return;
        }
        queue_.push_back(Work{connection, request});
        // Threads are made only when none is idle, and then stay for later requests. A new one
        // blocks on lock_ until this block ends.
        if (idle_ == 0 && answering_.size() < kMaxAnswering) {
            answering_.emplace_back([this] { Answer(); });
        }
    }
    queued_.notify_one();
}

void PeerService::Answer() {
    std::unique_lock guard(lock_);
    for (;;) {
        ++idle_;
        // The condition is checked before sleeping, so a new thread finds its work even if the
        // notification came earlier. An empty queue after the wait therefore means stopping.
        queued_.wait(guard, [this] { return stopping_ || !queue_.empty(); });
        --idle_;
        if (queue_.empty()) {
            return;
        }
        const Work work = std::move(queue_.front());
        queue_.pop_front();
        // Released while answering, so that a slow window holds up neither Queue nor the other
        // threads.
        guard.unlock();
        {
            const ScopedDescriptor connection(work.connection);
            // The answer is computed before the call, so the time-out covers only sending the
            // reply.
            SendPeerReply(connection.Get(), answer_(work.request, connection.Get()),
                          static_cast<DWORD>(kRequestTimeout.count()));
        }
        guard.lock();
    }
}

}  // namespace platform::windowing
