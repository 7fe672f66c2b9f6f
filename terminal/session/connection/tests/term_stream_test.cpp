// The connection object's own services: the observer list and the notices that reach the
// connection through its notification sink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/window_test_hooks.h"
#include "terminal/session/connection/term_stream.h"

namespace {

// The least connection: records the messages its sink delivers.
class StreamUnderTest : public TermStream {
public:
    // Called here and not left to a base destructor: by then `messages` would be destroyed and
    // OnNotify would no longer resolve to this class.
    ~StreamUnderTest() override { StopNotifications(); }
    void Disconnect() override {}
    bool Connect() override { return true; }
    int Write(const char*, int count) override { return count / 2; }
    bool IsWriteBlocked(int) override { return false; }
    bool CanSend() override { return true; }
    void CallSinks() { NotifySinks(); }

    std::vector<platform::UINT> messages;

protected:
    platform::LRESULT OnNotify(platform::UINT message, platform::WPARAM,
                               platform::LPARAM) override {
        messages.push_back(message);
        return 0;
    }
};

// Several observers write their names to one log, so its text shows who was called and in which
// order. The log is held by reference and must outlive them.
class StreamObserverLog : public ITermStreamSink {
public:
    StreamObserverLog(std::string name, std::string& log) : name_(std::move(name)), log_(log) {}
    void OnStreamReady() override { log_ += name_; }

private:
    std::string name_;
    std::string& log_;
};

}  // namespace

TEST(TermStream, ARemovedObserverLeavesASlotThatTheNextOneTakes) {
    YUnknownPointer<StreamUnderTest> stream(new StreamUnderTest, true);
    std::string log;
    StreamObserverLog a("a", log);
    StreamObserverLog b("b", log);
    StreamObserverLog c("c", log);
    stream->AddSink(&a);
    stream->AddSink(&b);
    stream->CallSinks();
    EXPECT_EQ(log, "ab");

    // The round after this passes over the empty slot and still reaches b.
    stream->RemoveSink(&a);
    log.clear();
    stream->CallSinks();
    EXPECT_EQ(log, "b");

    stream->AddSink(&c);  // into a's old slot, before b
    log.clear();
    stream->CallSinks();
    // The order follows the slots, not the time of adding; a list that appended c would give "bc".
    EXPECT_EQ(log, "cb");

    stream->RemoveSink(&a);  // not in the list: nothing changes
    stream->RemoveSink(&b);
    stream->RemoveSink(&c);
    log.clear();
    stream->CallSinks();
    EXPECT_EQ(log, "");
}

TEST(TermStream, TheBuffersNoticeReachesTheConnection) {
    YUnknownPointer<StreamUnderTest> stream(new StreamUnderTest, true);
    TermStreamBuffer& buffer = stream->GetBuffer();
    // The test sets no target itself: the stream's buffer already posts to the stream's own sink.
    EXPECT_EQ(buffer.GetNoticeTarget(), &stream->GetNotificationSink());
    // 5000 bytes exceed the threshold of 4096, so the single Read below makes one notice due.
    const std::string bytes(5000, 'r');
    buffer.Append(bytes.data(), static_cast<int>(bytes.size()));
    buffer.Read(nullptr, 5000);

    platform::PumpUntilIdle();

    // Comparing the whole vector also shows that the notice came once and that no other message
    // arrived.
    EXPECT_EQ(stream->messages, std::vector<platform::UINT>{kTermStreamConsumedNotice});
}
