// Deferred procedures: the plain locked queue, and the dispatcher that drains it on its
// window's thread: one message 1025 per burst, every procedure once and in order per
// producer, retries after a failed post, and leftovers run when it ends.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "foundation/msg_deferred_procedure_dispatcher.h"
#include "foundation/tests/procedure_doubles.h"
#include "platform/threads.h"
#include "platform/window/tests/window_test_support.h"
#include "platform/window/window.h"
#include "platform/window/window_test_hooks.h"

namespace {

using platform::ULONG_PTR;

// Counts the wake-up messages it receives (and how many of them found work).
class CountingDispatcher : public YMsgDeferredProcedureDispatcher {
public:
    platform::LRESULT OnNotify(platform::UINT message, platform::WPARAM wParam,
                               platform::LPARAM lParam) override {
        if (message == kRunQueuedMessage) {
            ++wakeUps;
        }
        return YMsgDeferredProcedureDispatcher::OnNotify(message, wParam, lParam);
    }

    std::atomic<int> wakeUps{0};
};

TEST(DeferredProcedureDispatcherTest, RunsInOrderAndTakesLaterArrivalsInTheSameRun) {
    auto* dispatcher = new YUnknown<YDeferredProcedureDispatcher>;
    std::vector<ULONG_PTR> order;
    ProcedureHolder second(new RecordingProcedure([&](ULONG_PTR a) { order.push_back(a); }));
    ProcedureHolder first(new RecordingProcedure([&](ULONG_PTR a) {
        order.push_back(a);
        if (a == 1) {
            dispatcher->Queue(second.procedure, 3);  // queued during the run
        }
    }));
    EXPECT_FALSE(dispatcher->RunQueued());
    dispatcher->Queue(first.procedure, 1);
    dispatcher->Queue(first.procedure, 2);
    EXPECT_EQ(first->References(), 3u);
    EXPECT_TRUE(dispatcher->RunQueued());
    EXPECT_EQ(order, (std::vector<ULONG_PTR>{1, 2, 3}));
    EXPECT_EQ(first->References(), 1u);
    EXPECT_EQ(second->References(), 1u);
    // Procedures never run are released with the queue.
    dispatcher->Queue(first.procedure, 4);
    dispatcher->Release();
    EXPECT_EQ(first->References(), 1u);
    EXPECT_EQ(first->Runs(), 2);
}

TEST(MsgDeferredProcedureDispatcherTest, ThreeFromAWorkerCostOneMessageAndRunInOrder) {
    auto* dispatcher = new CountingDispatcher;
    std::vector<ULONG_PTR> order;  // written on this thread only
    ProcedureHolder procedure(new RecordingProcedure([&](ULONG_PTR a) { order.push_back(a); }));
    std::thread([&] {
        for (ULONG_PTR a = 1; a <= 3; ++a) {
            dispatcher->Queue(procedure.procedure, a);
        }
    }).join();
    EXPECT_TRUE(order.empty());  // nothing runs before the owner pumps
    platform::PumpUntilIdle();
    EXPECT_EQ(dispatcher->wakeUps, 1);
    EXPECT_EQ(order, (std::vector<ULONG_PTR>{1, 2, 3}));
    for (const auto& thread : procedure->Threads()) {
        EXPECT_EQ(thread, std::this_thread::get_id());
    }
    dispatcher->Release();
}

TEST(MsgDeferredProcedureDispatcherTest, AProcedureQueuedDuringTheDrainRunsInIt) {
    auto* dispatcher = new CountingDispatcher;
    std::vector<ULONG_PTR> order;
    ProcedureHolder second(new RecordingProcedure([&](ULONG_PTR a) { order.push_back(a); }));
    ProcedureHolder first(new RecordingProcedure([&](ULONG_PTR a) {
        order.push_back(a);
        dispatcher->Queue(second.procedure, 2);
        EXPECT_EQ(order.size(), 1u);  // not run inside Queue
    }));
    dispatcher->Queue(first.procedure, 1);
    platform::PumpUntilIdle();
    EXPECT_EQ(order, (std::vector<ULONG_PTR>{1, 2}));
    // The second Queue announced itself with one more message, which found nothing.
    EXPECT_EQ(dispatcher->wakeUps, 2);
    dispatcher->Release();
}

TEST(MsgDeferredProcedureDispatcherTest, AFailedPostIsRetriedByTheNextQueue) {
    auto* dispatcher = new CountingDispatcher;
    ProcedureHolder procedure;
    ASSERT_TRUE(dispatcher->Destroy());  // the window is gone: the post fails
    EXPECT_TRUE(dispatcher->Queue(procedure.procedure, 1));
    ASSERT_TRUE(dispatcher->AttachToCurrentThread());
    EXPECT_TRUE(dispatcher->Queue(procedure.procedure, 2));  // posts again
    platform::PumpUntilIdle();
    EXPECT_EQ(dispatcher->wakeUps, 1);
    EXPECT_EQ(procedure->Arguments(), (std::vector<ULONG_PTR>{1, 2}));
    dispatcher->Release();
}

TEST(MsgDeferredProcedureDispatcherTest, LeftoversRunOnTheDestroyingThread) {
    ProcedureHolder procedure;
    CountingDispatcher* dispatcher = nullptr;
    platform::test::LoopThread owner;
    owner.Run([&] { dispatcher = new CountingDispatcher; });
    ASSERT_EQ(dispatcher->GetOwnerThreadId(), owner.Id());
    owner.Stop();  // the owner thread ends; its window with it
    dispatcher->Queue(procedure.procedure, 7);
    dispatcher->Queue(procedure.procedure, 8);
    EXPECT_EQ(procedure->Runs(), 0);
    dispatcher->Release();
    EXPECT_EQ(procedure->Arguments(), (std::vector<ULONG_PTR>{7, 8}));
    EXPECT_EQ(procedure->Threads()[0], std::this_thread::get_id());
    EXPECT_EQ(procedure->References(), 1u);
}

TEST(MsgDeferredProcedureDispatcherTest, AProcedureMayDropTheLastReference) {
    auto* dispatcher = new CountingDispatcher;
    ProcedureHolder after;
    ProcedureHolder releaser(new RecordingProcedure([&](ULONG_PTR) { dispatcher->Release(); }));
    dispatcher->Queue(releaser.procedure, 0);
    dispatcher->Queue(after.procedure, 0);
    platform::PumpUntilIdle();  // the dispatcher ends after this drain
    EXPECT_EQ(after->Runs(), 1);
    EXPECT_EQ(after->References(), 1u);
}

// Holds the owner thread inside the handling of a wake-up until the last reference has
// gone on another thread.
class HandOverDispatcher : public YMsgDeferredProcedureDispatcher {
public:
    HandOverDispatcher(Counter& entered, Counter& lastGone)
        : entered_(entered), lastGone_(lastGone) {}

