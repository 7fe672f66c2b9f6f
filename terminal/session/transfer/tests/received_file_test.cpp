// Received files kept safe from the remote: names reduced to their last part or refused,
// files made only inside the download folder and never through a link, existing files
// never replaced, nothing under the final name before the file is complete, and gathered
// writes that reach the file before its time is set or it is kept.
#include "terminal/session/transfer/received_file.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>

#include "platform/errors.h"
#include "terminal/session/transfer/tests/transfer_test_support.h"

namespace {

// Runs ReceivedFile against real files in a temporary folder and then reads the folder back to see
// what landed there. Tests that need a whole file in one go use Receive, which opens, writes and
// completes it; tests about the states in between drive open, Write, and Complete or Abandon
// themselves. The folder "in" takes the downloads, while "outside" holds what a remote name or a
// link might try to reach. Bytes sit in a ".part" file until Complete gives them the final name,
// so the tests check folder listings as well as contents.
class ReceivedFileTest : public TransferTest {
protected:
    void SetUp() override {
        TransferTest::SetUp();
        std::filesystem::create_directory(Native("in"));
        std::filesystem::create_directory(Native("outside"));
    }
    // Receives the bytes under a remote name into the folder "in"; the final name there, or
    // "refused".
    std::string Receive(std::u16string_view remoteName, const std::string& bytes) {
        ReceivedFile file;
        // The last argument asks to resume an earlier partial file. Whatever error the open
        // returns becomes "refused", so the callers do not tell one cause from another.
        if (file.OpenInFolder(Folder("in"), remoteName, false) != platform::ERROR_SUCCESS) {
            return "refused";
        }
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and so cannot be
        // used in a function that returns a string.
        EXPECT_TRUE(file.Write(bytes.data(), bytes.size()));
        EXPECT_EQ(file.Complete(), platform::ERROR_SUCCESS);
        // Asked for after Complete, so that a name changed to avoid an existing file is the one
        // reported, such as "a-1.bin" for "a.bin".
        return std::filesystem::path(platform::FromUtf16(file.GetFinalPath(), platform::CP_UTF8))
            .filename()
            .string();
    }
};

}  // namespace

// Both kinds of slash separate parts. "up/.." is refused for its last part "..", and "trailing/"
// because nothing follows the slash.
TEST_F(ReceivedFileTest, RemoteNamesAreReducedToTheirLastPartOrRefused) {
    const struct {
        std::u16string_view remoteName;
        const char* finalName;
    } cases[] = {
        {u"plain.bin", "plain.bin"},
        {u"../../escape.txt", "escape.txt"},
        {u"/etc/passwd", "passwd"},
        {u"C:\\Windows\\win.ini", "win.ini"},
        {u"dir/sub\\mixed.dat", "mixed.dat"},
        {u"", "refused"},
        {u".", "refused"},
        {u"..", "refused"},
        {u"up/..", "refused"},
        {u"trailing/", "refused"},
        {u"bell\x07.txt", "refused"},
        {u"esc\x1b[2J", "refused"},
        {u"del\x7f", "refused"},
    };
    // The accepted names all differ, so the cases can share one folder without a number being
    // added to a name.
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::FromUtf16(c.remoteName, platform::CP_UTF8));
        EXPECT_EQ(Receive(c.remoteName, "x"), c.finalName);
    }
    EXPECT_TRUE(std::filesystem::is_empty(Native("outside")));
    EXPECT_FALSE(std::filesystem::exists(Native("escape.txt")));
}

TEST_F(ReceivedFileTest, AnExistingFileIsNeverReplaced) {
    WriteBytes("in/report.tar.gz", "mine");
    WriteBytes("in/report.tar-1.gz", "mine too");
    // The number goes before the last extension: "report.tar.gz" is taken, "report.tar-1.gz" is
    // taken too, so the file becomes "report.tar-2.gz", and the next one gets 3.
    EXPECT_EQ(Receive(u"report.tar.gz", "theirs"), "report.tar-2.gz");
    EXPECT_EQ(Receive(u"report.tar.gz", "again"), "report.tar-3.gz");
    EXPECT_EQ(ReadBytes("in/report.tar.gz"), "mine");
    EXPECT_EQ(ReadBytes("in/report.tar-1.gz"), "mine too");
    EXPECT_EQ(ReadBytes("in/report.tar-2.gz"), "theirs");
}

TEST_F(ReceivedFileTest, LinksInTheFolderAreNeverWrittenThrough) {
    WriteBytes("outside/target", "precious");
    // Links where the final name, the partial file and a resumed partial file would go.
    std::filesystem::create_symlink(Native("outside/target"), Native("in/a.bin"));
    std::filesystem::create_symlink(Native("outside/target"), Native("in/b.bin.part"));
    std::filesystem::create_symlink(Native("outside/target"), Native("in/c.bin.part"));
    // A link under the final name counts as an existing file, so a number is added. For "b.bin"
    // the link is in the way of the partial file alone, and the final name stays as sent.
    EXPECT_EQ(Receive(u"a.bin", "new a"), "a-1.bin");
    EXPECT_EQ(Receive(u"b.bin", "new b"), "b.bin");
    ReceivedFile resumed;
    ASSERT_EQ(resumed.OpenInFolder(Folder("in"), u"c.bin", true), platform::ERROR_SUCCESS);
    // Size 0 shows that the link was not followed: its target holds the 8 bytes of "precious",
    // which would otherwise count as data already received.
    EXPECT_EQ(resumed.GetSize(), 0u);
    ASSERT_TRUE(resumed.Write("new c", 5));
    ASSERT_EQ(resumed.Complete(), platform::ERROR_SUCCESS);
    EXPECT_EQ(ReadBytes("outside/target"), "precious");
    EXPECT_EQ(ReadBytes("in/b.bin"), "new b");
    EXPECT_EQ(ReadBytes("in/c.bin"), "new c");
}

