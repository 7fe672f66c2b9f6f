// Many sockets opened, used and closed by several threads at once, and the socket event
// thread: what it tells a watched connect, and its limit of waits.
#include <gtest/gtest.h>

#include <thread>

#include "net/socket_thread.h"
#include "net_test_support.h"

namespace {

using namespace net_test;

TEST(SocketStress, ThreadsOpenUseAndCloseSocketsAtOnce) {
    net::SetConnectExEnabled(false);
    PoolFixture pool;
    const platform::WORD port = FreePort();
    Peer echo;
    ASSERT_TRUE(echo.Start(
        "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr,fork,backlog=64", "PIPE",
        "127.0.0.1", port));
    constexpr int kThreads = 4;
    constexpr int kRounds = 12;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                YUnknownPointer<RecordingSink> sink(new RecordingSink, true);
                auto socket = pool.NewSocket(sink.Get());
                auto address = Address("127.0.0.1", port);
                socket->Create(address.Get());
                socket->Connect(1, address.Get());
                const std::string text =
                    "thread " + std::to_string(t) + " round " + std::to_string(round);
                socket->Write(2, Buffer(text).Get());
                socket->Read(3, EmptyBuffer(256).Get());
                socket->Read(4, EmptyBuffer(256).Get());
                // Half the sockets close with operations still pending.
                if (round % 2 == 0) {
                    if (!sink->WaitForCount("read ", 1) || sink->Received() != text) {
                        ++failures;
                    }
                }
                socket->Close();
                // Every operation is answered exactly once: connect, write, two reads.
                if (!sink->WaitForLines(4) ||
                    (std::this_thread::sleep_for(2ms), sink->Lines().size() != 4)) {
                    ++failures;
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures.load(), 0);
    net::SetConnectExEnabled(true);
}

// A bare non-blocking connect that the event thread watches: it records the outcomes the
// thread reports.
class WatchedConnect : public YUnknown<net::IConnectEventSink> {
public:
    WatchedConnect() : handle_(platform::socket(platform::AF_INET, platform::SOCK_STREAM, 0)) {}
    ~WatchedConnect() override { platform::closesocket(handle_); }

    platform::SOCKET GetConnectHandle() override { return handle_; }
    void OnConnectEvent(DWORD error) override {
        {
            std::lock_guard guard(lock_);
            outcomes_.push_back(error);
        }
        changed_.notify_all();
    }

    // Starts the connect on the thread's event: the connect's immediate result.
    DWORD Start(net::YCompletionPortSocketThread& thread, platform::WORD port) {
        const platform::HANDLE event = thread.WatchConnect(this);
        platform::WSAEventSelect(handle_, event, platform::FD_CONNECT);
        auto address = Address("127.0.0.1", port);
        const platform::SOCKADDR* record = nullptr;
        int length = 0;
        address->GetSockaddr(&record, &length);
        return platform::connect(handle_, record, length) == 0
                   ? 0
                   : static_cast<DWORD>(platform::WSAGetLastError());
    }
    // The outcomes once the first arrived (bounded wait), a moment later.
    std::vector<DWORD> Outcomes() {
        std::unique_lock guard(lock_);
        changed_.wait_for(guard, 5s, [this] { return !outcomes_.empty(); });
        guard.unlock();
        std::this_thread::sleep_for(20ms);
        guard.lock();
        return outcomes_;
    }

private:
    platform::SOCKET handle_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<DWORD> outcomes_;
};

TEST(SocketEventThread, TellsTheWatchedObjectItsConnectsOutcomeOnce) {
    net::YCompletionPortSocketThread thread;
    SilentListener listening(0);  // its queue takes the one connect
    const struct {
        platform::WORD port;
        DWORD outcome;
    } cases[] = {{listening.Port(), 0}, {FreePort(), platform::WSAECONNREFUSED}};
    for (const auto& c : cases) {
        YUnknownPointer<WatchedConnect> watched(new WatchedConnect, true);
        EXPECT_EQ(watched->Start(thread, c.port), platform::WSAEWOULDBLOCK);
        EXPECT_EQ(watched->Outcomes(), std::vector<DWORD>{c.outcome}) << c.port;
    }
    EXPECT_EQ(thread.GetWatchedCount(), 0u);
}

TEST(SocketEventThread, SixtyFourthConnectWaitsUntilAnEntryIsFree) {
    net::SetConnectExEnabled(false);
    PoolFixture pool;
    // A listener that never answers: once its queue is full, connects hang.
    SilentListener listener(0);
    const platform::WORD silentPort = listener.Port();

    const platform::WORD port = FreePort();
    Peer echo;
    ASSERT_TRUE(echo.Start("TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr,fork",
                           "PIPE", "127.0.0.1", port));

    YUnknownPointer<RecordingSink> sink(new RecordingSink, true);
    // A thread of the test's own, so that only these connects are waited on.
    net::YCompletionPortSocketThread thread;
    std::vector<YUnknownPointer<net::YCompletionPortSocket>> hanging;
    auto silent = Address("127.0.0.1", silentPort);
    for (int i = 0; i < 66; ++i) {  // the first fills the listener's queue
        hanging.push_back(pool.NewSocket(sink.Get(), thread));
        hanging.back()->Create(silent.Get());
        hanging.back()->Connect(100 + i, silent.Get());
    }
    std::this_thread::sleep_for(200ms);
    // One connect was taken by the queue; 63 of the rest are waited on, two are pending.
    auto last = pool.NewSocket(sink.Get(), thread);
    auto target = Address("127.0.0.1", port);
    last->Create(target.Get());
    last->Connect(1, target.Get());
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(thread.GetWatchedCount(), 63u);
    EXPECT_FALSE(sink->WaitForLine("connect 1 0", 100ms));
    // Closing the hanging connects frees entries: each is answered with 995, and the
    // waiting connect is picked up.
    for (auto& socket : hanging) {
        socket->Close();
    }
    EXPECT_TRUE(sink->WaitForLine("connect 1 0"));
    EXPECT_TRUE(sink->WaitForCount("connect ", 67));
    const auto lines = sink->Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.size() > 4 && l.compare(l.size() - 4, 4, " 995") == 0;
                            }),
              65);  // the listener's queue took one of the 66
    last->Close();
    net::SetConnectExEnabled(true);
}

}  // namespace
