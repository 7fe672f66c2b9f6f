// The packed strings another start hands over: their exact bytes, and what a receiver
// makes of blocks that do not hold what the sender's numbers say.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/frame/main/handover_buffer.h"

namespace {

TEST(HandoverBufferTest, EachCodeUnitIsEncodedByItselfAfterABigEndianLength) {
    // "A", U+20AC and U+1F600 (a surrogate pair: two 3-byte sequences, not one 4-byte one).
    const std::vector<platform::BYTE> packed = PackHandoverStrings({u"A\u20AC\U0001F600", u""});
    const std::vector<platform::BYTE> expected = {
        0, 0, 0, 10, 'A', 0xE2, 0x82, 0xAC, 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80, 0, 0, 0, 0};
    EXPECT_EQ(packed, expected);
}

TEST(HandoverBufferTest, StringsComeBackWhole) {
    const std::vector<std::vector<std::u16string>> lists = {
        {},
        {u"/T /S \"Lab\\Router 1\" -l root"},
        {u"Sessions\\\u00C4rger", u"\U0001F600 smile", std::u16string(70000, u'x')},
    };
    for (const auto& strings : lists) {
        SCOPED_TRACE(strings.size());
        const std::vector<platform::BYTE> packed = PackHandoverStrings(strings);
        const auto unpacked =
            UnpackHandoverStrings(packed.data(), static_cast<platform::DWORD>(packed.size()),
                                  static_cast<platform::DWORD>(strings.size()));
        ASSERT_TRUE(unpacked.has_value());
        EXPECT_EQ(*unpacked, strings);
    }
}

TEST(HandoverBufferTest, ABlockThatDoesNotHoldWhatTheNumbersSayReadsAsNothing) {
    const std::vector<platform::BYTE> packed = PackHandoverStrings({u"one", u"two"});
    const auto length = static_cast<platform::DWORD>(packed.size());
    const struct {
        const char* what;
        platform::DWORD length;
        platform::DWORD count;
    } cases[] = {
        {"more strings than the block holds", length, 3},
        {"the last string cut short", length - 1, 2},
        {"a length field cut short", 9, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(UnpackHandoverStrings(packed.data(), c.length, c.count).has_value());
    }
    // A length field that claims more than the block holds.
    std::vector<platform::BYTE> lying = packed;
    lying[0] = 0x7F;
    EXPECT_FALSE(UnpackHandoverStrings(lying.data(), length, 1).has_value());
}

TEST(HandoverBufferTest, TabTitlesCarryTheirTotalAndEachTitleInUtf16) {
    const std::vector<platform::BYTE> packed = PackTabTitles({u"a", u"\u20AC"});
    const std::vector<platform::BYTE> expected = {0,   0, 0, 12, 0, 0, 0,    2,
                                                  'a', 0, 0, 0,  0, 2, 0xAC, 0x20};
    EXPECT_EQ(packed, expected);
}

}  // namespace
