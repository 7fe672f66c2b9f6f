// The thread pool: procedures run once each with their whole argument, the stop waits for
// busy workers and releases what is still queued, and bound handles reach their routines.
#include "foundation/thread_pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "foundation/tests/procedure_doubles.h"
#include "platform/completion_port.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/tests/completion_device.h"

namespace {

using platform::ULONG_PTR;

// Holds the one reference that a new pool starts with and gives it back on every way out,
// including the early return of a failed ASSERT.
struct PoolHolder {
    YThreadPool* pool;
    explicit PoolHolder(int workers) : pool(new YThreadPool(workers)) {}
    ~PoolHolder() { pool->Release(); }
    YThreadPool* operator->() const { return pool; }
};

TEST(ThreadPoolTest, EveryProcedureRunsOnceWithItsWholeArgument) {
    PoolHolder pool(8);
    ASSERT_TRUE(pool->Start());
    ASSERT_NE(pool->GetCompletionPort(), nullptr);
    Counter done;
    // The procedure refers to the counter, so the counter is declared first and goes last.
    ProcedureHolder procedure(new RecordingProcedure([&](ULONG_PTR) { done.Add(); }));
    // Arguments with every bit of a pointer in use: the addresses of the slots.
    std::vector<char> slots(100);
    for (char& slot : slots) {
        ASSERT_TRUE(pool->Queue(procedure.procedure, reinterpret_cast<ULONG_PTR>(&slot)));
    }
    // Stop releases queued work without running it, so all 100 runs must be in before it is
    // called.
    ASSERT_TRUE(done.WaitFor(100));
    pool->Stop();
    const auto arguments = procedure->Arguments();
    ASSERT_EQ(arguments.size(), 100u);
    const std::set<ULONG_PTR> distinct(arguments.begin(), arguments.end());
    // 100 runs with 100 different arguments, each the address of a slot, leave no room for a lost,
    // repeated or shortened one.
    ASSERT_EQ(distinct.size(), 100u);
    for (char& slot : slots) {
        EXPECT_EQ(distinct.count(reinterpret_cast<ULONG_PTR>(&slot)), 1u);
    }
    const auto threads = procedure->Threads();
    // The work is done by the pool's own threads; none of it runs inside Queue on the caller's
    // thread.
    EXPECT_EQ(std::count(threads.begin(), threads.end(), std::this_thread::get_id()), 0);
    EXPECT_EQ(procedure->References(), 1u);  // the pool kept none
}

TEST(ThreadPoolTest, StartStopAndQueueOutsideTheRunningState) {
    PoolHolder pool(2);
    ProcedureHolder procedure;
    pool->Stop();  // never started: nothing to do
    EXPECT_EQ(pool->GetCompletionPort(), nullptr);
    // A refused Queue must not keep a reference, or the procedure would never be freed. The error
    // tells the states apart: invalid handle before the first start, operation aborted after a
    // stop.
    EXPECT_FALSE(pool->Queue(procedure.procedure, 1));
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_INVALID_HANDLE);
    EXPECT_EQ(procedure->References(), 1u);

    ASSERT_TRUE(pool->Start());
    EXPECT_FALSE(pool->Start());  // no second start
    pool->Stop();
    // The second stop finds nothing left to do and must return without harm.
    pool->Stop();  // twice
    EXPECT_FALSE(pool->Queue(procedure.procedure, 2));
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_OPERATION_ABORTED);
    EXPECT_EQ(procedure->References(), 1u);
    EXPECT_EQ(procedure->Runs(), 0);
}

TEST(ThreadPoolTest, StopWaitsForBusyWorkers) {
    constexpr int kWorkers = 4;
    PoolHolder pool(kWorkers);
    ASSERT_TRUE(pool->Start());
    Counter entered;
    std::atomic<bool> release{false};
    std::atomic<int> finished{0};
    ProcedureHolder busy(new RecordingProcedure([&](ULONG_PTR) {
        entered.Add();
        while (!release) {
            std::this_thread::yield();
        }
        ++finished;
    }));
    for (int i = 0; i < kWorkers; ++i) {
        ASSERT_TRUE(pool->Queue(busy.procedure, 0));
    }
    // All four workers must be inside the procedure before the stop begins. An entry still queued
    // then would be released without running, and `finished` would never reach 4.
    ASSERT_TRUE(entered.WaitFor(kWorkers));
    std::atomic<bool> stopped{false};
    std::thread stopper([&] {
        pool->Stop();
        stopped = true;
        EXPECT_EQ(finished, kWorkers);
    });
    // Gives the stopper time to get into Stop. If it is too slow the check still passes, so a busy
    // machine can't make this test fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(stopped);
    release = true;
    stopper.join();
    EXPECT_TRUE(stopped);
}

// What a bound device's routine saw.
struct Seen {
    platform::DWORD error;
    platform::DWORD bytes;
    platform::OVERLAPPED* overlapped;
};
// The routine is a plain function with no place for a test's own data, so its records go into
// globals. The tests clear `seen` before use, while `seenCount` goes on counting.
std::mutex seenLock;
std::vector<Seen> seen;
Counter seenCount;

