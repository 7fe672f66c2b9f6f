// GetFinalPathNameByHandleW over the process's descriptor links in /proc/self/fd.
#include "platform/final_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/errors.h"
#include "platform/text.h"

namespace platform {

// Reads the link that /proc/self/fd keeps for the open descriptor, so the kernel names the file
// actually held, even after a rename.
std::u16string GetFinalPathName(HANDLE file) {
    const std::shared_ptr<KernelObject> object = LookupHandle(file);
    if (!object) {
        return {};
    }
    const int descriptor = object->NativeDescriptor();
    if (descriptor < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return {};
    }
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    std::string target(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
        if (length < 0) {
            SetLastErrorFromErrno();
            return {};
        }
        // readlink neither adds a terminator nor reports a cut result, so a length equal to the
        // buffer may mean truncation: a 256-byte target is read again with 512.
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            break;
        }
        target.resize(target.size() * 2);
    }
    // A pipe or socket has no path, and a file removed since it was opened has none left.
    struct stat status {};
    // For a removed file Linux appends a marker to the link's text, which still starts with a
    // slash, so the link count is needed too.
    if (target.empty() || target.front() != '/' || ::fstat(descriptor, &status) != 0 ||
        status.st_nlink == 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return {};
    }
    return ToUtf16(target, CP_UTF8);
}

DWORD GetFinalPathNameByHandleW(HANDLE file, char16_t* buffer, DWORD bufferUnits, DWORD flags) {
    if (flags != FILE_NAME_NORMALIZED) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::u16string path = GetFinalPathName(file);
    if (path.empty()) {
        return 0;
    }
    const DWORD length = static_cast<DWORD>(path.size());
    // The terminating zero needs its own unit: for a 10-unit path, a buffer of 10 returns 11 and
    // one of 11 returns 10.
    if (buffer == nullptr || bufferUnits <= length) {
        return length + 1;
    }
    path.copy(buffer, path.size());
    buffer[length] = u'\0';
    return length;
}

}  // namespace platform
