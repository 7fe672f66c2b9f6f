// Sending: direct calls on the own thread, cross-thread sends that keep serving the
// sender, time-outs, and sends to threads that have ended.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/synch.h"
#include "platform/threads.h"
#include "platform/window/window.h"
#include "platform/window/window_test_hooks.h"
#include "window_test_support.h"

namespace platform {
namespace {

using test::EnsureClass;
using test::LoopThread;

constexpr UINT kEcho = WM_USER + 1;      // returns wParam + 1
constexpr UINT kSendBack = WM_USER + 2;  // sends kEcho to the window in lParam
constexpr UINT kBlock = WM_USER + 3;     // signals and waits for the Gate in lParam
constexpr UINT kInSend = WM_USER + 4;    // returns InSendMessage()

struct Gate {
    HANDLE entered;
    HANDLE release;
};

LRESULT SendTestProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kEcho:
            return static_cast<LRESULT>(wParam + 1);
        case kSendBack:
            return SendMessageW(reinterpret_cast<HWND>(lParam), kEcho, wParam, 0);
        case kBlock: {
            auto* gate = reinterpret_cast<Gate*>(lParam);
            SetEvent(gate->entered);
            WaitForSingleObject(gate->release, INFINITE);
            return 7;
        }
        case kInSend:
            return InSendMessage();
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND MakeSendWindow() {
    EnsureClass(u"Send Test Window", SendTestProc);
    return CreateWindowExW(0, u"Send Test Window", u"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           nullptr, nullptr);
}

TEST(WindowSendTest, SameThreadSendIsADirectCall) {
    HWND window = MakeSendWindow();
    EXPECT_EQ(SendMessageW(window, kEcho, 41, 0), 42);
    EXPECT_EQ(SendMessageW(window, kInSend, 0, 0), FALSE);
    DWORD_PTR result = 0;
    EXPECT_NE(SendMessageTimeoutW(window, kEcho, 1, 0, SMTO_NORMAL, 0, &result), 0);
    EXPECT_EQ(result, 2u);
    DestroyWindow(window);
    SetLastError(0);
    EXPECT_EQ(SendMessageW(window, kEcho, 1, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST(WindowSendTest, CrossThreadSendRunsOnTheReceiverAndReturnsItsResult) {
    HWND window = nullptr;
    LoopThread loop([&] { window = MakeSendWindow(); });
    EXPECT_EQ(SendMessageW(window, kEcho, 9, 0), 10);
    EXPECT_EQ(SendMessageW(window, kInSend, 0, 0), TRUE);
    loop.Run([&] { DestroyWindow(window); });
}

// Two threads send to each other's windows at the same moment; each keeps serving the
// other's send while it waits for its own, so both complete.
TEST(WindowSendTest, SendsInBothDirectionsAtOnceDoNotDeadlock) {
    HWND left = nullptr;
    HWND right = nullptr;
    LoopThread leftThread([&] { left = MakeSendWindow(); });
    LoopThread rightThread([&] { right = MakeSendWindow(); });
    for (int round = 0; round < 20; ++round) {
        std::atomic<int> ready{0};
        LRESULT fromLeft = 0;
        LRESULT fromRight = 0;
        std::thread a([&] {
            ++ready;
            while (ready < 2) {
            }
            leftThread.Run([&] {
                fromLeft = SendMessageW(right, kSendBack, 1, reinterpret_cast<LPARAM>(left));
            });
        });
        std::thread b([&] {
            ++ready;
            while (ready < 2) {
            }
            rightThread.Run([&] {
                fromRight = SendMessageW(left, kSendBack, 5, reinterpret_cast<LPARAM>(right));
            });
        });
        a.join();
        b.join();
        // right's procedure sent kEcho(1) back to left: 2; left's sent kEcho(5) back: 6.
        ASSERT_EQ(fromLeft, 2);
        ASSERT_EQ(fromRight, 6);
    }
    leftThread.Run([&] { DestroyWindow(left); });
    rightThread.Run([&] { DestroyWindow(right); });
}

TEST(WindowSendTest, TimeoutWithdrawsASendNotYetBegun) {
    Gate gate{CreateEventW(nullptr, TRUE, FALSE, nullptr),
              CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    HWND window = nullptr;
    LoopThread loop([&] { window = MakeSendWindow(); });
    // Keep the receiver busy inside a procedure, so the next send waits in its queue.
    std::thread busy([&] { SendMessageW(window, kBlock, 0, reinterpret_cast<LPARAM>(&gate)); });
    ASSERT_EQ(WaitForSingleObject(gate.entered, 5000), WAIT_OBJECT_0);
    DWORD_PTR result = 99;
    SetLastError(0);
    EXPECT_EQ(SendMessageTimeoutW(window, kEcho, 1, 0, SMTO_NORMAL, 20, &result), 0);
    EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
    EXPECT_EQ(result, 99u);
    SetEvent(gate.release);
    busy.join();
    // The withdrawn send never runs; later sends work.
    EXPECT_EQ(SendMessageW(window, kEcho, 3, 0), 4);
    loop.Run([&] { DestroyWindow(window); });
    CloseHandle(gate.entered);
    CloseHandle(gate.release);
}

struct Receiver {
    HWND window = nullptr;
    HANDLE created = nullptr;
    HANDLE release = nullptr;
};

// Makes a window and, without ever reading messages, waits and ends.
DWORD ReceiverThread(void* parameter) {
    auto* receiver = static_cast<Receiver*>(parameter);
    receiver->window = MakeSendWindow();
    SetEvent(receiver->created);
    WaitForSingleObject(receiver->release, INFINITE);
    return 0;
}

TEST(WindowSendTest, SendToAThreadThatHasEndedFailsPromptly) {
    Receiver receiver{nullptr, CreateEventW(nullptr, TRUE, FALSE, nullptr),
                      CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    HANDLE thread = CreateThread(nullptr, 0, ReceiverThread, &receiver, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(receiver.created, 5000), WAIT_OBJECT_0);

    // A send already waiting when the thread ends is released with a failure.
    std::atomic<bool> done{false};
    LRESULT waitingResult = -5;
    DWORD waitingError = 0;
    std::thread sender([&] {
        waitingResult = SendMessageW(receiver.window, kEcho, 1, 0);
        waitingError = GetLastError();
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(done.load());
    SetEvent(receiver.release);
    ASSERT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    sender.join();
    EXPECT_EQ(waitingResult, 0);
    EXPECT_EQ(waitingError, ERROR_INVALID_WINDOW_HANDLE);

    // A send after the end fails at once.
    const auto start = std::chrono::steady_clock::now();
    SetLastError(0);
    EXPECT_EQ(SendMessageW(receiver.window, kEcho, 1, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    CloseHandle(thread);
    CloseHandle(receiver.created);
    CloseHandle(receiver.release);
}

}  // namespace
}  // namespace platform
