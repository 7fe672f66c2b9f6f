// Tests of locale-independent case mapping and case-blind comparison. The tests run in
// the "C" locale, where the C library changes the case of ASCII letters only.
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/text.h"

namespace platform {
namespace {

struct CasePair {
    const char* what;
    char16_t upper;
    char16_t lower;
};

TEST(TextCase, MapsEachUnitByUnicodeSimpleMapping) {
    const CasePair pairs[] = {
        {"ASCII", u'A', u'a'},
        {"Latin-1 E acute", u'\u00C9', u'\u00E9'},
        {"Latin-1 Y diaeresis to Latin Extended", u'\u0178', u'\u00FF'},
        {"Greek sigma", u'\u03A3', u'\u03C3'},
        {"Greek alpha", u'\u0391', u'\u03B1'},
        {"Cyrillic zhe", u'\u0416', u'\u0436'},
        {"Cyrillic io", u'\u0401', u'\u0451'},
        {"Fullwidth A", u'\uFF21', u'\uFF41'},
    };
    for (const CasePair& pair : pairs) {
        SCOPED_TRACE(pair.what);
        EXPECT_EQ(towupper(pair.lower), pair.upper);
        EXPECT_EQ(towlower(pair.upper), pair.lower);
        EXPECT_EQ(towupper(pair.upper), pair.upper);
        EXPECT_EQ(towlower(pair.lower), pair.lower);
    }
}

// ASCII text is cased and compared without reading any mapping; the other units are read
// a page at a time, once, however many threads case them at the same moment.
TEST(TextCase, MappingsAreReadOnlyForThePagesTextNeeds) {
    const std::size_t before = CaseMappingPagesMade();
    EXPECT_EQ(CompareNoCase(std::u16string_view(u"Sessions\\Default"), u"SESSIONS\\default"), 0);
    EXPECT_EQ(towupper(u'q'), u'Q');
    EXPECT_EQ(towlower(u'Z'), u'z');
    EXPECT_EQ(CaseMappingPagesMade(), before);

    // Cyrillic Extended-B (U+A640 and U+A641 are a pair): one page.
    std::vector<std::thread> threads;
    std::vector<char16_t> lowered(8);
    for (std::size_t i = 0; i < lowered.size(); ++i) {
        threads.emplace_back([&lowered, i] { lowered[i] = towlower(u'\uA640'); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const char16_t unit : lowered) {
        EXPECT_EQ(unit, u'\uA641');
    }
    EXPECT_LE(CaseMappingPagesMade(), before + 1);
    const std::size_t read = CaseMappingPagesMade();
    EXPECT_EQ(towupper(u'\uA641'), u'\uA640');
    EXPECT_EQ(CaseMappingPagesMade(), read);
}

TEST(TextCase, OneWayMappingsAndUnitsWithoutCase) {
    // Final sigma uppercases to sigma; sharp s has no one-unit uppercase; dotted capital I
    // lowercases to plain i; digits, CJK, the private use area and surrogates stay as they
    // are.
    EXPECT_EQ(towupper(u'\u03C2'), u'\u03A3');
    EXPECT_EQ(towupper(u'\u00DF'), u'\u00DF');
    EXPECT_EQ(towlower(u'\u0130'), u'i');
    for (char16_t unchanged : {u'0', u'_', u'\u4E2D', u'\uE000', u'\uFFFF', u'\0', u'\xD800',
                               u'\xDBFF', u'\xDC00', u'\xDFFF'}) {
        SCOPED_TRACE(static_cast<int>(unchanged));
        EXPECT_EQ(towupper(unchanged), unchanged);
        EXPECT_EQ(towlower(unchanged), unchanged);
    }
}

TEST(TextCase, NarrowMappingChangesOnlyAsciiLetters) {
    for (int value = 0; value < 256; ++value) {
        const char c = static_cast<char>(value);
        const bool upper = value >= 'A' && value <= 'Z';
        const bool lower = value >= 'a' && value <= 'z';
        SCOPED_TRACE(value);
        EXPECT_EQ(toupper(c), lower ? static_cast<char>(value - 32) : c);
        EXPECT_EQ(tolower(c), upper ? static_cast<char>(value + 32) : c);
    }
}

int Sign(int value) {
    return (value > 0) - (value < 0);
}

struct WideComparison {
    std::u16string_view a;
    std::u16string_view b;
    int sign;
};

TEST(TextCase, CompareNoCaseWide) {
    using namespace std::literals;
    const WideComparison cases[] = {
        {u"Session"sv, u"SESSION"sv, 0},
        {u"\u00C9t\u00C9"sv, u"\u00E9t\u00E9"sv, 0},
        {u"\u039A\u03A3"sv, u"\u03BA\u03C3"sv, 0},
        {u""sv, u""sv, 0},
        {u"abc"sv, u"ABCD"sv, -1},
        {u"ABCD"sv, u"abc"sv, 1},
        {u""sv, u"a"sv, -1},
        // A NUL is data, not an end.
        {u"a\0b"sv, u"A\0B"sv, 0},
        {u"a\0b"sv, u"a\0c"sv, -1},
        {u"a"sv, u"a\0"sv, -1},
        // Units compare as unsigned values after lowering: '_' (0x5F) is below 'a'
        // (0x61) even though it is above 'A' (0x41).
        {u"_"sv, u"A"sv, -1},
        {u"\uFFFF"sv, u"a"sv, 1},
        {u"\xD800"sv, u"\u00E9"sv, 1},
    };
    for (const WideComparison& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.a)) + " vs " +
                     testing::PrintToString(std::u16string(c.b)));
        EXPECT_EQ(Sign(CompareNoCase(c.a, c.b)), c.sign);
        EXPECT_EQ(Sign(CompareNoCase(c.b, c.a)), -c.sign);
    }
}

struct NarrowComparison {
    std::string_view a;
    std::string_view b;
    int sign;
};

TEST(TextCase, CompareNoCaseNarrow) {
    using namespace std::literals;
    const NarrowComparison cases[] = {
        {"Folder\\Session"sv, "FOLDER\\session"sv, 0},
        {"abc"sv, "ABCD"sv, -1},
        {""sv, ""sv, 0},
        {"x\0y"sv, "X\0Y"sv, 0},
        {"x\0"sv, "x"sv, 1},
        {"_"sv, "A"sv, -1},
        // Bytes above 0x7F keep their case and compare as unsigned.
        {"\xC9"sv, "\xE9"sv, -1},
        {"\x80"sv, "z"sv, 1},
    };
    for (const NarrowComparison& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.a)) + " vs " +
                     testing::PrintToString(std::string(c.b)));
        EXPECT_EQ(Sign(CompareNoCase(c.a, c.b)), c.sign);
        EXPECT_EQ(Sign(CompareNoCase(c.b, c.a)), -c.sign);
    }
}

}  // namespace
}  // namespace platform
