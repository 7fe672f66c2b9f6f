// The save lock: windows of one process and programs of the user save one at a time, a
// save waits for the lock a bounded time, and what two windows or two processes save at once
// is all kept.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_database.h"
#include "platform/text.h"
#include "terminal/document/save_lock.h"
#include "terminal/document/tests/document_fixture.h"

extern char** environ;

namespace {

// The child process of the two-process test holds the lock while this file's folder says.
constexpr const char* kChildFolderVariable = "ONDREL_SAVE_LOCK_CHILD_FOLDER";

// The two-process save test's children save sessions of this name prefix into the
// settings folder the variable above names.
constexpr const char* kChildPrefixVariable = "ONDREL_SAVE_LOCK_CHILD_PREFIX";
// Sessions each window or process saves, and how often each.
constexpr int kPerWindow = 20;
constexpr int kRounds = 5;

std::u16string NumberedName(const std::u16string& prefix, int number) {
    const std::string digits = std::to_string(number);
    return prefix + std::u16string(digits.begin(), digits.end());
}

// Saves the prefix's sessions through a window's save path, round after round; in the last
// round each session has 30 + its number rows and 80 + the round columns.
void SaveNumberedSessions(const std::u16string& prefix) {
    TermDoc window;
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kPerWindow; ++i) {
            YUnknownPointer<SessionConfig> config;
            config.Attach(new SessionConfig(ToYUnicodeString(NumberedName(prefix, i)), nullptr));
            config->Set(opt::Rows, 30 + i);
            config->Set(opt::Cols, 80 + round);
            window.Saver().SaveSessionConfig(config.Get());
        }
    }
}

void TurnOnAutoSave() {
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    YLock lock(global.Get());
    global->Set(opt::global::AutoSaveOptions, true);
}

// Every session the prefixes' saves wrote is there with its last values, and nothing else.
void ExpectNumberedSessions(const std::vector<std::u16string>& prefixes) {
    SessionDatabase database;
    for (const std::u16string& prefix : prefixes) {
        for (int i = 0; i < kPerWindow; ++i) {
            const std::u16string name = NumberedName(prefix, i);
            YUnknownPointer<ISessionConfig> stored;
            stored.Attach(database.Lookup(ToYUnicodeString(name)));
            ASSERT_TRUE(stored.IsValid()) << DocUtf8(name);
            const auto* config = dynamic_cast<SessionConfig*>(stored.Get());
            ASSERT_NE(config, nullptr) << DocUtf8(name);
            EXPECT_EQ(config->Get(opt::Rows), 30 + i) << DocUtf8(name);
            EXPECT_EQ(config->Get(opt::Cols), 80 + kRounds - 1) << DocUtf8(name);
        }
    }
    YStringArray names;
    database.GetSessionList(YUnicodeString(), names);
    EXPECT_EQ(names.GetSize(), static_cast<int>(prefixes.size()) * kPerWindow);
}

// Starts this test binary again with only the test of the filter, and the variables.
pid_t SpawnChild(const std::string& test, const std::vector<std::string>& variables) {
    std::vector<std::string> environment = variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        environment.emplace_back(*entry);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=" + test;
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
        return -1;
    }
    return child;
}

