// Tests of YFile, YFileStatus and CombinePath.
#include "foundation/file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "foundation/security_descriptor.h"
#include "foundation/tests/string_test_support.h"
#include "foundation/tests/temp_folder_fixture.h"
#include "platform/errors.h"

using namespace platform;

namespace {

using FileTest = TempFolderTest;

// Checks path joining as pure text, then runs file objects against real files in a temporary
// folder: opening and sharing, reading lines, positioned transfers, copying, mapping and status
// queries. Path names a file for the code under test, while Native names the same file for POSIX
// calls such as stat and chmod, which gives a second view of the result. Many failures are judged
// by the return value together with GetLastError, so the error has to be read before another call
// can change it.
TEST(CombinePath, JoinsWithExactlyOneSlashAtTheSeam) {
    struct Case {
        const char16_t* folder;
        const char16_t* name;
        const char16_t* expected;
    };
    // At most one slash is dropped on each side of the seam and one is put in. "/a//" with "/b"
    // becomes "/a/" and "b", joined as "/a//b". An empty folder therefore gives a path from the
    // root, and dot segments are not resolved.
    const Case cases[] = {
        {u"/a/", u"/b", u"/a/b"},
        {u"/a", u"b", u"/a/b"},
        {u"/a/", u"b", u"/a/b"},
        {u"/a", u"/b", u"/a/b"},
        {u"", u"b", u"/b"},
        {u"/a//", u"/b", u"/a//b"},  // only one character is dropped
        {u"a\\", u"b", u"a\\/b"},    // a backslash is no separator
        {u"/a/./x", u"../b", u"/a/./x/../b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << Text(YString(c.folder)) << " + " << Text(YString(c.name)));
        EXPECT_EQ(Text(CombinePath(c.folder, c.name)), c.expected);
    }
}

TEST_F(FileTest, OpenDispositionsAndSharing) {
    WriteBytes("existing", "old");
    YFile holder;
    // Stays open for the whole test with read and write access, sharing only reading. The "held"
    // rows below collide with exactly this handle.
    ASSERT_TRUE(holder.Open(Path("held"), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL));
    struct Case {
        const char* name;
        DWORD access;
        DWORD shareMode;
        DWORD disposition;
        bool opens;
        DWORD lastError;
    };
    const DWORD readWrite = GENERIC_READ | GENERIC_WRITE;
    // Sharing is checked in both directions. The first "held" row fails because it does not
    // tolerate the holder's write access, the last because the holder does not share writing.
    // OPEN_ALWAYS and CREATE_ALWAYS report ERROR_ALREADY_EXISTS although they succeed, so a
    // nonzero last error does not mean that the open failed. The two new names differ because the
    // first open creates its file.
    const Case cases[] = {
        {"existing", readWrite, 0, CREATE_NEW, false, ERROR_FILE_EXISTS},
        {"existing", readWrite, 0, OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS},
        {"existing", readWrite, 0, CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS},
        {"new1", readWrite, 0, OPEN_ALWAYS, true, ERROR_SUCCESS},
        {"new2", readWrite, 0, CREATE_ALWAYS, true, ERROR_SUCCESS},
        {"missing", GENERIC_READ, 0, OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND},
        {"held", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, false, ERROR_SHARING_VIOLATION},
        {"held", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, true,
         ERROR_SUCCESS},
        {"held", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, false,
         ERROR_SHARING_VIOLATION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " disposition " << c.disposition);
        // A fresh object per row: its handle closes at the end of the iteration, otherwise share
        // mode 0 would block the next row on the same file.
        YFile file;
        file.SetShareMode(c.shareMode);
        EXPECT_EQ(file.Open(Path(c.name), c.access, c.disposition), c.opens);
        // Rows that expect ERROR_SUCCESS follow rows that left another error, so a successful open
        // must also clear the old value.
        EXPECT_EQ(GetLastError(), c.lastError);
        EXPECT_EQ(file.IsOpen(), c.opens);
        if (c.opens) {
            EXPECT_EQ(Text(file.GetPath()), Text(Path(c.name)));
        }
    }
}

TEST_F(FileTest, ReadLineTakesLinesAndLeavesThePositionAfterThem) {
    WriteBytes("lines", "ab\r\ncd");
    YFile file;
    ASSERT_TRUE(file.Open(Path("lines"), GENERIC_READ, OPEN_EXISTING));
    YString line;
    // Cleared so that the end-of-file error seen below must come from ReadLine.
    SetLastError(ERROR_SUCCESS);
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(Text(line), "ab");
    // Two characters plus CR and LF make 4. Reading ahead in blocks must not show in the position.
    EXPECT_EQ(file.GetPosition(), 4u);
    ASSERT_TRUE(file.ReadLine(line));
    // A last line without a line end still counts as a line: the call succeeds and sets
    // ERROR_HANDLE_EOF. Only the next call returns false, and it empties the string.
    EXPECT_EQ(Text(line), "cd");
    EXPECT_EQ(GetLastError(), ERROR_HANDLE_EOF);
    EXPECT_FALSE(file.ReadLine(line));
    EXPECT_TRUE(line.IsEmpty());

    // A line longer than the block read at a time, a CR inside a line, and raw bytes after
    // the lines read with Read.
    const std::string longLine(3000, 'x');
    WriteBytes("long", longLine + "\n" + "a\rb\n" + "rest");
    YFile other;
    ASSERT_TRUE(other.Open(Path("long"), GENERIC_READ, OPEN_EXISTING));
    ASSERT_TRUE(other.ReadLine(line));
    EXPECT_EQ(Text(line), longLine);
    ASSERT_TRUE(other.ReadLine(line));
    // The CR is dropped although no LF follows it, so "a\rb" reads as "ab".
    EXPECT_EQ(Text(line), "ab");
    char rest[8] = {};
    DWORD got = 0;
    // Read continues right behind the last line, so ReadLine may not keep bytes it read ahead to
    // itself. Eight bytes are asked for and the four that remain arrive.
    ASSERT_TRUE(other.Read(rest, sizeof rest, &got));
    EXPECT_EQ(std::string(rest, got), "rest");
}

TEST_F(FileTest, PositionedTransfers) {
    YFile file;
    ASSERT_TRUE(file.Open(Path("data"), GENERIC_READ | GENERIC_WRITE, CREATE_NEW));
    DWORD done = 0;
    ASSERT_TRUE(file.Write("0123456789", 10, &done));
    // The arguments are buffer, count and position: "ab" at 3 overwrites "34" without changing the
    // length. kEndOfFile then appends three bytes, giving 10 + 3 = 13.
    ASSERT_TRUE(file.WriteAt("ab", 2, 3, &done));
    ASSERT_TRUE(file.WriteAt("END", 3, YFile::kEndOfFile, &done));
    EXPECT_EQ(ReadBytes("data"), "012ab56789END");
    EXPECT_EQ(file.GetSize(), 13u);

    char buffer[4] = {};
    // Only bytes 11 and 12 exist in a file of 13, so a request for four succeeds with two. Callers
    // must use the returned count, not the requested one.
    ASSERT_TRUE(file.ReadAt(buffer, 4, 11, &done));
    EXPECT_EQ(std::string(buffer, done), "ND");
    ASSERT_TRUE(file.ReadAt(buffer, 4, 50, &done));  // past the end: success, nothing read
    EXPECT_EQ(done, 0u);

    // 13 - 3 = 10. A target before the start of the file is refused below.
    ASSERT_TRUE(file.Seek(-3, FILE_END));
    EXPECT_EQ(file.GetPosition(), 10u);
    EXPECT_FALSE(file.Seek(-1, FILE_BEGIN));

    // FILETIME counts units of 100 ns. Both halves are compared, so storing whole seconds only
    // would lose part of this value and fail.
    FILETIME written{0x12345678, 0x01D00000};
    ASSERT_TRUE(file.SetTime(nullptr, nullptr, &written));
    YFileStatus status(Path("data"));
    EXPECT_EQ(status.GetLastWriteTime().dwHighDateTime, written.dwHighDateTime);
    EXPECT_EQ(status.GetLastWriteTime().dwLowDateTime, written.dwLowDateTime);
}

TEST_F(FileTest, CopyToCopiesTheWholeFileWithItsMode) {
    // Larger than one copy block, with a mode the copy must keep.
    std::string contents;
    for (int i = 0; i < 200000; ++i) {
        contents += static_cast<char>('a' + i % 26);
    }
    WriteBytes("source", contents);
    ASSERT_EQ(::chmod(Native("source").c_str(), 0640), 0);

    YFile source;
    ASSERT_TRUE(source.Open(Path("source"), GENERIC_READ, OPEN_EXISTING));
    char partial[100];
    DWORD got = 0;
    // Moves the position to 100. CopyTo must still start at the first byte, or the copy would be
    // short.
    ASSERT_TRUE(source.Read(partial, sizeof partial, &got));  // not at the start any more
    ASSERT_TRUE(source.CopyTo(Path("copy"), false));
    EXPECT_EQ(ReadBytes("copy"), contents);
    struct stat status {};
    ASSERT_EQ(::stat(Native("copy").c_str(), &status), 0);
    // The mask removes the file type bits and leaves the permissions.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    source.Close();

    YFile mapped;
    ASSERT_TRUE(mapped.OpenMapped(Path("source")));
    // The target exists from the first copy, so this one needs the overwrite flag. The source is a
    // mapped file this time.
    ASSERT_TRUE(mapped.CopyTo(Path("copy"), true));
    EXPECT_EQ(ReadBytes("copy"), contents);
}

TEST_F(FileTest, CopyToWithoutOverwriteLeavesAnExistingTarget) {
    WriteBytes("source", "new contents");
    WriteBytes("target", "keep me");
    YFile source;
    ASSERT_TRUE(source.Open(Path("source"), GENERIC_READ, OPEN_EXISTING));
    EXPECT_FALSE(source.CopyTo(Path("target"), false));
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(ReadBytes("target"), "keep me");
    ASSERT_TRUE(source.CopyTo(Path("target"), true));
    EXPECT_EQ(ReadBytes("target"), "new contents");

    // Closed, the file still knows its path; the copy must not replace the target anyway.
    WriteBytes("target", "keep me");
    source.Close();
    // Overwriting is allowed here, so only a check of the handle before the target is touched
    // keeps the old contents.
    EXPECT_FALSE(source.CopyTo(Path("target"), true));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(ReadBytes("target"), "keep me");
}

TEST_F(FileTest, DescriptorDecidesTheModeOfACreatedFile) {
    YFile privateFile;
    {
        // The file keeps its own copy: the descriptor may be gone before the open.
        YSecurityDescriptor descriptor;
        YUnicodeString user;
        ASSERT_TRUE(descriptor.AllowCurrentUserOnly(user));
        privateFile.SetSecurityDescriptor(descriptor);
    }
    YFile plainFile;
    // The umask belongs to the whole process and would hide mode bits. It is cleared just for the
    // two opens, whose results are kept in variables: a failing ASSERT returns at once and would
    // skip restoring it.
    const mode_t savedMask = ::umask(0);
    const bool madePrivate = privateFile.Open(Path("private"), GENERIC_WRITE, CREATE_NEW);
    const bool madePlain = plainFile.Open(Path("plain"), GENERIC_WRITE, CREATE_NEW);
    ::umask(savedMask);
    ASSERT_TRUE(madePrivate);
    ASSERT_TRUE(madePlain);
    struct stat status {};
    ASSERT_EQ(::stat(Native("private").c_str(), &status), 0);
    // The descriptor admits only the current user, which becomes read and write for the owner and
    // nothing for group and others.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    ASSERT_EQ(::stat(Native("plain").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0666u);  // no descriptor: the default under the umask
}

TEST_F(FileTest, CopyThatCannotReadDeletesThePartialTarget) {
    WriteBytes("source", "data");
    YFile source;
    ASSERT_TRUE(source.Open(Path("source"), GENERIC_WRITE, OPEN_EXISTING));  // no reading
    // The write-only source makes the copy fail at reading. The target must be gone afterwards,
    // and removing it must not replace the error that caused the failure.
    EXPECT_FALSE(source.CopyTo(Path("target"), false));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(std::filesystem::exists(Native("target")));
}

TEST_F(FileTest, OpenMapped) {
    WriteBytes("empty", "");
    YFile empty;
    ASSERT_TRUE(empty.OpenMapped(Path("empty")));
    // An empty file opens successfully but has no mapping, so callers must expect a null pointer
    // even after success.
    EXPECT_EQ(empty.GetMappedData(), nullptr);
    EXPECT_TRUE(empty.IsOpen());
    // The result of Close tells whether a mapping was released, so FALSE is no failure here.
    EXPECT_EQ(empty.Close(), FALSE);  // nothing was mapped
    EXPECT_FALSE(empty.IsOpen());

    WriteBytes("full", "mapped bytes");
    YFile full;
    ASSERT_TRUE(full.OpenMapped(Path("full")));
    ASSERT_NE(full.GetMappedData(), nullptr);
    // The length is given explicitly because mapped bytes have no terminating zero.
    EXPECT_EQ(std::string(static_cast<const char*>(full.GetMappedData()), 12), "mapped bytes");
    EXPECT_EQ(full.Close(), TRUE);
    EXPECT_EQ(full.GetMappedData(), nullptr);

    YFile missing;
    EXPECT_FALSE(missing.OpenMapped(Path("missing")));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FileTest, DeleteAfterFailureKeepsTheError) {
    YFile file;
    ASSERT_TRUE(file.Open(Path("partial"), GENERIC_WRITE, CREATE_NEW));
    // Stands for the error of an earlier failed step. Closing and deleting inside
    // DeleteAfterFailure must leave it for the caller to read.
    SetLastError(ERROR_DISK_FULL);
    YFile::DeleteAfterFailure(Path("partial"), file);
    EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(Native("partial")));
}

TEST_F(FileTest, StatusOfFoldersFilesAndMissingPaths) {
    YFileStatus folder(YUnicodeString(folder_.c_str()));
    EXPECT_TRUE(folder.Exists());
    EXPECT_TRUE(folder.IsDirectory());
    EXPECT_FALSE(folder.IsFile());

    WriteBytes(".hidden", "x");
    // Takes away every write permission, which IsWritable has to report. The leading dot of the
    // name is what makes the file hidden.
    ASSERT_EQ(::chmod(Native(".hidden").c_str(), 0444), 0);
    YFileStatus file(Path(".hidden"));
    EXPECT_TRUE(file.Exists());
    EXPECT_TRUE(file.IsFile());
    EXPECT_TRUE(file.IsHidden());
    EXPECT_FALSE(file.IsWritable());

    // Cleared so that the error below can only come from querying the missing path.
    SetLastError(ERROR_SUCCESS);
    YFileStatus missing(Path("missing"));
    EXPECT_FALSE(missing.Exists());
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // Every test reads from zeroed information.
    EXPECT_FALSE(missing.IsDirectory());
    // Zeroed attributes carry neither a directory nor a read-only mark, so a missing path looks
    // like a writable file. Callers have to ask Exists first.
    EXPECT_TRUE(missing.IsFile());
    EXPECT_TRUE(missing.IsWritable());
    EXPECT_FALSE(missing.IsHidden());
    EXPECT_EQ(missing.GetLastWriteTime().dwLowDateTime, 0u);
    EXPECT_EQ(missing.GetInformation().nFileSizeLow, 0u);
}

}  // namespace
