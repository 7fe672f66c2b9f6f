// The registry shared between processes and threads: writers of one hive never lose each
// other's values, readers see the newest saved copy, and a save cut short leaves the hive
// whole.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include "platform/registry/tests/registry_fixture.h"
#include "platform/tests/forked_child.h"

namespace platform {
namespace {

using RegistryProcessesTest = RegistryTest;

// Runs each function in its own forked child, all released at once, and returns their
// exit statuses (-1 for a child that failed or hung past the time limit).
std::vector<int> RunChildrenTogether(const std::vector<std::function<int()>>& functions) {
    int start[2];
    if (pipe(start) != 0) {
        return std::vector<int>(functions.size(), -1);
    }
    std::vector<pid_t> children;
    for (const auto& function : functions) {
        const pid_t pid = fork();
        if (pid == 0) {
            close(start[1]);
            char byte = 0;
            while (read(start[0], &byte, 1) < 0 && errno == EINTR) {
            }
            _exit(function());
        }
        children.push_back(pid);
    }
    close(start[0]);
    close(start[1]);  // releases every child
    std::vector<int> statuses;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (const pid_t pid : children) {
        int status = 0;
        if (pid < 0) {
            statuses.push_back(-1);
            continue;
        }
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                status = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        statuses.push_back(status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    return statuses;
}

std::u16string ValueName(char16_t prefix, int index) {
    std::u16string name(1, prefix);
    for (const char digit : std::to_string(1000 + index)) {
        name += static_cast<char16_t>(digit);
    }
    return name;
}

// Each save flushes the hive to disk, so a few dozen saves each keep both writers busy
// long enough to interleave.
TEST_F(RegistryProcessesTest, TwoWritersOfOneHiveLoseNothing) {
    constexpr int kValuesEach = 30;
    HKEY reader = Create(HKEY_CURRENT_USER, u"Shared");
    ASSERT_EQ(SetDword(reader, u"Before", 1), 0);

    auto writer = [](char16_t prefix) {
        return [prefix]() -> int {
            for (int i = 0; i < kValuesEach; ++i) {
                HKEY key = nullptr;
                if (RegCreateKeyExW(HKEY_CURRENT_USER, u"Shared", 0, nullptr, 0, KEY_ALL_ACCESS,
                                    nullptr, &key, nullptr) != 0) {
                    return 1;
                }
                const DWORD number = static_cast<DWORD>(i);
                const std::u16string name = ValueName(prefix, i);
                const LONG result =
                    RegSetValueExW(key, name.c_str(), 0, REG_DWORD,
                                   reinterpret_cast<const BYTE*>(&number), sizeof number);
                RegCloseKey(key);
                if (result != 0) {
                    return 2;
                }
            }
            return 0;
        };
    };
    EXPECT_EQ(RunChildrenTogether({writer(u'A'), writer(u'B')}), (std::vector<int>{0, 0}));

    // The handle opened before sees the newest copy without any reset.
    DWORD values = 0;
    ASSERT_EQ(RegQueryInfoKeyW(reader, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               &values, nullptr, nullptr, nullptr, nullptr),
              0);
    EXPECT_EQ(values, 2u * kValuesEach + 1);
    for (const char16_t prefix : {u'A', u'B'}) {
        for (int i = 0; i < kValuesEach; ++i) {
            const auto number = static_cast<BYTE>(i);
            EXPECT_EQ(Query(reader, ValueName(prefix, i).c_str()),
                      (std::vector<BYTE>{number, 0, 0, 0}));
        }
    }
    RegCloseKey(reader);
}

// Threads of one process share the hive's copy: each opens, writes, reads back and closes
// its own keys while the others do the same.
TEST_F(RegistryProcessesTest, ThreadsOfOneProcessLoseNothing) {
    constexpr int kThreads = 4;
    constexpr int kValuesEach = 10;
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &failures] {
            const char16_t prefix = static_cast<char16_t>(u'A' + t);
            for (int i = 0; i < kValuesEach; ++i) {
                HKEY key = nullptr;
                const std::u16string sub = std::u16string(u"Shared\\") + prefix;
                if (RegCreateKeyExW(HKEY_CURRENT_USER, sub.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                    nullptr, &key, nullptr) != 0) {
                    ++failures[t];
                    continue;
                }
                const std::u16string name = ValueName(prefix, i);
                if (SetDword(key, name.c_str(), static_cast<DWORD>(i)) != 0 ||
                    Query(key, name.c_str()) != std::vector<BYTE>{static_cast<BYTE>(i), 0, 0, 0}) {
                    ++failures[t];
                }
                RegCloseKey(key);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
    for (int t = 0; t < kThreads; ++t) {
        const std::u16string sub = std::u16string(u"Shared\\") + static_cast<char16_t>(u'A' + t);
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, sub.c_str(), 0, KEY_READ, &key), 0);
        DWORD values = 0;
        EXPECT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   &values, nullptr, nullptr, nullptr, nullptr),
                  0);
        EXPECT_EQ(values, static_cast<DWORD>(kValuesEach));
        RegCloseKey(key);
    }
}

TEST_F(RegistryProcessesTest, SaveCutShortLeavesTheHiveWhole) {
    HKEY key = Create(HKEY_CURRENT_USER, u"Kept");
    ASSERT_EQ(SetDword(key, u"Old", 1), 0);
    RegCloseKey(key);
    const std::string before = ReadHiveFile(HKEY_CURRENT_USER);
    const std::string folder = GetHiveFolderForTesting(HKEY_CURRENT_USER);

    // The child may write files only a little larger than the hive: the save of a large
    // value stops part-way, as on a full disk.
    const int status = RunInChild([&]() -> int {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{before.size() + 64, before.size() + 64};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            return 10;
        }
        HKEY child = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Kept", 0, KEY_ALL_ACCESS, &child) != 0) {
            return 11;
        }
        const std::vector<BYTE> large(4096, 0xAB);
        if (SetBytes(child, u"Large", REG_BINARY, large) == 0) {
            return 12;
        }
        // What was not saved is not seen either; what was saved still is.
        LONG error = 0;
        Query(child, u"Large", nullptr, &error);
        if (error != static_cast<LONG>(ERROR_FILE_NOT_FOUND)) {
            return 13;
        }
        return Query(child, u"Old") == std::vector<BYTE>{1, 0, 0, 0} ? 0 : 14;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadHiveFile(HKEY_CURRENT_USER), before);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "hive.txt" || name == "hive.lock") << name;
    }
}

