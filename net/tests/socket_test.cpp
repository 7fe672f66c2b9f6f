// The completion-port socket over loopback with real peers: socat echo and closing
// listeners, a listener that never answers, and pairs of our own sockets.
#include <gtest/gtest.h>

#include <algorithm>

#include "net/socket_thread.h"
#include "net_test_support.h"

namespace {

using namespace net_test;
using net::YCompletionPortSocket;

// Runs each connect test through both connect paths.
class SocketTest : public ::testing::TestWithParam<bool> {
protected:
    // The switch is process-wide, so it is set before the test body creates a socket. TearDown
    // turns it on again, because otherwise the choice of the last test would leak into tests that
    // do not set it.
    void SetUp() override { net::SetConnectExEnabled(GetParam()); }
    void TearDown() override { net::SetConnectExEnabled(true); }

    bool UsesExtension() const { return GetParam(); }

    // Creates and connects a socket to host:port; the sink's first line is the outcome.
    YUnknownPointer<YCompletionPortSocket> Connected(RecordingSink* sink, const char* host,
                                                     platform::WORD port) {
        // Returns while the connect may still be under way, so a caller waits for "connect 1 0"
        // before it reads or writes. Cookie 1 belongs to this connect; the tests number their own
        // operations from 2.
        auto socket = pool_.NewSocket(sink);
        auto address = Address(host, port);
        EXPECT_EQ(socket->Create(address.Get()), 0u);
        socket->Connect(1, address.Get());
        return socket;
    }

    PoolFixture pool_;
};

TEST_P(SocketTest, EchoesThroughSocatWithOneCompletionPerOperation) {
    const platform::WORD port = FreePort();
    Peer echo;
    ASSERT_TRUE(echo.Start("TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr,fork",
                           "PIPE", "127.0.0.1", port));
    YUnknownPointer<RecordingSink> sink(new RecordingSink, true);
    auto socket = Connected(sink.Get(), "127.0.0.1", port);
    ASSERT_TRUE(sink->WaitForLine("connect 1 0"));

    // Less than socat's pipe holds: its echo through one pipe cannot stall on itself.
    std::string data(32 << 10, '\0');
    // The letters repeat every 23 bytes, and 4096 leaves a remainder of 2 when divided by 23. A
    // 4096-byte piece that is lost, doubled or swapped therefore shifts the pattern and shows up
    // in the comparison.
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<char>('a' + i % 23);
    }
    socket->Write(2, Buffer(data).Get());
    // One read at a time, so that the pieces arrive in order.
    for (size_t reads = 1; sink->Received().size() < data.size(); ++reads) {
        // A read may complete with less than its 4096 bytes, so the loop runs on the bytes
        // received, not on a fixed number of reads. The 32768 bytes need at least eight reads.
        socket->Read(3, EmptyBuffer(4096).Get());
        // The prefix names cookie 3 and code 0, so a failed read does not count and the assertion
        // ends the loop. The count is cumulative because each read uses the same cookie.
        ASSERT_TRUE(sink->WaitForCount("read 3 0 ", reads))
            << sink->Received().size() << " " << sink->Lines().back() << " "
            << sink->Lines().size();
    }
    EXPECT_TRUE(sink->WaitForLine("write 2 0 " + std::to_string(data.size())));
    const std::string received = sink->Received();
    // The sizes must be equal before std::mismatch runs, as it takes no end for the second range
    // and would read past a shorter one.
    ASSERT_EQ(received.size(), data.size());
    EXPECT_TRUE(received == data)
        << "first difference at "
        << std::mismatch(data.begin(), data.end(), received.begin()).first - data.begin();
    const auto lines = sink->Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "connect 1 0"), 1);
    EXPECT_EQ(socket->Close(), 0u);
}

