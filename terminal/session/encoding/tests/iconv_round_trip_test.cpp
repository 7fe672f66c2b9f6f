// Every character of each encoding the transformers speak, against the C library's iconv:
// what a transformer decodes from received bytes is what iconv reads in them, and the text
// it decodes goes back to the same bytes when sent.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "terminal/session/encoding/tests/decode_paths.h"
#include "terminal/session/encoding/transform_text.h"
#include "terminal/session/encoding/transformer_by_name.h"

namespace {

// The code points iconv reads in the bytes of an encoding; false when it reads them as
// anything but whole characters.
bool IconvDecode(const char* encoding, std::string_view bytes, std::u32string& text) {
    iconv_t converter = iconv_open("UTF-32LE", encoding);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv lacks " << encoding;
        return false;
    }
    std::string in(bytes);
    std::vector<char> out(bytes.size() * 4 + 16);
    char* inPosition = in.data();
    std::size_t inLeft = in.size();
    char* outPosition = out.data();
    std::size_t outLeft = out.size();
    const bool converted =
        iconv(converter, &inPosition, &inLeft, &outPosition, &outLeft) != static_cast<size_t>(-1) &&
        iconv(converter, nullptr, nullptr, &outPosition, &outLeft) != static_cast<size_t>(-1);
    iconv_close(converter);
    text.clear();
    for (const char* unit = out.data(); unit + 4 <= outPosition; unit += 4) {
        const auto* b = reinterpret_cast<const unsigned char*>(unit);
        text += static_cast<char32_t>(b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24);
    }
    return converted;
}

