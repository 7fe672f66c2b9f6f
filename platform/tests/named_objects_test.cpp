// Named objects of the user: the runtime folder, name escaping, refusal of objects that are
// not the user's own, and named mutexes across processes.
#include "platform/named_objects.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>
#include <utility>

#include "platform/errors.h"
#include "platform/file_mapping.h"
#include "platform/runtime_folder.h"
#include "platform/synch.h"
#include "platform/tests/forked_child.h"
#include "platform/tests/private_runtime_folder.h"

namespace platform {
namespace {

// Tests named objects against real files: where their folder is, how a name becomes a file name,
// which files are refused, and how mutexes behave between handles, threads and processes.
// RuntimeFolderTest points TMPDIR at a throwaway folder, so that the fallback used when the
// runtime directory is unsuitable can be planted and inspected. NamedObjectTest works in a private
// runtime folder and puts files there directly, past the API, before calling the create and open
// functions. The environment is shared by the whole process, so TMPDIR is put back after each
// test.
class RuntimeFolderTest : public ::testing::Test {
protected:
    RuntimeFolderTest() {
        if (const char* old = std::getenv("TMPDIR")) {
            // Copied at once, because the setenv below may invalidate the pointer that getenv
            // returned.
            savedTemp_ = old;
        }
        char pattern[] = "/tmp/ondrel-temp-test-XXXXXX";
        temp_ = mkdtemp(pattern);
        setenv("TMPDIR", temp_.c_str(), 1);
        // The path expected of the fallback: a folder in TMPDIR named after the effective user id.
        fallback_ = temp_ + "/ondrel-" + std::to_string(geteuid());
    }
    ~RuntimeFolderTest() override {
        // An empty saved value is treated as a variable that was not set, so it is removed instead
        // of being set to nothing.
        if (savedTemp_.empty()) {
            unsetenv("TMPDIR");
        } else {
            setenv("TMPDIR", savedTemp_.c_str(), 1);
        }
        std::error_code ignored;
        std::filesystem::remove_all(temp_, ignored);
    }

