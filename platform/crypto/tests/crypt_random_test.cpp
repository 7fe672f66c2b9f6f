// The provider calls: a verify context fills buffers, and the failure switch reaches the
// callers' error paths.
#include <gtest/gtest.h>

#include <array>

#include "platform/crypto/crypt_random.h"
#include "platform/errors.h"

using namespace platform;

// Checks the random provider that supplies nonces and keys, first in normal use and then with
// failures forced. The first test also covers the refusals: a zero handle and a named container.
TEST(CryptRandom, FillsBuffersThroughAVerifyContext) {
    HCRYPTPROV provider = 0;
    ASSERT_TRUE(
        CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT));
    std::array<BYTE, 64> first{};
    std::array<BYTE, 64> second{};
    ASSERT_TRUE(CryptGenRandom(provider, first.size(), first.data()));
    ASSERT_TRUE(CryptGenRandom(provider, second.size(), second.data()));
    EXPECT_NE(first, second);
    // Catches a first call that succeeds without writing, which the comparison above would miss if
    // the second call did write.
    EXPECT_NE(first, (std::array<BYTE, 64>{}));
    EXPECT_TRUE(CryptReleaseContext(provider, 0));

    EXPECT_FALSE(CryptGenRandom(0, first.size(), first.data()));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // Starts nonzero to show that a failed acquisition resets the handle to 0.
    HCRYPTPROV other = 7;
    EXPECT_FALSE(
        CryptAcquireContextW(&other, u"container", nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT));
    EXPECT_EQ(other, 0u);
}

TEST(CryptRandom, TheFailureSwitchFailsAcquisitionAndGeneration) {
    HCRYPTPROV provider = 0;
    ASSERT_TRUE(
        CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT));
    // The provider is acquired before the switch is set, so generation can fail separately from
    // acquisition.
    SetCryptRandomFailureForTesting(true);
    BYTE byte = 0;
    EXPECT_FALSE(CryptGenRandom(provider, 1, &byte));
    HCRYPTPROV failed = 0;
    EXPECT_FALSE(
        CryptAcquireContextW(&failed, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT));
    SetCryptRandomFailureForTesting(false);
    // The same provider works again, so the forced failure did not damage it.
    EXPECT_TRUE(CryptGenRandom(provider, 1, &byte));
}
