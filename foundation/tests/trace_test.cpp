// Tests of the trace file: off until enabled, then a private UTF-16LE file in the user's
// runtime folder.
#include "foundation/trace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "foundation/tests/temp_folder_fixture.h"
#include "platform/tests/scoped_environment.h"
#include "platform/text.h"

namespace {

class TraceTest : public TempFolderTest {};

TEST_F(TraceTest, WritesOnlyOnceEnabledIntoAPrivateFile) {
    // A path that is already set means an earlier test opened the file, perhaps in another folder,
    // so nothing below could be checked.
    if (!GetTraceFilePath().IsEmpty()) {
        GTEST_SKIP() << "the trace file opens once per process";
    }
    // This must come before the first enabled trace, which fixes the file's place.
    ScopedEnvironment runtime("XDG_RUNTIME_DIR", folder_);
    Trace(u"before %1\n", 1);  // off: no file is made
    EXPECT_TRUE(GetTraceFilePath().IsEmpty());

    EnableTrace(true);
    Trace(u"value %1!d! of %2\n", 7, u"\u00E9");
    Trace(u"next\n");
    EnableTrace(false);
    Trace(u"after\n");

    const std::string path =
        platform::FromUtf16(static_cast<const char16_t*>(GetTraceFilePath()), platform::CP_UTF8);
    ASSERT_EQ(path.rfind(folder_ + "/ondrel/", 0), 0u) << path;
    // 26 is the length of the expected name; what stands before it in the path is left open.
    EXPECT_EQ(path.substr(path.size() - 26), "foundation_tests.trace.log");
    struct stat status {};
    // lstat does not follow a symbolic link, so a link in the file's place would fail the
    // regular-file check.
    ASSERT_EQ(lstat(path.c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    std::string expected("\xFF\xFE", 2);
    // Each unit is stored low byte first: 'v' becomes 76 00.
    for (const char16_t unit : std::u16string(u"value 7 of \u00E9\nnext\n")) {
        expected.push_back(static_cast<char>(unit & 0xFF));
        expected.push_back(static_cast<char>(unit >> 8));
    }
    EXPECT_EQ(ReadBytes(path.substr(folder_.size() + 1)), expected);
}

}  // namespace
