// Opening host-named files inside the session's download folder.
#include "terminal/emulation/download_folder.h"

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/final_path.h"
#include "platform/handles.h"

using platform::DWORD;

namespace {

bool IsBareName(std::u16string_view name) {
    // The explicit length 3 keeps the NUL in the search set. A name holding a NUL must be refused
    // because the c_str() calls below would end the path there and act on a shorter name.
    return !name.empty() && name != u"." && name != u".." &&
           name.find_first_of(std::u16string_view(u"/\\\0", 3)) == std::u16string_view::npos;
}

// True when the final path lies below the folder's final path.
bool IsInside(std::u16string_view finalPath, const std::u16string& finalFolder) {
    // The closing slash stops sibling matches: for "/home/dl" the prefix is "/home/dl/", so
    // "/home/dl2/x" is outside. The root already ends in a slash.
    const std::u16string prefix = finalFolder == u"/" ? finalFolder : finalFolder + u"/";
    return finalPath.size() > prefix.size() && finalPath.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::u16string FinalPathOf(const std::u16string& path, DWORD flags) {
    const platform::HANDLE handle = platform::CreateFileW(
        path.c_str(), 0,
        platform::FILE_SHARE_READ | platform::FILE_SHARE_WRITE | platform::FILE_SHARE_DELETE,
        nullptr, platform::OPEN_EXISTING, flags, nullptr);
    if (handle == platform::INVALID_HANDLE_VALUE) {
        return {};
    }
    std::u16string finalPath = platform::GetFinalPathName(handle);
    // Must stand between the query and CloseHandle, so that closing cannot replace the error a
    // caller reads when the result is empty.
    platform::PreserveLastError keep;
    platform::CloseHandle(handle);
    return finalPath;
}

DWORD OpenInDownloadFolder(std::u16string_view folder, std::u16string_view name, bool forWriting,
                           YFile& file) {
    // Closed before the first check, so that an early return never leaves a previously opened file
    // in the caller's hands.
    file.Close();
    if (!IsBareName(name)) {
        return platform::ERROR_INVALID_NAME;
    }
    if (folder.empty()) {
        return platform::ERROR_PATH_NOT_FOUND;
    }
    // Resolved first because IsInside compares text: a folder reached through a link would never
    // prefix its files' final paths.
    const std::u16string finalFolder =
        FinalPathOf(std::u16string(folder), platform::FILE_FLAG_BACKUP_SEMANTICS);
    if (finalFolder.empty()) {
        return platform::GetLastError();
    }
    const std::u16string path = finalFolder + u"/" + std::u16string(name);
    const YUnicodeString filePath(path.data(), static_cast<int>(path.size()));

    if (forWriting) {
        if (file.Open(filePath, platform::GENERIC_WRITE, platform::CREATE_NEW)) {
            return platform::ERROR_SUCCESS;
        }
        if (platform::GetLastError() != platform::ERROR_FILE_EXISTS) {
            return platform::GetLastError();
        }
        // An existing entry: a file of the folder is replaced; a link out of it, a dangling
        // link or a folder is refused.
        const std::u16string existing = FinalPathOf(path, 0);
        if (existing.empty() || !IsInside(existing, finalFolder)) {
            return platform::ERROR_ACCESS_DENIED;
        }
        // If another entry takes the name after the delete, CREATE_NEW fails rather than opening
        // it.
        if (!platform::DeleteFileW(path.c_str()) ||
            !file.Open(filePath, platform::GENERIC_WRITE, platform::CREATE_NEW)) {
            return platform::GetLastError();
        }
        return platform::ERROR_SUCCESS;
    }

    if (!file.Open(filePath, platform::GENERIC_READ, platform::OPEN_EXISTING)) {
        return platform::GetLastError();
    }
    // Checks the opened handle, not the path, so the file tested is the one read. An empty final
    // path fails too.
    if (!IsInside(platform::GetFinalPathName(file.GetHandle()), finalFolder)) {
        file.Close();
        return platform::ERROR_ACCESS_DENIED;
    }
    return platform::ERROR_SUCCESS;
}
