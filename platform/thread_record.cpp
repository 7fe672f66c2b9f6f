// Thread records: ids of our own and the notice of a thread's end.
#include "platform/thread_record.h"

#include <atomic>

namespace platform {
namespace {

// Marks the thread's record ended when the thread ends.
struct RecordHolder {
    std::shared_ptr<ThreadRecord> record;
    ~RecordHolder() {
        if (record) {
            ChangeWaitState([this] { record->MarkEnded(); });
        }
    }
};

thread_local RecordHolder currentRecord;

std::atomic<void (*)()> threadEndWork{nullptr};

}  // namespace

WaitState& Waits() {
    static WaitState* state = new WaitState;  // outlives static destructors
    return *state;
}

std::shared_ptr<ThreadRecord> NewThreadRecord() {
    // Ids start well above small numbers and step by 4, as on the platform.
    static std::atomic<DWORD> next{0x100};
    return std::make_shared<ThreadRecord>(next.fetch_add(4, std::memory_order_relaxed));
}

const std::shared_ptr<ThreadRecord>& CurrentThreadRecord() {
    if (!currentRecord.record) {
        currentRecord.record = NewThreadRecord();
    }
    return currentRecord.record;
}

void AdoptThreadRecord(std::shared_ptr<ThreadRecord> record) {
    currentRecord.record = std::move(record);
}

void SetThreadEndWork(void (*work)()) {
    threadEndWork.store(work);
}

void RunThreadEndWork() {
    if (auto work = threadEndWork.load()) {
        work();
    }
}

void ChangeWaitState(const std::function<void()>& change) {
    WaitState& waits = Waits();
    {
        std::lock_guard guard(waits.lock);
        change();
    }
    waits.changed.notify_all();
}

}  // namespace platform
