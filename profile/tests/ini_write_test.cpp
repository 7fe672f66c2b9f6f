// Writing INI values files: names and texts the format cannot hold are refused, a failed
// write is reported and leaves the old file whole, the file keeps its access, links are
// written through, and a save killed at any moment leaves a whole file.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <thread>

#include "platform/errors.h"
#include "profile/tests/ini_test_support.h"

using namespace ini_test;
using platform::DWORD;

namespace {

unsigned ModeOf(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

}  // namespace

class IniWrite : public IniFolderTest {};

TEST_F(IniWrite, NamesAndTextsTheFileCannotHoldAreRefused) {
    auto key = Key("K");
    const YStringArray noItems;
    const DWORD byte = 0;
    for (const char16_t* name : {u"", u"a\"b", u"a\rb", u"a\nb"}) {
        SCOPED_TRACE(Utf8(name));
        EXPECT_FALSE(key->SetDword(name, 1));
        EXPECT_EQ(key->GetLastErrorParams().GetCode(), platform::ERROR_INVALID_NAME);
        EXPECT_FALSE(key->SetString(name, u"x"));
        EXPECT_FALSE(key->SetBinary(name, &byte, 1));
        EXPECT_FALSE(key->SetMultiString(name, noItems));
        EXPECT_EQ(key->GetLastErrorParams().GetCode(), platform::ERROR_INVALID_NAME);
    }
    for (const char16_t* text : {u"line\r\nD:\"injected\"=00000001", u"a\rb", u"a\n"}) {
        SCOPED_TRACE(Utf8(text));
        EXPECT_FALSE(key->SetString(u"s", text));
        EXPECT_EQ(key->GetLastErrorParams().GetCode(), platform::ERROR_INVALID_DATA);
        YStringArray items;
        items.Add(u"fine");
        items.Add(text);
        EXPECT_FALSE(key->SetMultiString(u"z", items));
        EXPECT_EQ(key->GetLastErrorParams().GetCode(), platform::ERROR_INVALID_DATA);
    }
    // A good write clears the report; nothing refused reached the file.
    EXPECT_TRUE(key->SetString(u"s", u"ok"));
    EXPECT_EQ(key->GetLastErrorParams().GetCode(), 0u);
    EXPECT_TRUE(key->Flush());
    EXPECT_EQ(ReadConfig("K.ini"),
              "\xEF\xBB\xBF"
              "S:\"s\"=ok\r\n");
}

TEST_F(IniWrite, AFolderInTheFilesPlaceFailsTheWriteWithAReport) {
    {
        auto key = Key("K");
        EXPECT_TRUE(key->SetDword(u"a", 1));
        // Made after the key read its values (a folder there at first refuses the change).
        std::filesystem::create_directories(Config("K.ini"));
        EXPECT_FALSE(key->Flush());
        EXPECT_EQ(key->GetLastErrorParams().GetCode(), platform::ERROR_ACCESS_DENIED);
        ASSERT_EQ(router_.seen.size(), 1u);
        EXPECT_EQ(router_.seen[0].code, platform::ERROR_ACCESS_DENIED);
        EXPECT_EQ(router_.seen[0].topic, 202);
    }
    // The destructor tried again and reported again; no temporary file is left.
    EXPECT_EQ(router_.seen.size(), 2u);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"K.ini"});
    EXPECT_TRUE(std::filesystem::is_directory(Config("K.ini")));
}

