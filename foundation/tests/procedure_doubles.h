// Test doubles for deferred procedures: a procedure that records its runs and can do
// something of the test's choosing when it runs.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/counted_object.h"
#include "foundation/deferred_procedure.h"

// A count that threads raise and a test waits for, with a bound.
class Counter {
public:
    void Add(int n = 1) {
        {
            std::lock_guard guard(lock_);
            value_ += n;
        }
        changed_.notify_all();
    }
    int Get() const {
        std::lock_guard guard(lock_);
        return value_;
    }
    // True when the count reached `target` within five seconds.
    bool WaitFor(int target) {
        std::unique_lock guard(lock_);
        return changed_.wait_for(guard, std::chrono::seconds(5), [&] { return value_ >= target; });
    }

private:
    mutable std::mutex lock_;
    std::condition_variable changed_;
    int value_ = 0;
};

class RecordingProcedure : public YUnknown<IDeferredProcedure> {
public:
    RecordingProcedure() = default;
    explicit RecordingProcedure(std::function<void(platform::ULONG_PTR)> onRun)
        : onRun_(std::move(onRun)) {}

    void Run(platform::ULONG_PTR argument) override {
        {
            std::lock_guard guard(lock_);
            arguments_.push_back(argument);
            threads_.push_back(std::this_thread::get_id());
        }
        if (onRun_) {
            onRun_(argument);
        }
        ++runs_;
    }

    int Runs() const { return runs_; }
    std::vector<platform::ULONG_PTR> Arguments() const {
        std::lock_guard guard(lock_);
        return arguments_;
    }
    std::vector<std::thread::id> Threads() const {
        std::lock_guard guard(lock_);
        return threads_;
    }
    // The references held now (the count is never read otherwise).
    platform::ULONG References() {
        const platform::ULONG count = AddRef() - 1;
        Release();
        return count;
    }

private:
    std::function<void(platform::ULONG_PTR)> onRun_;
    mutable std::mutex lock_;
    std::vector<platform::ULONG_PTR> arguments_;
    std::vector<std::thread::id> threads_;
    std::atomic<int> runs_{0};
};

// The test's own reference to a procedure, released at the end of the test.
struct ProcedureHolder {
    RecordingProcedure* procedure;
    explicit ProcedureHolder(RecordingProcedure* p = new RecordingProcedure) : procedure(p) {}
    ProcedureHolder(const ProcedureHolder&) = delete;
    ProcedureHolder& operator=(const ProcedureHolder&) = delete;
    ~ProcedureHolder() { procedure->Release(); }
    RecordingProcedure* operator->() const { return procedure; }
};
