// The completion-port socket against a socket of its own accepted on loopback: partial
// sends, urgent data, orderly and abortive close, close with pending operations, binds,
// accepts and the failures that must still reach a sink exactly once.
#include <gtest/gtest.h>

#include "net/socket_thread.h"
#include "net_test_support.h"

namespace {

using namespace net_test;
using net::YCompletionPortSocket;

// Records each accept as a line of text that the test thread can wait for. The lock covers the
// list because the callback can run on a pool thread while the test is searching it.
class AcceptSink : public YUnknown<net::IListenSocketSink> {
public:
    void OnAccept(DWORD cookie, DWORD error, net::ISocket*, net::IInternetAddress* local,
                  net::IInternetAddress* remote) override {
        std::lock_guard guard(lock_);
        YString localText, remoteText;
        // An absent address leaves its text empty but the separators stay, so a failed accept ends
        // in two blanks.
        if (local != nullptr) {
            local->ToString(localText, false);
        }
        if (remote != nullptr) {
            remote->ToString(remoteText, false);
        }
        lines_.push_back("accept " + std::to_string(cookie) + " " + std::to_string(error) + " " +
                         static_cast<const char*>(localText) + " " +
                         static_cast<const char*>(remoteText));
        changed_.notify_all();
    }
    bool WaitFor(const std::string& line) {
        std::unique_lock guard(lock_);
        // The predicate searches the lines already recorded before sleeping, so an accept that
        // arrived ahead of the wait is not missed. After five seconds without a match the result
        // is false.
        return changed_.wait_for(guard, 5s, [&] {
            return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
        });
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
};

// A connected pair: `client` connected to `server`, which a listener accepted.
class SocketPairTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This switch is shared beyond the fixture, so TearDown turns it back on for the tests
        // that follow.
        net::SetConnectExEnabled(false);
        listener_ = pool_.NewSocket(nullptr);
        listener_->SetListenSink(acceptSink_.Get());
        // Port 0 lets the system choose a free port. The client can learn it only from the
        // listener's local address, which is read back after the bind.
        auto any = Address("127.0.0.1", 0);
        ASSERT_EQ(listener_->Create(any.Get()), 0u);
        // The listener has no socket sink, so Bind reports its result directly; with a sink that
        // takes binds it would return WSA_IO_PENDING.
        ASSERT_EQ(listener_->Bind(0, any.Get()), 0u);
        ASSERT_EQ(listener_->Listen(5), 0u);
        YUnknownPointer<net::IInternetAddress> bound;
        ASSERT_EQ(listener_->GetLocalAddress(bound.ReleaseAndGetAddress()), 0u);

        server_ = pool_.NewSocket(serverSink_.Get());
        ASSERT_EQ(server_->Create(any.Get()), 0u);
        // The accept is posted before the client connects, and the receiving socket must already
        // have been created: without a handle it is refused with 10022.
        listener_->Accept(9, server_.Get());
        client_ = pool_.NewSocket(clientSink_.Get());
        ASSERT_EQ(client_->Create(any.Get()), 0u);
        client_->Connect(1, bound.Get());
        // Both ends must have reported before a test starts, since the client's connect can
        // complete before the server socket is ready for use.
        ASSERT_TRUE(clientSink_->WaitForLine("connect 1 0"));
        ASSERT_TRUE(acceptSink_->WaitFor("accept 9 0 127.0.0.1 127.0.0.1"));
    }
    void TearDown() override {
        client_->Close();
        server_->Close();
        listener_->Close();
        net::SetConnectExEnabled(true);
    }

    // Members are destroyed in reverse order, so declaring the pool first keeps it alive until the
    // sockets and the sinks are gone.
    PoolFixture pool_;
    YUnknownPointer<AcceptSink> acceptSink_{new AcceptSink, true};
    YUnknownPointer<RecordingSink> serverSink_{new RecordingSink, true};
    YUnknownPointer<RecordingSink> clientSink_{new RecordingSink, true};
    YUnknownPointer<YCompletionPortSocket> listener_;
    YUnknownPointer<YCompletionPortSocket> server_;
    YUnknownPointer<YCompletionPortSocket> client_;
};