void DeviceRoutine(platform::DWORD error, platform::DWORD bytes, platform::OVERLAPPED* overlapped) {
    {
        std::lock_guard guard(seenLock);
        seen.push_back({error, bytes, overlapped});
    }
    // Counted after the record is stored, so a test that has waited for the count finds the record
    // there.
    seenCount.Add();
}

// Binds a test device to the pool's port with DeviceRoutine as its key.
std::shared_ptr<platform::CompletionDevice> BindDevice(YThreadPool* pool) {
    auto device = std::make_shared<platform::CompletionDevice>();
    platform::HANDLE handle = platform::InsertHandle(device);
    // Getting the pool's own port back shows that the handle was added to it and that no new port
    // was made. The key is the address of the routine to call.
    EXPECT_EQ(platform::CreateIoCompletionPort(handle, pool->GetCompletionPort(),
                                               reinterpret_cast<ULONG_PTR>(&DeviceRoutine), 0),
              pool->GetCompletionPort());
    // The returned pointer keeps the device alive, and completions still reach the port after the
    // handle is closed.
    platform::CloseHandle(handle);
    return device;
}

TEST(ThreadPoolTest, BoundDeviceCompletionsReachTheirRoutine) {
    {
        std::lock_guard guard(seenLock);
        seen.clear();
    }
    // The count may include calls from an earlier test, so this test waits for two more than it
    // finds.
    const int before = seenCount.Get();
    PoolHolder pool(2);
    ASSERT_TRUE(pool->Start());
    auto device = BindDevice(pool.pool);
    platform::OVERLAPPED ok{};
    platform::OVERLAPPED reset{};
    ASSERT_TRUE(device->Complete(&ok, 512, platform::ERROR_SUCCESS));
    ASSERT_TRUE(device->Complete(&reset, 0, platform::WSAECONNRESET));
    ASSERT_TRUE(seenCount.WaitFor(before + 2));
    pool->Stop();
    std::lock_guard guard(seenLock);
    ASSERT_EQ(seen.size(), 2u);
    // Two workers may deliver the completions in either order, so each record is matched by its
    // OVERLAPPED address.
    for (const Seen& s : seen) {
        if (s.overlapped == &ok) {
            EXPECT_EQ(s.error, platform::ERROR_SUCCESS);
            EXPECT_EQ(s.bytes, 512u);
        } else {
            EXPECT_EQ(s.overlapped, &reset);
            EXPECT_EQ(s.error, platform::WSAECONNRESET);
        }
    }
}

TEST(ThreadPoolTest, StopReleasesWhatIsStillQueuedWithoutRunningIt) {
    {
        std::lock_guard guard(seenLock);
        seen.clear();
    }
    // With a single worker held by the gate, everything queued afterwards is sure to be waiting
    // still when the stop begins.
    PoolHolder pool(1);
    ASSERT_TRUE(pool->Start());
    auto device = BindDevice(pool.pool);
    Counter entered;
    std::atomic<bool> release{false};
    ProcedureHolder gate(new RecordingProcedure([&](ULONG_PTR) {
        entered.Add();
        while (!release) {
            std::this_thread::yield();
        }
    }));
    ProcedureHolder left;
    ASSERT_TRUE(pool->Queue(gate.procedure, 0));
    ASSERT_TRUE(entered.WaitFor(1));  // the one worker is held
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(pool->Queue(left.procedure, static_cast<ULONG_PTR>(i)));
    }
    platform::OVERLAPPED pending{};
    ASSERT_TRUE(device->Complete(&pending, 7, platform::ERROR_SUCCESS));

    // Stop can't return while the gate holds the worker, so it runs on a thread of its own and
    // leaves this one free to open the gate.
    std::thread stopper([&] { pool->Stop(); });
    // Once the stop has begun, Queue refuses; only then is the worker let go.
    while (pool->Queue(left.procedure, 99)) {
        std::this_thread::yield();
    }
    release = true;
    stopper.join();

    // The two kinds of queued work end differently. Procedures are dropped without a run, while
    // the device's completion still reaches its routine, marked as aborted and with its byte count
    // of 7, so that the owner of the OVERLAPPED learns that it is finished.
    EXPECT_EQ(left->Runs(), 0);
    EXPECT_EQ(left->References(), 1u);  // every queued record was released
    std::lock_guard guard(seenLock);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].overlapped, &pending);
    EXPECT_EQ(seen[0].error, platform::ERROR_OPERATION_ABORTED);
    EXPECT_EQ(seen[0].bytes, 7u);
}

TEST(ThreadPoolTest, DestroyingARunningPoolStopsIt) {
    Counter done;
    ProcedureHolder procedure(new RecordingProcedure([&](ULONG_PTR) { done.Add(); }));
    {
        PoolHolder pool(3);
        ASSERT_TRUE(pool->Start());
        ASSERT_TRUE(pool->Queue(procedure.procedure, 5));
        // Waits for the run itself, so the procedure is not merely released from the queue when
        // the pool goes.
        ASSERT_TRUE(done.WaitFor(1));
    }  // the last release stops the workers before the pool goes
    // The procedure was declared outside the pool's scope, so its count can be read after the pool
    // is gone: just the holder's own reference is left.
    EXPECT_EQ(procedure->References(), 1u);
}

}  // namespace