bool EndsWell(pid_t child) {
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

bool WaitForFile(const std::string& path) {
    for (int i = 0; i < 1000 && !std::filesystem::exists(path); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::filesystem::exists(path);
}

TEST(SaveLockTest, TheNameEndsWithTheUsersSid) {
    const std::string name =
        platform::FromUtf16(ToU16String(SaveLock::GetName()), platform::CP_UTF8);
    EXPECT_EQ(name, "Yorlith Software, Inc.; Ondrel_Quelltern_Ferrowin Save Mutex S-1-22-1-" +
                        std::to_string(getuid()));
}

TEST(SaveLockTest, AHeldLockMakesAnotherThreadWaitAndGiveUpWithAReport) {
    auto held = std::make_unique<SaveLock>();
    ASSERT_TRUE(held->IsHeld());
    std::atomic<bool> gotIt{true};
    platform::DWORD code = 0;
    std::thread other([&] {
        SaveLock waiting(0);
        gotIt = waiting.IsHeld();
        code = waiting.GetReport().GetCode();
    });
    other.join();
    EXPECT_FALSE(gotIt);
    EXPECT_EQ(code, SaveLock::kTimedOutReport);

    std::thread after([&] {
        SaveLock waiting;
        gotIt = waiting.IsHeld();
    });
    held.reset();
    after.join();
    EXPECT_TRUE(gotIt);
}

// Run by the two-process test in a child process: holds the lock until told to let go.
TEST(SaveLockChild, HoldsTheLockUntilReleased) {
    const char* folder = std::getenv(kChildFolderVariable);
    if (folder == nullptr) {
        GTEST_SKIP() << "run by SaveLockTest.AnotherProcessHoldingTheLockHoldsUpSaves";
    }
    SaveLock lock;
    ASSERT_TRUE(lock.IsHeld());
    std::ofstream(std::string(folder) + "/held") << "held";
    ASSERT_TRUE(WaitForFile(std::string(folder) + "/release"));
}

class SaveLockDocumentTest : public DocumentTest {};

TEST_F(SaveLockDocumentTest, AnotherProcessHoldingTheLockHoldsUpSaves) {
    const pid_t child = SpawnChild("SaveLockChild.HoldsTheLockUntilReleased",
                                   {std::string(kChildFolderVariable) + "=" + folder_});
    ASSERT_GT(child, 0);
    ASSERT_TRUE(WaitForFile(folder_ + "/held"));

    // While the other process holds the lock, nothing is written; the save is reported.
    {
        SaveLock attempt(0);
        EXPECT_FALSE(attempt.IsHeld());
    }
    std::ofstream(folder_ + "/release") << "release";
    EXPECT_TRUE(EndsWell(child));
    // Other processes of the user (other tests among them) may be saving at this moment.
    SaveLock after;
    EXPECT_TRUE(after.IsHeld());
}

TEST_F(SaveLockDocumentTest, TwoWindowsSavingAtOnceLoseNothing) {
    TurnOnAutoSave();
    std::thread first(SaveNumberedSessions, u"Left");
    std::thread second(SaveNumberedSessions, u"Right");
    first.join();
    second.join();
    ExpectNumberedSessions({u"Left", u"Right"});
}

// Run by the two-process test in a child process: saves its sessions into the settings
// folder it is given.
TEST(SaveLockChild, SavesItsSessions) {
    const char* folder = std::getenv(kChildFolderVariable);
    const char* prefix = std::getenv(kChildPrefixVariable);
    if (folder == nullptr || prefix == nullptr) {
        GTEST_SKIP() << "run by SaveLockDocumentTest.TwoProcessesSavingAtOnceLoseNothing";
    }
    static YIniFileStoreFactory* store = nullptr;
    YIniFileStoreFactory factory(YUnicodeString(
        platform::ToUtf16(std::string(folder) + "/config", platform::CP_UTF8).c_str()));
    store = &factory;
    SetProfileStoreFactoryGetter([]() -> YProfileStoreFactory* { return store; });
    ResetGlobalConfig();
    TurnOnAutoSave();
    SaveNumberedSessions(platform::ToUtf16(prefix, platform::CP_UTF8));
    ResetGlobalConfig();
    SetProfileStoreFactoryGetter(nullptr);
}

TEST_F(SaveLockDocumentTest, TwoProcessesSavingAtOnceLoseNothing) {
    std::vector<pid_t> children;
    for (const char* prefix : {"Left", "Right"}) {
        children.push_back(SpawnChild("SaveLockChild.SavesItsSessions",
                                      {std::string(kChildFolderVariable) + "=" + folder_,
                                       std::string(kChildPrefixVariable) + "=" + prefix}));
    }
    for (const pid_t child : children) {
        EXPECT_TRUE(EndsWell(child));
    }
    ExpectNumberedSessions({u"Left", u"Right"});
}

}  // namespace
