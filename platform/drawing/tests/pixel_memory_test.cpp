// Pixel memory: vectors of pixels keep their contents as they grow and shrink across the size
// at which their memory moves between the heap and huge-page mappings, every pixel of a
// large block can be written, and large blocks lie on 2 MiB boundaries (so that the kernel
// may give them huge pages).
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/drawing/gdi_object_table.h"
#include "platform/drawing/pixel_memory.h"

namespace platform {
namespace {

using PixelVector = std::vector<std::uint32_t, PixelAllocator<std::uint32_t>>;

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kThresholdPixels = kHugePixelBlock / sizeof(std::uint32_t);

// A pattern that tells every pixel from its neighbours.
std::uint32_t PatternAt(std::size_t at) {
    return static_cast<std::uint32_t>(at * 2654435761u);
}

void FillPattern(PixelVector& pixels) {
    for (std::size_t at = 0; at < pixels.size(); ++at) {
        pixels[at] = PatternAt(at);
    }
}

// The first pixel that differs from the pattern, or the count when none does.
std::size_t FirstWrongPixel(const PixelVector& pixels, std::size_t count) {
    for (std::size_t at = 0; at < count; ++at) {
        if (pixels[at] != PatternAt(at)) {
            return at;
        }
    }
    return count;
}

bool OnHugePageBoundary(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block) % kHugePage == 0;
}

TEST(PixelMemoryTest, ContentsSurviveGrowingAndShrinkingAcrossTheThreshold) {
    struct Case {
        const char* name;
        std::size_t from;
        std::size_t to;
    };
    const Case cases[] = {
        {"small to large", 1000, kThresholdPixels + 1},
        {"just below to exactly the threshold", kThresholdPixels - 1, kThresholdPixels},
        {"large to larger, past a huge page", kThresholdPixels, kHugePage / 4 * 3 + 17},
        {"large to small", kHugePage / 4 + 5, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelVector pixels(c.from);
        FillPattern(pixels);
        pixels.resize(c.to);
        pixels.shrink_to_fit();
        const std::size_t kept = std::min(c.from, c.to);
        EXPECT_EQ(FirstWrongPixel(pixels, kept), kept);
        // The whole block is writable, its last pixel too.
        FillPattern(pixels);
        EXPECT_EQ(FirstWrongPixel(pixels, pixels.size()), pixels.size());
    }
}

// A picture made smaller in its memory gives back the pages past its new end: they are no
// longer resident, the pixels before them are kept, and they can be written again. A small
// block, from the heap, is left as it is.
TEST(PixelMemoryTest, ReleasingATailKeepsThePixelsBeforeItAndGivesBackThePagesPastIt) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    struct Case {
        const char* name;
        std::size_t bytes;
        std::size_t used;
        bool givesBack;
    };
    const Case cases[] = {
        {"large block", 3 * kHugePixelBlock, kHugePixelBlock + 100, true},
        {"small block", kHugePixelBlock / 2, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* block = static_cast<std::uint32_t*>(AllocatePixelMemory(c.bytes));
        const std::size_t count = c.bytes / sizeof(std::uint32_t);
        for (std::size_t at = 0; at < count; ++at) {
            block[at] = PatternAt(at);
        }
        ReleasePixelTail(block, c.used, c.bytes);
        const std::size_t kept = c.used / sizeof(std::uint32_t);
        std::size_t wrong = kept;
        for (std::size_t at = 0; at < kept && wrong == kept; ++at) {
            wrong = block[at] == PatternAt(at) ? kept : at;
        }
        EXPECT_EQ(wrong, kept);
        if (c.givesBack) {
            const std::size_t pages = c.bytes / page;
            std::vector<unsigned char> resident(pages);
            ASSERT_EQ(mincore(block, c.bytes, resident.data()), 0);
            const std::size_t firstFree = (c.used + page - 1) / page;
            EXPECT_EQ(std::count(resident.begin(), resident.begin() + firstFree - 1, 0), 0);
            EXPECT_EQ(std::count_if(resident.begin() + firstFree, resident.end(),
                                    [](unsigned char flags) { return (flags & 1) != 0; }),
                      0);
            EXPECT_EQ(block[count - 1], 0u);
        } else {
            EXPECT_EQ(block[count - 1], PatternAt(count - 1));
        }
        // The tail takes pixels again.
        block[count - 1] = 7;
        EXPECT_EQ(block[count - 1], 7u);
        FreePixelMemory(block, c.bytes);
    }
}

TEST(PixelMemoryTest, LargeBlocksLieOnHugePageBoundaries) {
    // A window's picture (792 x 572) and one of several huge pages.
    for (const std::size_t count : {std::size_t{792} * 572, kHugePage / 2 + 3, kThresholdPixels}) {
        SCOPED_TRACE(count);
        const PixelImage image(static_cast<int>(count), 1, 0xFFFFFFFFu);
        EXPECT_TRUE(OnHugePageBoundary(image.pixels.data()));
        EXPECT_EQ(image.pixels.back(), 0xFFFFFFFFu);
    }
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ONDREL_TEST_ADDRESS_CHECKER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ONDREL_TEST_ADDRESS_CHECKER 1
#endif

#if defined(ONDREL_TEST_ADDRESS_CHECKER)
TEST(PixelMemoryDeathTest, APixelWrittenPastTheEndOfALargeBlockIsReported) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            PixelVector pixels(kThresholdPixels + 1);
            // Past the end, within the mapping's rounding to whole huge pages.
            *(pixels.data() + pixels.size()) = 1;
        },
        "AddressSanitizer");
}
#endif

}  // namespace
}  // namespace platform
