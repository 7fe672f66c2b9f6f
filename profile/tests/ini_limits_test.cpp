// The INI store at its limits: a large values file loads and saves whole, and key paths
// deeper or longer than the store's limits are refused. That loading takes time linear in
// the number of values is measured by the benchmark (profile/bench/ini_values_bench.cpp),
// not here: tests assert no times.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/errors.h"
#include "profile/tests/ini_large_values.h"
#include "profile/tests/ini_test_support.h"

using namespace ini_test;
using platform::DWORD;

namespace {

// "a\b\..." with `depth` names of one letter.
std::string PathOfDepth(int depth) {
    std::string path = "a";
    for (int level = 1; level < depth; ++level) {
        path += "\\a";
    }
    return path;
}

// Names of `nameLength` letters joined by backslashes, the last one shortened so that the
// whole path is exactly `length` characters.
std::string PathOfLength(std::size_t length, std::size_t nameLength) {
    std::string path;
    while (path.size() < length) {
        if (!path.empty()) {
            path += '\\';
        }
        path += std::string(std::min(nameLength, length - path.size()), 'n');
    }
    return path;
}

}  // namespace

class IniLimits : public IniFolderTest {};

TEST_F(IniLimits, ALargeValuesFileLoadsAndSavesWhole) {
    constexpr int kValues = 20000;
    WriteConfig("Large.ini", LargeValuesText(kValues));
    {
        auto key = Key("Large");
        for (const int index : {0, kValues / 2, kValues - 1}) {
            DWORD value = 0;
            ASSERT_TRUE(key->GetDword(U(LargeValueName(index)), value)) << index;
            EXPECT_EQ(value, 1u);
        }
        // A change of one value writes the file back with every other one in its place.
        ASSERT_TRUE(key->SetDword(U(LargeValueName(kValues / 2)), 2));
        ASSERT_TRUE(key->Flush());
    }
    std::string expected = LargeValuesText(kValues);
    const std::string changed = "D:\"" + LargeValueName(kValues / 2) + "\"=00000001";
    expected.replace(expected.find(changed), changed.size(),
                     "D:\"" + LargeValueName(kValues / 2) + "\"=00000002");
    EXPECT_TRUE(ReadConfig("Large.ini") == expected);
}

TEST_F(IniLimits, KeyPathsDeeperOrLongerThanTheLimitsAreRefused) {
    // Just within the limits: written as any key.
    for (const std::string& path : {PathOfDepth(512), PathOfLength(2048, 100)}) {
        SCOPED_TRACE(path.size());
        auto key = Key(path);
        EXPECT_EQ(key->GetLastErrorParams().GetCode(), 0u);
        EXPECT_TRUE(key->SetDword(u"v", 1));
        EXPECT_TRUE(key->Flush());
        DWORD value = 0;
        EXPECT_TRUE(Key(path)->GetDword(u"v", value));
    }
    // One level or one character more, named at once or reached from a key below.
    const auto deep = Key(PathOfDepth(511));
    const auto longPath = Key(PathOfLength(2047, 100));
    struct Over {
        const char* what;
        std::unique_ptr<YProfilePrivateKey> key;
    };
    Over cases[] = {
        {"513 levels", Key(PathOfDepth(513))},
        {"2049 characters", Key(PathOfLength(2049, 100))},
        {"two levels below a key of 511", deep->OpenSubKey(u"a\\a", nullptr)},
        {"two characters below a key of 2047", longPath->OpenSubKey(u"x", nullptr)},
    };
    for (Over& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(test.key->GetLastErrorParams().GetCode(), platform::ERROR_FILENAME_EXCED_RANGE);
        EXPECT_FALSE(test.key->SetDword(u"v", 1));
        EXPECT_EQ(test.key->GetLastErrorParams().GetCode(), platform::ERROR_FILENAME_EXCED_RANGE);
        DWORD value = 0;
        EXPECT_FALSE(test.key->GetDword(u"v", value));
        EXPECT_FALSE(test.key->IsWritable());
    }
    EXPECT_FALSE(deep->SubKeyExists(u"a\\a"));
    EXPECT_EQ(deep->GetLastErrorParams().GetCode(), platform::ERROR_FILENAME_EXCED_RANGE);
    EXPECT_FALSE(deep->DeleteSubKey(u"a\\a"));
    EXPECT_EQ(deep->GetLastErrorParams().GetCode(), platform::ERROR_FILENAME_EXCED_RANGE);
    EXPECT_TRUE(deep->SubKeyExists(u"a"));
}
