// YFile: opening, transfers, positions, lines, mapping and copying; YFileStatus and
// CombinePath.
#include "foundation/file.h"

#include <algorithm>
#include <vector>

#include "foundation/security_descriptor.h"
#include "platform/errors.h"
#include "platform/file_mapping.h"

using namespace platform;

namespace {

// The largest part handed to one write when a copy moves a mapped view.
constexpr ULONGLONG kMaxWrite = 1u << 30;
// The block in which a copy moves the file.
constexpr DWORD kCopyBlock = 64 * 1024;
// The block in which ReadLine looks for the end of a line.
constexpr DWORD kLineBlock = 1024;

// Wraps the system's file calls so that callers get a plain result and can still read the last
// error. Both Open forms and OpenMapped pass through OpenHandle, which first closes what was open;
// ReadAt and WriteAt carry their offset in an OVERLAPPED, split into 32-bit halves (0x100000005
// becomes 5 and 1). CopyTo reads the source's access list, creates the target with it, moves the
// bytes through CopyContents and deletes the target if that fails. YFileStatus and CombinePath
// work without a YFile.
OVERLAPPED OverlappedAt(ULONGLONG offset) {
    OVERLAPPED overlapped{};
    overlapped.Offset = static_cast<DWORD>(offset);
    overlapped.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return overlapped;
}

}  // namespace

YFile::YFile() = default;

YFile::~YFile() {
    // Lets a function return false past a local YFile, as CopyTo does with its target, without the
    // closing replacing the error.
    PreserveLastError keep;
    Close();
}

void YFile::SetSecurityDescriptor(const YSecurityDescriptor& descriptor) {
    securityDescriptor_ = std::make_unique<YSecurityDescriptor>(descriptor);
}

bool YFile::Open(const YUnicodeString& path, DWORD access, DWORD disposition) {
    return OpenHandle(path, access, shareMode_, disposition, attributes_);
}

bool YFile::Open(const YUnicodeString& path, DWORD access, DWORD shareMode, DWORD disposition,
                 DWORD attributes) {
    return OpenHandle(path, access, shareMode, disposition, attributes);
}

bool YFile::OpenHandle(const YUnicodeString& path, DWORD access, DWORD shareMode, DWORD disposition,
                       DWORD attributes) {
    Close();
    SECURITY_ATTRIBUTES security{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
    if (securityDescriptor_) {
        security.lpSecurityDescriptor = securityDescriptor_->GetDescriptor();
    }
    // CreateFileW sets the last error on success too (ERROR_ALREADY_EXISTS tells callers
    // that an OPEN_ALWAYS or CREATE_ALWAYS file existed), so nothing after it may change it.
    handle_ = CreateFileW(path, access, shareMode, &security, disposition, attributes, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) {
        return false;
    }
    // Close does not clear the path, so after a failed open it still names the file opened before.
    path_ = path;
    return true;
}

bool YFile::IsOpen() const {
    return handle_ != INVALID_HANDLE_VALUE || view_ != nullptr;
}

bool YFile::Read(void* buffer, DWORD count, DWORD* done) {
    return ReadFile(handle_, buffer, count, done, nullptr) != FALSE;
}

bool YFile::Write(const void* buffer, DWORD count, DWORD* done) {
    return WriteFile(handle_, buffer, count, done, nullptr) != FALSE;
}

bool YFile::ReadAt(void* buffer, DWORD count, ULONGLONG offset, DWORD* done) {
    OVERLAPPED at = OverlappedAt(offset);
    DWORD read = 0;
    bool result = ReadFile(handle_, buffer, count, &read, &at) != FALSE;
    // With an OVERLAPPED, a read at or past the end fails with ERROR_HANDLE_EOF instead of
    // succeeding with 0 bytes. It is turned into success here, and CopyContents relies on that to
    // see the end.
    if (!result && GetLastError() == ERROR_HANDLE_EOF) {
        result = true;
        read = 0;
    }
    if (done != nullptr) {
        *done = read;
    }
    return result;
}

bool YFile::WriteAt(const void* buffer, DWORD count, ULONGLONG offset, DWORD* done) {
    OVERLAPPED at = OverlappedAt(offset);
    return WriteFile(handle_, buffer, count, done, &at) != FALSE;
}

bool YFile::Seek(LONGLONG distance, DWORD method) {
    LARGE_INTEGER move{};
    move.QuadPart = distance;
    return SetFilePointerEx(handle_, move, nullptr, method) != FALSE;
}

ULONGLONG YFile::GetPosition() {
    LARGE_INTEGER position{};
    // A move by zero from the current position leaves it in place and reports it.
    if (!SetFilePointerEx(handle_, LARGE_INTEGER{}, &position, FILE_CURRENT)) {
        return kInvalidSize;
    }
    return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG YFile::GetSize() {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle_, &size)) {
        return kInvalidSize;
    }
    return static_cast<ULONGLONG>(size.QuadPart);
}