TEST_F(SocketPairTest, LargeWriteCompletesWholeWhileThePeerReadsSlowly) {
    std::string data(8 << 20, '\0');
    for (size_t i = 0; i < data.size(); ++i) {
        // The pattern repeats every 251 bytes, which does not divide the power-of-two read size,
        // so a lost, repeated or swapped block changes the data.
        data[i] = static_cast<char>(i * 7 % 251);
    }
    client_->Write(2, Buffer(data).Get());
    // One read is outstanding at a time, and its completion is awaited before the next. With 8 MiB
    // to move in pieces of at most 256 KiB this takes at least 32 reads, which forces the sender
    // to wait for space.
    for (size_t reads = 1; serverSink_->Received().size() < data.size(); ++reads) {
        server_->Read(3, EmptyBuffer(256 << 10).Get());
        ASSERT_TRUE(serverSink_->WaitForCount("read 3 0 ", reads));
    }
    // However many partial sends were needed, the sink has to see a completion carrying the full
    // size, 8388608.
    EXPECT_TRUE(clientSink_->WaitForLine("write 2 0 " + std::to_string(data.size())));
    EXPECT_TRUE(serverSink_->Received() == data);
}

TEST_F(SocketPairTest, UrgentByteArrivesThroughReadOob) {
    // The urgent read is posted before anything is sent, so it has to stay pending until the
    // urgent byte arrives.
    server_->ReadOob(4, EmptyBuffer(8).Get());
    client_->Write(2, Buffer("ab").Get());
    client_->WriteOob(3, Buffer("!").Get());
    EXPECT_TRUE(clientSink_->WaitForLine("writeoob 3 0 1"));
    EXPECT_TRUE(serverSink_->WaitForLine("oob 4 0 1"));
    EXPECT_EQ(serverSink_->Received(), "!");
    // The normal stream holds only "ab": the urgent byte was delivered separately and must not
    // appear again. Received accumulates over both kinds of read, hence "!ab".
    server_->Read(5, EmptyBuffer(8).Get());
    EXPECT_TRUE(serverSink_->WaitForLine("read 5 0 2"));
    EXPECT_EQ(serverSink_->Received(), "!ab");
}

TEST_F(SocketPairTest, CloseCompletesThePendingReadWithAbortOnce) {
    server_->Read(6, EmptyBuffer(16).Get());
    server_->ReadOob(7, EmptyBuffer(16).Get());
    EXPECT_EQ(server_->Close(), 0u);
    EXPECT_TRUE(serverSink_->WaitForLine("read 6 995 0"));
    EXPECT_TRUE(serverSink_->WaitForLine("oob 7 995 0"));
    // The pause gives a second completion of either operation time to arrive. Exactly two lines
    // afterwards mean that the abort, 995, was reported once for each.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(serverSink_->Lines().size(), 2u);
}

TEST_F(SocketPairTest, OrderlyCloseGivesAnEmptyReadAndAbortiveCloseAReset) {
    server_->Read(6, EmptyBuffer(16).Get());
    // Only the sending half is closed. The server sees the end of the stream as a successful read
    // of 0 bytes, and the client can still post the read that later receives the reset.
    client_->Shutdown(platform::SD_SEND);
    EXPECT_TRUE(serverSink_->WaitForLine("read 6 0 0"));
    client_->Read(8, EmptyBuffer(16).Get());
    // Linger switched on with a timeout of 0 makes closing the handle drop the connection with a
    // reset instead of the normal end of stream.
    const platform::LINGER abortive{1, 0};
    ASSERT_EQ(
        server_->SetOption(platform::SO_LINGER, &abortive, sizeof(abortive), platform::SOL_SOCKET),
        0u);
    // Closed without the shutdown that Close does first: the peer sees a reset.
    platform::closesocket(server_->GetHandle());
    EXPECT_TRUE(clientSink_->WaitForLine("read 8 10054 0"))
        << ::testing::PrintToString(clientSink_->Lines());
}

TEST_F(SocketPairTest, OutOfBandInlineRecordedBeforeCreate) {
    auto socket = pool_.NewSocket(clientSink_.Get());
    const int on = 1;
    // There is no handle yet, so the option can only be remembered; Create must then apply it to
    // the new socket.
    EXPECT_EQ(socket->SetOption(platform::SO_OOBINLINE, &on, sizeof(on), platform::SOL_SOCKET), 0u);
    ASSERT_EQ(socket->Create(Address("127.0.0.1", 0).Get()), 0u);
    // Starting from 0 ensures that the 1 checked below was read from the socket.
    int value = 0;
    int length = sizeof(value);
    ASSERT_EQ(socket->GetOption(platform::SO_OOBINLINE, &value, &length, platform::SOL_SOCKET), 0u);
    EXPECT_EQ(value, 1);
    socket->Close();
}

