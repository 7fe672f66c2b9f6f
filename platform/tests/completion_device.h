// A test device that completes its "operations" through the completion port it is bound
// to, with the errors a test chooses.
#pragma once

#include <memory>
#include <utility>

#include "platform/completion_port.h"
#include "platform/errors.h"

namespace platform {

class CompletionDevice : public KernelObject, public CompletionPortTarget {
public:
    DWORD BindCompletionPort(std::shared_ptr<CompletionQueue> queue, ULONG_PTR key) override {
        if (queue_) {
            return ERROR_INVALID_PARAMETER;
        }
        queue_ = std::move(queue);
        key_ = key;
        return ERROR_SUCCESS;
    }
    // Posts the completion of one operation; false when unbound or the port is closed.
    bool Complete(OVERLAPPED* overlapped, DWORD bytes, DWORD error) {
        return queue_ && queue_->Post({key_, bytes, overlapped, error});
    }

private:
    std::shared_ptr<CompletionQueue> queue_;
    ULONG_PTR key_ = 0;
};

}  // namespace platform
