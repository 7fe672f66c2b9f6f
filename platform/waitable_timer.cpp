// Waitable timers: the timer objects, the process's thread that signals them when due, and
// the calls on timer handles.
#include "platform/waitable_timer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "platform/errors.h"
#include "platform/synch.h"
#include "platform/thread_record.h"
#include "platform/time.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// A timer's state lives under the wait lock. Each Set or Cancel starts a new generation;
// the service signals the timer only for the generation it was armed with, so a timer set
// again or cancelled never fires for an older setting.
class TimerObject : public WaitableObject {
public:
    explicit TimerObject(bool manualReset) : manualReset_(manualReset) {}
    ~TimerObject() override;

    bool IsReady(const ThreadRecord&) const override { return signalled_; }
    DWORD Acquire(const ThreadRecord&) override {
        if (!manualReset_) {
            signalled_ = false;
        }
        return WAIT_OBJECT_0;
    }

    std::uint64_t Id() const { return id_; }
    // Under the wait lock: a new generation, not signalled; returns it.
    std::uint64_t Restart() {
        signalled_ = false;
        return ++generation_;
    }
    std::uint64_t Stop() { return ++generation_; }
    void Fire(std::uint64_t generation) {
        if (generation == generation_) {
            signalled_ = true;
        }
    }

private:
    static inline std::atomic<std::uint64_t> nextId_{1};

    const bool manualReset_;
    const std::uint64_t id_ = nextId_++;
    std::uint64_t generation_ = 0;
    bool signalled_ = false;
};

// The process's timer thread: sleeps until the earliest armed timer is due and signals it.
// Started on first use and never stopped, so that it outlives every timer.
class TimerService {
public:
    void Arm(const std::shared_ptr<TimerObject>& timer, Clock::time_point deadline,
             std::uint64_t generation) {
        {
            std::lock_guard guard(lock_);
            auto found = pending_.find(timer->Id());
            if (found != pending_.end()) {
                if (found->second.generation > generation) {
                    return;  // a later setting is armed already
                }
                order_.erase({found->second.deadline, timer->Id()});
            }
            pending_[timer->Id()] = Pending{timer, deadline, generation};
            order_.insert({deadline, timer->Id()});
            if (!started_) {
                std::thread([this] { Run(); }).detach();
                started_ = true;
            }
        }
        changed_.notify_one();
    }

    // Forgets the timer's pending deadline unless it belongs to a later generation.
    void Disarm(std::uint64_t id, std::uint64_t generation) {
        std::lock_guard guard(lock_);
        auto found = pending_.find(id);
        if (found != pending_.end() && found->second.generation < generation) {
            order_.erase({found->second.deadline, id});
            pending_.erase(found);
        }
    }

private:
    struct Pending {
        std::weak_ptr<TimerObject> timer;
        Clock::time_point deadline;
        std::uint64_t generation;
    };

    void Run() {
        std::unique_lock guard(lock_);
        for (;;) {
            if (order_.empty()) {
                changed_.wait(guard);
                continue;
            }
            const auto [deadline, id] = *order_.begin();
            if (Clock::now() < deadline) {
                changed_.wait_until(guard, deadline);
                continue;
            }
            order_.erase(order_.begin());
            auto found = pending_.find(id);
            const Pending due = found->second;
            pending_.erase(found);
            guard.unlock();
            if (auto timer = due.timer.lock()) {
                ChangeWaitState([&] { timer->Fire(due.generation); });
            }
            guard.lock();
        }
    }

    std::mutex lock_;
    std::condition_variable changed_;
    std::map<std::uint64_t, Pending> pending_;
    std::set<std::pair<Clock::time_point, std::uint64_t>> order_;
    bool started_ = false;
};

TimerService& Service() {
    static TimerService* service = new TimerService;  // outlives static destructors
    return *service;
}

TimerObject::~TimerObject() {
    Service().Disarm(id_, UINT64_MAX);
}

// Intervals are cut at a hundred years, which keeps every deadline within the clock's range.
constexpr LONGLONG kLongestInterval = 100LL * 366 * 24 * 3600 * kFileTimeUnitsPerSecond;

// The 100-nanosecond units from now until a due time (see the header), at least 0.
LONGLONG UnitsUntil(LONGLONG dueTime) {
    if (dueTime < 0) {
        return dueTime < -kLongestInterval ? kLongestInterval : -dueTime;
    }
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const auto nowUnits = static_cast<LONGLONG>(FileTimeValue(now));
    return std::clamp(dueTime - nowUnits, LONGLONG{0}, kLongestInterval);
}

}  // namespace

HANDLE CreateWaitableTimerW(const SECURITY_ATTRIBUTES*, BOOL manualReset, const char16_t* name) {
    if (name != nullptr && name[0] != u'\0') {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    return InsertHandle(std::make_shared<TimerObject>(manualReset != FALSE));
}

BOOL SetWaitableTimer(HANDLE timer, const LARGE_INTEGER* dueTime, LONG period,
                      PTIMERAPCROUTINE completionRoutine, void*, BOOL) {
    if (dueTime == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (period != 0 || completionRoutine != nullptr) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    auto object = LookupHandleAs<TimerObject>(timer);
    if (!object) {
        return FALSE;
    }
    // Made non-signalled and started: at once when due now, else by the service thread.
    const LONGLONG units = UnitsUntil(dueTime->QuadPart);
    std::uint64_t generation = 0;
    ChangeWaitState([&] {
        generation = object->Restart();
        if (units <= 0) {
            object->Fire(generation);
        }
    });
    if (units > 0) {
        Service().Arm(object, Clock::now() + std::chrono::nanoseconds(units * 100), generation);
    }
    return TRUE;
}

BOOL CancelWaitableTimer(HANDLE timer) {
    auto object = LookupHandleAs<TimerObject>(timer);
    if (!object) {
        return FALSE;
    }
    std::uint64_t generation = 0;
    ChangeWaitState([&] { generation = object->Stop(); });
    Service().Disarm(object->Id(), generation);
    return TRUE;
}

}  // namespace platform