    PrivateRuntimeFolder runtime_;
    std::string temp_;
    std::string savedTemp_;
    std::string fallback_;
};

TEST_F(RuntimeFolderTest, UsesThePrivateRuntimeDirectory) {
    std::string folder;
    ASSERT_TRUE(GetRuntimeFolder(&folder));
    EXPECT_EQ(folder, runtime_.Objects());
    struct stat info {};
    // lstat does not follow links, so this looks at the folder's own entry. The mask 07777
    // includes the set-id and sticky bits, so exactly 0700 is required.
    ASSERT_EQ(lstat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
}

TEST_F(RuntimeFolderTest, FallsBackWhenTheRuntimeDirectoryIsNotPrivate) {
    // The steps build on each other: the root keeps mode 0755 while the variable is first removed
    // and then set to a relative path. The fallback made in the first round is still there in the
    // next two and has to be accepted again.
    for (const char* value : {"0755", "unset", "relative"}) {
        SCOPED_TRACE(value);
        if (std::string(value) == "0755") {
            chmod(runtime_.Root().c_str(), 0755);
        } else if (std::string(value) == "unset") {
            unsetenv("XDG_RUNTIME_DIR");
        } else {
            setenv("XDG_RUNTIME_DIR", "relative/folder", 1);
        }
        std::string folder;
        ASSERT_TRUE(GetRuntimeFolder(&folder));
        EXPECT_EQ(folder, fallback_);
        struct stat info {};
        ASSERT_EQ(lstat(folder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0700u);
        EXPECT_EQ(info.st_uid, geteuid());
    }
}

TEST_F(RuntimeFolderTest, RefusesAFolderThatIsNotPrivate) {
    chmod(runtime_.Root().c_str(), 0755);  // forces the fallback
    // The target is itself a private folder, so the link case can be refused only for being a
    // link.
    const std::string target = temp_ + "/elsewhere";
    ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
    struct Case {
        const char* what;
        std::function<void()> plant;
    };
    // mkdir and open reduce the mode by the umask, so chmod then sets the exact one. Mode 0701
    // shows that a single permission for others is enough to refuse, and the file has the private
    // mode 0600, so that only its type is wrong.
    const Case cases[] = {
        {"mode 0755", [&] { mkdir(fallback_.c_str(), 0755), chmod(fallback_.c_str(), 0755); }},
        {"mode 0701", [&] { mkdir(fallback_.c_str(), 0701), chmod(fallback_.c_str(), 0701); }},
        {"a link", [&] { symlink(target.c_str(), fallback_.c_str()); }},
        {"a file", [&] { close(open(fallback_.c_str(), O_CREAT | O_WRONLY, 0600)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        // Clears what the previous case planted, of whatever type; for a link this removes the
        // link and not its target.
        std::filesystem::remove_all(fallback_, ignored);
        c.plant();
        std::string folder;
        EXPECT_FALSE(GetRuntimeFolder(&folder));
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
        // Nothing named can be made there.
        EXPECT_EQ(CreateMutexW(nullptr, FALSE, u"Refused"), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    }
}

// Whoever may rename entries of the fallback's parent could swap the checked folder for
// one of their own; a sticky parent such as /tmp keeps them from it.
TEST_F(RuntimeFolderTest, ParentMustKeepOthersFromSwappingTheFolder) {
    chmod(runtime_.Root().c_str(), 0755);  // forces the fallback
    const std::string parent = temp_ + "/shared";
    // Moves the fallback one level down, so that its parent can be given different modes and
    // owners without touching temp_.
    setenv("TMPDIR", parent.c_str(), 1);
    const std::string folder = parent + "/ondrel-" + std::to_string(geteuid());
    struct Case {
        const char* what;
        mode_t mode;
        uid_t owner;
        bool accepted;
    };
    const Case cases[] = {
        {"world-writable", 0777, geteuid(), false},
        {"group-writable", 0775, geteuid(), false},
        {"sticky but another user's", 01777, 12345, false},
        {"sticky, like /tmp", 01777, geteuid(), true},
        {"writable by its owner only", 0755, geteuid(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        // Starts each case without the parent, so a folder accepted in one case cannot be mistaken
        // for one made in the next.
        std::filesystem::remove_all(parent, ignored);
        ASSERT_EQ(mkdir(parent.c_str(), 0700), 0);
        // A separate chmod, because mkdir would apply the umask and could drop the group and world
        // write bits under test.
        ASSERT_EQ(chmod(parent.c_str(), c.mode), 0);
        // chown is tried only when the case asks for another owner; if it fails the case is
        // skipped and the others still run.
        if (c.owner != geteuid() && chown(parent.c_str(), c.owner, c.owner) != 0) {
            continue;  // only root may give a folder away
        }
        std::string found;
        EXPECT_EQ(GetRuntimeFolder(&found), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(found, folder);
        } else {
            EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
            // The refusal has to come before anything is created in the unsuitable parent.
            EXPECT_FALSE(std::filesystem::exists(folder));
        }
    }
}

TEST(NamedObjectFileNameTest, EscapesEverythingButPlainCharacters) {
    struct Case {
        const char16_t* name;
        const char* fileName;
    };
    // Each UTF-16 unit that is not plain becomes a percent sign and four hexadecimal digits, so
    // U+1F600 gives two escapes, %D83D%DE00. The percent sign is escaped too, which keeps "a%b"
    // apart from an escape. Dots stay, but slashes do not, so a name like "../../etc/passwd"
    // remains a single file name.
    const Case cases[] = {
        {u"App-1_x.y", "mutex.App-1_x.y"},
        {u"Local\\App", "mutex.Local%005CApp"},
        {u"../../etc/passwd", "mutex...%002F..%002Fetc%002Fpasswd"},
        {u"a%b", "mutex.a%0025b"},
        {u"\u00e9 \U0001F600", "mutex.%00E9%0020%D83D%DE00"},
    };
    for (const Case& c : cases) {
        std::string fileName;
        DWORD error = 0;
        ASSERT_TRUE(NamedObjectFileName("mutex", c.name, &fileName, &error));
        EXPECT_EQ(fileName, c.fileName);
    }
    // The limit applies to the escaped name: 100 slashes become 500 characters, 506 with "mutex."
    // in front, above the 255 bytes Linux file systems commonly allow, though the unescaped name
    // would fit.
    const std::u16string tooLong(100, u'/');
    std::string fileName;
    DWORD error = 0;
    EXPECT_FALSE(NamedObjectFileName("mutex", tooLong.c_str(), &fileName, &error));
    EXPECT_EQ(error, ERROR_FILENAME_EXCED_RANGE);
}

class NamedObjectTest : public ::testing::Test {
protected:
    // Asks for the folder first, so that it exists when a test plants a file before creating any
    // object.
    NamedObjectTest() {
        std::string folder;
        EXPECT_TRUE(GetRuntimeFolder(&folder));
    }

    std::string PathOf(const char* fileName) const { return runtime_.Objects() + "/" + fileName; }

    // Plants a file of the user's with the given mode.
    void Plant(const char* fileName, mode_t mode, off_t size = 0) const {
        // O_EXCL makes planting fail if the file is still there, so a test can also use it to show
        // that a file has been removed.
        const int fd = open(PathOf(fileName).c_str(), O_CREAT | O_EXCL | O_WRONLY, mode);
        ASSERT_GE(fd, 0);
        // Sets the exact mode, which open may have reduced by the umask.
        fchmod(fd, mode);
        if (size > 0) {
            // Growing the file fills it with zeros, so recognisable bytes are put at the start; a
            // mapping that kept the old content would show them.
            ASSERT_EQ(ftruncate(fd, size), 0);
            ASSERT_EQ(pwrite(fd, "garbage", 7, 0), 7);
        }
        close(fd);
    }

    PrivateRuntimeFolder runtime_;
};

TEST_F(NamedObjectTest, RefusesObjectsThatAreNotTheUsersOwn) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> plant;
    };
    // A regular file of the user's own with mode 0600, so that a link to it is refused for being a
    // link and not for what it points to.
    const std::string target = runtime_.Root() + "/target";
    close(open(target.c_str(), O_CREAT | O_WRONLY, 0600));
    chmod(target.c_str(), 0600);
    const Case cases[] = {
        {"mode 0644",
         [](const std::string& path) {
             close(open(path.c_str(), O_CREAT | O_WRONLY, 0644));
             chmod(path.c_str(), 0644);
         }},
        {"mode 0660",
         [](const std::string& path) {
             close(open(path.c_str(), O_CREAT | O_WRONLY, 0660));
             chmod(path.c_str(), 0660);
         }},
        {"a link", [&](const std::string& path) { symlink(target.c_str(), path.c_str()); }},
        {"a folder", [](const std::string& path) { mkdir(path.c_str(), 0700); }},
        {"a pipe", [](const std::string& path) { mkfifo(path.c_str(), 0600); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Mutexes and mappings have files of their own, told apart by prefix, so the object is
        // planted once for each kind.
        c.plant(PathOf("mutex.Planted"));
        c.plant(PathOf("mapping.Planted"));
        EXPECT_EQ(CreateMutexW(nullptr, FALSE, u"Planted"), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
        // Opening must also report the refusal, not ERROR_FILE_NOT_FOUND, which would suggest that
        // the name is free.
        EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, u"Planted"), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
        EXPECT_EQ(
            CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 100, u"Planted"),
            nullptr);
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
        EXPECT_EQ(OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, u"Planted"), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
        std::error_code ignored;
        // remove_all copes with each planted type, the folder included, and leaves the link's
        // target for the next case.
        std::filesystem::remove_all(PathOf("mutex.Planted"), ignored);
        std::filesystem::remove_all(PathOf("mapping.Planted"), ignored);
    }
}

TEST_F(NamedObjectTest, RefusesAnotherUsersObject) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "giving a file to another user needs root";
    }
    // The mode is the accepted one, so the owner is the only reason left to refuse the file.
    Plant("mutex.Foreign", 0600);
    ASSERT_EQ(chown(PathOf("mutex.Foreign").c_str(), 65534, 65534), 0);
    EXPECT_EQ(CreateMutexW(nullptr, FALSE, u"Foreign"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(NamedObjectTest, StaleObjectsAreReplaced) {
    // Left behind by a process that died: nobody holds them.
    Plant("mutex.Stale", 0600);
    Plant("mapping.Stale", 0600, 4096);
    // Opening counts an object that nobody holds as absent, and removes its file on the way: the
    // next Plant uses O_EXCL and would fail if the file were still there.
    EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, u"Stale"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    Plant("mutex.Stale", 0600);
    HANDLE mutex = CreateMutexW(nullptr, FALSE, u"Stale");
    ASSERT_NE(mutex, nullptr);
    // ERROR_SUCCESS and not ERROR_ALREADY_EXISTS: the caller must see a new mutex, since programs
    // use this difference to tell whether they are the first instance.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE mapping =
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 100, u"Stale");
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    auto* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    // The planted file began with "g"; zero here shows that the new mapping did not take over the
    // old content.
    EXPECT_EQ(view[0], 0);
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    CloseHandle(mutex);
}

TEST_F(NamedObjectTest, AHolderStoppedWhileRemovingTheObjectIsNotWaitedForever) {
    // The last holder of "Removed" took the write lock to remove it, and stopped there.
    Plant("mutex.Removed", 0600);
    const int remover = open(PathOf("mutex.Removed").c_str(), O_RDWR);
    ASSERT_GE(remover, 0);
    // The remover and the opener are in one process, so the test relies on locks that belong to
    // the open file; record locks owned by the process would not conflict with each other.
    ASSERT_TRUE(LockObjectByte(remover, 0, F_WRLCK, false));
    std::promise<std::pair<HANDLE, DWORD>> opened;
    std::thread opener([&] {
        HANDLE mutex = CreateMutexW(nullptr, FALSE, u"Removed");
        // The last error belongs to the calling thread, so it has to be read here and passed on
        // together with the handle.
        opened.set_value({mutex, GetLastError()});
    });
    std::future<std::pair<HANDLE, DWORD>> result = opened.get_future();
    // The result is only noted, not asserted yet: leaving the test before the join would destroy a
    // running thread and end the whole program.
    const bool ended = result.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    close(remover);  // lets an opener that still waits go on
    opener.join();
    ASSERT_TRUE(ended);
    const auto [mutex, error] = result.get();
    EXPECT_EQ(mutex, nullptr);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_BUSY));
    // Once it is gone the name can be made again.
    HANDLE again = CreateMutexW(nullptr, FALSE, u"Removed");
    // Closing the remover's descriptor dropped its lock, so the file is now merely a stale one and
    // can be replaced.
    EXPECT_NE(again, nullptr);
    CloseHandle(again);
}

TEST_F(NamedObjectTest, NamedMutexIsOneObjectPerProcess) {
    HANDLE first = CreateMutexW(nullptr, FALSE, u"Shared");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE second = CreateMutexW(nullptr, TRUE, u"Shared");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // The initial-owner flag of an existing mutex is ignored.
    EXPECT_FALSE(ReleaseMutex(second));
    EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
    // Ownership taken through one handle is recursive through the other.
    ASSERT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0);
    // Both handles lead to one mutex with one count: the owner's second wait succeeds at once, and
    // two releases are needed below, through either handle.
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);
    DWORD otherResult = 0;
    // Ownership belongs to the thread and not to the handle, so another thread waiting on the same
    // handle times out.
    std::thread other([&] { otherResult = WaitForSingleObject(second, 0); });
    other.join();
    EXPECT_EQ(otherResult, WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(second));
    EXPECT_TRUE(ReleaseMutex(first));
    CloseHandle(first);
    // One handle is closed but `second` is still open, so the name still exists. Only after all
    // three are closed is it gone.
    HANDLE opened = OpenMutexW(SYNCHRONIZE, FALSE, u"Shared");
    EXPECT_NE(opened, nullptr);
    CloseHandle(opened);
    CloseHandle(second);
    // The last handle took the name with it.
    EXPECT_EQ(OpenMutexW(SYNCHRONIZE, FALSE, u"Shared"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(std::filesystem::exists(PathOf("mutex.Shared")));
}

TEST_F(NamedObjectTest, NamedMutexExcludesAnotherProcess) {
    HANDLE mutex = CreateMutexW(nullptr, TRUE, u"Single");
    ASSERT_NE(mutex, nullptr);
    ASSERT_EQ(GetLastError(), ERROR_SUCCESS);
    struct stat info {};
    ASSERT_EQ(stat(PathOf("mutex.Single").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    // Held here: another process cannot take it.
    EXPECT_EQ(RunInChild([] {
                  // The child's result is 0 when all went as expected, 10 when it could not get
                  // the mutex object as expected and 1 when the wait ended differently, so a
                  // failure shows which step went wrong.
                  HANDLE other = OpenMutexW(SYNCHRONIZE, FALSE, u"Single");
                  if (other == nullptr) {
                      return 10;
                  }
                  return WaitForSingleObject(other, 30) == WAIT_TIMEOUT ? 0 : 1;
              }),
              0);
    ASSERT_TRUE(ReleaseMutex(mutex));
    // Released: the other process takes it, and gives it back.
    EXPECT_EQ(RunInChild([] {
                  HANDLE other = CreateMutexW(nullptr, FALSE, u"Single");
                  // The parent still has its handle open, so creating has to find the existing
                  // mutex; a new one would prove nothing about sharing.
                  if (other == nullptr || GetLastError() != ERROR_ALREADY_EXISTS) {
                      return 10;
                  }
                  const DWORD result = WaitForSingleObject(other, 5000);
                  ReleaseMutex(other);
                  return result == WAIT_OBJECT_0 ? 0 : 1;
              }),
              0);
    // With a timeout of zero this succeeds only if the child has really given the mutex back, and
    // the plain result shows that its exit after a release does not count as abandoning.
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    ASSERT_TRUE(ReleaseMutex(mutex));
    // A process that dies holding it abandons it.
    EXPECT_EQ(RunInChild([] {
                  // The child ends without ReleaseMutex on purpose; the parent's next wait has to
                  // notice that.
                  HANDLE other = OpenMutexW(SYNCHRONIZE, FALSE, u"Single");
                  return other != nullptr && WaitForSingleObject(other, 5000) == WAIT_OBJECT_0 ? 0
                                                                                               : 1;
              }),
              0);
    EXPECT_EQ(WaitForSingleObject(mutex, 5000), WAIT_ABANDONED);
    // An abandoned wait still makes the caller the owner, so it must release like any other.
    ASSERT_TRUE(ReleaseMutex(mutex));
    // Abandonment is reported once: after a normal release the next wait gives the plain result
    // again.
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    ASSERT_TRUE(ReleaseMutex(mutex));
    CloseHandle(mutex);
}

}  // namespace
}  // namespace platform