TEST_F(IniWrite, AReadOnlyFileIsNotReplaced) {
    WriteConfig("K.ini", kOneValueFile);
    std::filesystem::permissions(Config("K.ini"), std::filesystem::perms::owner_read);
    auto key = Key("K");
    EXPECT_FALSE(key->IsWritable());
    EXPECT_TRUE(key->SetDword(u"a", 2));
    EXPECT_FALSE(key->Flush());
    EXPECT_EQ(key->GetLastErrorParams().GetCode(), platform::ERROR_ACCESS_DENIED);
    EXPECT_EQ(ReadConfig("K.ini"), kOneValueFile);
    // Once the file may be written again, the key still holds its change.
    std::filesystem::permissions(Config("K.ini"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    EXPECT_TRUE(key->Flush());
    EXPECT_EQ(key->GetLastErrorParams().GetCode(), 0u);
    EXPECT_EQ(ReadConfig("K.ini"),
              "\xEF\xBB\xBF"
              "D:\"a\"=00000002\r\n");
}

TEST_F(IniWrite, AFolderThatCannotBeWrittenLeavesTheOldFile) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "folder permissions do not hold back the superuser";
    }
    WriteConfig("Locked/K.ini", kOneValueFile);
    std::filesystem::permissions(
        Config("Locked"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    auto key = Key("Locked\\K");
    EXPECT_TRUE(key->SetDword(u"a", 2));
    EXPECT_FALSE(key->Flush());
    EXPECT_EQ(key->GetLastErrorParams().GetCode(), platform::ERROR_ACCESS_DENIED);
    std::filesystem::permissions(Config("Locked"), std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadConfig("Locked/K.ini"), kOneValueFile);
    EXPECT_EQ(FolderEntries("Locked"), std::vector<std::string>{"K.ini"});
}

TEST_F(IniWrite, TheFileKeepsItsModeOrTakesTheKeysDescriptor) {
    WriteConfig("Kept.ini", kOneValueFile);
    ::chmod(Config("Kept.ini").c_str(), 0640);
    EXPECT_TRUE(Key("Kept")->SetDword(u"a", 2));
    EXPECT_EQ(ModeOf(Config("Kept.ini")), 0640u);

    YSecurityDescriptor ownerOnly;
    YUnicodeString sid;
    ASSERT_TRUE(ownerOnly.SetCurrentUserDacl(sid));
    auto root = Key("");
    auto secured = root->OpenSubKey(u"New\\Secured", &ownerOnly);
    EXPECT_TRUE(secured->SetDword(u"a", 1));
    secured.reset();
    EXPECT_EQ(ModeOf(Config("New/Secured.ini")), 0600u);
    EXPECT_EQ(ModeOf(Config("New")), 0700u);
}

TEST_F(IniWrite, ALinkIsWrittenThrough) {
    WriteConfig("elsewhere/Real.ini", kOneValueFile);
    std::filesystem::create_symlink(Config("elsewhere/Real.ini"), Config("Linked.ini"));
    EXPECT_TRUE(Key("Linked")->SetDword(u"a", 2));
    EXPECT_TRUE(std::filesystem::is_symlink(Config("Linked.ini")));
    EXPECT_EQ(ReadConfig("elsewhere/Real.ini"),
              "\xEF\xBB\xBF"
              "D:\"a\"=00000002\r\n");
}

// One save of the key the crash test writes; its size changes with the number.
bool SaveRound(const std::unique_ptr<YIniFileKey>& key, DWORD save) {
    key->SetDword(u"Round", save);
    const std::string payload((save % 64) * 97, static_cast<char>(save));
    key->SetBinary(u"Payload", payload.data(), static_cast<DWORD>(payload.size()));
    return key->Flush();
}

// A child saves a key again and again, each save a different size, telling the parent
// after each. Each round the parent lets it finish a few saves, then kills it at a
// different moment within the next ones: the file is always one whole save.
TEST_F(IniWrite, ASaveKilledAtAnyMomentLeavesAWholeFile) {
    // How long a save takes here (it waits for the device).
    const auto start = std::chrono::steady_clock::now();
    constexpr int kTimedSaves = 4;
    for (DWORD save = 1; save <= kTimedSaves; ++save) {
        ASSERT_TRUE(SaveRound(Key("Sessions\\Default"), save));
    }
    const auto saveTime = (std::chrono::steady_clock::now() - start) / kTimedSaves;

    constexpr int kRounds = 24;
    int roundsWithNewSaves = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        int progress[2];
        ASSERT_EQ(::pipe(progress), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(progress[0]);
            auto key = Key("Sessions\\Default");
            const DWORD first = 1000 * static_cast<DWORD>(round + 1);
            for (DWORD save = first; save < first + 1000; ++save) {
                if (!SaveRound(key, save) || ::write(progress[1], "s", 1) != 1) {
                    _exit(1);
                }
            }
            _exit(0);
        }
        ::close(progress[1]);
        const int wholeSaves = round % 3;
        for (int done = 0; done < wholeSaves; ++done) {
            pollfd wait{progress[0], POLLIN, 0};
            char byte = 0;
            ASSERT_EQ(::poll(&wait, 1, 20000), 1);
            ASSERT_EQ(::read(progress[0], &byte, 1), 1);
        }
        std::this_thread::sleep_for(saveTime * (round % 8) / 4);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(progress[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own: " << status;

        const std::string bytes = ReadConfig("Sessions/Default.ini");
        ASSERT_EQ(bytes.rfind("\xEF\xBB\xBF", 0), 0u);
        ASSERT_GE(bytes.size(), 5u);
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
        auto values = ParseValues(bytes);
        for (const YIniFileEntry& entry : values->GetEntries()) {
            EXPECT_NE(entry.data->GetKind(), YProfileValueOther) << "a line did not read";
        }
        DWORD saved = 0;
        DWORD size = 0;
        ASSERT_NE(values->Find(u"Round"), nullptr);
        ASSERT_TRUE(values->Find(u"Round")->data->GetDword(saved));
        ASSERT_NE(values->Find(u"Payload"), nullptr);
        ASSERT_TRUE(values->Find(u"Payload")->data->GetBinary(nullptr, size));
        EXPECT_EQ(size, (saved % 64) * 97);
        roundsWithNewSaves += saved >= 1000 * static_cast<DWORD>(round + 1) ? 1 : 0;
        // Whatever the child left half-written is never taken for a key.
        EXPECT_EQ(List(*Key("Sessions"), false), std::vector<std::string>{"Default"});
    }
    // New files were checked too.
    EXPECT_GE(roundsWithNewSaves, kRounds * 2 / 3);

    // The next save removes whatever temporaries the killed saves left.
    ASSERT_TRUE(SaveRound(Key("Sessions\\Default"), 1));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(Config("Sessions"))) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"Default.ini"});
}