    platform::LRESULT OnNotify(platform::UINT message, platform::WPARAM wParam,
                               platform::LPARAM lParam) override {
        if (message == kRunQueuedMessage) {
            entered_.Add();
            EXPECT_TRUE(lastGone_.WaitFor(1));
        }
        return YMsgDeferredProcedureDispatcher::OnNotify(message, wParam, lParam);
    }

protected:
    void DeleteThis() override {
        lastGone_.Add();
        YMsgDeferredProcedureDispatcher::DeleteThis();
    }

private:
    Counter& entered_;
    Counter& lastGone_;
};

TEST(MsgDeferredProcedureDispatcherTest, LastReferenceGoingElsewhereDuringAWakeUp) {
    Counter entered;
    Counter lastGone;
    ProcedureHolder procedure;
    HandOverDispatcher* dispatcher = nullptr;
    platform::test::LoopThread owner;
    owner.Run([&] { dispatcher = new HandOverDispatcher(entered, lastGone); });
    dispatcher->Queue(procedure.procedure, 5);
    ASSERT_TRUE(entered.WaitFor(1));  // the owner thread is handling the wake-up
    dispatcher->Release();            // ends the dispatcher here, once
    EXPECT_EQ(lastGone.Get(), 1);
    EXPECT_EQ(procedure->Arguments(), (std::vector<ULONG_PTR>{5}));
    EXPECT_EQ(procedure->Threads()[0], std::this_thread::get_id());
    EXPECT_EQ(procedure->References(), 1u);
}

// Eight producers queue to one user-interface thread in bursts: one message per burst,
// every procedure once, in order per producer.
TEST(MsgDeferredProcedureDispatcherTest, BurstsFromEightProducers) {
    constexpr int kProducers = 8;
    constexpr int kBursts = 20;
    constexpr int kPerBurst = 25;
    auto* dispatcher = new CountingDispatcher;
    std::map<ULONG_PTR, std::vector<ULONG_PTR>> runs;  // producer -> sequence numbers
    ProcedureHolder procedure(
        new RecordingProcedure([&](ULONG_PTR a) { runs[a >> 32].push_back(a & 0xFFFFFFFF); }));
    std::atomic<int> burst{-1};
    Counter queued;
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int b = 0; b < kBursts; ++b) {
                while (burst.load() < b) {
                    std::this_thread::yield();
                }
                for (int i = 0; i < kPerBurst; ++i) {
                    const auto sequence = static_cast<ULONG_PTR>(b * kPerBurst + i);
                    dispatcher->Queue(procedure.procedure,
                                      (static_cast<ULONG_PTR>(p) << 32) | sequence);
                }
                queued.Add();
            }
        });
    }
    for (int b = 0; b < kBursts; ++b) {
        burst = b;
        ASSERT_TRUE(queued.WaitFor((b + 1) * kProducers));
        platform::PumpUntilIdle();
        EXPECT_EQ(dispatcher->wakeUps, b + 1) << "burst " << b;
        EXPECT_EQ(procedure->Runs(), (b + 1) * kProducers * kPerBurst);
    }
    for (auto& producer : producers) {
        producer.join();
    }
    ASSERT_EQ(runs.size(), static_cast<size_t>(kProducers));
    for (const auto& [producer, sequences] : runs) {
        ASSERT_EQ(sequences.size(), static_cast<size_t>(kBursts * kPerBurst)) << producer;
        for (size_t i = 0; i < sequences.size(); ++i) {
            ASSERT_EQ(sequences[i], i) << producer;
        }
    }
    dispatcher->Release();
}

