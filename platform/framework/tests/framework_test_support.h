// Helpers of the framework tests: a thread-safe log of events, one line each.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace platform::test {

class EventLog {
public:
    void Add(const std::string& line) {
        std::lock_guard guard(lock_);
        lines_.push_back(line);
    }
    std::vector<std::string> Take() {
        std::lock_guard guard(lock_);
        std::vector<std::string> taken;
        taken.swap(lines_);
        return taken;
    }

private:
    std::mutex lock_;
    std::vector<std::string> lines_;
};

}  // namespace platform::test
