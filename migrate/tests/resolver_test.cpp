// The owner-thread resolver: answers of the worker reach their sinks on the thread that
// made the resolver, in the order they finished, and none arrives after it is gone.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "foundation/counted_object.h"
#include "migrate/owner_thread_resolver.h"
#include "platform/window/message_queue.h"
#include "platform/window/window_messages.h"

namespace {

// Checks on which thread, and how often, YHostnameResolver hands its answers to a sink. The sink
// notes the cookie, thread, code and address count of each answer under a lock, since a
// misdirected answer could come from another thread. One test dispatches messages with PumpUntil
// until the answers are in; the other releases the resolver without pumping and expects them to be
// there already.
class RecordingSink : public YUnknown<net::IHostnameResolverSink> {
public:
    void OnResolve(platform::DWORD cookie, IReportMessageParams* report,
                   net::YHostEntry* entry) override {
        const std::lock_guard<std::mutex> guard(lock_);
        cookies_.push_back(cookie);
        threads_.push_back(std::this_thread::get_id());
        codes_.push_back(report->GetCode());
        addressCounts_.push_back(entry->addresses.size());
    }
    std::size_t Count() {
        const std::lock_guard<std::mutex> guard(lock_);
        return cookies_.size();
    }

    std::mutex lock_;
    // The four vectors grow together, so one index describes one answer. The tests read them
    // without the lock, after the expected count has been reached.
    std::vector<platform::DWORD> cookies_;
    std::vector<std::thread::id> threads_;
    std::vector<platform::DWORD> codes_;
    std::vector<std::size_t> addressCounts_;
};

// There is no time limit: count must not exceed the number of answers still to come plus those
// recorded, or the loop does not end.
void PumpUntil(RecordingSink& sink, std::size_t count) {
    platform::MSG message{};
    while (sink.Count() < count) {
        if (platform::PeekMessageW(&message, nullptr, 0, 0, platform::PM_REMOVE)) {
            platform::DispatchMessageW(&message);
        } else {
            // PeekMessageW returns at once on an empty queue, so the worker is given a chance to
            // run.
            std::this_thread::yield();
        }
    }
}

TEST(MigrateResolver, AnswersArriveOnTheOwnerThreadInOneOrderedPass) {
    YUnknownPointer<RecordingSink> sink(new RecordingSink, true);
    YUnknownPointer<YHostnameResolver> resolver(new YHostnameResolver, true);
    for (platform::DWORD cookie = 1; cookie <= 3; ++cookie) {
        resolver->Resolve(sink.Get(), cookie, "localhost", 22, 0, 0);
    }
    PumpUntil(*sink.Get(), 3);
    EXPECT_EQ(sink->cookies_, (std::vector<platform::DWORD>{1, 2, 3}));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sink->threads_[i], std::this_thread::get_id());
        EXPECT_EQ(sink->codes_[i], 0u);
        EXPECT_GT(sink->addressCounts_[i], 0u);
    }
}

TEST(MigrateResolver, ReleasingDeliversEveryAnswerOnTheReleasingThread) {
    YUnknownPointer<RecordingSink> sink(new RecordingSink, true);
    {
        // The inner scope drops the test's reference while lookups may be pending; the count is
        // checked straight after it, with no message dispatched.
        YUnknownPointer<YHostnameResolver> resolver(new YHostnameResolver, true);
        for (platform::DWORD cookie = 1; cookie <= 8; ++cookie) {
            resolver->Resolve(sink.Get(), cookie, "localhost", 0, 0, 0);
        }
        // Released with lookups queued, running and finished, none of them pumped.
    }
    ASSERT_EQ(sink->Count(), 8u);
    for (const std::thread::id thread : sink->threads_) {
        EXPECT_EQ(thread, std::this_thread::get_id());
    }
    // Nothing is left to arrive later.
    platform::MSG message{};
    // A message left behind by the resolver would be dispatched here and show up as a ninth answer
    // or a call into a dead object.
    while (platform::PeekMessageW(&message, nullptr, 0, 0, platform::PM_REMOVE)) {
        platform::DispatchMessageW(&message);
    }
    EXPECT_EQ(sink->Count(), 8u);
}

}  // namespace
