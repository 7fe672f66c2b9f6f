// The save lock: windows of one process and programs of the user save one at a time, a
// save waits for the lock a bounded time, and what two windows save at once is all kept.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_database.h"
#include "platform/text.h"
#include "terminal/document/save_lock.h"
#include "terminal/document/tests/document_fixture.h"

extern char** environ;

namespace {

// The child process of the two-process test holds the lock while this file's folder says.
constexpr const char* kChildFolderVariable = "ONDREL_SAVE_LOCK_CHILD_FOLDER";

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
    const std::string variable = std::string(kChildFolderVariable) + "=" + folder_;
    std::vector<std::string> environment{variable};
    for (char** entry = environ; *entry != nullptr; ++entry) {
        environment.emplace_back(*entry);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=SaveLockChild.HoldsTheLockUntilReleased";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    ASSERT_TRUE(WaitForFile(folder_ + "/held"));

    // While the other process holds the lock, nothing is written; the save is reported.
    {
        SaveLock attempt(0);
        EXPECT_FALSE(attempt.IsHeld());
    }
    std::ofstream(folder_ + "/release") << "release";
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    SaveLock after(0);
    EXPECT_TRUE(after.IsHeld());
}

TEST_F(SaveLockDocumentTest, TwoWindowsSavingAtOnceLoseNothing) {
    {
        const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
        YLock lock(global.Get());
        global->Set(opt::global::AutoSaveOptions, true);
    }
    constexpr int kPerWindow = 20;
    auto saveAll = [](const char16_t* prefix) {
        TermDoc window;
        for (int i = 0; i < kPerWindow; ++i) {
            YUnknownPointer<SessionConfig> config;
            const std::string number = std::to_string(i);
            const std::u16string name = prefix + std::u16string(number.begin(), number.end());
            config.Attach(new SessionConfig(ToYUnicodeString(name), nullptr));
            config->Set(opt::Rows, 30 + i);
            window.SaveSessionConfig(config.Get());
        }
    };
    std::thread first(saveAll, u"Left");
    std::thread second(saveAll, u"Right");
    first.join();
    second.join();
    SessionDatabase database;
    for (const char16_t* prefix : {u"Left", u"Right"}) {
        for (int i = 0; i < kPerWindow; ++i) {
            const std::string number = std::to_string(i);
            const std::u16string name = prefix + std::u16string(number.begin(), number.end());
            YUnknownPointer<ISessionConfig> stored;
            stored.Attach(database.Lookup(ToYUnicodeString(name)));
            ASSERT_TRUE(stored.IsValid()) << DocUtf8(name);
            EXPECT_EQ(dynamic_cast<SessionConfig*>(stored.Get())->Get(opt::Rows), 30 + i);
        }
    }
    YStringArray names;
    database.GetSessionList(YUnicodeString(), names);
    EXPECT_EQ(names.GetSize(), 2 * kPerWindow);
}

}  // namespace
