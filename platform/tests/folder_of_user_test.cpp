// IsFolderOfUser: only an absolute path of an existing folder of the user passes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/tests/temp_folder.h"
#include "platform/trusted_files.h"

// Checks IsFolderOfUser with a table of paths, most of them inside a new temp folder. A real
// folder and a symlink leading to one pass, while a regular file, a missing name, a relative path
// and an empty string are refused.
TEST(FolderOfUserTest, OnlyAnAbsoluteExistingFolderOfTheUserPasses) {
    TempFolder temp;
    const std::string root = temp.Path();
    std::filesystem::create_directories(root + "/folder");
    std::ofstream(root + "/file") << "x";
    std::filesystem::create_directory_symlink(root + "/folder", root + "/link");
    const struct {
        std::string path;
        bool passes;
    } cases[] = {
        {root + "/folder", true},   {root + "/link", true},     {root + "/file", false},
        {root + "/missing", false}, {"relative/folder", false}, {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(platform::IsFolderOfUser(c.path), c.passes);
    }
}
