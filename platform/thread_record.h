// The platform's record of a thread and the process-wide wait lock (internal to the
// kernel-object pieces: synch, threads, named objects).
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/types.h"

namespace platform {

// One thread as the kernel objects see it: its id, and whether it still runs (a mutex it
// owns becomes abandoned when it ends). `alive` is guarded by the wait lock.
class ThreadRecord : public std::enable_shared_from_this<ThreadRecord> {
public:
    explicit ThreadRecord(DWORD id) : id_(id) {}
    DWORD Id() const { return id_; }
    bool IsAlive() const { return alive_; }
    void MarkEnded() { alive_ = false; }

private:
    DWORD id_;
    bool alive_ = true;
};

// A record with a new, never reused id.
std::shared_ptr<ThreadRecord> NewThreadRecord();

// The calling thread's record, made on first use. Its end is marked (and the waiters woken)
// when the thread ends.
const std::shared_ptr<ThreadRecord>& CurrentThreadRecord();

// Makes `record` the calling thread's record; called first thing by a thread that was given
// its id before it ran.
void AdoptThreadRecord(std::shared_ptr<ThreadRecord> record);

// What a piece of the platform does on each thread made by CreateThread once its start
// routine has returned and before its handle is signalled (the window system ends the
// thread's queue and closes its display connection there), so that whoever waits for the
// thread, and then perhaps ends the process, finds that work done rather than under way.
void SetThreadEndWork(void (*work)());
void RunThreadEndWork();

// The wait lock and the condition every waiter sleeps on. Never destroyed, so that threads
// still running at the process's end can use it.
struct WaitState {
    std::mutex lock;
    std::condition_variable changed;
};
WaitState& Waits();

// Runs `change` under the wait lock and then wakes every waiting thread.
void ChangeWaitState(const std::function<void()>& change);

}  // namespace platform