TEST_F(ReceivedFileTest, OnlyACompleteFileTakesItsNameAndAPartialOneCanBeResumed) {
    {
        ReceivedFile file;
        ASSERT_EQ(file.OpenInFolder(Folder("in"), u"big.bin", false), platform::ERROR_SUCCESS);
        ASSERT_TRUE(file.Write("first half", 10));
        EXPECT_EQ(FilesIn("in"), std::vector<std::string>{"big.bin.part"});
        // Abandon(true) keeps the partial file for a later resume, while Abandon(false) further
        // down removes it.
        file.Abandon(true);
    }
    {
        ReceivedFile file;
        ASSERT_EQ(file.OpenInFolder(Folder("in"), u"big.bin", true), platform::ERROR_SUCCESS);
        // A resumed file starts with the 10 bytes already there and the next write goes after
        // them, so the 8 new bytes make 18.
        EXPECT_EQ(file.GetSize(), 10u);
        ASSERT_TRUE(file.Write(", second", 8));
        ASSERT_EQ(file.Complete(), platform::ERROR_SUCCESS);
    }
    EXPECT_EQ(FilesIn("in"), std::vector<std::string>{"big.bin"});
    EXPECT_EQ(ReadBytes("in/big.bin"), "first half, second");

    ReceivedFile cancelled;
    ASSERT_EQ(cancelled.OpenInFolder(Folder("in"), u"gone.bin", false), platform::ERROR_SUCCESS);
    ASSERT_TRUE(cancelled.Write("some", 4));
    cancelled.Abandon(false);
    EXPECT_EQ(FilesIn("in"), std::vector<std::string>{"big.bin"});
}

TEST_F(ReceivedFileTest, APathTheUserChoseIsReplacedOnlyWhenComplete) {
    WriteBytes("in/chosen.bin", "old");
    ReceivedFile file;
    // Unlike a name from the remote, a path the user chose keeps its name even when a file is
    // there, so no number is added.
    ASSERT_EQ(file.OpenAtPath(Folder("in/chosen.bin")), platform::ERROR_SUCCESS);
    ASSERT_TRUE(file.Write("new", 3));
    EXPECT_EQ(ReadBytes("in/chosen.bin"), "old");
    ASSERT_EQ(file.Complete(), platform::ERROR_SUCCESS);
    EXPECT_EQ(ReadBytes("in/chosen.bin"), "new");
    EXPECT_EQ(FilesIn("in"), std::vector<std::string>{"chosen.bin"});
}

TEST_F(ReceivedFileTest, GatheredBytesReachTheFileBeforeItsTimeIsSetAndWhenItIsKept) {
    // More than one gathering's worth in small writes, as a transfer hands them over.
    const std::string bytes = RandomBytes(ReceivedFile::kWriteGather + 5000, 3);
    // Writes the first `count` bytes in steps of 1000, the last step taking what is left. A failed
    // ASSERT in here ends the lambda, not the test.
    const auto WriteAll = [&bytes](ReceivedFile& file, std::size_t count) {
        for (std::size_t at = 0; at < count; at += 1000) {
            ASSERT_TRUE(file.Write(bytes.data() + at, std::min<std::size_t>(1000, count - at)));
        }
    };
    constexpr std::int64_t kTime = 1000000000;  // 2001-09-09
    {
        ReceivedFile file;
        ASSERT_EQ(file.OpenInFolder(Folder("in"), u"timed.bin", false), platform::ERROR_SUCCESS);
        WriteAll(file, bytes.size());
        // Bytes still gathered must be written out before the time is set, since a later write to
        // the file would move its time to the present.
        file.SetModificationTime(kTime);
        ASSERT_EQ(file.Complete(), platform::ERROR_SUCCESS);
    }
    // Compared with == so that a failure does not print the random contents.
    EXPECT_TRUE(ReadBytes("in/timed.bin") == bytes);
    // The file clock may count from another epoch than the system clock, hence the conversion
    // before comparing.
    EXPECT_EQ(std::filesystem::last_write_time(Native("in/timed.bin")),
              std::filesystem::file_time_type::clock::from_sys(
                  std::chrono::sys_seconds(std::chrono::seconds(kTime))));

    {
        ReceivedFile file;
        ASSERT_EQ(file.OpenInFolder(Folder("in"), u"kept.bin", false), platform::ERROR_SUCCESS);
        WriteAll(file, 3000);
        // Keeping the file must also write out what is still gathered, or the resumed size below
        // would fall short of 3000.
        file.Abandon(true);
    }
    ReceivedFile resumed;
    ASSERT_EQ(resumed.OpenInFolder(Folder("in"), u"kept.bin", true), platform::ERROR_SUCCESS);
    EXPECT_EQ(resumed.GetSize(), 3000u);
    EXPECT_TRUE(ReadBytes("in/kept.bin.part") == bytes.substr(0, 3000));
}
