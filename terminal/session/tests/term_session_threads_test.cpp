// What a connection may ask of its session from its own thread while the session's
// thread works: the receive room.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "terminal/session/tests/session_test_support.h"

namespace {

class SessionThreadsTest : public SessionFixture {};

}  // namespace

TEST_F(SessionThreadsTest, TheReceiveRoomIsSafeToAskFromTheConnectionsThread) {
    MakeSession();
    FakeTermStream& fake = ConnectFake();
    const YUnknownPointer<TermStream> stream(&fake);
    std::atomic<bool> done{false};
    std::atomic<int> badAnswers{0};
    std::thread reader([&] {
        while (!done) {
            const int room = Face().GetReceiveRoom();
            if (room < 0 || room > kTermStreamRoom) {
                ++badAnswers;
            }
        }
    });
    const std::string chunk(700, 'x');
    for (int i = 0; i < 200; ++i) {
        fake.Receive(chunk);
        fake.GetBuffer().Read(nullptr, 650);
    }
    done = true;
    reader.join();
    EXPECT_EQ(badAnswers, 0);
    fake.GetBuffer().DiscardAll();
    fake.Receive(std::string(5000, 'y'));
    EXPECT_EQ(Face().GetReceiveRoom(), 0);
}
