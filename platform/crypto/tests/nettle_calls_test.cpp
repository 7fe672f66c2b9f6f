// Nettle is opened on the first digest, not with the program: a process that hashes and
// seals nothing never loads it.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>

#include "platform/crypto/hashes.h"

using namespace platform;

namespace {

bool NettleLoaded() {
    void* handle = dlopen("libnettle.so.8", RTLD_LAZY | RTLD_NOLOAD);
    if (handle != nullptr) {
        dlclose(handle);
    }
    return handle != nullptr;
}

// Taken while the test binary starts, once the libraries it is linked with are loaded and
// before any test made a digest.
const bool kLoadedAtStart = NettleLoaded();

TEST(NettleCallsTest, LibraryOpensOnFirstDigestOnly) {
    EXPECT_FALSE(kLoadedAtStart);
    const auto md5 = HashComputation::Create(HashAlgorithm::kMd5, nullptr);
    ASSERT_NE(md5, nullptr);
    EXPECT_TRUE(NettleLoaded());
    md5->Update("abc", 3);
    std::array<BYTE, 16> digest{};
    md5->Finish(digest.data(), nullptr);
    const std::array<BYTE, 16> expected = {0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0,
                                           0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
    EXPECT_EQ(digest, expected);
}

}  // namespace