TEST_F(IniWrite, ASaveRemovesOnlyTheTemporariesOfItsOwnFileThatTheUserOwns) {
    WriteConfig("Global.ini", kOneValueFile);
    for (const char* name : {"Global.ini.a1B2c3", "Global.ini.ZZZZZZ", "Global.ini.a1B2c",
                             "Global.ini.bak", "Other.ini.a1B2c3"}) {
        WriteConfig(name, "left");
    }
    // A link to a file elsewhere, and a file of another user (only the superuser makes one).
    WriteConfig("elsewhere", "kept");
    std::filesystem::create_symlink(Config("elsewhere"), Config("Global.ini.L1nked"));
    std::vector<std::string> kept{"Global.ini",     "Global.ini.L1nked", "Global.ini.a1B2c",
                                  "Global.ini.bak", "Other.ini.a1B2c3",  "elsewhere"};
    if (::geteuid() == 0) {
        WriteConfig("Global.ini.f0reig", "left");
        ASSERT_EQ(::chown(Config("Global.ini.f0reig").c_str(), 65534, 65534), 0);
        kept.push_back("Global.ini.f0reig");
    }

    ASSERT_TRUE(Key("Global")->SetDword(u"a", 2));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(Config(""))) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(left, kept);
    EXPECT_EQ(ReadConfig("elsewhere"), "kept");
}
