// Events, mutexes and the waits on kernel objects.
#include "platform/synch.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/errors.h"
#include "platform/mutex_object.h"
#include "platform/thread_record.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

class EventObject : public WaitableObject {
public:
    EventObject(bool manualReset, bool signalled)
        : manualReset_(manualReset), signalled_(signalled) {}

    bool IsReady(const ThreadRecord&) const override { return signalled_; }
    // Resetting here, under the same lock as the readiness test, is what lets an auto-reset event
    // release a single waiter: the next one to look finds it unsignalled.
    DWORD Acquire(const ThreadRecord&) override {
        if (!manualReset_) {
            signalled_ = false;
        }
        return WAIT_OBJECT_0;
    }
    void Set(bool signalled) { signalled_ = signalled; }

private:
    bool manualReset_;
    bool signalled_;
};

// One attempt to satisfy a wait, under the wait lock; WAIT_TIMEOUT when it cannot be yet.
DWORD TryWait(const std::vector<std::shared_ptr<WaitableObject>>& objects, bool waitAll,
              const ThreadRecord& caller) {
    const DWORD count = static_cast<DWORD>(objects.size());
    if (!waitAll) {
        // The first ready object that can also be reserved wins. A named mutex held by another
        // process fails TryReserve and is passed over, so a later object can still satisfy the
        // wait.
        for (DWORD i = 0; i < count; ++i) {
            if (objects[i]->IsReady(caller) && objects[i]->TryReserve(caller)) {
                // The index is added to the outcome: a normal wait on object 3 gives 3, an
                // abandoned mutex at index 3 gives 0x80 + 3 = 0x83.
                return objects[i]->Acquire(caller) + i;
            }
        }
        return WAIT_TIMEOUT;
    }
    // First pass of a wait for all: look only, so that one object that is not ready ends the
    // attempt with nothing changed.
    for (const auto& object : objects) {
        if (!object->IsReady(caller)) {
            return WAIT_TIMEOUT;
        }
    }
    for (DWORD i = 0; i < count; ++i) {
        if (!objects[i]->TryReserve(caller)) {
            // Objects 0 to i - 1 are reserved and object i is not, so exactly those before it are
            // given back. If object 2 refuses, 0 and 1 are cancelled.
            for (DWORD j = 0; j < i; ++j) {
                objects[j]->CancelReserve();
            }
            return WAIT_TIMEOUT;
        }
    }
    // From here the wait cannot fail, so every object is acquired. The first abandoned mutex sets
    // the result and later ones do not replace it: with 1 and 3 abandoned the result is 0x81.
    DWORD result = WAIT_OBJECT_0;
    for (DWORD i = 0; i < count; ++i) {
        if (objects[i]->Acquire(caller) == WAIT_ABANDONED && result == WAIT_OBJECT_0) {
            result = WAIT_ABANDONED_0 + i;
        }
    }
    return result;
}

DWORD WaitForObjects(DWORD count, const HANDLE* handles, bool waitAll, DWORD milliseconds) {
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || handles == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::vector<std::shared_ptr<WaitableObject>> objects;
    objects.reserve(count);
    bool polling = false;
    for (DWORD i = 0; i < count; ++i) {
        // The shared references in the vector keep each object alive for the whole wait, even if
        // its handle is closed meanwhile.
        auto object = LookupHandleAs<WaitableObject>(handles[i]);
        if (!object) {
            return WAIT_FAILED;
        }
        // Objects are compared, not handle values. Both places of a repeated object would pass the
        // readiness test together, and the second Acquire would then take what the first had
        // already used up.
        if (waitAll && std::find(objects.begin(), objects.end(), object) != objects.end()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return WAIT_FAILED;
        }
        // One object that needs polling makes the whole wait poll.
        polling = polling || object->NeedsPolling();
        objects.push_back(std::move(object));
    }
    const ThreadRecord& caller = *CurrentThreadRecord();
    const Clock::time_point deadline = milliseconds == INFINITE
                                           ? Clock::time_point::max()
                                           : Clock::now() + std::chrono::milliseconds(milliseconds);
    // Objects that another process changes are looked at again at this interval, which
    // grows from 1 ms to 10 ms while nothing happens.
    auto pollInterval = std::chrono::milliseconds(1);

    WaitState& waits = Waits();
    // Held from each attempt until the condition variable releases it, so a change made under this
    // lock cannot slip in between a failed attempt and the sleep.
    std::unique_lock guard(waits.lock);
    for (;;) {
        // Tried before the clock is read, so a time-out of 0 still takes objects that are ready,
        // and a change that arrives right at the deadline still counts.
        const DWORD result = TryWait(objects, waitAll, caller);
        if (result != WAIT_TIMEOUT) {
            return result;
        }
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            return WAIT_TIMEOUT;
        }
        if (polling) {
            // The sleep lasts 1, 2, 4, 8 and then 10 ms at a time, cut short by the deadline or by
            // a change in this process.
            const Clock::time_point wake = std::min(deadline, now + pollInterval);
            waits.changed.wait_until(guard, wake);
            pollInterval = std::min(pollInterval * 2, std::chrono::milliseconds(10));
        } else if (deadline == Clock::time_point::max()) {
            // Waits without a time rather than until time_point::max(). A spurious wake-up does no
            // harm, as the loop simply tries again.
            waits.changed.wait(guard);
        } else {
            waits.changed.wait_until(guard, deadline);
        }
    }
}

}  // namespace