TEST_P(SocketTest, PeerThatClosesAtOnceGivesAnEmptyRead) {
    const platform::WORD port = FreePort();
    Peer closer;
    ASSERT_TRUE(
        closer.Start("TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr,fork",
                     "OPEN:/dev/null,rdonly", "127.0.0.1", port));
    YUnknownPointer<RecordingSink> sink(new RecordingSink, true);
    auto socket = Connected(sink.Get(), "127.0.0.1", port);
    ASSERT_TRUE(sink->WaitForLine("connect 1 0"));
    // The peer's source is at its end from the start, so socat closes without sending. An orderly
    // close completes a read with code 0 and 0 bytes, not with an error.
    socket->Read(2, EmptyBuffer(100).Get());
    EXPECT_TRUE(sink->WaitForLine("read 2 0 0"));
    socket->Close();
}

TEST_P(SocketTest, RefusedConnectReportsTheRefusal) {
    YUnknownPointer<RecordingSink> sink(new RecordingSink, true);
    auto socket = Connected(sink.Get(), "127.0.0.1", FreePort());
    // The extension reports the system's connect error, the event path the socket error.
    EXPECT_TRUE(sink->WaitForLine(UsesExtension() ? "connect 1 1225" : "connect 1 10061"));
    // Asserted, not just expected, because Threads()[0] below needs an entry.
    ASSERT_TRUE(sink->WaitForLines(1));
    EXPECT_EQ(sink->Lines().size(), 1u);
    // The outcome must come from another thread, never from inside the caller's own Connect.
    EXPECT_NE(sink->Threads()[0], std::this_thread::get_id());
    socket->Close();
}

TEST_P(SocketTest, ConnectToASilentListenerTimesOut) {
    SilentListener silent;
    YUnknownPointer<RecordingSink> sink(new RecordingSink, true);
    auto socket = pool_.NewSocket(sink.Get());
    auto address = Address("127.0.0.1", silent.Port());
    ASSERT_EQ(socket->Create(address.Get()), 0u);
    const int seconds = 1;
    // TCP_MAXRT limits the connect to one second. It needs the socket that Create made and must be
    // set before Connect starts.
    ASSERT_EQ(
        socket->SetOption(platform::TCP_MAXRT, &seconds, sizeof(seconds), platform::IPPROTO_TCP),
        0u);
    socket->Connect(1, address.Get());
    // Both connect paths report a timeout with the same code, 10060, unlike a refusal. The 8
    // seconds leave ample room beyond the one-second limit.
    EXPECT_TRUE(sink->WaitForLine("connect 1 10060", 8s))
        << ::testing::PrintToString(sink->Lines());
    socket->Close();
}

TEST_P(SocketTest, ConnectsOverIpv6Loopback) {
    if (!net::IsIpv6Available()) {
        GTEST_SKIP() << "no IPv6 here";
    }
    const platform::WORD port = FreePort(platform::AF_INET6);
    Peer echo;
    ASSERT_TRUE(echo.Start("TCP6-LISTEN:" + std::to_string(port) + ",bind=[::1],reuseaddr,fork",
                           "PIPE", "::1", port));
    YUnknownPointer<RecordingSink> sink(new RecordingSink, true);
    auto socket = Connected(sink.Get(), "::1", port);
    ASSERT_TRUE(sink->WaitForLine("connect 1 0"));
    YUnknownPointer<net::IInternetAddress> peer;
    ASSERT_EQ(socket->GetPeerAddress(peer.ReleaseAndGetAddress()), 0u);
    YString text;
    peer->ToString(text, true);
    EXPECT_EQ(std::string(text), "[::1]:" + std::to_string(port));
    socket->Write(2, Buffer("six").Get());
    socket->Read(3, EmptyBuffer(16).Get());
    // The received text is compared only after the read has completed with all three bytes.
    EXPECT_TRUE(sink->WaitForLine("read 3 0 3"));
    EXPECT_EQ(sink->Received(), "six");
    socket->Close();
}

INSTANTIATE_TEST_SUITE_P(ConnectPaths, SocketTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Extension" : "EventThread"; });

}  // namespace