bool YFile::SetTime(const FILETIME* creation, const FILETIME* lastAccess,
                    const FILETIME* lastWrite) {
    return SetFileTime(handle_, creation, lastAccess, lastWrite) != FALSE;
}

// Reads blocks until one holds a line feed, then seeks back over what was read too far. For
// "ab\r\ncd" the first call reads 6 bytes, stores "ab" and moves back 2, to the "c"; the second
// returns "cd" with true at the end of the file, and the third returns false.
bool YFile::ReadLine(YString& line) {
    line.Empty();
    char block[kLineBlock];
    for (;;) {
        DWORD got = 0;
        if (!Read(block, sizeof block, &got)) {
            return false;
        }
        if (got == 0) {
            SetLastError(ERROR_HANDLE_EOF);
            return !line.IsEmpty();
        }
        const char* end = block + got;
        const char* lineFeed = std::find(static_cast<const char*>(block), end, '\n');
        // Append what comes before the line feed, without any CR.
        for (const char* run = block; run < lineFeed;) {
            const char* cr = std::find(run, lineFeed, '\r');
            line.Append(run, static_cast<int>(cr - run));
            // Steps over the CR, or ends the loop when none is left: "a\rb" is appended as "a",
            // then "b".
            run = cr == lineFeed ? lineFeed : cr + 1;
        }
        // Without a line feed the whole block has been appended, and the next one continues the
        // same line.
        if (lineFeed != end) {
            // Back to just after the line feed: the rest of the block belongs to later lines.
            const LONGLONG unread = end - (lineFeed + 1);
            // The qualified call bypasses a subclass's override of Seek, as Read works on the
            // handle directly. If the seek fails the result is false, although the line already
            // holds its text.
            return unread == 0 || YFile::Seek(-unread, FILE_CURRENT);
        }
    }
}

