// The single-instance guard: a lock file held without sharing.
#include "migrate/single_instance_lock.h"

#include <string>

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/named_objects.h"
#include "platform/runtime_folder.h"
#include "platform/text.h"

// Holds a lock file open with no sharing, so the open handle itself is the lock. Acquire opens the
// file and keeps the handle in file_; this destructor closes it, and does nothing when the
// acquisition failed or was not tried.
SingleInstanceLock::~SingleInstanceLock() {
    if (file_ != platform::INVALID_HANDLE_VALUE) {
        platform::CloseHandle(file_);
    }
}

platform::DWORD SingleInstanceLock::Acquire() {
    std::string folder;
    std::string name;
    platform::DWORD error = platform::ERROR_SUCCESS;
    if (!platform::GetRuntimeFolder(&folder)) {
        return platform::GetLastError();
    }
    if (!platform::NamedObjectFileName("lock", kName, &name, &error)) {
        return error;
    }
    const std::u16string path = platform::ToUtf16(folder + "/" + name, platform::CP_UTF8);
    // Share mode 0 is what excludes a second holder. OPEN_ALWAYS accepts a file left from an
    // earlier run, since its mere existence does not mean the lock is held.
    file_ = platform::CreateFileW(path.c_str(), platform::GENERIC_READ | platform::GENERIC_WRITE, 0,
                                  nullptr, platform::OPEN_ALWAYS, platform::FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
    if (file_ != platform::INVALID_HANDLE_VALUE) {
        return platform::ERROR_SUCCESS;
    }
    error = platform::GetLastError();
    return error == platform::ERROR_SHARING_VIOLATION ? platform::ERROR_ALREADY_EXISTS : error;
}
