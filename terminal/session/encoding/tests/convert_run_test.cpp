// The run-at-a-time conversion gives exactly what the byte-at-a-time calls give, for every
// kind of transformer, whatever the pieces the input arrives in and however many characters
// a run may hold.
#include <gtest/gtest.h>

#include <string>

#include "terminal/emulation/utf8_well_formed.h"
#include "terminal/session/encoding/tests/decode_paths.h"
#include "terminal/session/encoding/transformer_by_name.h"

namespace {

// Checks that ConvertRun agrees with the PushByte path of the same transformer. RunTransformer
// makes a fresh transformer for a kind, and DecodingDriver feeds it bytes one at a time or in
// pieces and collects the characters with their display bytes and lengths. The first test compares
// the two lists for one mixed input, the second pins down where a run must stop, and the third
// compares the UTF-8 readers with WellFormedUtf8At.
struct RunKind {
    const char* name;
    platform::UINT codePage;  // 0: the transformer's own
};

// For UTF-8 and KOI8-R the page chooses the display bytes and not how received bytes are read, so
// they appear with several pages.
const RunKind kRunKinds[] = {
    {"UTF-8", 0},  {"UTF-8", 932}, {"UTF-8", 500}, {"KOI8-R", 0}, {"KOI8-R", 1251},
    {"EUC-JP", 0}, {"", 0},        {"", 932},      {"None", 0},   {"", 65001},
};

// Text of every kind's characters, malformed ones and controls among them.
const std::string kRunInput =
    "plain \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\x80\xC0\xE0\x80\xAF\xE2\x82z\r\n"
    "\xA4\xA2\xB0\xA1\x8E\xB1\x8F\xB0\xA1\xA4"
    "A\x82\xA0\x82\x7F\x1B[m\xC1\xD7\xFF\xF4\x90\x80\x80"
    "\xED\xA0\x80\x8E\x41tail\xE3\x81";

std::unique_ptr<IEncodingTransformer> RunTransformer(const RunKind& kind) {
    auto transformer = CreateTransformerByName(kind.name);
    // With zero SetCodePage is not called at all, which leaves the page chosen at creation in
    // force.
    if (kind.codePage != 0) {
        transformer->SetCodePage(kind.codePage);
    }
    return transformer;
}

std::vector<DecodedCharacter> RunByteByByte(const RunKind& kind, std::string_view bytes) {
    auto transformer = RunTransformer(kind);
    DecodingDriver driver(*transformer);
    driver.PushEach(bytes);
    return driver.Characters();
}

}  // namespace

TEST(ConvertRun, EqualsByteByByteSplitAtEveryByte) {
    for (const RunKind& kind : kRunKinds) {
        SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(kind.codePage));
        const std::vector<DecodedCharacter> expected = RunByteByByte(kind, kRunInput);
        // Room 1 makes each call return after a single character, while 128 lets a run go on until
        // the input itself stops it.
        for (std::size_t room : {std::size_t{1}, std::size_t{3}, std::size_t{128}}) {
            // The bound is inclusive, so that either piece may be empty. A split inside a
            // character leaves it pending, and the second piece has to finish it byte by byte
            // before runs resume.
            for (std::size_t split = 0; split <= kRunInput.size(); ++split) {
                auto transformer = RunTransformer(kind);
                DecodingDriver driver(*transformer);
                driver.PushPiece(std::string_view{kRunInput}.substr(0, split), room);
                driver.PushPiece(std::string_view{kRunInput}.substr(split), room);
                ASSERT_EQ(driver.Characters(), expected) << "room " << room << " split " << split;
            }
        }
    }
}

