// YProgramService: a service of the whole program (the name resolver, the deferred-
// procedure dispatcher, the timer queue) that the program installs at start-up and the
// network layer looks up at each use. It holds one counted reference, replaced and read
// under a lock, so a service replaced while in use lives on in the hands of its users.
// Each is made with new and never deleted, so that no service is released while the
// process's static objects end.
#pragma once

#include <mutex>

#include "foundation/counted_object.h"

namespace net {

template <class T>
class YProgramService {
public:
    // Installs the service (holding a reference); null removes it.
    void Install(T* service) {
        YUnknownPointer<T> taken(service);
        std::lock_guard guard(lock_);
        service_ = taken;
    }
    // The installed service with a reference, or null.
    YUnknownPointer<T> Get() {
        std::lock_guard guard(lock_);
        return service_;
    }

private:
    std::mutex lock_;
    YUnknownPointer<T> service_;
};

}  // namespace net
