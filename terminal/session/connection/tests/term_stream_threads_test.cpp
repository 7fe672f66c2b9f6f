// The positions of the receive buffer read from another thread while the window thread
// appends, reads, strips and puts bytes back (run under ThreadSanitizer too).
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "terminal/session/connection/term_stream_buffer.h"

TEST(StreamThreads, RoomQueryFromAnotherThreadSeesConsistentPositions) {
    // 64 places are far too few for the first chunk, so the capacity changes too while the reader
    // is looking.
    TermStreamBuffer buffer(64);
    std::atomic<bool> done{false};
    std::atomic<int> queries{0};
    std::atomic<int> faults{0};
    std::thread reader([&] {
        while (!done.load()) {
            const TermStreamBuffer::Positions positions = buffer.GetPositions();
            const int unread = positions.lastIndex - positions.readPosition + 1;
            // An empty buffer has its last index one before the read position, so 0 unread is
            // valid. A mix of old and new positions could give a negative number.
            if (positions.lastIndex >= positions.capacity || positions.readPosition < 0 ||
                unread < 0) {
                ++faults;
            }
            // Alternates between both room rules; 4096 bounds either one.
            const int room = buffer.GetReceiveRoom(queries % 2 == 0);
            if (room < 0 || room > kTermStreamTransferRoom) {
                ++faults;
            }
            ++queries;
        }
    });

    const std::string chunk(700, 'w');
    for (int round = 0; round < 3000; ++round) {
        // Appends of 401 to 700 bytes meet reads of 500 to 899, so the backlog grows in some
        // rounds and runs empty in others.
        buffer.Append(chunk.data(), static_cast<int>(chunk.size()) - round % 300);
        buffer.Read(nullptr, 500 + round % 400);
        if (round % 7 == 0) {
            buffer.Unread('u');
        }
        if (round % 11 == 0) {
            buffer.StripCancelAndBackspace();
        }
        if (round % 13 == 0) {
            buffer.DiscardAll();
        }
    }
    // Without this wait the writer could finish before the reader had looked often enough to prove
    // anything.
    while (queries.load() < 1000) {
        std::this_thread::yield();
    }
    done = true;
    reader.join();

    EXPECT_EQ(faults.load(), 0);
}
