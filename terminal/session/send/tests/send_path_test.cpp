// The send path: transformer, bounded queue while the connection is blocked, flushes,
// local echo, and the direct writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "terminal/session/send/send_path.h"
#include "terminal/session/send/tests/fake_send_session.h"

namespace {

class SendPathFixture : public ::testing::Test {
protected:
    // Declared before the path, which is built from it.
    FakeSendSession session;
    SendPath path{session};
};

TEST_F(SendPathFixture, TextGoesThroughTheTransformer) {
    session.SetTransformer("UTF-8");
    // The answer counts UTF-16 units, not bytes: 4, although the transformer makes 5 bytes of
    // them. The record keeps the text as it was before the transformer.
    EXPECT_EQ(path.SendText(u"caf\u00E9", 4), 4);
    EXPECT_EQ(session.Stream().written, "caf\xC3\xA9");
    EXPECT_EQ(session.recorded, u"caf\u00E9");
    EXPECT_EQ(session.idleClears, 1);
}

// A send counts as done once its bytes are queued. Of the six queued bytes the first flush moves
// "abcd"; sending "g" then lets one more byte out, the "e", and leaves "fg" queued.
TEST_F(SendPathFixture, NothingIsLostWhileTheConnectionIsBlocked) {
    session.Stream().blocked = true;
    EXPECT_EQ(path.SendBytes("abc", 3), 3);
    EXPECT_EQ(path.SendText(u"def", 3), 3);
    EXPECT_EQ(session.Stream().written, "");
    EXPECT_EQ(path.GetQueuedByteCount(), 6u);
    // Taken partly: the rest stays queued in order.
    session.Stream().blocked = false;
    session.Stream().writeLimit = 4;
    EXPECT_TRUE(path.FlushSendBuffer());
    EXPECT_EQ(session.Stream().written, "abcd");
    // A send behind queued bytes waits behind them.
    session.Stream().writeLimit = 1;
    EXPECT_EQ(path.SendBytes("g", 1), 1);
    EXPECT_EQ(session.Stream().written, "abcde");
    EXPECT_EQ(path.GetQueuedByteCount(), 2u);
    session.Stream().writeLimit = -1;
    EXPECT_TRUE(path.FlushSendBuffer());
    EXPECT_EQ(session.Stream().written, "abcdefg");
    EXPECT_FALSE(path.FlushSendBuffer());  // nothing left to do
}

// The limit itself still fits, and one byte more is refused whole with an answer of 0. Two
// refusals in a row give one report.
TEST_F(SendPathFixture, FullQueueRefusesAndTellsTheUserOnce) {
    session.Stream().blocked = true;
    std::string block(SendPath::kSendQueueLimit - 10, 'x');
    EXPECT_EQ(path.SendBytes(block.data(), static_cast<int>(block.size())),
              static_cast<int>(block.size()));
    EXPECT_EQ(path.SendBytes("0123456789", 10), 10);  // exactly full
    EXPECT_EQ(path.SendBytes("y", 1), 0);
    EXPECT_EQ(path.SendText(u"zz", 2), 0);
    EXPECT_EQ(session.host.Matching("report"), std::vector<std::string>{"report A1000060"});
    EXPECT_EQ(session.recorded.size(), block.size() + 10);  // refused text is not recorded
    // Once the queue has emptied, a later overflow is told again.
    session.Stream().blocked = false;
    path.FlushSendBuffer();
    EXPECT_EQ(session.Stream().written.size(), SendPath::kSendQueueLimit);
    session.Stream().blocked = true;
    // One byte over the limit is refused as a block even with an empty queue; no part of it is
    // queued.
    std::string again(SendPath::kSendQueueLimit + 1, 'q');
    EXPECT_EQ(path.SendBytes(again.data(), static_cast<int>(again.size())), 0);
    EXPECT_EQ(session.host.Count("report"), 2);
}

// The echo follows the connection, not the caller: "ab" is echoed when it is taken, and "c" only
// after the flush that delivers it.
TEST_F(SendPathFixture, LocalEchoAppendsWhatTheConnectionTook) {
    session.settings.localEcho = true;
    session.Stream().writeLimit = 2;
    path.SendBytes("abc", 3);
    TermStreamBuffer& buffer = session.Stream().GetBuffer();
    char echoed[8] = {};
    EXPECT_EQ(buffer.Read(echoed, 8), 2);
    EXPECT_EQ(std::string(echoed, 2), "ab");
    session.Stream().writeLimit = -1;
    path.FlushSendBuffer();
    // The first Read emptied the buffer, so only the new byte comes back.
    EXPECT_EQ(buffer.Read(echoed, 8), 1);
    EXPECT_EQ(echoed[0], 'c');
}

// Secrecy belongs to the queued bytes, not to the flag's state at the flush: the flag is off again
// before anything goes out.
TEST_F(SendPathFixture, ASecretIsSentButNeitherEchoedNorRecorded) {
    session.settings.localEcho = true;
    TermStreamBuffer& buffer = session.Stream().GetBuffer();
    auto echoed = [&buffer] {
        char bytes[64] = {};
        const int n = buffer.Read(bytes, sizeof bytes);
        // A negative answer from Read is turned into an empty string, since it would become a huge
        // length as size_t.
        return std::string(bytes, static_cast<std::size_t>(std::max(n, 0)));
    };
    // Queued behind plain text while the connection is blocked, and taken in pieces that
    // cut through the secret: only the plain bytes are echoed.
    session.Stream().blocked = true;
    path.SendBytes("me\r", 3);
    path.SetSecret(true);
    path.SendText(u"pw\r", 3);
    path.SetSecret(false);
    path.SendBytes("ls", 2);
    session.Stream().blocked = false;
    // Cuts the eight bytes into "me\rp", "w\r" and "ls", so the first piece mixes plain and secret
    // bytes.
    for (const int limit : {4, 2, -1}) {
        session.Stream().writeLimit = limit;
        path.FlushSendBuffer();
    }
    EXPECT_EQ(session.Stream().written, "me\rpw\rls");
    EXPECT_EQ(echoed(), "me\rls");
    EXPECT_EQ(session.recorded, u"me\rls");
    // Sent at once, with nothing queued.
    path.SetSecret(true);
    path.SendBytes("xy", 2);
    path.SetSecret(false);
    // The buffer was drained above, so an empty answer shows that "xy" was not echoed.
    EXPECT_EQ(echoed(), "");
    EXPECT_EQ(session.recorded, u"me\rls");
}

// The full count is returned so that callers do not see a refusal, yet nothing is queued for a
// later connection and the idle time is not cleared.
TEST_F(SendPathFixture, WithoutAConnectionEverythingCountsAsSent) {
    session.SetConnected(false);
    EXPECT_EQ(path.SendBytes("abc", 3), 3);
    EXPECT_EQ(path.SendText(u"abc", 3), 3);
    EXPECT_EQ(path.SendBytesDirect("abc", 3), 3);
    EXPECT_EQ(path.GetQueuedByteCount(), 0u);
    EXPECT_EQ(session.idleClears, 0);
}

// While locked, ordinary sends report the full count but drop their text.
TEST_F(SendPathFixture, LockedSessionSendsOnlyEvenIfLocked) {
    session.locked = true;
    EXPECT_EQ(path.SendText(u"no", 2), 2);
    EXPECT_EQ(path.SendBytes("no", 2), 2);
    EXPECT_EQ(path.SendTextEvenIfLocked(u"yes", 3), 3);
    EXPECT_EQ(session.Stream().written, "yes");
}

TEST_F(SendPathFixture, DirectWritesBypassTheQueue) {
    session.SetTransformer("UTF-8");
    // The byte E9 goes out as it is, without the transformer, and is noted apart from the normal
    // writes.
    EXPECT_EQ(path.SendBytesDirect("\xE9", 1), 1);
    EXPECT_EQ(session.Stream().direct, "\xE9");
    session.Stream().writeLimit = 2;
    // Answers with what the connection took. The remaining "yz" is not queued, so the caller has
    // to send it again.
    EXPECT_EQ(path.TransferWrite("wxyz", 4), 2);
    EXPECT_EQ(session.Stream().written, "wx");
    EXPECT_EQ(path.GetQueuedByteCount(), 0u);
}

}  // namespace
