// The library's random source: it fills buffers, and a provider that could not be acquired
// makes every draw fail instead of leaving the buffer's old bytes to be used.
#include <gtest/gtest.h>

#include <array>

#include "linkdesk/values/random_source.h"
#include "platform/crypto/crypt_random.h"

TEST(CapiRandomSource, DrawsAndFailsWhenTheProviderIsMissing) {
    std::array<platform::BYTE, 32> bytes{};
    ASSERT_TRUE(GetLibraryRandomSource()->GenerateRandom(bytes.data(), bytes.size()));
    EXPECT_NE(bytes, (std::array<platform::BYTE, 32>{}));
    EXPECT_EQ(GetLibraryRandomSource(), GetLibraryRandomSource());

    platform::SetCryptRandomFailureForTesting(true);
    YUnknownPointer<YCapiRandomSource> failed(new YCapiRandomSource, true);
    platform::SetCryptRandomFailureForTesting(false);
    EXPECT_NE(failed->GetAcquireError(), 0u);
    EXPECT_FALSE(failed->GenerateRandom(bytes.data(), bytes.size()));
    EXPECT_FALSE(failed->GenerateRandomDirect(bytes.data(), bytes.size()));
    EXPECT_FALSE(failed->Reserved1(nullptr, nullptr));
}
