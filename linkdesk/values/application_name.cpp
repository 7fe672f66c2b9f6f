// The library's application name.
#include "linkdesk/values/application_name.h"

#include <mutex>

namespace {

// Keeps one process-wide name, which both functions reach only under the same lock. The name and
// the lock are function-local statics, so they are constructed on first use, whatever the order of
// static initialization.
std::mutex& ApplicationNameLock() {
    static std::mutex lock;
    return lock;
}

YUnicodeString& ApplicationName() {
    static YUnicodeString name;
    return name;
}

}  // namespace

void SetLibraryApplicationName(const YUnicodeString& name) {
    const std::lock_guard<std::mutex> guard(ApplicationNameLock());
    ApplicationName() = YUnicodeString(static_cast<const char16_t*>(name));
}

YUnicodeString GetLibraryApplicationName() {
    const std::lock_guard<std::mutex> guard(ApplicationNameLock());
    return YUnicodeString(static_cast<const char16_t*>(ApplicationName()));
}
