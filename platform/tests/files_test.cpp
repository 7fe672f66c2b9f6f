// Tests of the file calls: dispositions, share modes, positioned transfers, information,
// security on creation, deletion and folders.
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/errors.h"
#include "platform/tests/as_unprivileged_user.h"
#include "platform/tests/temp_folder.h"
#include "platform/text.h"

namespace platform {
namespace {

// Runs the file calls on a real temporary folder: a test plants files with streams or POSIX calls,
// works on them through handles, and reads the outcome back by a route that does not use those
// handles. Open keeps each successful handle in handles_ until TearDown, so its share mode stays
// in force for the rest of the test, and the sharing checks build on that. A test that closes a
// handle itself must either get it from CreateFileW directly or take it out of handles_, or it
// would be closed twice.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class FilesTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works with an empty
    // folder name.
    void SetUp() override { ASSERT_FALSE(folder_.empty()); }
    // Runs before the members are destroyed, so the handles are closed while temp_ still exists.
    void TearDown() override {
        for (HANDLE handle : handles_) {
            CloseHandle(handle);
        }
    }

    std::string Native(const std::string& name) const { return folder_ + "/" + name; }
    // The same file as Native names, in the UTF-16 form that the calls under test take.
    std::u16string Path(const std::string& name) const { return ToUtf16(Native(name), CP_UTF8); }

