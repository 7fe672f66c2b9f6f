// System libraries opened on first use: a library found by its soname and its functions,
// a library that is not there and a function it lacks.
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/errors.h"
#include "platform/system_library.h"

using namespace platform;

namespace {

TEST(SystemLibraryTest, FindsFunctionsOfAnOpenedLibrary) {
    SystemLibrary library("libc.so.6");
    ASSERT_TRUE(library.Load());
    EXPECT_TRUE(library.Failure().empty());
    decltype(&::getpid) find = nullptr;
    ASSERT_TRUE(library.Find("getpid", find));
    EXPECT_EQ(find(), getpid());

    SetLastError(ERROR_SUCCESS);
    decltype(&::getpid) missing = &::getpid;
    EXPECT_FALSE(library.Find("no_such_function_here", missing));
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
}

TEST(SystemLibraryTest, MissingLibraryFailsEveryTimeWithTheLoadersReason) {
    SystemLibrary library("libondrel-no-such-library.so.1");
    for (int attempt = 0; attempt < 2; ++attempt) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(library.Load());
        EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
        EXPECT_NE(library.Failure().find("libondrel-no-such-library.so.1"), std::string::npos)
            << library.Failure();
    }
    decltype(&::getpid) find = &::getpid;
    EXPECT_FALSE(library.Find("getpid", find));
    EXPECT_EQ(find, nullptr);
}

}  // namespace