// The same while the owner thread drains concurrently: nothing is lost or run twice.
TEST(MsgDeferredProcedureDispatcherTest, ProducersRacingADrainingOwner) {
    constexpr int kProducers = 8;
    constexpr int kEach = 500;
    auto* dispatcher = new CountingDispatcher;
    std::map<ULONG_PTR, std::vector<ULONG_PTR>> runs;
    ProcedureHolder procedure(
        new RecordingProcedure([&](ULONG_PTR a) { runs[a >> 32].push_back(a & 0xFFFFFFFF); }));
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < kEach; ++i) {
                dispatcher->Queue(procedure.procedure,
                                  (static_cast<ULONG_PTR>(p) << 32) | static_cast<ULONG_PTR>(i));
            }
        });
    }
    // Wake at least every 10 ms so that a lost wake-up fails the test instead of hanging it.
    const platform::UINT_PTR timer = platform::SetTimer(nullptr, 0, 10, nullptr);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    platform::MSG message{};
    while (procedure->Runs() < kProducers * kEach && std::chrono::steady_clock::now() < deadline &&
           platform::GetMessageW(&message, nullptr, 0, 0) > 0) {
        platform::DispatchMessageW(&message);
    }
    platform::KillTimer(nullptr, timer);
    for (auto& producer : producers) {
        producer.join();
    }
    ASSERT_EQ(procedure->Runs(), kProducers * kEach);
    EXPECT_GE(dispatcher->wakeUps, 1);
    for (const auto& [producer, sequences] : runs) {
        ASSERT_EQ(sequences.size(), static_cast<size_t>(kEach));
        for (size_t i = 0; i < sequences.size(); ++i) {
            ASSERT_EQ(sequences[i], i) << producer;
        }
    }
    platform::PumpUntilIdle();
    dispatcher->Release();
}

}  // namespace