std::u16string RoundTripUtf16(std::u32string_view text) {
    std::u16string units;
    for (char32_t ch : text) {
        if (ch > 0xFFFF) {
            units += static_cast<char16_t>(0xD800 + ((ch - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((ch - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(ch);
        }
    }
    return units;
}

// One received character: what the transformer decodes from its bytes alone.
DecodedCharacter RoundTripReceive(IEncodingTransformer& transformer, std::string_view bytes) {
    transformer.ResetInput();
    DecodingDriver driver(transformer);
    driver.PushEach(bytes);
    return driver.Characters().size() == 1 ? driver.Characters()[0] : DecodedCharacter{};
}

// The characters of a code page that iconv knows: every byte on its own, and every lead
// byte with every second byte in a double-byte page.
std::vector<std::string> RoundTripCandidates(platform::UINT codePage) {
    std::vector<std::string> sequences;
    for (int first = 0; first < 256; ++first) {
        if (!platform::IsDBCSLeadByteEx(codePage, static_cast<platform::BYTE>(first))) {
            sequences.emplace_back(1, static_cast<char>(first));
            continue;
        }
        for (int second = 0x40; second < 256; ++second) {
            sequences.push_back({static_cast<char>(first), static_cast<char>(second)});
        }
    }
    return sequences;
}

}  // namespace

// The code-page transformer reads each character of its page as iconv does and stores its
// bytes unchanged.
TEST(IconvRoundTrip, CodePagesDecodeAsIconv) {
    struct Case {
        platform::UINT codePage;
        const char* iconvName;
    };
    for (const Case& page : {Case{1252, "CP1252"}, Case{437, "CP437"}, Case{932, "CP932"}}) {
        SCOPED_TRACE(page.iconvName);
        auto transformer = CreateTransformerByName("");
        transformer->SetCodePage(page.codePage);
        int compared = 0;
        for (const std::string& bytes : RoundTripCandidates(page.codePage)) {
            std::u32string expected;
            if (!IconvDecode(page.iconvName, bytes, expected) || expected.size() != 1) {
                continue;
            }
            ++compared;
            const DecodedCharacter decoded = RoundTripReceive(*transformer, bytes);
            ASSERT_EQ(decoded.ch, expected[0]) << std::hex << static_cast<int>(bytes[0] & 0xFF);
            ASSERT_EQ(decoded.display, bytes);
        }
        EXPECT_GT(compared, page.codePage == 932 ? 7000 : 250);
    }
}

// Sent text in the ANSI code page (the code-page and pass-through transformers), every
// character of it.
TEST(IconvRoundTrip, AnsiTextSentAsIconvWritesIt) {
    ASSERT_EQ(platform::GetACP(), 1252u);
    for (const char* name : {"", "None", "OEM"}) {
        SCOPED_TRACE(name);
        auto transformer = CreateTransformerByName(name);
        for (int byte = 0; byte < 256; ++byte) {
            const std::string bytes(1, static_cast<char>(byte));
            std::u32string text;
            if (!IconvDecode("CP1252", bytes, text)) {
                continue;
            }
            ASSERT_EQ(TransformTextToBytes(*transformer, RoundTripUtf16(text)), bytes) << byte;
            ASSERT_EQ(RoundTripReceive(*transformer, bytes).ch, text[0]) << byte;
        }
    }
}

TEST(IconvRoundTrip, Koi8rEveryByte) {
    auto transformer = CreateTransformerByName("KOI8-R");
    for (int byte = 0; byte < 256; ++byte) {
        const std::string bytes(1, static_cast<char>(byte));
        std::u32string text;
        ASSERT_TRUE(IconvDecode("KOI8-R", bytes, text));
        ASSERT_EQ(RoundTripReceive(*transformer, bytes).ch, text.at(0)) << byte;
        ASSERT_EQ(TransformTextToBytes(*transformer, RoundTripUtf16(text)), bytes) << byte;
    }
}

// JIS X 0208 in EUC-JP, and the half-width katakana after SS2. Where the Shift-JIS page
// maps a JIS character to another code point than EUC-JP does, the pair is listed.
TEST(IconvRoundTrip, EucJpEveryCharacter) {
    struct SameCharacter {
        char32_t eucJp;
        char32_t shiftJis;
    };
    const SameCharacter kMappedApart[] = {
        {0x301C, 0xFF5E}, {0x2016, 0x2225}, {0x2212, 0xFF0D},
        {0x00A2, 0xFFE0}, {0x00A3, 0xFFE1}, {0x00AC, 0xFFE2},
    };
    auto transformer = CreateTransformerByName("EUC-JP");
    std::vector<std::string> sequences;
    for (int row = 0xA1; row <= 0xFE; ++row) {
        for (int cell = 0xA1; cell <= 0xFE; ++cell) {
            sequences.push_back({static_cast<char>(row), static_cast<char>(cell)});
        }
    }
    for (int kana = 0xA1; kana <= 0xDF; ++kana) {
        sequences.push_back({static_cast<char>(0x8E), static_cast<char>(kana)});
    }
    int compared = 0;
    for (const std::string& bytes : sequences) {
        std::u32string text;
        if (!IconvDecode("EUC-JP", bytes, text) || text.size() != 1) {
            continue;
        }
        const DecodedCharacter decoded = RoundTripReceive(*transformer, bytes);
        ++compared;
        char32_t expected = text[0];
        for (const SameCharacter& pair : kMappedApart) {
            if (pair.eucJp == expected) {
                expected = pair.shiftJis;
            }
        }
        ASSERT_EQ(decoded.ch, expected) << std::hex << (bytes[0] & 0xFF) << (bytes[1] & 0xFF);
        ASSERT_EQ(TransformTextToBytes(*transformer, RoundTripUtf16(std::u32string(1, decoded.ch))),
                  bytes)
            << std::hex << (bytes[0] & 0xFF) << (bytes[1] & 0xFF);
    }
    EXPECT_GT(compared, 6900);
}

// Every Unicode scalar value, sent and received as one text.
TEST(IconvRoundTrip, Utf8EveryScalarValue) {
    std::u32string all;
    for (char32_t ch = 1; ch <= 0x10FFFF; ++ch) {
        if (ch < 0xD800 || ch > 0xDFFF) {
            all += ch;
        }
    }
    auto transformer = CreateTransformerByName("UTF-8");
    const std::string bytes = TransformTextToBytes(*transformer, RoundTripUtf16(all));
    std::u32string read;
    ASSERT_TRUE(IconvDecode("UTF-8", bytes, read));
    ASSERT_TRUE(read == all);

    DecodingDriver driver(*transformer);
    driver.PushEach(bytes);
    std::u32string decoded;
    for (const DecodedCharacter& character : driver.Characters()) {
        decoded += character.ch;
    }
    ASSERT_TRUE(decoded == all);
}