HANDLE CreateEventW(const SECURITY_ATTRIBUTES*, BOOL manualReset, BOOL initialState,
                    const char16_t* name) {
    if (name != nullptr && name[0] != u'\0') {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    // Any nonzero BOOL counts as true, hence the comparisons with FALSE.
    return InsertHandle(std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE event) {
    auto object = LookupHandleAs<EventObject>(event);
    if (!object) {
        return FALSE;
    }
    // The change goes through ChangeWaitState so that it happens under the wait lock and wakes the
    // waiters, which then compete for the event.
    ChangeWaitState([&] { object->Set(true); });
    return TRUE;
}

BOOL ResetEvent(HANDLE event) {
    auto object = LookupHandleAs<EventObject>(event);
    if (!object) {
        return FALSE;
    }
    ChangeWaitState([&] { object->Set(false); });
    return TRUE;
}

bool MutexObject::IsReady(const ThreadRecord& caller) const {
    // Free, already held by the caller (a recursive wait), or left behind by a thread that ended.
    // Holding the owner's record by shared reference keeps its address from being reused by a new
    // thread, so the pointer comparison is reliable.
    return owner_ == nullptr || owner_.get() == &caller || !owner_->IsAlive();
}

DWORD MutexObject::Acquire(const ThreadRecord& caller) {
    // Each further wait by the owner adds a level, and each level needs its own ReleaseMutex.
    if (owner_.get() == &caller) {
        ++count_;
        return WAIT_OBJECT_0;
    }
    // Taking a mutex from an owner that ended without releasing it.
    const bool abandoned = owner_ != nullptr;
    // Relies on IsReady having been true: any previous owner still recorded here has ended, and
    // its count is discarded, not added to.
    owner_ = caller.shared_from_this();
    count_ = 1;
    return abandoned ? WAIT_ABANDONED : WAIT_OBJECT_0;
}

DWORD MutexObject::Release(const ThreadRecord& caller) {
    if (owner_.get() != &caller) {
        return ERROR_NOT_OWNER;
    }
    // After two waits by the owner, the first release leaves the count at 1 and the mutex held;
    // the second brings it to 0 and frees it.
    if (--count_ == 0) {
        owner_.reset();
        OnFreed();
    }
    return ERROR_SUCCESS;
}

HANDLE CreateMutexW(const SECURITY_ATTRIBUTES*, BOOL initialOwner, const char16_t* name) {
    if (name == nullptr || name[0] == u'\0') {
        auto mutex = std::make_shared<MutexObject>();
        if (initialOwner) {
            const ThreadRecord& caller = *CurrentThreadRecord();
            // A new mutex has no owner, so this Acquire cannot block and leaves the caller holding
            // one level.
            ChangeWaitState([&] { mutex->Acquire(caller); });
        }
        SetLastError(ERROR_SUCCESS);
        return InsertHandle(std::move(mutex));
    }
    bool existed = false;
    DWORD error = ERROR_SUCCESS;
    // The third argument passes the initial-owner request along, since taking a named mutex also
    // involves other processes.
    auto mutex = OpenNamedMutex(name, true, initialOwner != FALSE, &existed, &error);
    if (!mutex) {
        SetLastError(error);
        return nullptr;
    }
    HANDLE handle = InsertHandle(std::move(mutex));
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

HANDLE OpenMutexW(DWORD, BOOL, const char16_t* name) {
    if (name == nullptr || name[0] == u'\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool existed = false;
    DWORD error = ERROR_SUCCESS;
    auto mutex = OpenNamedMutex(name, false, false, &existed, &error);
    if (!mutex) {
        SetLastError(error);
        return nullptr;
    }
    return InsertHandle(std::move(mutex));
}

BOOL ReleaseMutex(HANDLE mutex) {
    auto object = LookupHandleAs<MutexObject>(mutex);
    if (!object) {
        return FALSE;
    }
    const ThreadRecord& caller = *CurrentThreadRecord();
    DWORD error = ERROR_SUCCESS;
    // The error is carried out of the lambda and set as the last error only after the state change
    // is over.
    ChangeWaitState([&] { error = object->Release(caller); });
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    return WaitForObjects(1, &handle, false, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
    return WaitForObjects(count, handles, waitAll != FALSE, milliseconds);
}

void Sleep(DWORD milliseconds) {
    if (milliseconds == 0) {
        std::this_thread::yield();
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

}  // namespace platform
