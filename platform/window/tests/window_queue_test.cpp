// Message queues: retrieval order, filters, thread messages, WM_QUIT, posting to windows
// whose thread has ended, and the wait on a thread's message source.
#include <gtest/gtest.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/synch.h"
#include "platform/threads.h"
#include "platform/window/window.h"
#include "platform/window/window_backend.h"
#include "platform/window/window_system.h"
#include "platform/window/window_test_hooks.h"
#include "window_test_support.h"

namespace platform {
namespace {

using test::LoopThread;
using test::MakeRecordingWindow;
using test::MessageLog;

class WindowQueueTest : public ::testing::Test {
protected:
    void SetUp() override { MessageLog::Get().Clear(); }
    void TearDown() override {
        for (HWND window : windows_) {
            DestroyWindow(window);
        }
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        MessageLog::Get().Clear();
    }
    HWND Make(const std::string& name) {
        HWND window = MakeRecordingWindow(name);
        windows_.push_back(window);
        return window;
    }

    std::vector<HWND> windows_;
};

// Takes every message in order and names each "<message> <wParam>".
std::vector<std::string> Drain(HWND filter = nullptr, UINT min = 0, UINT max = 0) {
    std::vector<std::string> taken;
    MSG message{};
    while (PeekMessageW(&message, filter, min, max, PM_REMOVE)) {
        taken.push_back(MessageLog::MessageName(message.message) + " " +
                        std::to_string(message.wParam));
        if (message.message == WM_PAINT) {
            ValidateRect(message.hwnd, nullptr);
        }
    }
    return taken;
}

TEST_F(WindowQueueTest, RetrievalOrderIsSentPostedInputQuitPaintTimer) {
    VirtualClock clock;
    HWND window = Make("w");
    ShowWindow(window, SW_SHOW);  // needs a paint
    SetTimer(window, 7, 100, nullptr);
    clock.Advance(100);
    PostQuitMessage(3);
    ASSERT_TRUE(InjectKeyInput(GetCurrentThreadId(), 'A', true));
    PostMessageW(window, WM_USER + 1, 1, 0);
    PostMessageW(window, WM_USER + 2, 2, 0);
    // A send from another thread is served by any retrieval, even one that takes nothing.
    MessageLog::Get().Take();
    std::thread sender([window] { SendMessageW(window, WM_USER + 9, 0, 0); });
    const HWND threadOnly = reinterpret_cast<HWND>(-1);
    MSG ignored{};
    while (MessageLog::Get().Take().empty()) {
        EXPECT_FALSE(PeekMessageW(&ignored, threadOnly, WM_APP + 1, WM_APP + 1, PM_REMOVE));
        std::this_thread::yield();
    }
    sender.join();
    EXPECT_EQ(Drain(), (std::vector<std::string>{"WM_USER+1 1", "WM_USER+2 2", "WM_KEYDOWN 65",
                                                 "18 3", "WM_PAINT 0", "WM_TIMER 7"}));
    InjectKeyInput(GetCurrentThreadId(), 'A', false);
    Drain();
    KillTimer(window, 7);
}

TEST_F(WindowQueueTest, FiltersSelectByRangeAndWindow) {
    HWND first = Make("first");
    HWND second = Make("second");
    PostMessageW(first, WM_USER + 1, 1, 0);
    PostMessageW(second, WM_USER + 2, 2, 0);
    PostMessageW(first, WM_USER + 3, 3, 0);
    PostThreadMessageW(GetCurrentThreadId(), WM_USER + 4, 4, 0);
    PostMessageW(first, WM_CLOSE, 5, 0);

    MSG message{};
    // Looking leaves the message in place.
    ASSERT_TRUE(PeekMessageW(&message, second, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.message, WM_USER + 2);
    EXPECT_EQ(Drain(second), std::vector<std::string>{"WM_USER+2 2"});
    EXPECT_EQ(Drain(reinterpret_cast<HWND>(-1)), std::vector<std::string>{"WM_USER+4 4"});
    EXPECT_EQ(Drain(nullptr, WM_USER + 3, WM_USER + 10), std::vector<std::string>{"WM_USER+3 3"});
    EXPECT_EQ(Drain(), (std::vector<std::string>{"WM_USER+1 1", "WM_CLOSE 5"}));
}

// A look at the input alone takes the keys and the mouse in the order they came, and leaves
// the posted messages, the quit, the paints and the timers for the next retrieval.
TEST_F(WindowQueueTest, ALookAtTheInputAloneTakesItInOrderAndLeavesTheRest) {
    VirtualClock clock;
    HWND window = Make("w");
    ShowWindow(window, SW_SHOW);  // needs a paint
    SetTimer(window, 7, 100, nullptr);
    clock.Advance(100);
    PostMessageW(window, WM_USER + 1, 1, 0);
    PostQuitMessage(3);
    ASSERT_TRUE(InjectMouseInput(window, WM_LBUTTONDOWN, 5, 5));
    ASSERT_TRUE(InjectKeyInput(GetCurrentThreadId(), 'A', true));
    ASSERT_TRUE(InjectMouseInput(window, WM_LBUTTONUP, 5, 5));

    std::vector<std::string> input;
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT)) {
        input.push_back(MessageLog::MessageName(message.message));
    }
    // 514: WM_LBUTTONUP, which the log does not name.
    EXPECT_EQ(input, (std::vector<std::string>{"WM_LBUTTONDOWN", "WM_KEYDOWN", "514"}));
    EXPECT_EQ(Drain(),
              (std::vector<std::string>{"WM_USER+1 1", "18 3", "WM_PAINT 0", "WM_TIMER 7"}));
    InjectKeyInput(GetCurrentThreadId(), 'A', false);
    Drain();
    KillTimer(window, 7);
}

TEST_F(WindowQueueTest, WindowFilterTakesChildrenToo) {
    HWND parent = Make("parent");
    HWND child = MakeRecordingWindow("child", parent, WS_CHILD);
    HWND other = Make("other");
    PostMessageW(other, WM_USER, 0, 0);
    PostMessageW(child, WM_USER + 1, 1, 0);
    EXPECT_EQ(Drain(parent), std::vector<std::string>{"WM_USER+1 1"});
    EXPECT_EQ(Drain(), std::vector<std::string>{"WM_USER+0 0"});
}

TEST_F(WindowQueueTest, QuitEndsTheLoopWithItsCodeAfterPostedMessages) {
    HWND window = Make("w");
    PostQuitMessage(42);
    PostMessageW(window, WM_USER, 0, 0);
    MSG message{};
    // A window filter never takes WM_QUIT.
    EXPECT_FALSE(PeekMessageW(&message, window, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), TRUE);
    EXPECT_EQ(message.message, WM_USER);
    EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), FALSE);
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 42u);
    EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));  // the flag was cleared
}

