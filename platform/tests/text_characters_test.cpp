// Tests of the white-space tests and the length of UTF-16 text.
#include <algorithm>
#include <iterator>

#include <gtest/gtest.h>

#include "platform/text.h"

namespace platform {
namespace {

// Checks each 16-bit unit and each byte value against a full expected set, so an extra white-space
// character fails as surely as a missing one. It also fixes that text length is counted in UTF-16
// units.
TEST(TextCharacters, WideWhiteSpaceIsExactlyTheListedUnits) {
    const char16_t spaces[] = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,
                               0xA0,   0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004,
                               0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x2028,
                               0x2029, 0x202F, 0x205F, 0x3000};
    // The counter is wider than char16_t so that it can pass 0xFFFF and end the loop.
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        const bool listed = std::find(std::begin(spaces), std::end(spaces), c) != std::end(spaces);
        ASSERT_EQ(iswspace(static_cast<char16_t>(c)), listed)
            << "U+" << std::hex << static_cast<unsigned>(c);
    }
}

TEST(TextCharacters, NarrowWhiteSpaceIsAsciiOnly) {
    for (int value = 0; value < 256; ++value) {
        // 0x85 and 0xA0 are white space as wide units but not as bytes.
        const bool expected = value == ' ' || (value >= '\t' && value <= '\r');
        ASSERT_EQ(isspace(static_cast<char>(value)), expected) << value;
    }
}

TEST(TextCharacters, WcslenCountsUnitsUpToTheFirstNul) {
    EXPECT_EQ(wcslen(u""), 0u);
    // The emoji is a surrogate pair, so the count is 1 + 2 + 1 = 4.
    EXPECT_EQ(wcslen(u"a\U0001F600b"), 4u);
    EXPECT_EQ(wcslen(u"ab\0cd"), 2u);
}

}  // namespace
}  // namespace platform