    void WriteText(const std::string& name, const std::string& text) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the text is in the file before the next one.
        std::ofstream(Native(name), std::ios::binary) << text;
    }
    std::string ReadText(const std::string& name) const {
        // A file that cannot be opened also reads as an empty string, so a test that needs to know
        // whether it exists has to ask separately.
        std::ifstream in(Native(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Opens and keeps the handle until the end of the test.
    HANDLE Open(const std::string& name, DWORD access, DWORD share, DWORD disposition,
                DWORD flags = FILE_ATTRIBUTE_NORMAL,
                const SECURITY_ATTRIBUTES* security = nullptr) {
        HANDLE handle =
            CreateFileW(Path(name).c_str(), access, share, security, disposition, flags, nullptr);
        // Callers read GetLastError after Open returns, so nothing that sets the last error may be
        // added after CreateFileW.
        if (handle != INVALID_HANDLE_VALUE) {
            handles_.push_back(handle);
        }
        return handle;
    }

    TempFolder temp_{"files_test"};
    // Refers to temp_'s path. Members are initialised in the order of their declaration, so temp_
    // has to come first.
    const std::string& folder_ = temp_.Path();
    std::vector<HANDLE> handles_;
};

TEST_F(FilesTest, DispositionsOnExistingAndMissingFiles) {
    struct Case {
        DWORD disposition;
        bool exists;
        bool opens;
        DWORD lastError;
        const char* contentsAfter;  // null: the file does not exist afterwards
    };
    // CREATE_ALWAYS and OPEN_ALWAYS succeed on an existing file and still report
    // ERROR_ALREADY_EXISTS, which is how a caller learns that the file was there. OPEN_EXISTING
    // and TRUNCATE_EXISTING report plain success.
    const Case cases[] = {
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "disposition " << c.disposition << " exists " << c.exists);
        // Each row gets a name of its own, so a row for a missing file really finds none, and
        // handles kept from earlier rows do not get in the way.
        const std::string name = "file" + std::to_string(index++);
        if (c.exists) {
            WriteText(name, "old");
        }
        // A value that no row expects: a successful open has to set the last error to
        // ERROR_SUCCESS, not just leave it alone.
        SetLastError(12345);
        HANDLE handle = Open(name, GENERIC_READ | GENERIC_WRITE, 0, c.disposition);
        EXPECT_EQ(handle != INVALID_HANDLE_VALUE, c.opens);
        EXPECT_EQ(GetLastError(), c.lastError);
        EXPECT_EQ(std::filesystem::exists(Native(name)), c.contentsAfter != nullptr);
        if (c.contentsAfter != nullptr) {
            // The handle is still open with share mode 0, but a plain stream takes no part in
            // share modes and can read the file.
            EXPECT_EQ(ReadText(name), c.contentsAfter);
        }
    }
}

TEST_F(FilesTest, MissingFolderIsPathNotFound) {
    EXPECT_EQ(Open("none/file", GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // CREATE_ALWAYS makes a missing file but not the missing folder around it.
    EXPECT_EQ(Open("none/file", GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(CreateFileW(u"", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(FilesTest, ShareModesWithinTheProcess) {
    struct Case {
        DWORD firstAccess, firstShare, secondAccess, secondShare;
        bool secondOpens;
    };
    const DWORD R = GENERIC_READ, W = GENERIC_WRITE;
    // The check runs both ways: the access of each open must be allowed by the share mode of the
    // other. With {W, FILE_SHARE_READ, R, FILE_SHARE_READ} the first allows the second's reading,
    // but the second does not allow the first's writing, so it is refused; adding FILE_SHARE_WRITE
    // to the second lets it in. Appending counts as writing, DELETE needs FILE_SHARE_DELETE, and
    // an access of 0 conflicts with nothing.
    const Case cases[] = {
        {R, FILE_SHARE_READ, R, FILE_SHARE_READ, true},
        {R, FILE_SHARE_READ, W, kShareAll, false},         // first does not share writing
        {R, FILE_SHARE_READ, R, FILE_SHARE_WRITE, false},  // second does not share reading
        {W, FILE_SHARE_READ, R, FILE_SHARE_READ, false},   // second refuses the writer
        {W, FILE_SHARE_READ, R, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
        {R | W, 0, R, kShareAll, false},  // exclusive
        {R | W, 0, 0, kShareAll, true},   // a query takes no part
        {0, 0, R | W, 0, true},
        {FILE_APPEND_DATA, FILE_SHARE_READ, W, kShareAll, false},
        {R, kShareAll, DELETE, kShareAll, true},
        {R, FILE_SHARE_READ, DELETE, kShareAll, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        // Taken before the index is raised, so the number shown is also the one in the file's
        // name.
        SCOPED_TRACE(::testing::Message() << "case " << index);
        const std::string name = "share" + std::to_string(index++);
        WriteText(name, "keep");
        HANDLE first = Open(name, c.firstAccess, c.firstShare, OPEN_EXISTING);
        // Without the first handle there is nothing to conflict with, and the result of the second
        // open would mean nothing.
        ASSERT_NE(first, INVALID_HANDLE_VALUE);
        HANDLE second = Open(name, c.secondAccess, c.secondShare, OPEN_EXISTING);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.secondOpens);
        if (!c.secondOpens) {
            EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
        }
    }
}

TEST_F(FilesTest, RefusedCreateAlwaysLeavesTheFileAlone) {
    WriteText("held", "contents");
    ASSERT_NE(Open("held", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    // CREATE_ALWAYS empties an existing file, so the share check has to come before the
    // truncation; in the other order a refused call would already have destroyed the contents.
    EXPECT_EQ(Open("held", GENERIC_WRITE, kShareAll, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(ReadText("held"), "contents");
}

TEST_F(FilesTest, ClosingReleasesTheShare) {
    WriteText("f", "x");
    // Opened without the helper because the test closes this handle itself.
    HANDLE first =
        CreateFileW(Path("f").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Open("f", GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    ASSERT_TRUE(CloseHandle(first));
    // Share mode 0 again, which can succeed only if closing the first handle gave up its claim.
    EXPECT_NE(Open("f", GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
}

// Another process's lock is stood in for by a lock on a separate open of the file.
TEST_F(FilesTest, ShareModesBetweenProcessesUseAdvisoryLocks) {
    WriteText("locked", "x");
    // An flock lock belongs to the open file description, so a second open conflicts with it even
    // inside one process.
    const int other = ::open(Native("locked").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_SH), 0);
    // Share mode 0 demands the file alone, which the shared lock held by `other` rules out. The
    // open below reads and shares reading, so it can live beside that lock.
    EXPECT_EQ(Open("locked", GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_NE(Open("locked", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    ::close(other);
}

TEST_F(FilesTest, PositionedTransfersAndTheFilePointer) {
    HANDLE file = Open("data", GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD moved = 0;
    ASSERT_TRUE(WriteFile(file, "abcdef", 6, &moved, nullptr));
    EXPECT_EQ(moved, 6u);

    OVERLAPPED at{};
    // Writing two bytes at offset 2 turns "abcdef" into "abXYef".
    at.Offset = 2;
    ASSERT_TRUE(WriteFile(file, "XY", 2, &moved, &at));
    LARGE_INTEGER position{};
    // Moving by 0 from the current position changes nothing and returns the pointer. It is 2 + 2 =
    // 4, so a write at an explicit offset moves the pointer too.
    ASSERT_TRUE(SetFilePointerEx(file, LARGE_INTEGER{}, &position, FILE_CURRENT));
    EXPECT_EQ(position.QuadPart, 4);  // after the bytes written at the offset

    OVERLAPPED atEnd{};
    // All ones in both halves stands for the end of the file, so the "!" becomes the seventh byte.
    atEnd.Offset = atEnd.OffsetHigh = 0xFFFFFFFF;
    ASSERT_TRUE(WriteFile(file, "!", 1, &moved, &atEnd));
    EXPECT_EQ(ReadText("data"), "abXYef!");

    char buffer[16] = {};
    at.Offset = 1;
    // Sixteen bytes are asked for and 7 - 1 = 6 are there: a short read is a success, and only
    // `moved` tells how much arrived.
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &moved, &at));
    EXPECT_EQ(std::string(buffer, moved), "bXYef!");

    at.Offset = 7;  // at the end
    // At the end of the file the two kinds of read differ. With an OVERLAPPED the call fails with
    // ERROR_HANDLE_EOF; without one, as further down, it succeeds and moves 0 bytes. A reading
    // loop has to handle the form it uses.
    EXPECT_FALSE(ReadFile(file, buffer, sizeof buffer, &moved, &at));
    EXPECT_EQ(GetLastError(), ERROR_HANDLE_EOF);
    EXPECT_EQ(moved, 0u);

    LARGE_INTEGER distance{};
    ASSERT_TRUE(SetFilePointerEx(file, distance, nullptr, FILE_END));
    EXPECT_TRUE(ReadFile(file, buffer, sizeof buffer, &moved, nullptr));  // at the pointer
    EXPECT_EQ(moved, 0u);

    distance.QuadPart = -1;
    // One byte before the beginning is refused, and the pointer stays at 7, where the move to the
    // end had put it.
    EXPECT_FALSE(SetFilePointerEx(file, distance, nullptr, FILE_BEGIN));
    EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
    ASSERT_TRUE(SetFilePointerEx(file, LARGE_INTEGER{}, &position, FILE_CURRENT));
    EXPECT_EQ(position.QuadPart, 7);

    LARGE_INTEGER size{};
    ASSERT_TRUE(GetFileSizeEx(file, &size));
    EXPECT_EQ(size.QuadPart, 7);
    EXPECT_TRUE(FlushFileBuffers(file));
}

TEST_F(FilesTest, AccessIsCheckedPerHandle) {
    WriteText("f", "abc");
    HANDLE reader = Open("f", GENERIC_READ, kShareAll, OPEN_EXISTING);
    DWORD moved = 0;
    EXPECT_FALSE(WriteFile(reader, "x", 1, &moved, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    HANDLE appender = Open("f", FILE_APPEND_DATA, kShareAll, OPEN_EXISTING);
    // The offset is 0, yet a handle with only FILE_APPEND_DATA ignores it, so "abc" becomes "abcd"
    // and its first byte is not overwritten.
    OVERLAPPED start{};
    ASSERT_TRUE(WriteFile(appender, "d", 1, &moved, &start));  // still at the end
    char buffer[4];
    EXPECT_FALSE(ReadFile(appender, buffer, 4, &moved, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(ReadText("f"), "abcd");

    // A value that does not stand for an open handle gives an error and is not followed as a
    // pointer.
    EXPECT_FALSE(ReadFile(reinterpret_cast<HANDLE>(0x10), buffer, 4, &moved, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(FilesTest, InformationOfFilesAndFolders) {
    // The leading dot in the name is what yields FILE_ATTRIBUTE_HIDDEN below.
    WriteText(".hidden", "12345");
    HANDLE file = Open(".hidden", GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME written{};
    const std::uint64_t time = 130000000000000000ull;  // in 2012
    // A FILETIME holds a 64-bit count of 100-nanosecond steps as two 32-bit halves. The cast keeps
    // the low half and the shift by 32 gives the high one.
    written.dwLowDateTime = static_cast<DWORD>(time);
    written.dwHighDateTime = static_cast<DWORD>(time >> 32);
    // The null arguments leave the creation and access times as they are.
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &written));

    BY_HANDLE_FILE_INFORMATION information{};
    ASSERT_TRUE(GetFileInformationByHandle(file, &information));
    EXPECT_EQ(information.dwFileAttributes, FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(information.nFileSizeLow, 5u);
    EXPECT_EQ(information.nFileSizeHigh, 0u);
    EXPECT_EQ(information.nNumberOfLinks, 1u);
    EXPECT_EQ(information.ftLastWriteTime.dwLowDateTime, written.dwLowDateTime);
    EXPECT_EQ(information.ftLastWriteTime.dwHighDateTime, written.dwHighDateTime);
    struct stat status {};
    ASSERT_EQ(::stat(Native(".hidden").c_str(), &status), 0);
    // The file index is the inode number in two halves. The high half must be widened before the
    // shift, because shifting a 32-bit value by 32 is undefined.
    EXPECT_EQ((std::uint64_t(information.nFileIndexHigh) << 32) | information.nFileIndexLow,
              status.st_ino);

    WriteText("plain", "");
    ::chmod(Native("plain").c_str(), 0444);
    // Mode 0444 has no write bit, which is reported as read-only; with 0644 no attribute applies
    // and the result is FILE_ATTRIBUTE_NORMAL.
    EXPECT_EQ(GetFileAttributesW(Path("plain").c_str()), FILE_ATTRIBUTE_READONLY);
    ::chmod(Native("plain").c_str(), 0644);
    EXPECT_EQ(GetFileAttributesW(Path("plain").c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributesW(Path("missing").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    ASSERT_TRUE(CreateDirectoryW(Path("sub").c_str(), nullptr));
    // A folder opens only with FILE_FLAG_BACKUP_SEMANTICS; without that flag the error is
    // ERROR_ACCESS_DENIED, not a missing file.
    EXPECT_EQ(Open("sub", GENERIC_READ, kShareAll, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    HANDLE folder = Open("sub", 0, kShareAll, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    ASSERT_NE(folder, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(GetFileInformationByHandle(folder, &information));
    EXPECT_EQ(information.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(FilesTest, FoldersOpenForWritingWhenTheUserMayChangeTheirEntries) {
    ASSERT_TRUE(CreateDirectoryW(Path("open").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(Path("sealed").c_str(), nullptr));
    ::chmod(folder_.c_str(), 0755);
    ::chmod(Native("open").c_str(), 0777);
    ::chmod(Native("sealed").c_str(), 0555);
    constexpr DWORD kReadWrite = GENERIC_READ | GENERIC_WRITE;

    EXPECT_EQ(Open("open", kReadWrite, kShareAll, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    HANDLE folder = Open("open", kReadWrite, kShareAll, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    ASSERT_NE(folder, INVALID_HANDLE_VALUE);
    BY_HANDLE_FILE_INFORMATION information{};
    ASSERT_TRUE(GetFileInformationByHandle(folder, &information));
    EXPECT_EQ(information.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);

    // Closes its own handle and leaves handles_ alone. When the open fails, && skips CloseHandle,
    // so the last error is still that of CreateFileW.
    const auto opens = [this](const std::string& name) {
        const HANDLE handle =
            CreateFileW(Path(name).c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        return handle != INVALID_HANDLE_VALUE && CloseHandle(handle);
    };
    // Run as an unprivileged user because mode bits do not hold back the superuser. The 0755 on
    // the parent folder lets that user reach both subfolders.
    EXPECT_EQ(RunAsUnprivilegedUser([&] { return opens("open"); }), true);
    // The last error is kept per thread, so it is read inside the lambda, right after the failed
    // open.
    EXPECT_EQ(RunAsUnprivilegedUser(
                  [&] { return !opens("sealed") && GetLastError() == ERROR_ACCESS_DENIED; }),
              true);
}

TEST_F(FilesTest, QueryOpensNeedNoPermission) {
    WriteText("private", "x");
    ::chmod(Native("private").c_str(), 0);
    // An access of 0 asks only for information, so it works even on a file with mode 0, which
    // nobody but the superuser could open for reading.
    HANDLE handle = Open("private", 0, kShareAll, OPEN_EXISTING);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    BY_HANDLE_FILE_INFORMATION information{};
    EXPECT_TRUE(GetFileInformationByHandle(handle, &information));
    EXPECT_EQ(information.dwFileAttributes, FILE_ATTRIBUTE_READONLY);
}

TEST_F(FilesTest, CreatedModesFollowTheDescriptorNotTheUmask) {
    SECURITY_DESCRIPTOR descriptor{};
    ASSERT_TRUE(InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
    // A DACL that is present but null grants everyone full access, so the modes derived from it
    // have bits that the strict umask below would strip.
    ASSERT_TRUE(SetSecurityDescriptorDacl(&descriptor, TRUE, nullptr, FALSE));
    SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
    // The expected modes come from the same conversion function, so this test shows that they are
    // applied in full, not that the conversion itself is right.
    const mode_t fileMode = FileModeFromSecurityAttributes(&attributes, false);
    const mode_t folderMode = FileModeFromSecurityAttributes(&attributes, true);

    // The umask belongs to the whole process. It is put back before the first ASSERT, since a
    // failing ASSERT leaves the function and would pass the changed mask on to later tests.
    const mode_t savedMask = ::umask(0077);
    HANDLE file = Open("secured", GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, &attributes);
    const BOOL madeFolder = CreateDirectoryW(Path("folder").c_str(), &attributes);
    HANDLE plain = Open("plain", GENERIC_WRITE, 0, CREATE_NEW);
    ::umask(savedMask);

    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(madeFolder);
    ASSERT_NE(plain, INVALID_HANDLE_VALUE);
    struct stat status {};
    ASSERT_EQ(::stat(Native("secured").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, fileMode);
    ASSERT_EQ(::stat(Native("folder").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, folderMode);
    ASSERT_EQ(::stat(Native("plain").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);  // 0666 under the umask

    // Opening an existing file leaves its mode alone.
    ::chmod(Native("plain").c_str(), 0640);
    // This handle has share mode 0 and would block the next open. It was the last one kept, so
    // pop_back removes exactly this entry.
    CloseHandle(plain);
    handles_.pop_back();
    // The security attributes ask for another mode, but they count only when a file is made; here
    // the file is just emptied and stays at 0640.
    ASSERT_NE(Open("plain", GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, &attributes),
              INVALID_HANDLE_VALUE);
    ASSERT_EQ(::stat(Native("plain").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST_F(FilesTest, DeletingFiles) {
    WriteText("open", "x");
    HANDLE handle = Open("open", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    // The open handle shares reading but not deletion, so the delete is refused as a sharing
    // violation.
    EXPECT_FALSE(DeleteFileW(Path("open").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    HANDLE sharing = Open("open", GENERIC_READ, kShareAll, OPEN_EXISTING);
    ASSERT_NE(sharing, INVALID_HANDLE_VALUE);
    // Element 0 is `handle`, the first one opened. Erasing it keeps TearDown from closing it again
    // and leaves only `sharing`, which permits deletion.
    CloseHandle(handles_[0]);
    handles_.erase(handles_.begin());
    EXPECT_TRUE(DeleteFileW(Path("open").c_str()));

    // The name is gone at once although `sharing` is still open, so a second delete finds no file.
    EXPECT_FALSE(DeleteFileW(Path("open").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(DeleteFileW(Path("none/file").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    ASSERT_TRUE(CreateDirectoryW(Path("folder").c_str(), nullptr));
    // DeleteFileW refuses a folder, even an empty one.
    EXPECT_FALSE(DeleteFileW(Path("folder").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(CreateDirectoryW(Path("folder").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // Only the last folder of a path is made; a missing parent is an error.
    EXPECT_FALSE(CreateDirectoryW(Path("none/folder").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    // Opened directly because closing it is the step under test: the file has to exist until then
    // and be gone right after.
    HANDLE temporary = CreateFileW(Path("temporary").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    ASSERT_NE(temporary, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(std::filesystem::exists(Native("temporary")));
    CloseHandle(temporary);
    EXPECT_FALSE(std::filesystem::exists(Native("temporary")));
}

}  // namespace
}  // namespace platform
