// Text at a fixed pitch on the raster back end (ExtTextOutW with a width per character, as
// terminal cells are drawn): each character comes out exactly as it does drawn alone, in
// plain, stretched and underlined fonts, with faces that lack a character, and again once
// the font has kept its glyphs.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "drawing_test_support.h"
#include "platform/drawing/drawing_backends.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/raster_text.h"
#include "platform/drawing/text_output.h"

namespace platform {
namespace {

constexpr int kPitch = 9;
constexpr int kWidth = 240;
constexpr int kHeight = 24;

// A white surface with the text drawn in black, either in one call with a width per
// character, or one character (a surrogate pair is one) per call without widths, each at
// its cell.
std::vector<DWORD> Drawn(const LOGFONTW& request, const std::u16string& text, bool oneCall) {
    const std::vector<DWORD> white(static_cast<std::size_t>(kWidth) * kHeight, 0xFFFFFF);
    HBITMAP surface = CreateBitmap(kWidth, kHeight, 1, 32, white.data());
    {
        test::BoundContext context(MakeRasterContext(surface));
        HFONT font = CreateFontIndirectW(&request);
        const HGDIOBJ kept = SelectObject(context.Get(), font);
        SetBkMode(context.Get(), TRANSPARENT);
        SetTextColor(context.Get(), RGB(0, 0, 0));
        if (oneCall) {
            const std::vector<INT> advances(text.size(), kPitch);
            EXPECT_TRUE(ExtTextOutW(context.Get(), 2, 2, 0, nullptr, text.data(),
                                    static_cast<UINT>(text.size()), advances.data()));
        } else {
            int x = 2;
            for (std::size_t i = 0; i < text.size(); ++i) {
                const bool pair = text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size();
                EXPECT_TRUE(ExtTextOutW(context.Get(), x, 2, 0, nullptr, text.data() + i,
                                        pair ? 2 : 1, nullptr));
                x += pair ? 2 * kPitch : kPitch;
                i += pair ? 1 : 0;
            }
        }
        SelectObject(context.Get(), kept);
        DeleteObject(font);
    }
    std::vector<DWORD> pixels = GetBitmapPixels(surface);
    DeleteObject(surface);
    return pixels;
}

bool AnyInk(const std::vector<DWORD>& pixels) {
    for (DWORD pixel : pixels) {
        if ((pixel & 0x00FFFFFFu) != 0xFFFFFF) {
            return true;
        }
    }
    return false;
}

struct CellTextCase {
    const char* name;
    LONG width;  // lfWidth: above 0 stretches the glyphs
    BYTE underline;
    const char16_t* text;
};

// Letters, a repeated letter, box drawing and a symbol that monospace faces may lack
// (fontconfig falls back to another face), a character no face has, and a surrogate pair.
const CellTextCase kCellTextCases[] = {
    {"plain", 0, 0, u"Wig Wig_|\u2500\u253C\u2592\u00E9"},
    {"stretched", 14, 0, u"Wig Wig_|\u2500\u253C\u2592\u00E9"},
    {"underlined", 0, 1, u"Wig_\u2500"},
    {"missing glyphs", 0, 0, u"a\U0010FFFDb\uFFFFc\U0001F600\u4E01\u4E01"},
};

class CellTextTest : public ::testing::TestWithParam<CellTextCase> {};

TEST_P(CellTextTest, EachCellShowsItsCharacterAsItDrawsAlone) {
    const CellTextCase& entry = GetParam();
    LOGFONTW request = test::FontOf(u"monospace", -14);
    request.lfWidth = entry.width;
    request.lfUnderline = entry.underline;
    request.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    const std::vector<DWORD> alone = Drawn(request, entry.text, false);
    ASSERT_TRUE(AnyInk(alone));
    // The first run shapes the characters; the second draws from the glyphs kept.
    EXPECT_EQ(Drawn(request, entry.text, true), alone);
    EXPECT_EQ(Drawn(request, entry.text, true), alone);
}

INSTANTIATE_TEST_SUITE_P(Fonts, CellTextTest, ::testing::ValuesIn(kCellTextCases),
                         [](const ::testing::TestParamInfo<CellTextCase>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 c = c == ' ' ? '_' : c;
                             }
                             return name;
                         });

// Cells without ink (spaces, as most of a screen's cells are, and the blank cell under a
// cursor) send nothing to cairo: a text of them goes to cairo not at all, and their glyphs
// not with the others'; the pixels stay those of each character drawn alone.
TEST(CellTextTest, BlankCellsSendNothingToCairo) {
    struct BlankCase {
        const char16_t* text;
        std::size_t texts;
        std::size_t glyphs;
    };
    const BlankCase cases[] = {
        {u"a", 1, 1}, {u" ", 0, 0}, {u"    ", 0, 0}, {u"a b", 1, 2}, {u"  x  y ", 1, 2},
    };
    LOGFONTW request = test::FontOf(u"monospace", -14);
    request.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    for (const BlankCase& entry : cases) {
        const std::u16string text = entry.text;
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        // On a thread of its own, which has kept no glyph as pixels (glyph_stamps.h): each
        // text goes to cairo unless it has no ink.
        const RasterDrawCounts before = RasterDrawn();
        std::vector<DWORD> drawn;
        std::thread([&] { drawn = Drawn(request, text, true); }).join();
        EXPECT_EQ(RasterDrawn().texts - before.texts, entry.texts);
        EXPECT_EQ(RasterDrawn().glyphs - before.glyphs, entry.glyphs);
        EXPECT_EQ(drawn, Drawn(request, text, false));
    }
}

// Text from a host may hold any character: the glyphs a font keeps are bounded, and runs
// still draw right after the font has let them go.
TEST(CellTextTest, ManyDistinctCharactersStillDrawAsAlone) {
    LOGFONTW request = test::FontOf(u"monospace", -12);
    request.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    std::u16string many;
    for (char16_t c = 0x0100; c < 0x0100 + 5000; ++c) {
        many.push_back(c);
    }
    Drawn(request, many, true);
    const std::u16string text = u"x\u0416y";
    EXPECT_EQ(Drawn(request, text, true), Drawn(request, text, false));
}

// Fonts that differ in one request field each are told apart however their runs alternate:
// each draws as it did the first time, and unlike the plain font.
TEST(CellTextTest, FontsDifferingInOneFieldKeepTheirOwnLook) {
    LOGFONTW plain = test::FontOf(u"monospace", -14);
    plain.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    struct Variant {
        const char* name;
        void (*change)(LOGFONTW&);
    };
    const Variant variants[] = {
        {"height", [](LOGFONTW& font) { font.lfHeight = -18; }},
        {"width", [](LOGFONTW& font) { font.lfWidth = 14; }},
        {"weight", [](LOGFONTW& font) { font.lfWeight = FW_BOLD; }},
        {"italic", [](LOGFONTW& font) { font.lfItalic = 1; }},
        {"underline", [](LOGFONTW& font) { font.lfUnderline = 1; }},
        {"strike-out", [](LOGFONTW& font) { font.lfStrikeOut = 1; }},
        {"face",
         [](LOGFONTW& font) {
             font.lfFaceName[0] = u'X';
             font.lfPitchAndFamily = FF_ROMAN;
         }},
    };
    const std::u16string text = u"Wig_";
    const std::vector<DWORD> plainLook = Drawn(plain, text, true);
    for (const Variant& variant : variants) {
        SCOPED_TRACE(variant.name);
        LOGFONTW changed = plain;
        variant.change(changed);
        const std::vector<DWORD> look = Drawn(changed, text, true);
        EXPECT_NE(look, plainLook);
        for (int round = 0; round < 3; ++round) {
            EXPECT_EQ(Drawn(plain, text, true), plainLook);
            EXPECT_EQ(Drawn(changed, text, true), look);
        }
    }
}

}  // namespace
}  // namespace platform