// A process that dies in the middle of a save leaves its temporary file behind; the hive
// stays whole, and the next save (which holds the lock) removes the leftover and nothing
// else.
TEST_F(RegistryProcessesTest, SaveOfADeadProcessLeavesNothingBehind) {
    HKEY key = Create(HKEY_CURRENT_USER, u"Kept");
    ASSERT_EQ(SetDword(key, u"Old", 1), 0);
    const std::string before = ReadHiveFile(HKEY_CURRENT_USER);
    const std::string folder = GetHiveFolderForTesting(HKEY_CURRENT_USER);

    // Writing past the file-size limit kills the child (SIGXFSZ) inside its save.
    const int status = RunInChild([&]() -> int {
        const rlimit noCore{0, 0};
        const rlimit limit{before.size() + 64, before.size() + 64};
        if (setrlimit(RLIMIT_CORE, &noCore) != 0 || setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            return 10;
        }
        SetBytes(key, u"Large", REG_BINARY, std::vector<BYTE>(4096, 0xAB));
        return 11;
    });
    EXPECT_EQ(status, -1) << "the child was not killed while saving";
    EXPECT_EQ(ReadHiveFile(HKEY_CURRENT_USER), before);
    auto names = [&folder] {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            found.insert(entry.path().filename().string());
        }
        return found;
    };
    const std::set<std::string> afterCrash = names();
    ASSERT_EQ(afterCrash.size(), 3u);  // the hive, its lock file, the leftover

    // Files that only look like one are not touched.
    for (const char* other : {"hive.txt.12345", "hive.txt.1234567", "hive.txt.ab-def", "notes"}) {
        std::ofstream(folder + "/" + other) << "keep";
    }
    ASSERT_EQ(SetDword(key, u"New", 2), 0);
    EXPECT_EQ(names(), (std::set<std::string>{"hive.txt", "hive.lock", "hive.txt.12345",
                                              "hive.txt.1234567", "hive.txt.ab-def", "notes"}));
    EXPECT_EQ(Query(key, u"Old"), (std::vector<BYTE>{1, 0, 0, 0}));
    RegCloseKey(key);
}

}  // namespace
}  // namespace platform
