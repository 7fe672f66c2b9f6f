// The socket event thread: admitting pending sockets, waiting, and handing each finished
// connect's outcome to its socket.
#include "net/socket_thread.h"

#include "platform/synch.h"
#include "platform/winsock_overlapped.h"

namespace net {

YCompletionPortSocketThread::YCompletionPortSocketThread()
    : wake_(platform::CreateEventW(nullptr, platform::FALSE, platform::FALSE, nullptr)) {
    entries_.reserve(kMaximumWaits);
    entries_.push_back({wake_, YUnknownPointer<IConnectEventSink>()});
    if (wake_ != nullptr) {
        thread_ = std::thread([this] { Run(); });
    }
}

YCompletionPortSocketThread::~YCompletionPortSocketThread() {
    Stop();
    for (size_t i = 1; i < entries_.size(); ++i) {
        platform::CloseHandle(entries_[i].event);
    }
    entries_.clear();
    for (Entry& entry : pending_) {
        platform::CloseHandle(entry.event);
    }
    pending_.clear();
    if (wake_ != nullptr) {
        platform::CloseHandle(wake_);
    }
}

YCompletionPortSocketThread& YCompletionPortSocketThread::Instance() {
    // Lives as long as the process: its thread may still wait while static objects end.
    static YCompletionPortSocketThread* instance = new YCompletionPortSocketThread;
    return *instance;
}

platform::HANDLE YCompletionPortSocketThread::WatchConnect(IConnectEventSink* socket) {
    platform::HANDLE event =
        platform::CreateEventW(nullptr, platform::TRUE, platform::FALSE, nullptr);
    if (event == nullptr) {
        return nullptr;
    }
    {
        std::lock_guard guard(lock_);
        pending_.push_back({event, YUnknownPointer<IConnectEventSink>(socket)});
    }
    platform::SetEvent(wake_);
    return event;
}

void YCompletionPortSocketThread::Unwatch(IConnectEventSink* socket, platform::DWORD error) {
    {
        std::lock_guard guard(lock_);
        cancellations_.push_back({socket, error});
    }
    platform::SetEvent(wake_);
}

void YCompletionPortSocketThread::Stop() {
    if (!thread_.joinable()) {
        return;
    }
    {
        std::lock_guard guard(lock_);
        stop_ = true;
    }
    platform::SetEvent(wake_);
    thread_.join();
}

size_t YCompletionPortSocketThread::GetWatchedCount() {
    std::lock_guard guard(lock_);
    return watchedCount_;
}

void YCompletionPortSocketThread::Admit() {
    std::lock_guard guard(lock_);
    while (!pending_.empty() && entries_.size() < kMaximumWaits) {
        entries_.push_back(std::move(pending_.front()));
        pending_.pop_front();
    }
    watchedCount_ = entries_.size() - 1;
}

void YCompletionPortSocketThread::Cancel() {
    std::vector<Cancellation> cancellations;
    std::deque<Entry> dropped;
    {
        std::lock_guard guard(lock_);
        cancellations.swap(cancellations_);
        // A socket still pending is taken out of the list; its abort goes out below.
        for (const Cancellation& cancellation : cancellations) {
            for (auto it = pending_.begin(); it != pending_.end(); ++it) {
                if (it->socket.Get() == cancellation.socket) {
                    entries_.push_back(std::move(*it));  // finished with the others below
                    pending_.erase(it);
                    break;
                }
            }
        }
    }
    for (const Cancellation& cancellation : cancellations) {
        for (size_t i = 1; i < entries_.size(); ++i) {
            if (entries_[i].socket.Get() == cancellation.socket) {
                // Error 0: the caller reports the failure itself.
                Finish(i, cancellation.error, cancellation.error != 0);
                break;
            }
        }
    }
}

// Closes the entry's event, hands the socket the connect's outcome when `deliver` says so,
// releases the socket and moves the last entry into the gap.
void YCompletionPortSocketThread::Finish(size_t index, platform::DWORD error, bool deliver) {
    Entry entry = std::move(entries_[index]);
    if (index + 1 != entries_.size()) {
        entries_[index] = std::move(entries_.back());
    }
    entries_.pop_back();
    platform::CloseHandle(entry.event);
    if (deliver) {
        entry.socket->OnConnectEvent(error);
    }
}

void YCompletionPortSocketThread::Run() {
    for (;;) {
        Cancel();
        Admit();
        std::vector<platform::HANDLE> handles;
        for (const Entry& entry : entries_) {
            handles.push_back(entry.event);
        }
        const platform::DWORD result =
            platform::WaitForMultipleObjects(static_cast<platform::DWORD>(handles.size()),
                                             handles.data(), platform::FALSE, platform::INFINITE);
        {
            std::lock_guard guard(lock_);
            if (stop_) {
                return;
            }
        }
        if (result == platform::WAIT_OBJECT_0) {
            continue;  // the wake event
        }
        const size_t index = result - platform::WAIT_OBJECT_0;
        if (index >= entries_.size()) {
            // A failed wait: the arrays hold only live events, so this should not happen;
            // end the last entry with the failure instead of spinning.
            if (entries_.size() > 1) {
                Finish(entries_.size() - 1, platform::WSAENOTSOCK, true);
            }
            continue;
        }
        platform::WSANETWORKEVENTS events{};
        platform::DWORD error = platform::WSAENOTSOCK;
        if (platform::WSAEnumNetworkEvents(entries_[index].socket->GetConnectHandle(),
                                           entries_[index].event, &events) == 0) {
            error = (events.lNetworkEvents & platform::FD_CONNECT) != 0
                        ? static_cast<platform::DWORD>(events.iErrorCode[platform::FD_CONNECT_BIT])
                        : 0;
        }
        Finish(index, error, true);
    }
}

}  // namespace net