bool YFile::OpenMapped(const YUnicodeString& path) {
    if (!OpenHandle(path, GENERIC_READ, shareMode_, OPEN_EXISTING, attributes_)) {
        return false;
    }
    const ULONGLONG size = GetSize();
    if (size == kInvalidSize) {
        return false;
    }
    // An empty file cannot be mapped, so GetMappedData stays null and IsOpen depends on the handle
    // alone.
    if (size == 0) {
        return true;  // nothing to map
    }
    // The zero sizes here, and the zero length given to MapViewOfFile, stand for the whole file.
    const HANDLE mapping = CreateFileMappingW(handle_, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (mapping == nullptr) {
        return false;
    }
    view_ = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    {
        // The null view is tested only after CloseHandle, so the error of a failed MapViewOfFile
        // has to be kept across it.
        PreserveLastError keep;  // the view keeps the mapping alive
        CloseHandle(mapping);
    }
    if (view_ == nullptr) {
        return false;
    }
    viewSize_ = size;
    return true;
}

BOOL YFile::Close() {
    // Stays FALSE when only a handle was closed, so FALSE does not signal a failure. The members
    // are reset, which makes a second call do nothing.
    BOOL result = FALSE;
    if (view_ != nullptr) {
        result = UnmapViewOfFile(view_);
        view_ = nullptr;
        viewSize_ = 0;
    }
    if (handle_ != INVALID_HANDLE_VALUE) {
        CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }
    return result;
}

bool YFile::CopyTo(const YUnicodeString& destination, bool overwrite) {
    if (!IsOpen()) {
        // The path of an earlier open may still be known; copying from it would replace
        // the target with whatever that file holds now, or with nothing.
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    YSecurityDescriptor descriptor;
    if (!descriptor.ReadFromFile(path_, DACL_SECURITY_INFORMATION)) {
        // Without the source's access list the copy could be open to more users than the
        // source is; it is not made.
        if (descriptor.GetCode() != 0) {
            SetLastError(descriptor.GetCode());
        }
        return false;
    }
    YFile target;
    // Has to come before Open, where OpenHandle reads the descriptor.
    target.SetSecurityDescriptor(descriptor);
    if (!target.Open(destination, GENERIC_READ | GENERIC_WRITE,
                     overwrite ? CREATE_ALWAYS : CREATE_NEW)) {
        // Nothing is deleted on this path: with CREATE_NEW the name may belong to a file that was
        // there before.
        return false;
    }
    if (!CopyContents(target)) {
        DeleteAfterFailure(destination, target);
        return false;
    }
    return true;
}

bool YFile::CopyContents(YFile& target) {
    auto writeAll = [&target](const char* bytes, DWORD count) {
        DWORD written = 0;
        if (!target.Write(bytes, count, &written)) {
            return false;
        }
        // A short write still counts as success for the system, so an error is set here for the
        // caller to find.
        if (written != count) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        return true;
    };
    if (view_ != nullptr) {
        const auto* bytes = static_cast<const char*>(view_);
        for (ULONGLONG done = 0; done < viewSize_;) {
            // A write takes a 32-bit count, so a large view goes in parts: 2.5 GiB is written as
            // 1, 1 and 0.5 GiB.
            const auto part = static_cast<DWORD>(std::min(viewSize_ - done, kMaxWrite));
            if (!writeAll(bytes + done, part)) {
                return false;
            }
            done += part;
        }
        return true;
    }
    std::vector<char> block(kCopyBlock);
    for (ULONGLONG offset = 0;;) {
        DWORD got = 0;
        if (!ReadAt(block.data(), kCopyBlock, offset, &got)) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        if (!writeAll(block.data(), got)) {
            return false;
        }
        // Advances by the bytes received, so a short read leaves no gap. A file of 100000 bytes
        // gives reads of 65536, 34464 and 0, and the last one ends the copy.
        offset += got;
    }
}

void YFile::DeleteAfterFailure(const YUnicodeString& path, YFile& file) {
    PreserveLastError keep;
    file.Close();
    DeleteFileW(path);
}

YFileStatus::YFileStatus(const YUnicodeString& path) {
    // FILE_FLAG_BACKUP_SEMANTICS is what allows a folder to be opened.
    const HANDLE handle =
        CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // The members' initial values stand: failed, with zeroed information.
        return;
    }
    failed_ = !GetFileInformationByHandle(handle, &information_);
    if (failed_) {
        information_ = {};
    }
    // Keeps the error of a failed query from being replaced by CloseHandle.
    PreserveLastError keep;
    CloseHandle(handle);
}

YUnicodeString CombinePath(const YUnicodeString& folder, const YUnicodeString& name) {
    auto endsWithSlash = [](const YUnicodeString& text) {
        // The empty test comes first, since the last index of an empty text would be -1.
        return !text.IsEmpty() && text.GetAt(text.GetLength() - 1) == u'/';
    };
    const bool nameBegins = !name.IsEmpty() && name.GetAt(0) == u'/';
    YUnicodeString result = folder;
    if (endsWithSlash(result) && nameBegins) {
        // Drops a single slash, so "/a//" and "/b" give "/a//b".
        result = result.Left(result.GetLength() - 1);
    }
    // Tests the shortened result, not the folder as passed. An empty name counts as not beginning
    // with a slash, so "/a" with "" gives "/a/".
    if (!endsWithSlash(result) && !nameBegins) {
        result += u'/';
    }
    result += name;
    return result;
}
