// I/O completion ports: the packet queue and the calls on port handles.
#include "platform/completion_port.h"

#include <chrono>

#include "platform/errors.h"
#include "platform/synch.h"

namespace platform {
namespace {

// The kernel object of a port handle. The handle table holds the only lasting reference,
// so the object ends when the handle is closed, and that closes the queue.
class CompletionPortObject : public KernelObject {
public:
    CompletionPortObject() : queue_(std::make_shared<CompletionQueue>()) {}
    // Objects bound to the port share the queue and can outlive this object, so the queue has to
    // be marked closed here; releasing the reference alone would leave waiting threads asleep.
    ~CompletionPortObject() override { queue_->Close(); }

    const std::shared_ptr<CompletionQueue>& Queue() const { return queue_; }

private:
    std::shared_ptr<CompletionQueue> queue_;
};

// The queue of a port handle, without keeping the handle's object alive.
std::shared_ptr<CompletionQueue> QueueOf(HANDLE port) {
    auto object = LookupHandleAs<CompletionPortObject>(port);
    // Only the queue leaves this function. A thread blocked in Take therefore holds no reference
    // to the port object, and closing the handle can still run the destructor that wakes it.
    return object ? object->Queue() : nullptr;
}

}  // namespace

bool CompletionQueue::Post(const CompletionPacket& packet) {
    {
        std::lock_guard guard(lock_);
        // Tested under the same lock that Close takes, so no packet can slip into the queue after
        // Close has emptied it.
        if (closed_) {
            return false;
        }
        packets_.push_back(packet);
    }
    // Notified after the lock is released, so the woken taker need not wait for this thread to let
    // go of it.
    posted_.notify_one();
    return true;
}

DWORD CompletionQueue::Take(DWORD milliseconds, CompletionPacket* packet) {
    using Clock = std::chrono::steady_clock;
    // The deadline is fixed once, so wakeups that find no packet don't lengthen the wait. With 0
    // milliseconds it has already been reached, and the call merely polls.
    const Clock::time_point deadline = milliseconds == INFINITE
                                           ? Clock::time_point::max()
                                           : Clock::now() + std::chrono::milliseconds(milliseconds);
    std::unique_lock guard(lock_);
    const auto ready = [this] { return closed_ || !packets_.empty(); };
    if (milliseconds == INFINITE) {
        posted_.wait(guard, ready);
    } else if (!posted_.wait_until(guard, deadline, ready)) {
        return WAIT_TIMEOUT;
    }
    // Closing wins over packets: a taker woken by Close reports the abandoned wait and leaves
    // *packet unwritten.
    if (closed_) {
        return ERROR_ABANDONED_WAIT_0;
    }
    *packet = packets_.front();
    packets_.pop_front();
    return ERROR_SUCCESS;
}

void CompletionQueue::Close() {
    std::deque<CompletionPacket> dropped;
    {
        std::lock_guard guard(lock_);
        closed_ = true;
        dropped.swap(packets_);
    }
    // Every waiter has to leave, so all are woken, where Post wakes one for its single packet.
    posted_.notify_all();
}

HANDLE CreateIoCompletionPort(HANDLE fileHandle, HANDLE existingCompletionPort,
                              ULONG_PTR completionKey, DWORD) {
    if (fileHandle == INVALID_HANDLE_VALUE) {
        if (existingCompletionPort != nullptr) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        SetLastError(ERROR_SUCCESS);
        return InsertHandle(std::make_shared<CompletionPortObject>());
    }
    auto object = LookupHandle(fileHandle);
    if (!object) {
        return nullptr;
    }
    // Binding is an optional ability of a kernel object, found by a cross-cast; a handle to any
    // other kind of object is refused.
    auto* target = dynamic_cast<CompletionPortTarget*>(object.get());
    if (target == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::shared_ptr<CompletionPortObject> port;
    if (existingCompletionPort != nullptr) {
        port = LookupHandleAs<CompletionPortObject>(existingCompletionPort);
        if (!port) {
            return nullptr;
        }
    } else {
        port = std::make_shared<CompletionPortObject>();
    }
    // The target is given the queue, not the port object, so a bound handle doesn't keep the port
    // open. Binding comes before InsertHandle: if it fails, a newly made port is destroyed with
    // the local pointer and no handle has to be taken back.
    const DWORD error = target->BindCompletionPort(port->Queue(), completionKey);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    // An existing port comes back as the caller's own handle; only a new port gets an entry in the
    // handle table.
    return existingCompletionPort != nullptr ? existingCompletionPort
                                             : InsertHandle(std::move(port));
}

BOOL PostQueuedCompletionStatus(HANDLE completionPort, DWORD bytesTransferred,
                                ULONG_PTR completionKey, OVERLAPPED* overlapped) {
    auto queue = QueueOf(completionPort);
    if (!queue) {
        return FALSE;
    }
    // The port may be closed between the lookup and the post; the caller then sees the same error
    // as for a dead handle.
    if (!queue->Post({completionKey, bytesTransferred, overlapped, ERROR_SUCCESS})) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL GetQueuedCompletionStatus(HANDLE completionPort, DWORD* bytesTransferred,
                               ULONG_PTR* completionKey, OVERLAPPED** overlapped,
                               DWORD milliseconds) {
    if (bytesTransferred == nullptr || completionKey == nullptr || overlapped == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *overlapped = nullptr;
    auto queue = QueueOf(completionPort);
    if (!queue) {
        return FALSE;
    }
    CompletionPacket packet{};
    const DWORD result = queue->Take(milliseconds, &packet);
    // The outputs are left alone here, so *overlapped stays null, which tells "no packet" from a
    // packet that carries an error.
    if (result != ERROR_SUCCESS) {
        SetLastError(result);
        return FALSE;
    }
    *bytesTransferred = packet.bytes;
    *completionKey = packet.key;
    *overlapped = packet.overlapped;
    // Checked after the outputs are filled, so the caller can tell which operation failed.
    if (packet.error != ERROR_SUCCESS) {
        SetLastError(packet.error);
        return FALSE;
    }
    return TRUE;
}

}  // namespace platform
