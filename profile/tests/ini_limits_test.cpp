// The INI store at its limits: a large values file loads and saves in time linear in its
// values, and key paths deeper or longer than the store's limits are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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

class IniLimits : public IniFolderTest {
protected:
    // The time per value of loading a values file of `count` values through a key (the
    // best of `rounds`).
    std::chrono::duration<double> TimePerValue(int count, int rounds) {
        const std::string name = "Large" + std::to_string(count);
        WriteConfig(name + ".ini", LargeValuesText(count));
        const YUnicodeString last = U(LargeValueName(count - 1));
        auto best = std::chrono::duration<double>::max();
        for (int round = 0; round < rounds; ++round) {
            const auto start = std::chrono::steady_clock::now();
            DWORD value = 0;
            EXPECT_TRUE(Key(name)->GetDword(last, value));
            best = std::min<std::chrono::duration<double>>(
                best, std::chrono::steady_clock::now() - start);
        }
        return best / count;
    }
};

// Finding each value by a search of those read before it took 8.5 s for 80,000 values,
// and 200,000 never finished.
TEST_F(IniLimits, ALargeValuesFileLoadsInLinearTime) {
    const auto small = TimePerValue(20000, 2);
    const auto large = TimePerValue(200000, 1);
    // Linear: about the same time per value (ten times as much when quadratic), and a few
    // seconds for the whole file even under the sanitizers.
    EXPECT_LT(large.count(), small.count() * 4) << "per value: " << small.count() << " s at "
                                                << "20,000, " << large.count() << " s at 200,000";
    EXPECT_LT(large.count() * 200000, 20.0);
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