TEST_F(WindowQueueTest, GetMessageWithAWindowThatIsGoneFails) {
    HWND window = Make("w");
    DestroyWindow(window);
    MSG message{};
    SetLastError(0);
    EXPECT_EQ(GetMessageW(&message, window, 0, 0), -1);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(WindowQueueTest, DestroyingAWindowDropsWhatWasPostedToIt) {
    HWND doomed = Make("doomed");
    HWND other = Make("other");
    PostMessageW(doomed, WM_USER + 1, 1, 0);
    PostMessageW(other, WM_USER + 2, 2, 0);
    DestroyWindow(doomed);
    EXPECT_EQ(Drain(), std::vector<std::string>{"WM_USER+2 2"});
    EXPECT_FALSE(PostMessageW(doomed, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(WindowQueueTest, ThreadMessagesReachALoopAndFailForThreadsWithoutAQueue) {
    std::atomic<int> received{0};
    DWORD id = 0;
    {
        LoopThread loop;
        id = loop.Id();
        EXPECT_TRUE(PostThreadMessageW(id, WM_USER + 5, 0, 0));
        loop.Run([&] { received = 1; });
        EXPECT_EQ(received.load(), 1);
        EXPECT_TRUE(WaitForThreadIdle(id, 5000));
    }
    // The thread has ended: its queue is gone.
    EXPECT_FALSE(PostThreadMessageW(id, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);

    // A thread that never asked for messages has no queue.
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD plainId = 0;
    HANDLE plain = CreateThread(
        nullptr, 0, [](void* event) -> DWORD { return WaitForSingleObject(event, INFINITE); },
        release, 0, &plainId);
    EXPECT_FALSE(PostThreadMessageW(plainId, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
    SetEvent(release);
    WaitForSingleObject(plain, INFINITE);
    CloseHandle(plain);
    CloseHandle(release);
}

struct EndedThread {
    HWND window = nullptr;
};

DWORD MakeWindowAndEnd(void* parameter) {
    static_cast<EndedThread*>(parameter)->window = MakeRecordingWindow("ended");
    PostMessageW(static_cast<EndedThread*>(parameter)->window, WM_USER, 0, 0);
    return 0;
}

TEST_F(WindowQueueTest, WindowsDieWithTheirThreadAndPostsToThemFail) {
    EndedThread ended;
    HANDLE thread = CreateThread(nullptr, 0, MakeWindowAndEnd, &ended, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    CloseHandle(thread);
    ASSERT_NE(ended.window, nullptr);
    // As soon as the thread's handle is signalled the window counts as gone.
    EXPECT_FALSE(PostMessageW(ended.window, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(IsWindow(ended.window));
}

// Stands for a thread's display connection: notes, as it is released, whether its thread's
// handle is signalled already.
enum class SourceRelease { NotYet, BeforeTheHandle, AfterTheHandle };

class ReleaseWatchingSource final : public MessageSource {
public:
    ReleaseWatchingSource(HANDLE thread, std::shared_ptr<std::atomic<SourceRelease>> release)
        : thread_(thread), release_(std::move(release)) {}
    ~ReleaseWatchingSource() override {
        release_->store(WaitForSingleObject(thread_, 0) == WAIT_TIMEOUT
                            ? SourceRelease::BeforeTheHandle
                            : SourceRelease::AfterTheHandle);
    }
    void Fetch() override {}
    bool Idle() override { return false; }
    int Descriptor() const override { return -1; }

private:
    HANDLE thread_;
    std::shared_ptr<std::atomic<SourceRelease>> release_;
};

struct SourceThread {
    HANDLE handle = nullptr;
    std::shared_ptr<std::atomic<SourceRelease>> release =
        std::make_shared<std::atomic<SourceRelease>>(SourceRelease::NotYet);
};

DWORD SetSourceAndEnd(void* parameter) {
    auto* thread = static_cast<SourceThread*>(parameter);
    SetThreadMessageSource(
        std::make_shared<ReleaseWatchingSource>(thread->handle, thread->release));
    return 0;
}

TEST_F(WindowQueueTest, AThreadsMessageSourceIsReleasedBeforeItsHandleIsSignalled) {
    // Whoever waits for the thread (a program that then exits, ending the libraries the
    // source uses) finds its display connection closed, not still closing.
    SourceThread thread;
    thread.handle = CreateThread(nullptr, 0, SetSourceAndEnd, &thread, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(thread.handle, nullptr);
    ResumeThread(thread.handle);
    ASSERT_EQ(WaitForSingleObject(thread.handle, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(thread.release->load(), SourceRelease::BeforeTheHandle);
    CloseHandle(thread.handle);
}

// A source that counts its reads; its first read runs `firstRead` (what the source brings).
class CountingSource final : public MessageSource {
public:
    explicit CountingSource(std::function<void()> firstRead) : firstRead_(std::move(firstRead)) {}
    void Fetch() override {
        ++reads;
        if (auto read = std::exchange(firstRead_, nullptr)) {
            read();
        }
    }
    bool Idle() override { return false; }
    int Descriptor() const override { return -1; }

    int reads = 0;

private:
    std::function<void()> firstRead_;
};

TEST_F(WindowQueueTest, ALookAtAWaitingPostedMessageReadsNothingFromTheSource) {
    // The message loop looks (PM_NOREMOVE) before each take. With a posted message waiting,
    // the look gives it without reading the source, whose input could only queue behind it;
    // the take reads the source first, as always. With nothing posted, the look reads the
    // source and finds what it brings.
    HWND window = Make("w");
    Drain();
    constexpr UINT kMessage = WM_USER + 7;
    const std::function<void()> post = [window] { PostMessageW(window, kMessage, 0, 0); };
    const struct {
        const char* what;
        bool postedBefore;
        int readsOfLook;
    } cases[] = {
        {"a message posted before", true, 0},
        {"nothing posted, the source brings the message", false, 1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        auto source =
            std::make_shared<CountingSource>(test.postedBefore ? std::function<void()>{} : post);
        ASSERT_TRUE(SetThreadMessageSource(source));
        if (test.postedBefore) {
            post();
        }
        MSG message{};
        ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
        EXPECT_EQ(message.message, kMessage);
        EXPECT_EQ(source->reads, test.readsOfLook);
        ASSERT_GT(GetMessageW(&message, nullptr, 0, 0), 0);
        EXPECT_EQ(message.message, kMessage);
        EXPECT_EQ(source->reads, test.readsOfLook + 1);
        SetThreadMessageSource(nullptr);
    }
}

TEST_F(WindowQueueTest, RetrievalLooksForPaintsOnlyAmongTheWindowsThatWait) {
    // Each retrieval looks for a frame waiting for WM_NCPAINT and, with nothing queued, for
    // a client area waiting for WM_PAINT. It looks only at the windows that wait, not at
    // every window: a hidden window may wait for good, and a typed key's messages are taken
    // without going through the program's other windows.
    HWND frame = Make("frame");
    ShowWindow(frame, SW_SHOW);
    std::vector<HWND> children;
    for (int index = 0; index < 20; ++index) {
        children.push_back(test::MakeRecordingWindow("child", frame, WS_CHILD | WS_VISIBLE));
    }
    HWND hidden = test::MakeRecordingWindow("hidden", frame, WS_CHILD);
    Drain();
    MessageLog::Get().Take();
    const auto lookedAt = [] { return windowing::System().windowsLookedAtForPaint; };
    const struct {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> taken;
        std::vector<std::string> sent;
        std::uint64_t mostLookedAt;
    } cases[] = {
        {"nothing waits", [] {}, {"WM_USER+0 1"}, {}, 0},
        {"a hidden child waits",
         [&] { InvalidateRect(hidden, nullptr, FALSE); },
         {"WM_USER+0 1"},
         {},
         6},
        {"a shown child waits",
         [&] { InvalidateRect(children[3], nullptr, FALSE); },
         {"WM_USER+0 1", "WM_PAINT 0"},
         {},
         8},
        {"the frame and client area of a resized window wait",
         [&] { SetWindowPos(frame, nullptr, 0, 0, 320, 240, SWP_NOMOVE | SWP_NOZORDER); },
         {"WM_USER+0 1", "WM_PAINT 0"},
         {"frame WM_SIZE", "frame 133"},
         12},
        {"the hidden child that waited went",
         [&] { DestroyWindow(hidden); },
         {"WM_USER+0 1"},
         {"hidden WM_DESTROY", "hidden WM_NCDESTROY"},
         0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        test.change();
        PostMessageW(frame, WM_USER, 1, 0);
        const std::uint64_t before = lookedAt();
        EXPECT_EQ(Drain(), test.taken);
        EXPECT_LE(lookedAt() - before, test.mostLookedAt);
        EXPECT_EQ(MessageLog::Get().Take(), test.sent);
    }
}

// A source with nothing to read whose idle work runs `idle` once.
class IdleWorkSource final : public MessageSource {
public:
    explicit IdleWorkSource(std::function<void()> idle)
        : idle_(std::move(idle)), descriptor_(::eventfd(0, EFD_CLOEXEC)) {}
    ~IdleWorkSource() override { ::close(descriptor_); }
    void Fetch() override {}
    bool Idle() override {
        if (auto idle = std::exchange(idle_, nullptr)) {
            idle();
        }
        idled_.store(true);
        return false;
    }
    int Descriptor() const override { return descriptor_; }
    bool Idled() const { return idled_.load(); }

private:
    std::function<void()> idle_;
    int descriptor_;
    std::atomic<bool> idled_{false};
};

TEST_F(WindowQueueTest, AWaitOnTheSourceWakesForWhatIsPostedMeanwhile) {
    // The wait must end for what the thread's own idle work posts within it and for what
    // another thread posts while it waits. A wake that is lost leaves the thread waiting
    // until a rescuer posts to it a few seconds later.
    HWND window = Make("w");
    const DWORD self = GetCurrentThreadId();
    struct Case {
        const char* name;
        bool fromAnotherThread;
        std::function<void()> post;
        UINT expected;
    };
    const Case cases[] = {
        {"thread message from idle work", false,
         [&] { PostThreadMessageW(self, WM_USER + 1, 0, 0); }, WM_USER + 1},
        {"window message from idle work", false, [&] { PostMessageW(window, WM_USER + 2, 0, 0); },
         WM_USER + 2},
        {"quit from idle work", false, [] { PostQuitMessage(3); }, WM_QUIT},
        {"thread message from another thread", true,
         [&] { PostThreadMessageW(self, WM_USER + 4, 0, 0); }, WM_USER + 4},
        {"window message from another thread", true,
         [&] { PostMessageW(window, WM_USER + 5, 0, 0); }, WM_USER + 5},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::mutex lock;
        std::condition_variable changed;
        bool returned = false;
        bool rescued = false;
        std::thread rescuer([&] {
            std::unique_lock guard(lock);
            if (!changed.wait_for(guard, std::chrono::seconds(5), [&] { return returned; })) {
                rescued = true;
                PostThreadMessageW(self, WM_NULL, 0, 0);
            }
        });
        auto source = std::make_shared<IdleWorkSource>(
            test.fromAnotherThread ? std::function<void()>{} : test.post);
        EXPECT_TRUE(SetThreadMessageSource(source));
        std::thread poster;
        if (test.fromAnotherThread) {
            poster = std::thread([&] {
                while (!source->Idled()) {
                    std::this_thread::yield();
                }
                test.post();
            });
        }
        MSG message{};
        GetMessageW(&message, nullptr, 0, 0);
        {
            std::lock_guard guard(lock);
            returned = true;
        }
        changed.notify_all();
        rescuer.join();
        if (poster.joinable()) {
            poster.join();
        }
        EXPECT_FALSE(rescued);
        EXPECT_EQ(message.message, test.expected);
        SetThreadMessageSource(nullptr);
        Drain();
    }
}

// A source whose descriptor (an event descriptor) the test makes readable, which its fetch
// turns into kArrived; notes what each wait told it.
class ArrivalSource final : public MessageSource {
public:
    static constexpr UINT kArrived = WM_USER + 9;
    ArrivalSource() : descriptor_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~ArrivalSource() override { ::close(descriptor_); }
    void Fetch() override {
        std::uint64_t count = 0;
        if (::read(descriptor_, &count, sizeof count) == sizeof count) {
            PostThreadMessageW(GetCurrentThreadId(), kArrived, 0, 0);
        }
    }
    bool Idle() override {
        ++idles_;
        return false;
    }
    void Waited(bool readable) override { waits_.push_back(readable); }
    int Descriptor() const override { return descriptor_; }

    void Arrive() const {
        const std::uint64_t one = 1;
        EXPECT_EQ(::write(descriptor_, &one, sizeof one), static_cast<ssize_t>(sizeof one));
    }
    int Idles() const { return idles_.load(); }
    std::vector<bool> TakeWaits() { return std::exchange(waits_, {}); }

private:
    int descriptor_;
    std::atomic<int> idles_{0};
    std::vector<bool> waits_;  // the thread's own
};

TEST_F(WindowQueueTest, AWaitEndsOnceForWhatEndsIt) {
    // Each wait tells the source whether its descriptor was ready, so that a display
    // connection reads its socket only then. A post from another thread to a thread that is
    // busy (not waiting) must not leave a wake behind that ends the next wait for nothing.
    HWND window = Make("w");
    const DWORD self = GetCurrentThreadId();
    struct Case {
        const char* name;
        bool postedWhileBusy;
        bool endedBySource;  // else by a post from another thread
        std::vector<bool> waits;
        UINT expected;
    };
    const Case cases[] = {
        {"the source's descriptor", false, true, {true}, ArrivalSource::kArrived},
        {"a post from another thread", false, false, {false}, WM_USER + 1},
        {"the source's descriptor after a post while busy",
         true,
         true,
         {true},
         ArrivalSource::kArrived},
        {"a post from another thread after a post while busy", true, false, {false}, WM_USER + 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto source = std::make_shared<ArrivalSource>();
        EXPECT_TRUE(SetThreadMessageSource(source));
        MSG message{};
        if (test.postedWhileBusy) {
            std::thread([&] { PostMessageW(window, WM_USER + 2, 0, 0); }).join();
            ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
            EXPECT_EQ(message.message, WM_USER + 2u);
        }
        source->TakeWaits();
        std::atomic<bool> returned{false};
        std::thread ender([&] {
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (source->Idles() == 0 && std::chrono::steady_clock::now() < limit) {
                std::this_thread::yield();
            }
            if (test.endedBySource) {
                source->Arrive();
            } else {
                PostMessageW(window, WM_USER + 1, 0, 0);
            }
            // A lost wake would leave the thread waiting for good.
            while (!returned.load() && std::chrono::steady_clock::now() < limit) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            if (!returned.load()) {
                PostThreadMessageW(self, WM_NULL, 0, 0);
            }
        });
        ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
        returned.store(true);
        ender.join();
        EXPECT_EQ(message.message, test.expected);
        EXPECT_EQ(source->TakeWaits(), test.waits);
        SetThreadMessageSource(nullptr);
        Drain();
    }
}

TEST_F(WindowQueueTest, MessagesCarryTheMessageClock) {
    VirtualClock clock(5000);
    HWND window = Make("w");
    PostMessageW(window, WM_USER, 0, 0);
    clock.Advance(250);
    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.time, 5000u);
    EXPECT_EQ(GetMessageTime(), 5000);
    EXPECT_EQ(GetTickCount(), 5250u);
}

TEST_F(WindowQueueTest, DispatchRefusesWindowsOfOtherThreads) {
    HWND foreign = nullptr;
    LoopThread loop([&] { foreign = MakeRecordingWindow("foreign"); });
    MSG message{foreign, WM_USER, 0, 0, 0, {}};
    MessageLog::Get().Take();
    SetLastError(0);
    EXPECT_EQ(DispatchMessageW(&message), 0);
    EXPECT_EQ(GetLastError(), ERROR_WINDOW_OF_OTHER_THREAD);
    EXPECT_TRUE(MessageLog::Get().Take().empty());
    SetLastError(0);
    EXPECT_FALSE(DestroyWindow(foreign));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    loop.Run([&] { DestroyWindow(foreign); });
}

TEST_F(WindowQueueTest, APostedTimerMessageCannotNameAnArbitraryProcedure) {
    static std::atomic<int> calls{0};
    auto procedure = [](HWND, UINT, UINT_PTR, DWORD) { ++calls; };
    TIMERPROC timerProc = procedure;
    HWND window = Make("w");
    PostMessageW(window, WM_TIMER, 99, reinterpret_cast<LPARAM>(timerProc));
    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    DispatchMessageW(&message);
    EXPECT_EQ(calls.load(), 0);
}

}  // namespace
}  // namespace platform
