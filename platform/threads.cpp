// Threads: detached operating-system threads behind a start gate, as waitable objects.
#include "platform/threads.h"

#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>

#include "platform/errors.h"
#include "platform/synch.h"
#include "platform/thread_record.h"

namespace platform {
namespace {

class ThreadObject;

// What the new thread and its object share until the thread has begun: the thread waits
// here (under the wait lock) until it is released or its object is gone.
struct StartGate {
    DWORD suspendCount = 0;
    // Set when the suspend count reaches 0: the thread's strong reference to its object.
    std::shared_ptr<ThreadObject> released;
    bool objectGone = false;
};

class ThreadObject : public WaitableObject, public std::enable_shared_from_this<ThreadObject> {
public:
    ThreadObject(std::shared_ptr<ThreadRecord> record, std::shared_ptr<StartGate> gate)
        : record_(std::move(record)), gate_(std::move(gate)) {}

    // A thread that never ran because every handle was closed is told to end.
    ~ThreadObject() override {
        ChangeWaitState([this] { gate_->objectGone = true; });
    }

    bool IsReady(const ThreadRecord&) const override { return ended_; }
    DWORD Acquire(const ThreadRecord&) override { return WAIT_OBJECT_0; }

    DWORD Id() const { return record_->Id(); }

    // Under the wait lock.
    DWORD Resume() {
        const DWORD previous = gate_->suspendCount;
        if (previous > 0 && --gate_->suspendCount == 0 && !begun_) {
            begun_ = true;
            gate_->released = shared_from_this();
        }
        return previous;
    }
    DWORD Suspend() {
        if (begun_) {
            return static_cast<DWORD>(-1);
        }
        return gate_->suspendCount++;
    }
    void End(DWORD exitCode) {
        exitCode_ = exitCode;
        ended_ = true;
    }
    DWORD ExitCode() const { return ended_ ? exitCode_ : STILL_ACTIVE; }

private:
    std::shared_ptr<ThreadRecord> record_;
    std::shared_ptr<StartGate> gate_;
    bool begun_ = false;
    bool ended_ = false;
    DWORD exitCode_ = STILL_ACTIVE;
};

struct StartParameters {
    std::shared_ptr<ThreadRecord> record;
    std::shared_ptr<StartGate> gate;
    LPTHREAD_START_ROUTINE start;
    void* parameter;
};

void* ThreadMain(void* raw) {
    std::unique_ptr<StartParameters> parameters(static_cast<StartParameters*>(raw));
    AdoptThreadRecord(std::move(parameters->record));
    std::shared_ptr<ThreadObject> self;
    {
        WaitState& waits = Waits();
        std::unique_lock guard(waits.lock);
        StartGate& gate = *parameters->gate;
        waits.changed.wait(guard, [&] { return gate.released || gate.objectGone; });
        self = std::move(gate.released);
    }
    if (!self) {
        return nullptr;  // never resumed, and nobody can resume it any more
    }
    const DWORD exitCode = parameters->start(parameters->parameter);
    RunThreadEndWork();
    // The thread's mutexes are abandoned by the time its handle is signalled.
    ChangeWaitState([&] {
        CurrentThreadRecord()->MarkEnded();
        self->End(exitCode);
    });
    return nullptr;
}

}  // namespace

HANDLE CreateThread(const SECURITY_ATTRIBUTES*, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                    void* parameter, DWORD creationFlags, DWORD* threadId) {
    if (start == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto record = NewThreadRecord();
    auto gate = std::make_shared<StartGate>();
    gate->suspendCount = 1;  // held until the end of this call
    auto object = std::make_shared<ThreadObject>(record, gate);
    auto parameters =
        std::make_unique<StartParameters>(StartParameters{record, gate, start, parameter});

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    if (stackSize > 0) {
        pthread_attr_setstacksize(&attributes, std::max<SIZE_T>(stackSize, PTHREAD_STACK_MIN));
    }
    pthread_t thread;
    const int error = pthread_create(&thread, &attributes, ThreadMain, parameters.get());
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        SetLastError(error == EAGAIN ? ERROR_NOT_ENOUGH_MEMORY : ErrorFromErrno(error));
        return nullptr;
    }
    parameters.release();  // the thread owns them now
    if (threadId != nullptr) {
        *threadId = record->Id();
    }
    HANDLE handle = InsertHandle(object);
    if ((creationFlags & CREATE_SUSPENDED) == 0) {
        ChangeWaitState([&] { object->Resume(); });
    }
    return handle;
}

DWORD ResumeThread(HANDLE thread) {
    auto object = LookupHandleAs<ThreadObject>(thread);
    if (!object) {
        return static_cast<DWORD>(-1);
    }
    DWORD previous = 0;
    ChangeWaitState([&] { previous = object->Resume(); });
    return previous;
}

DWORD SuspendThread(HANDLE thread) {
    auto object = LookupHandleAs<ThreadObject>(thread);
    if (!object) {
        return static_cast<DWORD>(-1);
    }
    DWORD previous = 0;
    ChangeWaitState([&] { previous = object->Suspend(); });
    if (previous == static_cast<DWORD>(-1)) {
        SetLastError(ERROR_NOT_SUPPORTED);
    }
    return previous;
}

BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode) {
    auto object = LookupHandleAs<ThreadObject>(thread);
    if (!object || exitCode == nullptr) {
        if (object) {
            SetLastError(ERROR_INVALID_PARAMETER);
        }
        return FALSE;
    }
    std::lock_guard guard(Waits().lock);
    *exitCode = object->ExitCode();
    return TRUE;
}

DWORD GetCurrentThreadId() {
    return CurrentThreadRecord()->Id();
}

DWORD GetThreadId(HANDLE thread) {
    auto object = LookupHandleAs<ThreadObject>(thread);
    return object ? object->Id() : 0;
}

}  // namespace platform
