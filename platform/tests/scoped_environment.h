// Environment settings of a test: a variable set for the lifetime of an object and put back
// afterwards, and the time zone as one such setting.
#pragma once

#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        if (const char* old = getenv(name)) {
            saved_ = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        if (saved_) {
            setenv(name_.c_str(), saved_->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }

private:
    std::string name_;
    std::optional<std::string> saved_;
};

// TZ set to a POSIX zone rule while the object lives.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const std::string& zone) {
        zone_.emplace("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone() {
        zone_.reset();
        tzset();
    }

private:
    std::optional<ScopedEnvironment> zone_;
};
