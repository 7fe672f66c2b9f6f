// Tests of atomic file replacement: the new content and its mode, failures that leave the
// old file and no temporary, linking only where nothing is, and the sweep of leftovers.
#include "platform/file_replace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/accounts.h"
#include "platform/desktop_entry.h"
#include "platform/errors.h"
#include "platform/scoped_descriptor.h"
#include "platform/tests/temp_folder.h"
#include "platform/text.h"

namespace platform {
namespace {

class FileReplaceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(folder_.empty()); }

    std::string Native(const std::string& name) const { return folder_ + "/" + name; }
    void WriteText(const std::string& name, const std::string& text) const {
        std::ofstream(Native(name), std::ios::binary) << text;
    }
    std::string ReadText(const std::string& name) const {
        std::ifstream in(Native(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    mode_t ModeOf(const std::string& name) const {
        struct stat status {};
        return ::stat(Native(name).c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
    }
    std::vector<std::string> Entries(const std::string& subfolder = "") const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Native(subfolder))) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder temp_{"file_replace_test"};
    const std::string& folder_ = temp_.Path();
};

// Sets the umask for one scope.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : saved_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(saved_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t saved_;
};

TEST_F(FileReplaceTest, TheNewContentTakesThePlaceWithExactlyTheModeAsked) {
    const ScopedUmask strict(0277);  // would take the owner's write bit from a plain create
    WriteText("file", "old content, longer than the new one");
    ASSERT_EQ(::chmod(Native("file").c_str(), 0644), 0);
    EXPECT_EQ(ReplaceFileContents(Native("file"), "new"), ERROR_SUCCESS);
    EXPECT_EQ(ReadText("file"), "new");
    EXPECT_EQ(ModeOf("file"), 0600u);

    EXPECT_EQ(ReplaceFileContents(Native("fresh"), std::string("a\0b", 3), 0640), ERROR_SUCCESS);
    EXPECT_EQ(ReadText("fresh"), std::string("a\0b", 3));
    EXPECT_EQ(ModeOf("fresh"), 0640u);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"file", "fresh"}));
}

TEST_F(FileReplaceTest, AFailureLeavesTheOldFileAndNoTemporary) {
    WriteText("file", "old");
    // A folder at the name: the rename fails after the temporary was written.
    std::filesystem::create_directories(Native("folder/inside"));
    EXPECT_EQ(ReplaceFileContents(Native("folder"), "new"), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(std::filesystem::is_directory(Native("folder/inside")));

    // A missing folder of the path.
    EXPECT_EQ(ReplaceFileContents(Native("missing/file"), "new"), ERROR_PATH_NOT_FOUND);

    // A write that fails part-way: the file size limit stops it after the first bytes.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const DWORD tooLarge = ReplaceFileContents(Native("file"), "more than four bytes");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);
    EXPECT_EQ(tooLarge, ERROR_FILE_TOO_LARGE);

    EXPECT_EQ(ReadText("file"), "old");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"file", "folder"}));
}

TEST_F(FileReplaceTest, AFolderThatCannotBeWrittenIsRefused) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "folder permissions do not hold back the superuser";
    }
    std::filesystem::create_directory(Native("locked"));
    WriteText("locked/file", "old");
    ASSERT_EQ(::chmod(Native("locked").c_str(), 0500), 0);
    EXPECT_EQ(ReplaceFileContents(Native("locked/file"), "new"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(CreateFileContents(Native("locked/other"), "new"), ERROR_ACCESS_DENIED);
    ASSERT_EQ(::chmod(Native("locked").c_str(), 0700), 0);
    EXPECT_EQ(ReadText("locked/file"), "old");
    EXPECT_EQ(Entries("locked"), std::vector<std::string>{"file"});
}

TEST_F(FileReplaceTest, CreatingLinksOnlyWhereNothingIs) {
    EXPECT_EQ(CreateFileContents(Native("file"), "first", 0640), ERROR_SUCCESS);
    EXPECT_EQ(ReadText("file"), "first");
    EXPECT_EQ(ModeOf("file"), 0640u);
    EXPECT_EQ(CreateFileContents(Native("file"), "second"), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(ReadText("file"), "first");
    // A dangling link at the name is not followed: it stays, and nothing is made behind it.
    std::filesystem::create_symlink(Native("target"), Native("link"));
    EXPECT_EQ(CreateFileContents(Native("link"), "third"), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"file", "link"}));
}

