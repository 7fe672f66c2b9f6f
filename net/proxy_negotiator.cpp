// The exchange between a proxy socket and its negotiator.
#include "net/proxy_negotiator.h"

#include <algorithm>

#include "foundation/basic_buffer.h"

namespace net {

// Taken bytes are only skipped: with 10 bytes held and 4 taken, taking 3 more moves consumed_ to
// 7. Storage is cleared once everything is taken. A count beyond the input is cut to what is left.
void YProxyExchange::Consume(DWORD count) {
    consumed_ += std::min<size_t>(count, input_.size() - consumed_);
    if (consumed_ == input_.size()) {
        input_.clear();
        consumed_ = 0;
    }
}

void YProxyExchange::Send(const void* bytes, DWORD length, bool secret) {
    // One secret piece makes the whole queue secret. If plain bytes are already waiting, they are
    // copied in front into a new secret buffer, so the order sent is kept.
    if (!output_.IsValid() || (secret && !outputSecret_)) {
        YUnknownPointer<IBuffer> queued(new YBasicBuffer(0, secret || outputSecret_), true);
        if (output_.IsValid()) {
            queued->Append(output_->GetData(), output_->GetLength(), length);
        }
        output_ = queued;
        outputSecret_ = outputSecret_ || secret;
    }
    output_->Append(bytes, length, 0);
}

// The first verdict stands: Finish after Fail, or Fail after Finish, changes nothing.
void YProxyExchange::Finish() {
    if (outcome_ == Outcome::Negotiating) {
        outcome_ = Outcome::Done;
    }
}

void YProxyExchange::Fail(DWORD error) {
    if (outcome_ == Outcome::Negotiating) {
        outcome_ = Outcome::Failed;
        error_ = error;
    }
}

void YProxyExchange::Receive(const BYTE* bytes, DWORD length) {
    input_.insert(input_.end(), bytes, bytes + length);
}

YUnknownPointer<IBuffer> YProxyExchange::TakeOutput() {
    YUnknownPointer<IBuffer> output = output_;
    output_ = nullptr;
    // The next request starts as an ordinary one unless it queues a secret itself.
    outputSecret_ = false;
    return output;
}

bool YProxyExchange::TakeBound() {
    const bool bound = bound_;
    bound_ = false;
    return bound;
}

YUnknownPointer<IBuffer> YProxyExchange::TakeInput() {
    YUnknownPointer<IBuffer> rest;
    // The rest is copied before the clear below, because GetInput points into input_.
    if (GetInputLength() > 0) {
        rest.Attach(new YBasicBuffer(GetInput(), GetInputLength(), false));
    }
    input_.clear();
    consumed_ = 0;
    return rest;
}

}  // namespace net
