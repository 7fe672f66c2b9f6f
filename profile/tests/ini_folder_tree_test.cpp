// Deleting and copying folder trees.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/errors.h"
#include "profile/folder_tree.h"
#include "profile/tests/ini_test_support.h"

using namespace ini_test;

class FolderTree : public TempFolderTest {
protected:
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
    std::filesystem::create_directory_symlink(Native("outside"), Native("tree/link"));
    EXPECT_TRUE(DeleteFolderTree(Path("tree")));
    EXPECT_FALSE(std::filesystem::exists(Native("tree")));
    EXPECT_EQ(ReadBytes("outside/keep.txt"), "keep");
}

TEST_F(FolderTree, DeleteOfWhatIsNoFolderSaysWhy) {
    Make("file", "kept");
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
    EXPECT_TRUE(CopyFolderTree(Path("from"), Path("to/nested")));
    EXPECT_EQ(ReadBytes("to/nested/a.ini"), "a");
    EXPECT_EQ(ReadBytes("to/nested/sub/b.ini"), "b");
    struct stat status {};
    ASSERT_EQ(::stat(Native("to/nested/sub/b.ini").c_str(), &status), 0);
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
