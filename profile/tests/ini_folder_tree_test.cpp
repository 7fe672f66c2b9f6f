// Deleting and copying folder trees.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <iterator>

#include "platform/errors.h"
#include "platform/tests/forked_child.h"
#include "profile/folder_tree.h"
#include "profile/tests/ini_test_support.h"

using namespace ini_test;

// Runs DeleteFolderTree and CopyFolderTree on real trees in a temporary folder and checks both the
// return value and what is on disk afterwards. The tests lay out their trees through Make, give
// the functions under test names converted by Path, and look at the disk through Native or
// ReadBytes. Where a call should fail, the reason comes from platform::GetLastError(), which has
// to be read before another platform call can replace it.
class FolderTree : public TempFolderTest {
protected:
    // Creates the folders above the file first, so one call can plant tree/sub/deeper/b.ini in an
    // empty temporary folder.
    void Make(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(Native(name)).parent_path());
        WriteBytes(name, bytes);
    }
};

TEST_F(FolderTree, DeleteRemovesEverythingBelowButNotThroughLinks) {
    Make("tree/a.ini", "a");
    Make("tree/sub/deeper/b.ini", "b");
    std::filesystem::create_directories(Native("tree/empty"));
    Make("outside/keep.txt", "keep");
    // The link stands inside the tree but leads out of it: a deletion that followed it would take
    // keep.txt too.
    std::filesystem::create_directory_symlink(Native("outside"), Native("tree/link"));
    EXPECT_TRUE(DeleteFolderTree(Path("tree")));
    EXPECT_FALSE(std::filesystem::exists(Native("tree")));
    EXPECT_EQ(ReadBytes("outside/keep.txt"), "keep");
}

// Each level of the tree once held a descriptor open until everything below it was gone,
// so a tree deeper than the process's open-file limit was left half-deleted.
TEST_F(FolderTree, DeleteGoesDeeperThanTheOpenFileLimit) {
    constexpr int kLevels = 300;
    std::string path = "tree";
    for (int level = 0; level < kLevels; ++level) {
        // Levels 0, 50, ... 250 get a name of their own and a file beside the folder; the rest are
        // "/d". The short names keep the 300 levels to 643 bytes, so the path's length does not
        // become the limit that is hit.
        path += level % 50 == 0 ? "/level" + std::to_string(level) : "/d";
        if (level % 50 == 0) {
            Make(path + ".ini", "x");
        }
    }
    std::filesystem::create_directories(Native(path));
    Make(path + "/bottom.ini", "x");
    // The lowered limit lasts as long as the child, so the test process keeps its own. 1 and 2
    // mean the limit could not be set, 3 that the deletion failed.
    const int failed = RunInChild([&] {
        // Room for a few more descriptors than are open now: far fewer than the levels.
        const auto open = std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                        std::filesystem::directory_iterator());
        rlimit limit{};
        if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) {
            return 1;
        }
        // Only the soft limit changes. With 10 descriptors open it becomes 26, against 300 levels.
        limit.rlim_cur = static_cast<rlim_t>(open + 16);
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
            return 2;
        }
        return DeleteFolderTree(Path("tree")) ? 0 : 3;
    });
    EXPECT_EQ(failed, 0);
    EXPECT_FALSE(std::filesystem::exists(Native("tree")));
}

TEST_F(FolderTree, DeleteOfWhatIsNoFolderSaysWhy) {
    Make("file", "kept");
    // The error tells a missing last name from a missing folder above it, and both from a name
    // that exists but is a file.
    const struct {
        const char* path;
        platform::DWORD error;
    } cases[] = {
        {"missing", platform::ERROR_FILE_NOT_FOUND},
        {"missing/deeper", platform::ERROR_PATH_NOT_FOUND},
        {"file", platform::ERROR_DIRECTORY},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.path);
        EXPECT_FALSE(DeleteFolderTree(Path(test.path)));
        EXPECT_EQ(platform::GetLastError(), test.error);
    }
    EXPECT_EQ(ReadBytes("file"), "kept");
}

TEST_F(FolderTree, CopyMakesTheTargetAndKeepsEachFilesAccess) {
    Make("from/a.ini", "a");
    Make("from/sub/b.ini", "b");
    ::chmod(Native("from/sub/b.ini").c_str(), 0600);
    // Neither "to" nor "to/nested" exists yet, so the copy has to make both.
    EXPECT_TRUE(CopyFolderTree(Path("from"), Path("to/nested")));
    EXPECT_EQ(ReadBytes("to/nested/a.ini"), "a");
    EXPECT_EQ(ReadBytes("to/nested/sub/b.ini"), "b");
    struct stat status {};
    ASSERT_EQ(::stat(Native("to/nested/sub/b.ini").c_str(), &status), 0);
    // 0600 differs from the 0644 a new file gets under the common umask of 022, so a match shows
    // the mode was carried over.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    // A missing source copies nothing and succeeds.
    EXPECT_TRUE(CopyFolderTree(Path("none"), Path("empty")));
    EXPECT_TRUE(std::filesystem::is_directory(Native("empty")));
}

TEST_F(FolderTree, CopyNeverOverwrites) {
    Make("from/a.ini", "new");
    Make("to/a.ini", "old");
    EXPECT_FALSE(CopyFolderTree(Path("from"), Path("to")));
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_FILE_EXISTS);
    EXPECT_EQ(ReadBytes("to/a.ini"), "old");
}

TEST_F(FolderTree, CopyThatKeepsExistingFilesCopiesTheRest) {
    Make("from/a.ini", "new");
    Make("from/sub/b.ini", "b");
    Make("from/z.ini", "z");
    Make("to/a.ini", "old");
    // The new files lie both beside the kept a.ini and in a subfolder, so the copy has to go on
    // after it at both levels.
    EXPECT_TRUE(CopyFolderTree(Path("from"), Path("to"), ExistingFiles::Keep));
    EXPECT_EQ(ReadBytes("to/a.ini"), "old");
    EXPECT_EQ(ReadBytes("to/sub/b.ini"), "b");
    EXPECT_EQ(ReadBytes("to/z.ini"), "z");
}
