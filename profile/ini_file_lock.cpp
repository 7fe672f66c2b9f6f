// Taking, checking and releasing the lock file of an INI values file.
#include "profile/ini_file_lock.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "foundation/paths.h"
#include "platform/errors.h"
#include "platform/files.h"

using namespace platform;

namespace {

// The longest pause between two tries: a save takes a few milliseconds.
constexpr std::chrono::milliseconds kLongestPause{8};

// True when the open file is still the one the path leads to.
bool IsStillAtPath(const YFile& file, const YUnicodeString& path) {
    BY_HANDLE_FILE_INFORMATION held{};
    if (!GetFileInformationByHandle(file.GetHandle(), &held)) {
        return false;
    }
    const YFileStatus named(path);
    const BY_HANDLE_FILE_INFORMATION& now = named.GetInformation();
    return named.Exists() && now.dwVolumeSerialNumber == held.dwVolumeSerialNumber &&
           now.nFileIndexHigh == held.nFileIndexHigh && now.nFileIndexLow == held.nFileIndexLow;
}

}  // namespace

DWORD YIniFileLock::Acquire(const YUnicodeString& valuesFile) {
    Release();
    path_ = valuesFile + u".lock";
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMilliseconds);
    std::chrono::milliseconds pause{1};
    for (;;) {
        // Sharing neither reading nor writing is the exclusive lock.
        if (file_.Open(path_, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, OPEN_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL)) {
            if (IsStillAtPath(file_, path_)) {
                return ERROR_SUCCESS;
            }
            file_.Close();
        } else if (GetLastError() != ERROR_SHARING_VIOLATION) {
            return GetLastError();
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return ERROR_SHARING_VIOLATION;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, kLongestPause);
    }
}

void YIniFileLock::Release() {
    if (!file_.IsOpen()) {
        return;
    }
    PreserveLastError keep;
    DeleteFilePath(path_);
    file_.Close();
}
