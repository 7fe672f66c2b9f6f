// The pipe connection used from several threads at once: writers on threads of their own,
// and a far end that writes on its own thread while the session's thread watches, reads and
// consumes, keeping the bytes' order (run under ThreadSanitizer too).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "terminal/session/testing/tests/pipe_test_support.h"

namespace {

class StreamThreads : public PipeStreamTest {};

}  // namespace

TEST_F(StreamThreads, WritersOnSeveralThreadsLoseNothing) {
    constexpr int kWriters = 4;
    constexpr std::size_t kEach = 300000;
    // Shared with the host's thread, which may outlive a failed test body.
    auto hostGot = std::make_shared<std::promise<std::string>>();
    std::future<std::string> hostResult = hostGot->get_future();
    ASSERT_TRUE(Open(PipePeerScript([hostGot](PipePeerEnd& peer) {
        peer.WaitForCount(kWriters * kEach, 60000);
        hostGot->set_value(peer.Received());
    })));
    PipeTermStream* stream = stream_.Get();
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([stream, w] {
            const std::string chunk(1000, static_cast<char>('A' + w));
            std::size_t sent = 0;
            while (sent < kEach) {
                const int want = static_cast<int>(std::min(chunk.size(), kEach - sent));
                const int taken = stream->Write(chunk.data(), want);
                sent += static_cast<std::size_t>(taken);
                if (taken == 0) {
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
            }
        });
    }
    // The test thread is the session's: it delivers the ready events meanwhile.
    PumpMessagesUntil(
        [&] { return hostResult.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        60000);
    for (std::thread& writer : writers) {
        writer.join();
    }

    ASSERT_EQ(hostResult.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    const std::string got = hostResult.get();
    ASSERT_EQ(got.size(), kWriters * kEach);
    for (int w = 0; w < kWriters; ++w) {
        EXPECT_EQ(static_cast<std::size_t>(std::count(got.begin(), got.end(), 'A' + w)), kEach)
            << "writer " << w;
    }
}

TEST_F(StreamThreads, AStreamWrittenOnAnotherThreadArrivesWhole) {
    const std::string sent(512 * 1024, 'r');
    ASSERT_TRUE(Open(PipePeerScript([sent](PipePeerEnd& peer) { peer.Write(sent); })));
    std::string got;
    ASSERT_TRUE(PumpMessagesUntil(
        [&] {
            got += TakeReceived();
            return got.size() >= sent.size();
        },
        60000));
    EXPECT_TRUE(got == sent);
}

TEST_F(StreamThreads, BytesKeepTheirOrderAtAnUnevenPace) {
    // Pieces of uneven size with pauses between some: the session's thread reads what it
    // finds after each notice and what its watch tells of, so both kinds of read take turns.
    std::string sent(768 * 1024, '\0');
    std::uint32_t seed = 7;
    for (char& byte : sent) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<char>(seed >> 24);
    }
    ASSERT_TRUE(Open(PipePeerScript([sent](PipePeerEnd& peer) {
        std::size_t at = 0;
        for (std::size_t piece = 0; at < sent.size(); ++piece) {
            const std::size_t size = std::min(sent.size() - at, 1 + (piece * 977) % 9000);
            if (!peer.Write(std::string_view(sent).substr(at, size))) {
                return;
            }
            at += size;
            if (piece % 16 == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    })));
    std::string got;
    int turns = 0;
    ASSERT_TRUE(PumpMessagesUntil(
        [&] {
            // Taken at an uneven pace: every third turn leaves the bytes waiting.
            if (++turns % 3 != 0) {
                got += TakeReceived();
            }
            return got.size() >= sent.size();
        },
        60000));
    ASSERT_EQ(got.size(), sent.size());
    EXPECT_TRUE(got == sent);
}