TEST(ConvertRun, StopsBeforeControlsAndUnfinishedCharacters) {
    struct Case {
        RunKind kind;
        std::string bytes;
        std::size_t converted;
    };
    // The expected numbers count characters, not bytes: the first case gives 3 from four bytes and
    // stops at the carriage return. An unfinished sequence stays out of the run whether the input
    // ends there or another byte follows. The third literal is split before "b" because \x82b
    // would be read as one escape.
    const Case cases[] = {
        {{"UTF-8", 0}, "ab\xC3\xA9\r", 3},
        {{"UTF-8", 0}, "ab\xE2\x82", 2},
        {{"UTF-8", 0},
         "a\xE2\x82"
         "b",
         1},
        {{"UTF-8", 0}, "\x7F", 0},
        {{"KOI8-R", 0}, "\xC1\xD7\x1B", 2},
        {{"EUC-JP", 0}, "a\xA4\xA2\xA4", 2},
        {{"", 932}, "\x82\xA0\x82", 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.kind.name) + " " + test.bytes);
        auto transformer = RunTransformer(test.kind);
        ConvertedChar out[8];
        EXPECT_EQ(
            transformer->ConvertRun(reinterpret_cast<const platform::BYTE*>(test.bytes.data()),
                                    test.bytes.size(), out, 8),
            test.converted);
        // Nothing is left pending.
        char32_t ch = 0;
        EXPECT_FALSE(transformer->GetChar(ch));
    }
}

// A transformer that says it reads UTF-8 as code points (which lets the interpreter decode
// well-formed UTF-8 itself) reads every well-formed character so, one byte at a time and by
// runs; the others say no.
TEST(ConvertRun, DecodesUtf8OnlyWhereWellFormedUtf8IsItsCodePoints) {
    const struct {
        RunKind kind;
        bool decodesUtf8;
    } kinds[] = {
        {{"UTF-8", 0}, true},   {{"UTF-8", 932}, true}, {{"", 65001}, true},
        {{"KOI8-R", 0}, false}, {{"EUC-JP", 0}, false}, {{"", 932}, false},
        {{"None", 0}, false},
    };
    // Many of these characters sit at the edges of the sequence lengths and of the surrogate gap,
    // such as U+07FF and U+0800, U+D7FF, U+10000 and U+10FFFF.
    const std::string wellFormed =
        "a~\xC2\xA0\xC3\xA9\xDF\xBF\xE0\xA0\x80\xE2\x82\xAC\xED\x9F\xBF"
        "\xEF\xBF\xBD\xF0\x90\x80\x80\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF";
    std::vector<DecodedCharacter> expected;
    const auto* bytes = reinterpret_cast<const platform::BYTE*>(wellFormed.data());
    for (std::size_t at = 0; at < wellFormed.size();) {
        char32_t ch = 0;
        const int length = WellFormedUtf8At(bytes + at, wellFormed.size() - at, ch);
        // A length of 0 would leave the position where it is and loop forever, so this has to be
        // an assertion that ends the test.
        ASSERT_GT(length, 0) << at;
        // The display bytes stay empty because they depend on the display page; only the character
        // and its length are compared below.
        expected.push_back({ch, {}, length});
        at += static_cast<std::size_t>(length);
    }
    for (const auto& kind : kinds) {
        SCOPED_TRACE(std::string(kind.kind.name) + " " + std::to_string(kind.kind.codePage));
        auto transformer = RunTransformer(kind.kind);
        EXPECT_EQ(transformer->DecodesUtf8(), kind.decodesUtf8);
        if (!kind.decodesUtf8) {
            continue;
        }
        for (std::size_t room : {std::size_t{1}, std::size_t{128}}) {
            std::vector<DecodedCharacter> read = RunByteByByte(kind.kind, wellFormed);
            auto runs = RunTransformer(kind.kind);
            DecodingDriver driver(*runs);
            driver.PushPiece(wellFormed, room);
            for (const std::vector<DecodedCharacter>& characters : {read, driver.Characters()}) {
                // The sizes must match before the loop indexes both lists, and ASSERT ends the
                // test where EXPECT would go on.
                ASSERT_EQ(characters.size(), expected.size());
                for (std::size_t i = 0; i < expected.size(); ++i) {
                    EXPECT_EQ(characters[i].ch, expected[i].ch) << i;
                    EXPECT_EQ(characters[i].length, expected[i].length) << i;
                }
            }
        }
    }
}
