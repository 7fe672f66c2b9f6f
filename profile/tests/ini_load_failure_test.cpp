// A values file that is there but cannot be read: the key reports why, refuses every
// change and never replaces what is at the values file's name, whether that is a folder,
// a pipe (which must not hold the key up), a device, a file whose reading fails, or a file
// the user may not read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/errors.h"
#include "platform/tests/forked_child.h"
#include "profile/tests/ini_test_support.h"

using namespace ini_test;
using platform::DWORD;

namespace {

// The checks a key on an unreadable values file must pass, numbered so that a child can
// say which one failed: 0 when all passed.
int CheckRefusingKey(YIniFileKey& key, DWORD error) {
    DWORD value = 0;
    if (key.GetDword(u"a", value)) {
        return 1;  // a value was read
    }
    if (key.GetLastErrorParams().GetCode() != error) {
        return 2;  // the failed load is not reported
    }
    if (key.SetDword(u"a", 2) || key.GetLastErrorParams().GetCode() != error) {
        return 3;  // a change was taken
    }
    if (key.DeleteValue(u"a") || key.GetLastErrorParams().GetCode() != error) {
        return 4;  // a deletion was taken
    }
    if (!List(key, true).empty() || key.IsWritable()) {
        return 5;
    }
    return key.Flush() ? 0 : 6;
}

}  // namespace

class IniLoadFailure : public IniFolderTest {};

TEST_F(IniLoadFailure, WhatCannotBeReadIsReportedAndNeverReplaced) {
    const bool superuser = ::geteuid() == 0;
    const struct {
        const char* what;
        std::function<void()> plant;
        DWORD error;
        // True when what was planted is still there as it was.
        std::function<bool()> intact;
    } cases[] = {
        {"a folder", [&] { WriteConfig("K.ini/inside", "x"); }, platform::ERROR_ACCESS_DENIED,
         [&] { return ReadConfig("K.ini/inside") == "x"; }},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(Config("K.ini").c_str(), 0600), 0); },
         platform::ERROR_ACCESS_DENIED, [&] { return std::filesystem::is_fifo(Config("K.ini")); }},
        // A device that never ends.
        {"a device", [&] { std::filesystem::create_symlink("/dev/zero", Config("K.ini")); },
         platform::ERROR_ACCESS_DENIED,
         [&] { return std::filesystem::read_symlink(Config("K.ini")) == "/dev/zero"; }},
        // Reading this file's first bytes fails: they are an address nothing is mapped at.
        {"a file that fails to read",
         [&] { std::filesystem::create_symlink("/proc/self/mem", Config("K.ini")); },
         platform::ERROR_IO_DEVICE,
         [&] { return std::filesystem::read_symlink(Config("K.ini")) == "/proc/self/mem"; }},
        {"a file the user may not read",
         [&] {
             WriteConfig("K.ini", kOneValueFile);
             ::chmod(Config("K.ini").c_str(), 0);
         },
         platform::ERROR_ACCESS_DENIED,
         [&] {
             ::chmod(Config("K.ini").c_str(), 0600);
             return ReadConfig("K.ini") == kOneValueFile;
         }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        if (superuser && std::string(test.what) == "a file the user may not read") {
            continue;  // file permissions do not hold back the superuser
        }
        test.plant();
        // In a child: were the pipe opened for reading, it would wait for a writer.
        const int failed = RunInChild([&] {
            auto key = Key("K");
            const int check = CheckRefusingKey(*key, test.error);
            key.reset();
            return check;
        });
        EXPECT_EQ(failed, 0) << "check " << failed << " failed (-1: the key hung)";
        EXPECT_TRUE(test.intact());
        // No file was left beside it.
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{"K.ini"});
        std::filesystem::remove_all(Config("K.ini"));
    }
}

// A file that became unreadable after the key had read it is not replaced either.
TEST_F(IniLoadFailure, ASaveOverWhatCannotBeReadFails) {
    WriteConfig("K.ini", kOneValueFile);
    auto key = Key("K");
    EXPECT_TRUE(key->SetDword(u"b", 2));
    std::filesystem::remove(Config("K.ini"));
    ASSERT_EQ(::mkfifo(Config("K.ini").c_str(), 0600), 0);
    const int failed = RunInChild([&] {
        if (key->Flush()) {
            return 1;
        }
        return key->GetLastErrorParams().GetCode() == platform::ERROR_ACCESS_DENIED ? 0 : 2;
    });
    EXPECT_EQ(failed, 0) << "-1: the save hung";
    EXPECT_TRUE(std::filesystem::is_fifo(Config("K.ini")));
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"K.ini"});
    // The key keeps its change for a save once the file can be read again.
    std::filesystem::remove(Config("K.ini"));
    WriteConfig("K.ini", kOneValueFile);
    EXPECT_TRUE(key->Flush());
    EXPECT_EQ(ReadConfig("K.ini"),
              "\xEF\xBB\xBF"
              "D:\"a\"=00000001\r\nD:\"b\"=00000002\r\n");
}
