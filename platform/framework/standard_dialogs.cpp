// The installed dialogs, shared by all threads.
#include "platform/framework/standard_dialogs.h"

#include <mutex>

namespace platform {
namespace {

// Holds the process's current set of dialogs behind a mutex. Readers get their own shared_ptr, so
// a set replaced while one of its dialogs is open lives until the last copy is released.
struct InstalledDialogs {
    std::mutex lock;
    std::shared_ptr<StandardDialogs> dialogs;
};

InstalledDialogs& Installed() {
    static InstalledDialogs* installed = new InstalledDialogs;
    return *installed;
}

}  // namespace

std::shared_ptr<StandardDialogs> SetStandardDialogs(std::shared_ptr<StandardDialogs> dialogs) {
    InstalledDialogs& installed = Installed();
    std::lock_guard guard(installed.lock);
    // The swap leaves the former set in the parameter.
    std::swap(installed.dialogs, dialogs);
    return dialogs;
}

std::shared_ptr<StandardDialogs> InstalledStandardDialogs() {
    InstalledDialogs& installed = Installed();
    std::lock_guard guard(installed.lock);
    return installed.dialogs;
}

}  // namespace platform
