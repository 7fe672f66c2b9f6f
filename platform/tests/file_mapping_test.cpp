// File mappings: named shared memory within and across processes, its lifetime, and
// read-only views of files.
#include "platform/file_mapping.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/errors.h"
#include "platform/tests/forked_child.h"
#include "platform/tests/private_runtime_folder.h"

namespace platform {
namespace {

// Checks memory reached through mapping handles, either shared memory made by CreateShared, which
// passes INVALID_HANDLE_VALUE in place of a file, or the contents of a file. A test makes a
// mapping, maps a view of it, reads, writes or queries through the view, and then releases both.
// View and handle may go in either order, since each keeps the mapping alive alone. For files, a
// descriptor is wrapped in TestFile and registered with InsertHandle, which gives the handle that
// the mapping call needs.
HANDLE CreateShared(DWORD size, const char16_t* name) {
    return CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name);
}

// The caller must have at least `size` bytes mapped; a size of 0 gives true.
bool AllZero(const char* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != 0) {
            return false;
        }
    }
    return true;
}

class FileMappingTest : public ::testing::Test {
protected:
    // A member of the fixture, so it exists before the test body starts and goes after the body
    // ends. The file test also keeps its files in it.
    PrivateRuntimeFolder runtime_;
};

TEST_F(FileMappingTest, NamedMappingIsSharedAndSizedInPages) {
    HANDLE mapping = CreateShared(100, u"Hand-over");
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    // A length of 0 maps everything from the offset to the end of the mapping.
    auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    MEMORY_BASIC_INFORMATION info{};
    ASSERT_EQ(VirtualQuery(view, &info, sizeof info), sizeof info);
    // The 100 bytes asked for are rounded up to one whole page.
    EXPECT_EQ(info.RegionSize, 4096u);
    EXPECT_EQ(info.AllocationBase, view);
    // Offset 5000 lies past the single page of 4096 bytes, so no view holds it and the query
    // returns 0.
    ASSERT_EQ(VirtualQuery(view + 5000, &info, sizeof info), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(AllZero(view, 4096));
    std::memcpy(view, "hello", 6);

    // Creating the name again gives the same memory, not cleared, with its own size.
    HANDLE again = CreateShared(8192, u"Hand-over");
    ASSERT_NE(again, nullptr);
    // The call succeeds and still sets an error code. That code is the only sign that the caller
    // has joined existing memory and must not expect zeros.
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    auto* second = static_cast<char*>(MapViewOfFile(again, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second, "hello");
    ASSERT_EQ(VirtualQuery(second, &info, sizeof info), sizeof info);
    // The 8192 bytes asked for the second time have no effect; the mapping keeps its one page.
    EXPECT_EQ(info.RegionSize, 4096u);
    // The protection comes from the access of this view, not from the mapping, which is
    // read-write.
    EXPECT_EQ(info.Protect, PAGE_READONLY);

    EXPECT_TRUE(UnmapViewOfFile(second));
    EXPECT_FALSE(UnmapViewOfFile(second));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    CloseHandle(again);
    EXPECT_TRUE(UnmapViewOfFile(view));
    CloseHandle(mapping);
}

TEST_F(FileMappingTest, AnotherProcessReadsAndWritesByName) {
    HANDLE mapping = CreateShared(100, u"Command line");
    ASSERT_NE(mapping, nullptr);
    auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    // Ten characters and the terminator, which the child's strcmp relies on.
    std::memcpy(view, "/SSH2 host", 11);
    // The child reports by its return value: 10 for a failed open, 11 for a failed view, 1 for
    // wrong text and 0 for success.
    EXPECT_EQ(RunInChild([] {
                  HANDLE opened = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, u"Command line");
                  if (opened == nullptr) {
                      return 10;
                  }
                  auto* data =
                      static_cast<char*>(MapViewOfFile(opened, FILE_MAP_ALL_ACCESS, 0, 0, 0));
                  if (data == nullptr) {
                      return 11;
                  }
                  const bool same = std::strcmp(data, "/SSH2 host") == 0;
                  // Offset 100 is just past the size asked for but inside the rounded page, and
                  // clear of the parent's 11 bytes.
                  std::memcpy(data + 100, "seen", 5);
                  return same ? 0 : 1;
              }),
              0);
    // The parent reads through the view it mapped before the child ran, so the child's write
    // reached the same memory.
    EXPECT_STREQ(view + 100, "seen");
    UnmapViewOfFile(view);
    CloseHandle(mapping);
}

TEST_F(FileMappingTest, NameLivesWhileAHandleOrViewDoes) {
    EXPECT_EQ(OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, u"Brief"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    HANDLE mapping = CreateShared(10, u"Brief");
    void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
    ASSERT_NE(view, nullptr);
    CloseHandle(mapping);
    // The view keeps the mapping, and its name, alive.
    HANDLE opened = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, u"Brief");
    EXPECT_NE(opened, nullptr);
    CloseHandle(opened);
    // The name goes with the last user. The first handle and `opened` are closed already, so
    // unmapping this view is what ends it.
    UnmapViewOfFile(view);
    EXPECT_EQ(OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, u"Brief"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FileMappingTest, UnnamedAndBadRequests) {
    // 5000 bytes round up to two pages, 8192 bytes.
    HANDLE mapping = CreateShared(5000, nullptr);
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    MEMORY_BASIC_INFORMATION info{};
    // Byte 4097 is in the second page. The base is rounded down to 4096, and the region runs from
    // there to the end: 8192 - 4096 = 4096.
    ASSERT_EQ(VirtualQuery(view + 4097, &info, sizeof info), sizeof info);
    EXPECT_EQ(info.BaseAddress, view + 4096);
    EXPECT_EQ(info.RegionSize, 4096u);
    EXPECT_TRUE(AllZero(view, 8192));
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 100, 0), nullptr);  // not page-aligned
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 9000), nullptr);  // beyond the end
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    UnmapViewOfFile(view);
    CloseHandle(mapping);

    // Shared memory has no file to take a size from, so 0 is refused here, while for a file it
    // means the whole file.
    EXPECT_EQ(CreateShared(0, u"Empty"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READONLY, 0, 10, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// A kernel object over an open file, as the file objects are.
class TestFile : public KernelObject {
public:
    // Takes over the descriptor: the destructor closes it, so the caller must not.
    explicit TestFile(int descriptor) : descriptor_(descriptor) {}
    // Runs when the last shared owner lets go, which can be well after CloseHandle on the file's
    // handle.
    ~TestFile() override { close(descriptor_); }
    int NativeDescriptor() const override { return descriptor_; }

private:
    int descriptor_;
};

TEST_F(FileMappingTest, ReadOnlyViewOfAFile) {
    const std::string path = runtime_.Root() + "/contents.txt";
    const std::string contents = "line one\nline two\n";
    int fd = open(path.c_str(), O_CREAT | O_RDWR, 0600);
    ASSERT_EQ(write(fd, contents.data(), contents.size()), static_cast<ssize_t>(contents.size()));
    close(fd);
    HANDLE file = InsertHandle(std::make_shared<TestFile>(open(path.c_str(), O_RDONLY)));

    HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    CloseHandle(file);  // the mapping keeps its own reference to the file
    // The mapping was made with PAGE_READONLY, and a view may not ask for more than that.
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    auto* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(view, nullptr);
    CloseHandle(mapping);
    // Read with both handles closed, so the view alone keeps the contents reachable. The length of
    // 18 is passed because the file holds no terminator.
    EXPECT_EQ(std::string(view, contents.size()), contents);
    MEMORY_BASIC_INFORMATION info{};
    ASSERT_EQ(VirtualQuery(view, &info, sizeof info), sizeof info);
    EXPECT_EQ(info.RegionSize, 4096u);
    UnmapViewOfFile(view);

    // An empty file and an object without a descriptor cannot be mapped.
    close(open((path + ".empty").c_str(), O_CREAT | O_RDWR, 0600));
    HANDLE empty =
        InsertHandle(std::make_shared<TestFile>(open((path + ".empty").c_str(), O_RDONLY)));
    // Size 0 takes the file's own size, which is 0 too, so this fails just as empty shared memory
    // does.
    EXPECT_EQ(CreateFileMappingW(empty, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    CloseHandle(empty);
    // The handle itself is valid, but its object has no descriptor to map, hence
    // ERROR_INVALID_HANDLE and not ERROR_INVALID_PARAMETER.
    HANDLE plain = InsertHandle(std::make_shared<KernelObject>());
    EXPECT_EQ(CreateFileMappingW(plain, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(plain);
}

}  // namespace
}  // namespace platform
