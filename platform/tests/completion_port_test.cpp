// Completion ports: packets in order, time-outs, closing under a waiter, bound objects
// that complete with errors, and many threads posting and taking at once.
#include "platform/completion_port.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/tests/completion_device.h"
#include "platform/waitable_timer.h"

namespace platform {
namespace {

// These tests feed packets in through PostQueuedCompletionStatus or a bound CompletionDevice, take
// them out with GetQueuedCompletionStatus and compare what comes back. Port gives a test its own
// port and closes it at the end of the scope; the closing test holds a raw handle instead, because
// it closes the port itself. Where the packets are already queued a zero time-out is enough, while
// the threaded tests wait up to ten seconds, so that a lost wake-up ends in a failed check and not
// in a hang.
struct Port {
    HANDLE value = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 0);
    ~Port() {
        if (value != nullptr) {
            CloseHandle(value);
        }
    }
    operator HANDLE() const { return value; }
};

TEST(CompletionPortTest, PacketsArriveInOrderWithTheirFields) {
    Port port;
    ASSERT_NE(port.value, nullptr);
    OVERLAPPED first{};
    OVERLAPPED second{};
    const ULONG_PTR wideKey = ~ULONG_PTR{0} - 5;  // every bit of a pointer-sized key survives
    ASSERT_TRUE(PostQueuedCompletionStatus(port, 11, wideKey, &first));
    ASSERT_TRUE(PostQueuedCompletionStatus(port, 22, 2, &second));
    ASSERT_TRUE(PostQueuedCompletionStatus(port, 0, 3, nullptr));

    struct Expected {
        DWORD bytes;
        ULONG_PTR key;
        OVERLAPPED* overlapped;
    };
    for (const Expected& e :
         {Expected{11, wideKey, &first}, Expected{22, 2, &second}, Expected{0, 3, nullptr}}) {
        // No expected packet carries 99 in either field, so a call that succeeds without filling
        // them in fails the comparison.
        DWORD bytes = 99;
        ULONG_PTR key = 99;
        OVERLAPPED* overlapped = &first;
        ASSERT_TRUE(GetQueuedCompletionStatus(port, &bytes, &key, &overlapped, 0));
        EXPECT_EQ(bytes, e.bytes);
        EXPECT_EQ(key, e.key);
        EXPECT_EQ(overlapped, e.overlapped);
    }
}

TEST(CompletionPortTest, EmptyPortTimesOutWithoutTouchingTheKey) {
    Port port;
    // Zero covers the poll that returns at once, 5 a wait that really runs out.
    for (DWORD milliseconds : {DWORD{0}, DWORD{5}}) {
        DWORD bytes = 7;
        ULONG_PTR key = 7;
        OVERLAPPED dummy{};
        // Starts non-null so that the null checked below proves the call cleared it. That null is
        // how a caller tells a time-out from a failed operation, whose packet brings its own
        // pointer.
        OVERLAPPED* overlapped = &dummy;
        EXPECT_FALSE(GetQueuedCompletionStatus(port, &bytes, &key, &overlapped, milliseconds));
        EXPECT_EQ(GetLastError(), ERROR_WAIT_TIMEOUT);
        EXPECT_EQ(overlapped, nullptr);
        EXPECT_EQ(key, 7u);
        EXPECT_EQ(bytes, 7u);
    }
}

TEST(CompletionPortTest, ClosingThePortReleasesAWaiter) {
    HANDLE port = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 0);
    ASSERT_NE(port, nullptr);
    std::atomic<DWORD> error{0};
    // Starts at 1, so the final zero shows that the waiter's call failed and that its key was left
    // at 0.
    std::atomic<ULONG_PTR> keySeen{1};
    std::thread waiter([&] {
        DWORD bytes = 0;
        ULONG_PTR key = 0;
        OVERLAPPED* overlapped = nullptr;
        // If the close did not wake the waiter, this would end after ten seconds with
        // ERROR_WAIT_TIMEOUT, which the check after the join does not accept.
        if (!GetQueuedCompletionStatus(port, &bytes, &key, &overlapped, 10000)) {
            error = GetLastError();
            keySeen = key;
        }
    });
    // The waiter may not have begun to wait yet; either way it must end with the close.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(CloseHandle(port));
    waiter.join();
    // Either error is right, depending on who came first: a wait already begun is abandoned, while
    // a call made after the close finds no valid handle.
    EXPECT_TRUE(error == ERROR_ABANDONED_WAIT_0 || error == ERROR_INVALID_HANDLE) << error;
    EXPECT_EQ(keySeen, 0u);
    EXPECT_FALSE(PostQueuedCompletionStatus(port, 0, 1, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(CompletionPortTest, BoundObjectDeliversItsErrors) {
    Port port;
    // The test keeps its own pointer beside the handle, so it can complete operations on the
    // device directly while the port calls reach it through the handle.
    auto device = std::make_shared<CompletionDevice>();
    HANDLE deviceHandle = InsertHandle(device);
    EXPECT_EQ(CreateIoCompletionPort(deviceHandle, port, 0x4242, 0), port.value);
    // A second binding is refused, as is binding something that has no completions.
    EXPECT_EQ(CreateIoCompletionPort(deviceHandle, port, 1, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    HANDLE event = CreateWaitableTimerW(nullptr, TRUE, nullptr);  // cannot be bound
    EXPECT_EQ(CreateIoCompletionPort(event, port, 1, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    OVERLAPPED ok{};
    OVERLAPPED failed{};
    device->Complete(&ok, 100, ERROR_SUCCESS);
    // The error travels inside the packet: posting works as for a success, and only the call that
    // takes the packet reports the failure.
    device->Complete(&failed, 3, WSAECONNRESET);

    DWORD bytes = 0;
    ULONG_PTR key = 0;
    OVERLAPPED* overlapped = nullptr;
    ASSERT_TRUE(GetQueuedCompletionStatus(port, &bytes, &key, &overlapped, 0));
    EXPECT_EQ(overlapped, &ok);
    EXPECT_EQ(key, 0x4242u);
    EXPECT_EQ(bytes, 100u);
    // FALSE here does not mean that nothing was taken. The packet has left the queue, and its
    // pointer, key and byte count are filled in as for a success, with the operation's error as
    // the last error.
    EXPECT_FALSE(GetQueuedCompletionStatus(port, &bytes, &key, &overlapped, 0));
    EXPECT_EQ(GetLastError(), WSAECONNRESET);
    EXPECT_EQ(overlapped, &failed);
    EXPECT_EQ(key, 0x4242u);
    EXPECT_EQ(bytes, 3u);

    // Calls on handles that are not ports fail plainly.
    EXPECT_FALSE(PostQueuedCompletionStatus(event, 0, 0, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(GetQueuedCompletionStatus(event, &bytes, &key, &overlapped, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(event);
    CloseHandle(deviceHandle);
}

TEST(CompletionPortTest, EachPacketGoesToExactlyOneTaker) {
    Port port;
    constexpr int kProducers = 4;
    constexpr int kConsumers = 4;
    constexpr int kPerProducer = 2000;
    // One counter for each of the 4 * 2000 = 8000 packets, all starting at zero; they are atomic
    // because several consumers add to them at once.
    std::vector<std::atomic<int>> seen(kProducers * kPerProducer);
    std::vector<std::thread> threads;
    for (int c = 0; c < kConsumers; ++c) {
        threads.emplace_back([&] {
            for (;;) {
                DWORD bytes = 0;
                ULONG_PTR key = 0;
                OVERLAPPED* overlapped = nullptr;
                if (!GetQueuedCompletionStatus(port, &bytes, &key, &overlapped, 10000)) {
                    return;  // fails the count below
                }
                // Key 0 is the signal to stop, which is why real packets are numbered from 1 and
                // the index below subtracts it again.
                if (key == 0) {
                    return;
                }
                ++seen[key - 1];
            }
        });
    }
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < kPerProducer; ++i) {
                // Keys are unique across producers: producer 0 sends 1 to 2000, and producer 3
                // ends with 3 * 2000 + 1999 + 1 = 8000, which lands in the last counter.
                PostQueuedCompletionStatus(
                    port, 0, static_cast<ULONG_PTR>(p * kPerProducer + i + 1), nullptr);
            }
        });
    }
    // The producers must be done before the stop packets are posted; otherwise a consumer could
    // leave while real packets were still to come.
    for (auto& producer : producers) {
        producer.join();
    }
    // Each consumer leaves after taking one stop packet, so there must be as many as consumers.
    for (int c = 0; c < kConsumers; ++c) {
        PostQueuedCompletionStatus(port, 0, 0, nullptr);
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // A 0 here is a lost packet, and a 2 is one handed to two takers.
    for (const auto& count : seen) {
        ASSERT_EQ(count.load(), 1);
    }
}

}  // namespace
}  // namespace platform
