// A file descriptor owned by a scope: closed when the scope ends unless handed on, so that
// no error path leaks one.
#pragma once

#include <unistd.h>

#include <utility>

namespace platform {

class ScopedDescriptor {
public:
    explicit ScopedDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~ScopedDescriptor() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    ScopedDescriptor(const ScopedDescriptor&) = delete;
    ScopedDescriptor& operator=(const ScopedDescriptor&) = delete;

    // The descriptor, or -1 when there is none.
    int Get() const { return descriptor_; }
    // Hands the descriptor on; the caller closes it.
    int Release() { return std::exchange(descriptor_, -1); }
    // Closes now, for callers that must know whether closing worked (a written file's
    // last data may fail only there); false with errno set when it failed.
    bool Close() { return ::close(Release()) == 0; }

private:
    int descriptor_;
};

}  // namespace platform
