// Many sockets opened, used and closed by several threads at once, and the socket event
// thread's limit of waits.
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
    std::vector<YUnknownPointer<net::YCompletionPortSocket>> hanging;
    auto silent = Address("127.0.0.1", silentPort);
    for (int i = 0; i < 66; ++i) {  // the first fills the listener's queue
        hanging.push_back(pool.NewSocket(sink.Get()));
        hanging.back()->Create(silent.Get());
        hanging.back()->Connect(100 + i, silent.Get());
    }
    std::this_thread::sleep_for(200ms);
    auto& thread = net::YCompletionPortSocketThread::Instance();
    // One connect was taken by the queue; 63 of the rest are waited on, two are pending.
    auto last = pool.NewSocket(sink.Get());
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
