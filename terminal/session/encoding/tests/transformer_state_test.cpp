// The transformers as objects: the kind each name chooses and its pass-through limit, the
// code pages they take, clones that carry pending input and output along, sent bytes, and
// whole strings converted for file names.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "terminal/session/encoding/default_transformer.h"
#include "terminal/session/encoding/euc_to_sjis_transformer.h"
#include "terminal/session/encoding/koi8_transformer.h"
#include "terminal/session/encoding/noop_transformer.h"
#include "terminal/session/encoding/transform_text.h"
#include "terminal/session/encoding/transformer_by_name.h"
#include "terminal/session/encoding/utf8_transformer.h"

TEST(TransformerState, NameChoosesKindAndPassThroughLimit) {
    struct Case {
        const char* name;
        const std::type_info& kind;
        int limit;
    };
    const Case cases[] = {
        {"None", typeid(NoopTransformer), 0xFF},        {"OEM", typeid(NoopTransformer), 0xFF},
        {"EUC-JP", typeid(EucToSJisTransformer), 0x7F}, {"UTF-8", typeid(UTF8Transformer), 0x7F},
        {"KOI8-R", typeid(Koi8Transformer), 0x7F},      {"", typeid(DefaultTransformer), 0xFF},
        {"utf-8", typeid(DefaultTransformer), 0xFF},    {"none", typeid(DefaultTransformer), 0xFF},
        {"UTF-8 ", typeid(DefaultTransformer), 0xFF},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto transformer = CreateTransformerByName(test.name);
        const IEncodingTransformer& object = *transformer;
        EXPECT_EQ(typeid(object), test.kind);
        EXPECT_EQ(transformer->GetPassThroughLimit(), test.limit);
    }
}

TEST(TransformerState, CodePageChangesLimitsAndIsRefusedOnlyByEucJp) {
    DefaultTransformer page;
    EXPECT_TRUE(page.SetCodePage(932));
    EXPECT_EQ(page.GetPassThroughLimit(), 0x7F);
    EXPECT_TRUE(page.SetCodePage(437));
    EXPECT_EQ(page.GetPassThroughLimit(), 0xFF);

    // A display code page that moves ASCII lets no byte pass through unchanged.
    UTF8Transformer utf8;
    EXPECT_TRUE(utf8.SetCodePage(500));
    EXPECT_EQ(utf8.GetPassThroughLimit(), -1);
    EXPECT_TRUE(utf8.SetCodePage(932));
    EXPECT_EQ(utf8.GetPassThroughLimit(), 0x7F);

    EucToSJisTransformer euc;
    EXPECT_TRUE(euc.SetCodePage(932));
    EXPECT_FALSE(euc.SetCodePage(1252));
}

TEST(TransformerState, CloneKeepsCodePagePendingInputAndOutput) {
    for (const char* name : {"UTF-8", "EUC-JP", "KOI8-R", "None", ""}) {
        SCOPED_TRACE(name);
        auto transformer = CreateTransformerByName(name);
        transformer->SetCodePage(932);
        transformer->PutText(u"ab");
        // The first byte of a character in every kind but the one-byte ones.
        transformer->PushByte(0xE3);
        auto clone = transformer->Clone();
        ASSERT_NE(clone, nullptr);
        const IEncodingTransformer& original = *transformer;
        const IEncodingTransformer& copied = *clone;
        EXPECT_EQ(typeid(copied), typeid(original));
        std::string bytes;
        clone->TakeBytes(bytes);
        EXPECT_EQ(bytes, "ab");
        for (IEncodingTransformer* each : {transformer.get(), clone.get()}) {
            each->PushByte(0x81);
            each->PushByte(0x82);
        }
        char32_t expected = 0;
        char32_t ch = 0;
        EXPECT_EQ(clone->GetChar(ch), transformer->GetChar(expected));
        EXPECT_EQ(ch, expected);
    }
    // The display code page goes along: あ shows as Shift-JIS in the clone.
    UTF8Transformer utf8;
    utf8.SetCodePage(932);
    auto clone = utf8.Clone();
    for (platform::BYTE byte : {0xE3, 0x81, 0x82}) {
        clone->PushByte(byte);
    }
    char bytes[4] = {};
    int count = 0;
    ASSERT_TRUE(clone->GetDisplayBytes(bytes, count));
    EXPECT_EQ(std::string(bytes, static_cast<std::size_t>(count)), "\x82\xA0");
}

TEST(TransformerState, SentBytesAreConvertedFromTheDisplayCodePage) {
    struct Case {
        const char* name;
        platform::UINT codePage;
        std::string bytes;
        std::string sent;
        bool converted;
    };
    const Case cases[] = {
        {"UTF-8", 0, "a\xE9\x80", "a\xC3\xA9\xE2\x82\xAC", true},
        {"UTF-8", 932, "\x82\xA0", "\xE3\x81\x82", true},
        {"KOI8-R", 1251, "\xE0\xE2", "\xC1\xD7", true},
        {"KOI8-R", 0, "\xE9", "?", false},
        {"EUC-JP", 0, "A\x82\xA0\xB1", "A\xA4\xA2\x8E\xB1", true},
        // A lead byte without its second byte: what came before it is sent.
        {"EUC-JP", 0, "A\x82\xA0\x82", "A\xA4\xA2", false},
        {"None", 0, "\x01\xFF", "\x01\xFF", true},
        {"", 0, "\x82\xA0", "\x82\xA0", true},
        // The code page of a UTF-8 locale: the screen's bytes (1252 standing in) go out as
        // UTF-8.
        {"", 65001, "a\xE9\x80", "a\xC3\xA9\xE2\x82\xAC", true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto transformer = CreateTransformerByName(test.name);
        if (test.codePage != 0) {
            transformer->SetCodePage(test.codePage);
        }
        EXPECT_EQ(transformer->PutBytes(test.bytes.data(), test.bytes.size()), test.converted);
        std::string sent;
        transformer->TakeBytes(sent);
        EXPECT_EQ(sent, test.sent);
        // The output stays until it is cleared.
        std::string again;
        transformer->TakeBytes(again);
        EXPECT_EQ(again, test.sent);
        transformer->ClearBytes();
        again.clear();
        transformer->TakeBytes(again);
        EXPECT_EQ(again, "");
    }
}

TEST(TransformerState, WholeStringsForFileNames) {
    auto utf8 = CreateTransformerByName("UTF-8");
    utf8->PutText(u"kept");
    // The output is emptied before and after, so the text's bytes come alone.
    EXPECT_EQ(TransformTextToBytes(*utf8, u"d\u00E9j\u00E0 \U0001F600.txt"),
              "d\xC3\xA9j\xC3\xA0 \xF0\x9F\x98\x80.txt");
    std::string left;
    utf8->TakeBytes(left);
    EXPECT_EQ(left, "");

    // Pending input is forgotten first; the text ends at a NUL; an incomplete character
    // at the end is dropped.
    utf8->PushByte(0xE2);
    EXPECT_EQ(TransformBytesToText(*utf8, "\xF0\x9F\x98\x80-\xC3\xA9\xE2\x82"),
              u"\U0001F600-\u00E9");
    EXPECT_EQ(TransformBytesToText(*utf8, std::string_view("ab\0cd", 5)), u"ab");
    char32_t ch = 0;
    EXPECT_FALSE(utf8->GetChar(ch));

    auto euc = CreateTransformerByName("EUC-JP");
    const std::u16string name = u"\u3042\u4E9C.txt";
    EXPECT_EQ(TransformBytesToText(*euc, TransformTextToBytes(*euc, name)), name);
}