TEST_F(FileReplaceTest, TheSweepRemovesOnlyTheFilesTemporaries) {
    for (const char* name : {"hive.txt", "hive.txt.a1B2c3", "hive.txt.ZZZZZZ", "hive.txt.a1B2c",
                             "hive.txt.a1B2c3d", "hive.txt.a1-2c3", "other.txt.a1B2c3"}) {
        WriteText(name, "x");
    }
    // A link is left alone whatever its name, and so is another user's file (which only the
    // superuser can make).
    std::filesystem::create_symlink(Native("other.txt.a1B2c3"), Native("hive.txt.L1nked"));
    std::vector<std::string> kept{"hive.txt",       "hive.txt.L1nked",  "hive.txt.a1-2c3",
                                  "hive.txt.a1B2c", "hive.txt.a1B2c3d", "other.txt.a1B2c3"};
    if (::geteuid() == 0) {
        WriteText("hive.txt.f0reig", "x");
        ASSERT_EQ(::chown(Native("hive.txt.f0reig").c_str(), 65534, 65534), 0);
        kept.insert(kept.end() - 1, "hive.txt.f0reig");
    }
    RemoveLeftoverTemporaries(Native("hive.txt"));
    EXPECT_EQ(Entries(), kept);
}

// Leftovers planted beside a file before a write of it: which the write removes.
class LeftoverSweepTest : public FileReplaceTest {
protected:
    // A temporary-like file of `name`, last written `secondsAgo` seconds ago.
    void Plant(const std::string& name, int secondsAgo) const {
        WriteText(name, "partial");
        timespec times[2] = {{::time(nullptr) - secondsAgo, 0}, {::time(nullptr) - secondsAgo, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, Native(name).c_str(), times, 0), 0);
    }
    // Plants a dead writer's old leftover, a live writer's fresh temporary not yet locked,
    // a live writer's old locked one and another file's old leftover beside `file`; runs
    // the write and tells which of them are left.
    std::vector<std::string> LeftAfter(const std::string& file,
                                       const std::function<void()>& write) const {
        constexpr int kOld = 2 * kLiveTemporaryAgeSeconds;
        Plant(file + ".d3adXX", kOld);
        Plant(file + ".fr3sh0", 0);
        Plant(file + ".l0cked", kOld);
        Plant("other.0ld000", kOld);
        const ScopedDescriptor live(::open(Native(file + ".l0cked").c_str(), O_RDONLY));
        EXPECT_EQ(::flock(live.Get(), LOCK_EX), 0);
        write();
        std::vector<std::string> left;
        for (const std::string& name : Entries()) {
            if (name != file) {
                left.push_back(name);
            }
        }
        return left;
    }
};

TEST_F(LeftoverSweepTest, AWriteRemovesOnlyLeftoversOfDeadWritersOfItsFile) {
    const std::vector<std::string> kept{"file.fr3sh0", "file.l0cked", "other.0ld000"};
    EXPECT_EQ(
        LeftAfter("file",
                  [&] { EXPECT_EQ(ReplaceFileContents(Native("file"), "new"), ERROR_SUCCESS); }),
        kept);
    EXPECT_EQ(ReadText("file"), "new");
    std::filesystem::remove(Native("file"));
    EXPECT_EQ(
        LeftAfter("file",
                  [&] { EXPECT_EQ(CreateFileContents(Native("file"), "made"), ERROR_SUCCESS); }),
        kept);
    EXPECT_EQ(ReadText("file"), "made");
    // A writer that holds a lock every writer of the file takes removes fresh leftovers too;
    // a locked temporary is still a living writer's.
    EXPECT_EQ(LeftAfter("file",
                        [&] {
                            EXPECT_EQ(ReplaceFileContents(Native("file"), "locked", 0600,
                                                          LeftoverSweep::All),
                                      ERROR_SUCCESS);
                        }),
              (std::vector<std::string>{"file.l0cked", "other.0ld000"}));
}

TEST_F(LeftoverSweepTest, EveryKindOfSettingsFileLosesItsLeftovers) {
    const std::vector<std::string> kept{"desktop.desktop.fr3sh0", "desktop.desktop.l0cked",
                                        "other.0ld000"};
    EXPECT_EQ(LeftAfter("desktop.desktop",
                        [&] {
                            EXPECT_EQ(WriteDesktopEntry(ToUtf16(Native("desktop.desktop"), CP_UTF8),
                                                        u"name", {u"/bin/prog"}),
                                      ERROR_SUCCESS);
                        }),
              kept);
    std::filesystem::remove(Native("desktop.desktop"));
    for (const std::string& name : Entries()) {
        std::filesystem::remove(Native(name));
    }
    SetAccountsFolderForTesting(folder_.c_str());
    EXPECT_EQ(
        LeftAfter("machine-sid",
                  [&] {
                      SidBytes sid;
                      EXPECT_TRUE(GetMachineSid(sid));
                  }),
        (std::vector<std::string>{"machine-sid.fr3sh0", "machine-sid.l0cked", "other.0ld000"}));
    SetAccountsFolderForTesting(nullptr);
}

TEST_F(FileReplaceTest, TheDefaultModeIsThePlainModeUnderTheUmask) {
    for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}}) {
        SCOPED_TRACE(mask);
        const ScopedUmask scoped(mask);
        EXPECT_EQ(DefaultNewFileMode(), 0666 & ~mask);
    }
}

}  // namespace
}  // namespace platform
