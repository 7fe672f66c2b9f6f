// Tests of folder searches.
#include "platform/find_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/tests/temp_folder.h"
#include "platform/text.h"

namespace platform {
namespace {

// Runs FindFirstFileW, FindNextFileW and FindClose against real folders on disk. Each test starts
// with a temp folder of its own, fills it through the standard library or mkdir, and searches it
// with Find, which takes one search from opening to closing and returns the names. Whole lists are
// compared, so a surplus entry fails as surely as a missing one. Attributes and sizes need direct
// calls, because Find keeps nothing but names.
class FindFilesTest : public ::testing::Test {
protected:
    // A fatal failure here skips the test body; with an empty root, Path would build names
    // directly under "/".
    void SetUp() override { ASSERT_FALSE(temp_.Path().empty()); }
    std::u16string Path(const std::string& name) const {
        return ToUtf16(temp_.Path() + "/" + name, CP_UTF8);
    }
    // The sorted names a search finds; the error when it finds none.
    std::vector<std::string> Find(const std::string& pattern, DWORD* error = nullptr) {
        std::vector<std::string> names;
        WIN32_FIND_DATAW data;
        const HANDLE search = FindFirstFileW(Path(pattern).c_str(), &data);
        if (search == INVALID_HANDLE_VALUE) {
            if (error != nullptr) {
                *error = GetLastError();
            }
            return names;
        }
        // FindFirstFileW has already filled data with the first match, so a name is stored before
        // the next one is asked for.
        do {
            names.push_back(FromUtf16(data.cFileName, CP_UTF8));
        } while (FindNextFileW(search, &data));
        // The loop ends on any failure of FindNextFileW, and this error alone tells the normal end
        // from a broken search. It is read before FindClose can change it.
        EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
        EXPECT_TRUE(FindClose(search));
        // Sorting frees the expected lists from the order in which the search delivers names.
        std::sort(names.begin(), names.end());
        return names;
    }
    TempFolder temp_;
};

TEST_F(FindFilesTest, AnEmptyFolderHoldsTheDotEntries) {
    EXPECT_EQ(Find("*"), (std::vector<std::string>{".", ".."}));
}

TEST_F(FindFilesTest, MatchesWildcardsAndTellsFoldersFromFiles) {
    // The unnamed stream is destroyed at the end of the statement, which closes the file, so all 5
    // bytes are written before the search.
    std::ofstream(temp_.Path() + "/20080307.log") << "12345";
    std::ofstream(temp_.Path() + "/notes.txt") << "";
    ASSERT_EQ(mkdir((temp_.Path() + "/sub").c_str(), 0700), 0);
    EXPECT_EQ(Find("*"), (std::vector<std::string>{".", "..", "20080307.log", "notes.txt", "sub"}));
    EXPECT_EQ(Find("*.log"), (std::vector<std::string>{"20080307.log"}));
    EXPECT_EQ(Find("2008????.log"), (std::vector<std::string>{"20080307.log"}));
    EXPECT_EQ(Find("*.LOG"), (std::vector<std::string>{}));  // names are exact here

    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(Path("sub").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_NE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    FindClose(search);
    search = FindFirstFileW(Path("20080307.log").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    FindClose(search);
}

TEST_F(FindFilesTest, NamesTheErrorOfAFailedSearch) {
    DWORD error = 0;
    // The error depends on which part of the path fails: a missing folder, an existing folder
    // without a match, or a plain file used as a folder.
    EXPECT_TRUE(Find("missing/*", &error).empty());
    EXPECT_EQ(error, ERROR_PATH_NOT_FOUND);
    EXPECT_TRUE(Find("nothing*", &error).empty());
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
    std::ofstream(temp_.Path() + "/file") << "";
    EXPECT_TRUE(Find("file/*", &error).empty());
    EXPECT_EQ(error, ERROR_DIRECTORY);
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
}

}  // namespace
}  // namespace platform
