// Tests of the user and computer names, the application-data folder, the standard handles
// and private files.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/accounts.h"
#include "platform/console.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/private_file.h"
#include "platform/shell_folders.h"
#include "platform/system_names.h"
#include "platform/tests/scoped_environment.h"
#include "platform/tests/temp_folder.h"
#include "platform/text.h"

namespace platform {
namespace {

// Compares the Windows-style calls with what the running system says: the account database, the
// environment, file modes and file contents. Calls that fill a buffer are first made with a null
// buffer to learn the size and then repeated with room for the text. Environment variables and
// temporary folders are held by scoped objects, and the standard error handle is put back by hand,
// so one test does not disturb the next.
TEST(GetUserNameW, AsksForTheSizeThenGivesTheName) {
    DWORD size = 0;
    ASSERT_FALSE(GetUserNameW(nullptr, &size));
    ASSERT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    std::u16string name(size, u'\0');
    ASSERT_TRUE(GetUserNameW(name.data(), &size));
    EXPECT_EQ(size, name.size());  // with the terminator
    name.resize(size - 1);
    AccountInfo account;
    ASSERT_TRUE(LookupAccountByName(name, account));
    EXPECT_EQ(account.sid, CurrentUserSid());
}

TEST(GetComputerNameExW, TheFullyQualifiedNameExtendsTheHostName) {
    DWORD size = 0;
    // The sizing call fails with ERROR_MORE_DATA here, where GetUserNameW gives
    // ERROR_INSUFFICIENT_BUFFER.
    ASSERT_FALSE(GetComputerNameExW(ComputerNameDnsFullyQualified, nullptr, &size));
    ASSERT_EQ(GetLastError(), ERROR_MORE_DATA);
    std::u16string full(size, u'\0');
    ASSERT_TRUE(GetComputerNameExW(ComputerNameDnsFullyQualified, full.data(), &size));
    // After success the size leaves out the terminator, unlike that of GetUserNameW, so the string
    // is cut to it without subtracting one.
    full.resize(size);
    // Room is given up front, so no sizing call is needed; the call replaces the capacity with the
    // name's length.
    DWORD hostSize = 256;
    std::u16string host(hostSize, u'\0');
    ASSERT_TRUE(GetComputerNameExW(ComputerNameDnsHostname, host.data(), &hostSize));
    host.resize(hostSize);
    ASSERT_FALSE(host.empty());
    EXPECT_EQ(CompareNoCase(std::u16string_view(full).substr(0, host.size()), host), 0);
    // The full name is either the host name alone or goes on with a dot: for host "box", both
    // "box" and "box.example" pass, but "boxer" does not.
    EXPECT_TRUE(full.size() == host.size() || full[host.size()] == u'.');
    EXPECT_FALSE(GetComputerNameExW(static_cast<COMPUTER_NAME_FORMAT>(99), full.data(), &size));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(SHGetFolderPathW, TheApplicationDataFolderIsTheXdgConfigFolder) {
    std::u16string path;
    {
        ScopedEnvironment config("XDG_CONFIG_HOME", "/srv/config");
        EXPECT_EQ(SHGetFolderPathW(CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
        EXPECT_EQ(path, u"/srv/config");
    }
    {
        // A relative setting is not valid and is ignored.
        ScopedEnvironment config("XDG_CONFIG_HOME", "relative");
        // Counts only because the relative setting above is passed over. The folder need not
        // exist, as the call below does not ask for it to be created.
        ScopedEnvironment home("HOME", "/home/someone");
        EXPECT_EQ(SHGetFolderPathW(CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
        EXPECT_EQ(path, u"/home/someone/.config");
    }
    // A folder identifier other than the application-data one is refused.
    EXPECT_EQ(SHGetFolderPathW(0x0005, nullptr, SHGFP_TYPE_CURRENT, path), E_INVALIDARG);
    TempFolder temp;
    // Names a folder that does not exist yet, so the create flag below has to make it.
    ScopedEnvironment config("XDG_CONFIG_HOME", temp.Path() + "/made");
    EXPECT_EQ(SHGetFolderPathW(CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, path), S_OK);
    struct stat status {};
    ASSERT_EQ(stat((temp.Path() + "/made").c_str(), &status), 0);
    // The mask keeps the permission bits only; the new folder must be open to its owner and nobody
    // else.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST(XdgBaseFolders, TheVariableWhenAbsoluteElseBelowTheHomeFolder) {
    const passwd* account = getpwuid(geteuid());
    ASSERT_NE(account, nullptr);
    // Copied at once, because getpwuid returns storage that a later account lookup may overwrite.
    const std::string accountHome = account->pw_dir;
    // The root row guards the joining of paths: a home of "/" must give "/.config" and not
    // "//.config".
    const struct {
        const char* name;
        const char* variable;  // the value of both XDG variables
        const char* home;
        std::string data;
        std::string config;
    } cases[] = {
        {"absolute", "/srv/xdg", "/home/someone", "/srv/xdg", "/srv/xdg"},
        {"relativeIgnored", "relative", "/home/someone", "/home/someone/.local/share",
         "/home/someone/.config"},
        {"homeIsTheRoot", "relative", "/", "/.local/share", "/.config"},
        // Without a usable $HOME the account's home folder counts.
        {"homeRelative", "relative", "relative", accountHome + "/.local/share",
         accountHome + "/.config"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Both variables get the same value, so only the rows that fall back to the home folder
        // can show the data and configuration folders being mixed up.
        const ScopedEnvironment data("XDG_DATA_HOME", entry.variable);
        const ScopedEnvironment config("XDG_CONFIG_HOME", entry.variable);
        const ScopedEnvironment home("HOME", entry.home);
        EXPECT_EQ(XdgDataHome(), entry.data);
        EXPECT_EQ(XdgConfigHome(), entry.config);
    }
}

TEST(StandardHandles, StandardErrorCanPointAtAFile) {
    TempFolder temp;
    const std::u16string path = ToUtf16(temp.Path() + "/stderr.txt", CP_UTF8);
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Kept so that it can be put back; SetStdHandle below replaces it for the whole process.
    const HANDLE original = GetStdHandle(STD_ERROR_HANDLE);
    ASSERT_NE(original, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetStdHandle(STD_ERROR_HANDLE), original);  // made once
    ASSERT_TRUE(SetStdHandle(STD_ERROR_HANDLE, file));
    EXPECT_EQ(GetStdHandle(STD_ERROR_HANDLE), file);
    EXPECT_EQ(GetFileType(file), FILE_TYPE_DISK);
    DWORD written = 0;
    EXPECT_FALSE(WriteConsoleW(file, u"x", 1, &written, nullptr));  // not a terminal
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // Put back before the file is closed, so the standard error never names a closed handle.
    SetStdHandle(STD_ERROR_HANDLE, original);
    CloseHandle(file);

    // A character device that is not a disk file, to tell the two file types apart.
    const HANDLE null = CreateFileW(u"/dev/null", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(null, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileType(null), FILE_TYPE_CHAR);
    CloseHandle(null);
    // A number that names no standard handle gives the invalid value.
    EXPECT_EQ(GetStdHandle(12345), INVALID_HANDLE_VALUE);
}

TEST(CreatePrivateFileW, MakesAnOwnerOnlyFileAndFollowsNoLink) {
    TempFolder temp;
    const std::string native = temp.Path() + "/trace.log";
    // The old text is longer than the new on purpose: writing "new" over "old contents" without
    // emptying the file first would leave "new contents".
    std::ofstream(native) << "old contents";
    // Set outright so that the umask does not decide the starting mode; the call must narrow an
    // existing file from 0644 to 0600.
    chmod(native.c_str(), 0644);
    const std::u16string path = ToUtf16(native, CP_UTF8);
    const HANDLE file = CreatePrivateFileW(path.c_str());
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, "new", 3, &written, nullptr));
    // Closed before the file is read back and its mode checked.
    CloseHandle(file);
    std::ifstream in(native, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
    struct stat status {};
    ASSERT_EQ(stat(native.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // A link planted at the name is refused and its target left alone.
    const std::string target = temp.Path() + "/victim";
    std::ofstream(target) << "keep";
    const std::string link = temp.Path() + "/link.log";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    EXPECT_EQ(CreatePrivateFileW(ToUtf16(link, CP_UTF8).c_str()), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    std::ifstream victim(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "keep");

    // Nor is anything but a regular file taken, and a pipe cannot hold the open.
    const std::string pipe = temp.Path() + "/pipe.log";
    // The pipe has no reader, so an ordinary blocking open for writing would wait here for good;
    // that the call returns at all is part of the test.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(CreatePrivateFileW(ToUtf16(pipe, CP_UTF8).c_str()), INVALID_HANDLE_VALUE);
    ASSERT_EQ(mkdir((temp.Path() + "/folder.log").c_str(), 0700), 0);
    EXPECT_EQ(CreatePrivateFileW(ToUtf16(temp.Path() + "/folder.log", CP_UTF8).c_str()),
              INVALID_HANDLE_VALUE);
}

}  // namespace
}  // namespace platform
