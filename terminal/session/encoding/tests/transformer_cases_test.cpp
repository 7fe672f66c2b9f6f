// The transformers' behaviour case by case: characters decoded from received bytes with
// their display bytes, bytes made from sent text, the choice by name, the refusal of a
// byte that cannot join the pending input, the pass-through limits, clones and sent bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "terminal/session/encoding/default_transformer.h"
#include "terminal/session/encoding/euc_to_sjis_transformer.h"
#include "terminal/session/encoding/koi8_transformer.h"
#include "terminal/session/encoding/noop_transformer.h"
#include "terminal/session/encoding/tests/decode_paths.h"
#include "terminal/session/encoding/transform_text.h"
#include "terminal/session/encoding/transformer_by_name.h"
#include "terminal/session/encoding/utf8_transformer.h"

namespace {

// The transformer of a name, with a display or session code page set when one is given.
std::unique_ptr<IEncodingTransformer> CasesTransformer(const std::string& name,
                                                       platform::UINT codePage) {
    auto transformer = CreateTransformerByName(name);
    if (codePage != 0) {
        transformer->SetCodePage(codePage);
    }
    return transformer;
}

struct ReceiveCase {
    const char* name;
    platform::UINT codePage;  // 0: the transformer's own
    std::string bytes;
    std::u32string characters;
    std::string display;  // the display bytes of all the characters, one after the other
};

}  // namespace

TEST(TransformerCases, ReceivedBytesBecomeCharactersAndDisplayBytes) {
    const ReceiveCase cases[] = {
        {"UTF-8", 0, "\xC3\xA9", U"\u00E9", "\xE9"},
        {"UTF-8", 0, "\xE2\x82\xAC", U"\u20AC", "\x80"},
        {"UTF-8", 0, "a\xF0\x9F\x98\x80z", U"a\U0001F600z", "a?z"},
        {"UTF-8", 932, "\xE3\x81\x82", U"\u3042", "\x82\xA0"},
        {"EUC-JP", 0, "\xA4\xA2", U"\u3042", "\x82\xA0"},
        {"EUC-JP", 0, "\xB0\xA1", U"\u4E9C", "\x88\x9F"},
        {"EUC-JP", 0, "\xA1\xA1x", U"\u3000x", "\x81\x40x"},
        // An ASCII byte after one EUC byte starts again with the ASCII byte.
        {"EUC-JP", 0,
         "\xA4"
         "A",
         U"A", "A"},
        // SS2: half-width katakana; SS3: a JIS X 0212 character shown as the geta mark.
        {"EUC-JP", 0, "\x8E\xB1\x8E\xDF", U"\uFF71\uFF9F", "\xB1\xDF"},
        {"EUC-JP", 0, "\x8F\xB0\xA1z", U"\u3013z", "\x81\xACz"},
        // Bytes outside the rows and cells keep the stream in step.
        {"EUC-JP", 0, "\x80\xA1z\x8E\xE0y", U"\uFFFDz\uFFFDy", "??z?y"},
        {"KOI8-R", 0, "\xC1\xD7", U"\u0430\u0432", "??"},
        {"KOI8-R", 1251, "\xC1\xD7", U"\u0430\u0432", "\xE0\xE2"},
        {"None", 0, "\x80\xE9", U"\u20AC\u00E9", "\x80\xE9"},
        {"OEM", 0, "\x80\xE9", U"\u20AC\u00E9", "\x80\xE9"},
        {"", 0, "\x80\xE9", U"\u20AC\u00E9", "\x80\xE9"},
        {"Shift-JIS", 932,
         "\x82\xA0"
         "a\xB1",
         U"\u3042a\uFF71",
         "\x82\xA0"
         "a\xB1"},
        // A byte that cannot follow a lead byte starts again; a pair without a character
        // is U+FFFD.
        {"Shift-JIS", 932, "\x82 a", U" a", " a"},
        {"Shift-JIS", 932, "\x82\x7F", U"\uFFFD", "\x82\x7F"},
        {"utf-8", 0, "\xC3\xA9", U"\u00C3\u00A9", "\xC3\xA9"},
        // The code page of a UTF-8 locale reads UTF-8 sequences of up to four bytes; the
        // screen keeps them in 1252, '?' for what it lacks. The same on a UTF-8 display page.
        {"", 65001,
         "\xE2\x94\x80\xCE\xBB\xC3\xA9\xF0\x9F\x98\x80"
         "a\x80",
         U"\u2500\u03BB\u00E9\U0001F600a\uFFFD", "??\xE9?a?"},
        {"UTF-8", 65001, "\xE2\x82\xAC\xCE\xBB", U"\u20AC\u03BB", "\x80?"},
    };
    ASSERT_EQ(platform::GetACP(), 1252u);
    for (const ReceiveCase& test : cases) {
        SCOPED_TRACE(std::string(test.name) + " " + test.bytes);
        auto transformer = CasesTransformer(test.name, test.codePage);
        DecodingDriver driver(*transformer);
        driver.PushEach(test.bytes);
        std::u32string characters;
        std::string display;
        for (const DecodedCharacter& character : driver.Characters()) {
            characters += character.ch;
            display += character.display;
        }
        EXPECT_EQ(characters, test.characters);
        EXPECT_EQ(display, test.display);
    }
}