TEST_F(SocketPairTest, FailuresAtStartArriveOnceOnAPoolThread) {
    YUnknownPointer<RecordingSink> sink(new RecordingSink, true);
    auto socket = pool_.NewSocket(sink.Get());  // no handle: every start fails
    socket->Read(1, EmptyBuffer(4).Get());
    YUnknownPointer<net::IInternetAddress> peer;
    EXPECT_EQ(client_->GetPeerAddress(peer.ReleaseAndGetAddress()), 0u);
    auto unconnected = pool_.NewSocket(sink.Get());
    ASSERT_EQ(unconnected->Create(Address("127.0.0.1", 0).Get()), 0u);
    // This socket shares the sink but starts no operation, so its error comes back only as a
    // return value and adds no line to the count below.
    EXPECT_EQ(unconnected->GetPeerAddress(peer.ReleaseAndGetAddress()), platform::WSAENOTCONN);
    ASSERT_TRUE(sink->WaitForLine("read 1 10038 0"));
    // Allows time for a duplicate report before the count is checked.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(sink->Lines().size(), 1u);
    // The failure must not be reported from inside Read on the caller's thread, or a caller
    // holding a lock could be re-entered by its own sink.
    EXPECT_NE(sink->Threads()[0], std::this_thread::get_id());
    unconnected->Close();
}

TEST_F(SocketPairTest, BindWithABindSinkIsDeliveredEvenWhenItFails) {
    YUnknownPointer<RecordingSink> sink(new RecordingSink, true);
    auto socket = pool_.NewSocket(sink.Get());
    // The listener already holds this address and port, which makes the bind certain to fail with
    // 10048, address in use.
    YUnknownPointer<net::IInternetAddress> taken;
    ASSERT_EQ(listener_->GetLocalAddress(taken.ReleaseAndGetAddress()), 0u);
    ASSERT_EQ(socket->Create(taken.Get()), 0u);
    // With a sink that takes binds, the return value says only that a notification will follow,
    // even on failure. Callers must take the real result from the sink.
    EXPECT_EQ(socket->Bind(5, taken.Get()), platform::WSA_IO_PENDING);
    EXPECT_TRUE(sink->WaitForLine("bind 5 10048"));
    socket->Close();
}

TEST_F(SocketPairTest, AcceptIntoAForeignSocketIsRefused) {
    YUnknownPointer<RecordingSink> sink(new RecordingSink, true);
    // Create is never called, so there is no handle to accept into. The error still arrives
    // through the listen sink, with both addresses empty, which is why the expected line ends in
    // two blanks.
    auto handleless = pool_.NewSocket(sink.Get());
    listener_->Accept(11, handleless.Get());
    EXPECT_TRUE(acceptSink_->WaitFor("accept 11 10022  "));
}

}  // namespace

namespace {

TEST(DatagramSocket, WriteToAndReadFromCarryTheSender) {
    PoolFixture pool;
    YUnknownPointer<RecordingSink> sink(new RecordingSink, true);
    auto receiver = pool.NewSocket(sink.Get());
    auto sender = pool.NewSocket(sink.Get());
    auto any = Address("127.0.0.1", 0);
    // Type and protocol are set before Create, which takes them from the address; the one object
    // then serves to create and bind both sockets.
    any->SetSocketType(platform::SOCK_DGRAM);
    any->SetProtocol(platform::IPPROTO_UDP);
    ASSERT_EQ(receiver->Create(any.Get()), 0u);
    ASSERT_EQ(sender->Create(any.Get()), 0u);
    ASSERT_EQ(receiver->Bind(0, any.Get()), platform::WSA_IO_PENDING);  // the sink takes binds
    ASSERT_EQ(sender->Bind(0, any.Get()), platform::WSA_IO_PENDING);
    YUnknownPointer<net::IInternetAddress> target;
    YUnknownPointer<net::IInternetAddress> source;
    // The local addresses are read without waiting for the bind notifications, so the port must be
    // assigned by the time Bind returns.
    ASSERT_EQ(receiver->GetLocalAddress(target.ReleaseAndGetAddress()), 0u);
    ASSERT_EQ(sender->GetLocalAddress(source.ReleaseAndGetAddress()), 0u);
    receiver->ReadFrom(1, EmptyBuffer(64).Get());
    sender->WriteTo(2, target.Get(), Buffer("udp").Get());
    YString from;
    source->ToString(from, true);
    // One sink serves both sockets, so the cookies 1 and 2 separate the received datagram from the
    // finished send, and neither wait depends on which comes first.
    EXPECT_TRUE(sink->WaitForLine("from 1 0 3 " + std::string(from)));
    EXPECT_TRUE(sink->WaitForLine("write 2 0 3"));
    EXPECT_EQ(sink->Received(), "udp");
    receiver->Close();
    sender->Close();
}

}  // namespace
