// The thread pool: its workers, the queue of procedures and the orderly stop.
#include "foundation/thread_pool.h"

#include "foundation/dpc_overlapped.h"
#include "platform/errors.h"
#include "platform/synch.h"

namespace {

// Turns a routine's address into a completion key, and a worker casts the key back and calls it.
// Comparing keys also lets ReleaseQueued tell the pool's own packets from those of bound handles.
platform::ULONG_PTR KeyOf(CompletionRoutine routine) {
    return reinterpret_cast<platform::ULONG_PTR>(routine);
}

}  // namespace

YThreadPool::YThreadPool(int workerCount) {
    // A negative count becomes 0. The slots stay null until Start fills them.
    workers_.InsertAt(0, YUnknownPointer<IThread>(), workerCount > 0 ? workerCount : 0);
}

YThreadPool::~YThreadPool() {
    Stop();
    // Stop returns early on a pool already stopped, yet its port stays open, so packets that
    // arrived after Stop's own drain are disposed of here.
    ReleaseQueued();
}

bool YThreadPool::Queue(IDeferredProcedure* procedure, platform::ULONG_PTR argument) {
    // Tested before the port, which remains valid after Stop and so cannot show that the pool has
    // ended.
    if (stopping_.load(std::memory_order_acquire)) {
        platform::SetLastError(platform::ERROR_OPERATION_ABORTED);
        return false;
    }
    if (!port_.IsValid()) {
        platform::SetLastError(platform::ERROR_INVALID_HANDLE);
        return false;
    }
    platform::OVERLAPPED* record = NewDpcOverlapped(procedure, argument);
    if (record == nullptr) {
        platform::SetLastError(platform::ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    if (!platform::PostQueuedCompletionStatus(port_.Get(), 0, KeyOf(&RunDpcOverlapped), record)) {
        // Keeps the last error of the failed post while the record is discarded.
        platform::PreserveLastError keep;
        DiscardDpcOverlapped(record);
        return false;
    }
    return true;
}

bool YThreadPool::Start() {
    if (port_.IsValid()) {
        platform::SetLastError(platform::ERROR_ALREADY_EXISTS);
        return false;
    }
    // The port must exist before the first worker runs, since WorkerProc waits on it at once.
    port_.Attach(platform::CreateIoCompletionPort(platform::INVALID_HANDLE_VALUE, nullptr, 0, 0));
    if (!port_.IsValid()) {
        return false;
    }
    bool started = true;
    for (int i = 0; i < workers_.GetSize(); ++i) {
        YUnknownPointer<IThread> worker(YMfcThread::Create(), true);
        if (worker.IsValid() &&
            worker->Start(&WorkerProc, reinterpret_cast<platform::ULONG_PTR>(this), 0, 0,
                          nullptr)) {
            workers_[i] = worker;
        } else {
            // The slot stays null, and Stop skips it: with 3 of 4 workers started, Stop posts 3
            // packets and waits for 3 threads.
            started = false;
        }
    }
    return started;
}

void YThreadPool::Stop() {
    // The exchange lets just one caller through; a second one returns at once, without waiting for
    // the workers.
    if (!port_.IsValid() || stopping_.exchange(true, std::memory_order_acq_rel)) {
        return;
    }
    // One empty completion per worker, so that each wakes, sees the flag and ends.
    for (int i = 0; i < workers_.GetSize(); ++i) {
        if (workers_[i].IsValid()) {
            // One packet each is enough because a worker takes at most one more after the flag is
            // set. If that is a real one, it still runs, and the unused empty packet is left for
            // ReleaseQueued.
            platform::PostQueuedCompletionStatus(port_.Get(), 0, KeyOf(&DoNothing), nullptr);
        }
    }
    for (int i = 0; i < workers_.GetSize(); ++i) {
        if (workers_[i].IsValid()) {
            workers_[i]->Wait(platform::INFINITE);
        }
    }
    ReleaseQueued();
}

platform::HANDLE YThreadPool::GetCompletionPort() {
    return port_.IsValid() ? port_.Get() : nullptr;
}

platform::DWORD YThreadPool::WorkerProc(platform::ULONG_PTR argument) {
    auto* pool = reinterpret_cast<YThreadPool*>(argument);
    while (!pool->stopping_.load(std::memory_order_acquire)) {
        platform::DWORD bytes = 0;
        platform::ULONG_PTR key = 0;
        platform::OVERLAPPED* overlapped = nullptr;
        platform::DWORD error = platform::ERROR_SUCCESS;
        if (!platform::GetQueuedCompletionStatus(pool->port_.Get(), &bytes, &key, &overlapped,
                                                 platform::INFINITE)) {
            error = platform::GetLastError();
            // A failed operation on a bound handle also returns false, but with its key filled in;
            // its routine must still get the error. A key still 0 means that no packet was taken.
            if (key == 0) {
                return static_cast<platform::DWORD>(-1);  // the port failed or was closed
            }
        }
        if (key != 0) {
            reinterpret_cast<CompletionRoutine>(key)(error, bytes, overlapped);
        }
    }
    return 0;
}

void YThreadPool::DoNothing(platform::DWORD, platform::DWORD, platform::OVERLAPPED*) {}

void YThreadPool::ReleaseQueued() {
    if (!port_.IsValid()) {
        return;
    }
    for (;;) {
        platform::DWORD bytes = 0;
        platform::ULONG_PTR key = 0;
        platform::OVERLAPPED* overlapped = nullptr;
        // The zero time-out makes an empty port end the loop instead of blocking. A false result
        // with a key is a failed operation's packet and is handled below.
        if (!platform::GetQueuedCompletionStatus(port_.Get(), &bytes, &key, &overlapped, 0) &&
            key == 0) {
            return;  // empty
        }
        if (key == KeyOf(&RunDpcOverlapped)) {
            DiscardDpcOverlapped(overlapped);
        } else if (key != 0 && key != KeyOf(&DoNothing)) {
            // The routine gets ERROR_OPERATION_ABORTED even if the operation itself succeeded; the
            // byte count is passed on unchanged.
            reinterpret_cast<CompletionRoutine>(key)(platform::ERROR_OPERATION_ABORTED, bytes,
                                                     overlapped);
        }
    }
}
