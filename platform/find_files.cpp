// Folder searches over opendir and readdir.
#include "platform/find_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/errors.h"
#include "platform/files_object.h"
#include "platform/text.h"
#include "platform/time.h"

namespace platform {

namespace {

// The open folder of one search and the pattern its entries must match.
class FindObject final : public KernelObject {
public:
    // Takes ownership of an open, non-null folder stream, which the destructor closes.
    FindObject(DIR* folder, std::u16string pattern)
        : folder_(folder), pattern_(std::move(pattern)) {}
    ~FindObject() override { ::closedir(folder_); }
    FindObject(const FindObject&) = delete;
    FindObject& operator=(const FindObject&) = delete;

    // Fills the next matching entry; false at the end (ERROR_NO_MORE_FILES) or on an error.
    bool Next(WIN32_FIND_DATAW& data);

private:
    // Held for a whole Next call, because the stream's position is shared and a later readdir may
    // overwrite the entry still being described.
    std::mutex lock_;
    DIR* folder_;
    std::u16string pattern_;
};

void Describe(int folder, const char* name, const std::u16string& wideName,
              WIN32_FIND_DATAW& data) {
    // Clearing the whole record empties the alternate name and supplies the zero that ends
    // cFileName.
    data = WIN32_FIND_DATAW{};
    struct stat status {};
    if (::fstatat(folder, name, &status, 0) != 0) {
        ::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW);
    }
    data.dwFileAttributes = files::AttributesOf(status.st_mode, name);
    data.ftCreationTime = FileTimeFromUnixTime(status.st_ctim.tv_sec, status.st_ctim.tv_nsec);
    data.ftLastAccessTime = FileTimeFromUnixTime(status.st_atim.tv_sec, status.st_atim.tv_nsec);
    data.ftLastWriteTime = FileTimeFromUnixTime(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
    files::SplitHalves(static_cast<std::uint64_t>(status.st_size), data.nFileSizeHigh,
                       data.nFileSizeLow);
    // Copies at most 259 units, so the last element of cFileName stays zero.
    const std::size_t length = std::min<std::size_t>(wideName.size(), MAX_PATH - 1);
    std::copy_n(wideName.begin(), length, data.cFileName);
}

bool FindObject::Next(WIN32_FIND_DATAW& data) {
    std::lock_guard guard(lock_);
    for (;;) {
        // readdir returns null both at the end and on an error; only errno, cleared beforehand,
        // tells them apart.
        errno = 0;
        const dirent* entry = ::readdir(folder_);
        if (entry == nullptr) {
            if (errno != 0) {
                SetLastErrorFromErrno();
            } else {
                SetLastError(ERROR_NO_MORE_FILES);
            }
            return false;
        }
        const std::u16string name = ToUtf16(entry->d_name, CP_UTF8);
        if (MatchesFilePattern(name, pattern_)) {
            // The status lookup gets the entry's original bytes, relative to the open folder, so
            // it depends neither on the UTF-16 conversion nor on the folder's path staying the
            // same.
            Describe(::dirfd(folder_), entry->d_name, name, data);
            return true;
        }
    }
}

char16_t FoldedAscii(char16_t unit) {
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}

}  // namespace

// Walks the name once and, on a mismatch, goes back to the latest star instead of recursing. With
// "a*bc" and "abbc", the star first takes nothing, 'c' fails against the second 'b', then the star
// takes one 'b' and the rest matches.
bool MatchesFilePattern(std::u16string_view name, std::u16string_view pattern, bool ignoreCase) {
    const auto same = [ignoreCase](char16_t a, char16_t b) {
        return a == b || (ignoreCase && FoldedAscii(a) == FoldedAscii(b));
    };
    // The loop below would demand a dot for "*.*", so a name such as "README" needs this shortcut.
    if (pattern == u"*" || pattern == u"*.*") {
        return true;
    }
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starAt = std::u16string_view::npos;
    std::size_t resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || same(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starAt = p++;
            resumeAt = n;
        } else if (starAt != std::u16string_view::npos) {
            // Lets the latest star take one more unit and retries the pattern just after it.
            // Earlier stars need no retry, since the latest one can absorb whatever they would.
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars may remain, each matching nothing: "ab*" accepts "ab",
    // while "ab?" does not.
    while (p < pattern.size() && pattern[p] == u'*') {
        ++p;
    }
    return p == pattern.size();
}

HANDLE FindFirstFileW(const char16_t* fileName, WIN32_FIND_DATAW* findData) {
    if (fileName == nullptr || findData == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::u16string_view path(fileName);
    const std::size_t slash = path.rfind(u'/');
    std::string folder = ".";
    std::u16string pattern(path);
    if (slash != std::u16string_view::npos) {
        folder = slash == 0 ? std::string("/") : FromUtf16(path.substr(0, slash), CP_UTF8);
        pattern = path.substr(slash + 1);
    }
    DIR* opened = ::opendir(folder.c_str());
    if (opened == nullptr) {
        if (errno == ENOENT) {
            SetLastError(ERROR_PATH_NOT_FOUND);
        } else if (errno == ENOTDIR) {
            SetLastError(ERROR_DIRECTORY);
        } else {
            SetLastErrorFromErrno();
        }
        return INVALID_HANDLE_VALUE;
    }
    // From here the object owns the stream, so the failure return below closes the folder without
    // a call of its own.
    auto search = std::make_shared<FindObject>(opened, std::move(pattern));
    // The first entry is read before a handle exists, so a failed search leaves the caller nothing
    // to close.
    if (!search->Next(*findData)) {
        if (GetLastError() == ERROR_NO_MORE_FILES) {
            SetLastError(ERROR_FILE_NOT_FOUND);
        }
        return INVALID_HANDLE_VALUE;
    }
    return InsertHandle(std::move(search));
}

BOOL FindNextFileW(HANDLE findFile, WIN32_FIND_DATAW* findData) {
    auto search = LookupHandleAs<FindObject>(findFile);
    if (!search) {
        return FALSE;
    }
    if (findData == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return search->Next(*findData) ? TRUE : FALSE;
}

BOOL FindClose(HANDLE findFile) {
    // Checks the kind first, so a handle to some other object is refused here rather than closed.
    if (!LookupHandleAs<FindObject>(findFile)) {
        return FALSE;
    }
    return CloseHandle(findFile);
}

}  // namespace platform
