// The files and folders that hold the user's own data (the registry's root, hive folders
// and hive files, the machine SID's folder and file, the files CreateFileW opens): a FIFO
// planted at a name never holds the program, and what another user could have planted or
// could change is refused.
#include "platform/trusted_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "platform/accounts.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/registry/tests/registry_fixture.h"
#include "platform/tests/forked_child.h"
#include "platform/text.h"

namespace platform {
namespace {

// A registry and an accounts folder of the test's own, each used once so that every
// folder and file exists.
class UserData : public PrivateRegistry {
public:
    UserData() : accounts_(own_.Path() + "/accounts") {
        HKEY key = nullptr;
        RegCreateKeyExW(HKEY_CURRENT_USER, u"Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr);
        const DWORD number = 42;
        RegSetValueExW(key, u"Value", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4);
        RegCloseKey(key);
        SetAccountsFolderForTesting(accounts_.c_str());
        SidBytes sid;
        GetMachineSid(sid);
    }
    ~UserData() { SetAccountsFolderForTesting(nullptr); }

    std::string HiveFolder() const { return GetHiveFolderForTesting(HKEY_CURRENT_USER); }
    const std::string& Accounts() const { return accounts_; }
    std::string Other(const std::string& name) const { return own_.Path() + "/" + name; }

    // The registry's answer to reading the key, and to writing a value of the hive's root.
    static LONG ReadKey() {
        HKEY key = nullptr;
        const LONG result = RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &key);
        RegCloseKey(key);
        return result;
    }
    static LONG WriteValue() {
        const DWORD number = 7;
        return RegSetValueExW(HKEY_CURRENT_USER, u"Other", 0, REG_DWORD,
                              reinterpret_cast<const BYTE*>(&number), 4);
    }
    // Whether the machine SID is refused as not safe, read afresh from its folder.
    bool MachineSidRefused() const {
        SetAccountsFolderForTesting(accounts_.c_str());
        SidBytes sid;
        return !GetMachineSid(sid) && GetLastError() == ERROR_ACCESS_DENIED;
    }

private:
    TempFolder own_;
    std::string accounts_;
};

// Puts a FIFO in place of whatever is at the path.
bool PlantFifo(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return mkfifo(path.c_str(), 0600) == 0;
}

// Whether CreateFileW refuses the path with ERROR_ACCESS_DENIED.
bool OpenRefused(const std::string& path, DWORD access, DWORD disposition) {
    const HANDLE handle =
        CreateFileW(ToUtf16(path, CP_UTF8).c_str(), access, 0, nullptr, disposition, 0, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return false;
    }
    return GetLastError() == ERROR_ACCESS_DENIED;
}

// Each call runs in a child bounded in time: before the names were opened without
// blocking, a FIFO held the open until a writer came, that is for ever.
TEST(TrustedFiles, FifoAtAFileNameIsRefusedAtOnce) {
    struct Case {
        const char* what;
        std::function<std::string(const UserData&)> name;
        std::function<bool(const UserData&)> refused;
    };
    const Case cases[] = {
        {"hive file", [](const UserData& data) { return data.HiveFolder() + "/hive.txt"; },
         [](const UserData&) {
             return UserData::ReadKey() == ERROR_ACCESS_DENIED &&
                    UserData::WriteValue() == ERROR_ACCESS_DENIED;
         }},
        // A reader goes without a lock it cannot use; a writer needs it.
        {"hive lock file", [](const UserData& data) { return data.HiveFolder() + "/hive.lock"; },
         [](const UserData&) {
             return UserData::ReadKey() == ERROR_SUCCESS &&
                    UserData::WriteValue() == ERROR_ACCESS_DENIED;
         }},
        {"file opened by CreateFileW", [](const UserData& data) { return data.Other("values"); },
         [](const UserData& data) {
             return OpenRefused(data.Other("values"), GENERIC_READ, OPEN_EXISTING) &&
                    OpenRefused(data.Other("values"), GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS) &&
                    OpenRefused(data.Other("values"), GENERIC_WRITE, CREATE_ALWAYS);
         }},
        {"machine-SID file", [](const UserData& data) { return data.Accounts() + "/machine-sid"; },
         [](const UserData& data) { return data.MachineSidRefused(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserData data;
        ASSERT_TRUE(PlantFifo(c.name(data)));
        EXPECT_EQ(RunInChild([&] { return c.refused(data) ? 0 : 1; }), 0);
    }
}

TEST(TrustedFiles, DevicesStillOpenAndBlock) {
    const HANDLE null =
        CreateFileW(u"/dev/null", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(null, INVALID_HANDLE_VALUE);
    const int descriptor = LookupHandle(null)->NativeDescriptor();
    EXPECT_EQ(fcntl(descriptor, F_GETFL) & O_NONBLOCK, 0);
    CloseHandle(null);
}

// Each folder or file of the user's data, made unsafe in each way, is refused: the
// registry's calls fail with ERROR_ACCESS_DENIED and write nothing, the machine SID is not
// read.
TEST(TrustedFiles, UnsafeFoldersAndFilesAreRefused) {
    struct Target {
        const char* what;
        std::function<std::string(const UserData&)> path;
        bool registry;
    };
    const Target targets[] = {
        {"registry root", [](const UserData& data) { return data.Root(); }, true},
        {"hive folder", [](const UserData& data) { return data.HiveFolder(); }, true},
        {"hive file", [](const UserData& data) { return data.HiveFile(HKEY_CURRENT_USER); }, true},
        {"machine-SID folder", [](const UserData& data) { return data.Accounts(); }, false},
    };
    struct State {
        const char* what;
        std::function<bool(const std::string& path)> make;
    };
    const State states[] = {
        {"another user's",
         [](const std::string& path) { return chown(path.c_str(), 12345, 12345) == 0; }},
        {"group-writable", [](const std::string& path) { return chmod(path.c_str(), 0720) == 0; }},
        {"world-writable", [](const std::string& path) { return chmod(path.c_str(), 0702) == 0; }},
        // The link leads to the very folder or file, which is safe itself.
        {"a link",
         [](const std::string& path) {
             const std::string real = path + ".real";
             return rename(path.c_str(), real.c_str()) == 0 &&
                    symlink(real.c_str(), path.c_str()) == 0;
         }},
    };
    bool ownerSkipped = false;
    for (const Target& target : targets) {
        for (const State& state : states) {
            SCOPED_TRACE(std::string(target.what) + ", " + state.what);
            UserData data;
            ASSERT_EQ(UserData::ReadKey(), ERROR_SUCCESS);
            const std::string hive = data.ReadHiveFile(HKEY_CURRENT_USER);
            if (!state.make(target.path(data))) {
                // Only root may give a file away.
                ASSERT_EQ(errno, EPERM) << std::strerror(errno);
                ownerSkipped = true;
                continue;
            }
            if (target.registry) {
                EXPECT_EQ(UserData::ReadKey(), ERROR_ACCESS_DENIED);
                EXPECT_EQ(UserData::WriteValue(), ERROR_ACCESS_DENIED);
                EXPECT_EQ(data.ReadHiveFile(HKEY_CURRENT_USER), hive);
            } else {
                EXPECT_TRUE(data.MachineSidRefused());
            }
        }
    }
    if (ownerSkipped) {
        GTEST_SKIP() << "files of another user cannot be made without root";
    }
}

// A hive file that is a link was replaced by a plain file on the next save, so the link's
// target no longer followed the hive. It is refused instead, and both are left alone.
TEST(TrustedFiles, SymlinkedHiveIsRefusedNotReplaced) {
    UserData data;
    const std::string file = data.HiveFile(HKEY_CURRENT_USER);
    const std::string target = data.Other("hive-target.txt");
    ASSERT_EQ(rename(file.c_str(), target.c_str()), 0);
    ASSERT_EQ(symlink(target.c_str(), file.c_str()), 0);
    const std::string saved = data.ReadHiveFile(HKEY_CURRENT_USER);
    EXPECT_EQ(UserData::WriteValue(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(UserData::ReadKey(), ERROR_ACCESS_DENIED);
    struct stat status {};
    ASSERT_EQ(lstat(file.c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_EQ(data.ReadHiveFile(HKEY_CURRENT_USER), saved);
}

}  // namespace
}  // namespace platform
