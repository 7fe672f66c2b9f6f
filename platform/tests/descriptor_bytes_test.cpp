// Whole runs of bytes through a descriptor: a file written in one call and read back whole
// across several reads, a limit that tells a larger file, and a failing read.
#include "platform/descriptor_bytes.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/scoped_descriptor.h"
#include "platform/tests/temp_folder.h"

namespace platform {
namespace {

TEST(DescriptorBytesTest, AFileIsReadWholeOrToPastTheLimit) {
    TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::string path = folder.Path() + "/bytes";
    std::string written(150000, '\0');
    for (std::size_t at = 0; at < written.size(); ++at) {
        written[at] = static_cast<char>(at * 7);
    }
    {
        const ScopedDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        ASSERT_TRUE(WriteAllBytes(file.Get(), written));
    }
    const struct {
        std::size_t limit;
        bool whole;  // else more than the limit, which tells the file is larger
    } cases[] = {{written.size(), true}, {1 << 20, true}, {written.size() - 1, false}, {0, false}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.limit);
        const ScopedDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        std::string read = "left over";
        ASSERT_TRUE(ReadAllBytes(file.Get(), test.limit, read));
        if (test.whole) {
            EXPECT_EQ(read, written);
        } else {
            EXPECT_GT(read.size(), test.limit);
            EXPECT_EQ(read, written.substr(0, read.size()));
        }
    }

    // A folder opens but cannot be read.
    const ScopedDescriptor folderDescriptor(::open(folder.Path().c_str(), O_RDONLY | O_CLOEXEC));
    std::string read;
    EXPECT_FALSE(ReadAllBytes(folderDescriptor.Get(), 100, read));
}

}  // namespace
}  // namespace platform
