// Tests of the multi-byte code pages 932, 936, 949 and 950: known characters, lead bytes,
// recovery from bad input, long texts and use from several threads.
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/text.h"

namespace platform {
namespace {

using namespace std::literals;

// Exercises code pages in which a character takes one or two bytes, where the converter must
// decide how much input belongs together. Known pairs are checked in both directions, then
// malformed input must be replaced without swallowing the valid text behind it. A long generated
// text, shared by the last two tests, checks that nothing is lost over length or when several
// threads convert at once.
struct KnownBytes {
    UINT codePage;
    std::string_view bytes;
    std::u16string_view text;
};

TEST(TextMultiByte, KnownCharactersConvertBothWays) {
    const KnownBytes cases[] = {
        {932, "\x82\xA0"sv, u"\u3042"sv},
        {932, "A\x93\xFA\x96\x7B\0"sv, u"A\u65E5\u672C\0"sv},
        {932, "\xB1"sv, u"\uFF71"sv},  // a half-width katakana is one byte
        {936, "\xD6\xD0"sv, u"\u4E2D"sv},
        {949, "\xC7\xD1"sv, u"\uD55C"sv},
        {950, "\xA4\xA4\xA4\x40"sv, u"\u4E2D\u4E00"sv},
    };
    for (const KnownBytes& c : cases) {
        SCOPED_TRACE(testing::Message() << "code page " << c.codePage << ", "
                                        << testing::PrintToString(std::string(c.bytes)));
        // Both directions use the same row, so each byte string listed must also be the one the
        // encoder picks for its text.
        EXPECT_EQ(ToUtf16(c.bytes, c.codePage), c.text);
        EXPECT_EQ(FromUtf16(c.text, c.codePage), c.bytes);
    }
}

TEST(TextMultiByte, BadInputCostsOneByteAtATime) {
    struct Case {
        const char* what;
        std::string_view bytes;
        std::u16string_view text;
    };
    // A bad lead byte is replaced alone and the next byte is read again. In "\x82\x20X", 0x20
    // cannot follow 0x82, so the result is U+FFFD, then the space, then X.
    const Case cases[] = {
        {"lone lead byte at the end", "A\x82"sv, u"A\uFFFD"sv},
        {"invalid trail byte", "\x82\x20X"sv, u"\uFFFD X"sv},
        {"invalid trail before a character", "\x82\x0A\x82\xA0"sv, u"\uFFFD\n\u3042"sv},
        {"lead byte before NUL", "\x82\0"sv, u"\uFFFD\0"sv},
        {"byte without a character", "\xA0Z"sv, u"\uFFFDZ"sv},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ToUtf16(c.bytes, 932), c.text);
        char16_t buffer[8] = {};
        SetLastError(ERROR_SUCCESS);
        // Input that the lenient conversion above repairs must fail as a whole once
        // MB_ERR_INVALID_CHARS is set.
        EXPECT_EQ(MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, c.bytes.data(),
                                      static_cast<int>(c.bytes.size()), buffer, 8),
                  0);
        EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
    }
}

// The converter of 949 takes the whole of an unmapped pair at the end of the input before
// it fails: the pair costs one replacement character and nothing is read past the input.
TEST(TextMultiByte, AFailureAfterTheWholeInputWasTakenEndsTheText) {
    EXPECT_EQ(ToUtf16("\xBB\xE8\xA2\xE8"sv, 949), u"\uC0AD\uFFFD"sv);
}

TEST(TextMultiByte, LeadBytes) {
    struct Case {
        UINT codePage;
        BYTE byte;
        bool lead;
    };
    // The rows sit on the edges of the lead-byte ranges: for 932 these are 0x81 to 0x9F and 0xE0
    // to 0xFC, with single-byte characters between them. Pages 1252 and UTF-8 have no lead bytes,
    // even though UTF-8 sequences are longer than one byte.
    const Case cases[] = {
        {932, 0x80, false},     {932, 0x81, true}, {932, 0x9F, true},  {932, 0xA0, false},
        {932, 0xDF, false},     {932, 0xE0, true}, {932, 0xFC, true},  {932, 0xFD, false},
        {936, 0x80, false},     {936, 0x81, true}, {936, 0xFE, true},  {936, 0xFF, false},
        {949, 0x81, true},      {950, 0xFE, true}, {950, 0x41, false}, {1252, 0x81, false},
        {CP_UTF8, 0xC3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.codePage << " " << static_cast<int>(c.byte));
        EXPECT_EQ(IsDBCSLeadByteEx(c.codePage, c.byte), c.lead);
    }
    SetLastError(ERROR_SUCCESS);
    // False is also the answer for an ordinary byte, so only the last error tells an unknown page
    // apart.
    EXPECT_FALSE(IsDBCSLeadByteEx(12345, 0x81));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// Each round adds 11 units, which take 14 bytes in page 932, so the text has 3300 units and 4200
// bytes. The changing digit makes neighbouring rounds differ.
std::u16string LongMixedText() {
    std::u16string text;
    for (int i = 0; i < 300; ++i) {
        text += u"\u65E5\u672C\u8A9E text \uFF71" +
                std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
    }
    return text;
}

TEST(TextMultiByte, LongTextsConvertWhole) {
    const std::u16string text = LongMixedText();
    const std::string bytes = FromUtf16(text, 932);
    EXPECT_EQ(ToUtf16(bytes, 932), text);

    std::string damaged = bytes;
    damaged += '\x82';  // a lead byte cut off by the end
    EXPECT_EQ(ToUtf16(damaged, 932), text + u"\uFFFD");
}

TEST(TextMultiByte, ThreadsConvertAtTheSameTime) {
    const std::u16string text = LongMixedText();
    const std::string bytes = FromUtf16(text, 932);
    // Each thread writes only its own element and the vector is not resized while they run, so the
    // counters need no lock.
    std::vector<int> failures(4, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < failures.size(); ++t) {
        // The index is captured by value because the loop goes on changing it; the rest is
        // captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 50; ++round) {
                if (ToUtf16(bytes, 932) != text || FromUtf16(text, 932) != bytes) {
                    ++failures[t];
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, std::vector<int>(failures.size(), 0));
}

}  // namespace
}  // namespace platform