TEST(TransformerCases, CharacterIsCompleteOnlyWithItsLastByte) {
    struct Case {
        const char* name;
        platform::UINT codePage;
        std::string bytes;
    };
    const Case cases[] = {
        {"UTF-8", 0, "\xC3\xA9"},        {"UTF-8", 0, "\xF0\x9F\x98\x80"},
        {"EUC-JP", 0, "\xA4\xA2"},       {"EUC-JP", 0, "\x8F\xB0\xA1"},
        {"Shift-JIS", 932, "\x82\xA0"},  {"", 65001, "\xE2\x94\x80"},
        {"", 65001, "\xF0\x9F\x98\x80"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto transformer = CasesTransformer(test.name, test.codePage);
        for (std::size_t i = 0; i < test.bytes.size(); ++i) {
            ASSERT_TRUE(transformer->PushByte(static_cast<platform::BYTE>(test.bytes[i])));
            char32_t ch = 0;
            char bytes[4];
            int count = 0;
            const bool last = i + 1 == test.bytes.size();
            EXPECT_EQ(transformer->GetChar(ch), last) << i;
            EXPECT_EQ(transformer->GetDisplayBytes(bytes, count), last) << i;
        }
        // The complete character takes no more bytes until the input is reset.
        EXPECT_FALSE(transformer->PushByte(0x80));
        transformer->ResetInput();
        char32_t ch = 0;
        EXPECT_FALSE(transformer->GetChar(ch));
    }
}

TEST(TransformerCases, SentTextBecomesBytes) {
    struct Case {
        const char* name;
        platform::UINT codePage;
        std::u16string text;
        std::string bytes;
        bool converted;
    };
    const Case cases[] = {
        {"UTF-8", 0, u"\u00E9", "\xC3\xA9", true},
        {"UTF-8", 0, u"\u20AC", "\xE2\x82\xAC", true},
        // A surrogate pair is one 4-byte sequence; a lone surrogate is U+FFFD.
        {"UTF-8", 0, u"\U0001F600", "\xF0\x9F\x98\x80", true},
        {"UTF-8", 0,
         u"a\xD83D"
         "b",
         "a\xEF\xBF\xBD"
         "b",
         true},
        {"EUC-JP", 0, u"\u3042", "\xA4\xA2", true},
        {"EUC-JP", 0, u"A\u4E9C\u3000", "A\xB0\xA1\xA1\xA1", true},
        {"EUC-JP", 0, u"\uFF71", "\x8E\xB1", true},
        {"KOI8-R", 0, u"\u0430", "\xC1", true},
        {"KOI8-R", 0, u"a\u20ACb", "a?b", false},
        {"None", 0, u"\u20AC\u00E9", "\x80\xE9", true},
        {"OEM", 0, u"\u20AC\u0430", "\x80?", true},
        // The code-page transformer sends in the ANSI code page, whatever its own.
        {"Shift-JIS", 932, u"\u00E9", "\xE9", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto transformer = CasesTransformer(test.name, test.codePage);
        EXPECT_EQ(transformer->PutText(test.text), test.converted);
        std::string bytes;
        EXPECT_TRUE(transformer->TakeBytes(bytes));
        EXPECT_EQ(bytes, test.bytes);
    }
}
