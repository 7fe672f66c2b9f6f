// Writing a new file below a folder: missing folders are made, and no link, file or
// relative name on the way leads the file anywhere else.
#include "platform/file_below.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/errors.h"
#include "platform/tests/temp_folder.h"

namespace platform {
namespace {

// Lays out a tree of real folders, links and plain files, then tries a list of relative names with
// WriteNewFileBelow and compares the error and the created flag of each. Afterwards it reads the
// tree back, to see that the accepted write arrived and that the refused ones changed nothing. The
// fixture owns the temporary folder, and Native turns a name below it into a full path.
class FileBelowTest : public ::testing::Test {
protected:
    std::string Native(const std::string& name) const { return temp_.Path() + "/" + name; }
    std::string ReadText(const std::string& name) const {
        std::ifstream in(Native(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempFolder temp_{"file_below_test"};
};

TEST_F(FileBelowTest, WritesOnlyANewFileReachedWithoutLinks) {
    std::filesystem::create_directories(Native("top/real"));
    std::filesystem::create_directories(Native("outside"));
    std::filesystem::create_directory_symlink(Native("outside"), Native("top/linked"));
    // The target does not exist, so a create that followed this link would make a new file in
    // `outside`, which the check for an empty folder would find.
    std::filesystem::create_symlink(Native("outside/target"), Native("top/real/link.txt"));
    std::ofstream(Native("top/plain")) << "a file";
    std::ofstream(Native("top/real/old.txt")) << "old";
    // The position of the obstacle decides the error. Something unusable on the way gives
    // ERROR_PATH_NOT_FOUND, a last name already taken gives ERROR_FILE_EXISTS; that is why
    // "linked" gives one or the other.
    const struct {
        const char* relative;
        DWORD error;
        bool created;
    } cases[] = {
        {"real/new/deeper/made.txt", ERROR_SUCCESS, true},
        {"linked/planted.txt", ERROR_PATH_NOT_FOUND, false},
        {"linked", ERROR_FILE_EXISTS, false},
        {"real/link.txt", ERROR_FILE_EXISTS, false},
        {"real/old.txt", ERROR_FILE_EXISTS, false},
        {"plain/inside.txt", ERROR_PATH_NOT_FOUND, false},
        {"real/../escaped.txt", ERROR_PATH_NOT_FOUND, false},
        {"real/./dot.txt", ERROR_PATH_NOT_FOUND, false},
        {"real//empty.txt", ERROR_PATH_NOT_FOUND, false},
        {"real/", ERROR_PATH_NOT_FOUND, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relative);
        // Starts as the opposite of the expected value, so the call has to set it on failure as
        // well as on success.
        bool created = !c.created;
        EXPECT_EQ(WriteNewFileBelow(Native("top"), c.relative, "bytes", nullptr, created), c.error);
        EXPECT_EQ(created, c.created);
    }
    EXPECT_EQ(ReadText("top/real/new/deeper/made.txt"), "bytes");
    EXPECT_EQ(ReadText("top/real/old.txt"), "old");
    EXPECT_TRUE(std::filesystem::is_empty(Native("outside")));
    // The name "real/../escaped.txt" would end here, still inside `top`; a ".." is refused
    // wherever it leads.
    EXPECT_FALSE(std::filesystem::exists(Native("top/escaped.txt")));

    bool created = true;
    // Folders are made only below the top folder; a missing top folder is an error.
    EXPECT_EQ(WriteNewFileBelow(Native("missing"), "a.txt", "x", nullptr, created),
              ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(created);
}

}  // namespace
}  // namespace platform
