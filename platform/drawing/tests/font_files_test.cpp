// The fonts a program chooses from: fontconfig's families listed by EnumFontFamiliesExW (a
// scalable face once, a bitmap face once per size), and font files of the program's own
// added and taken away again.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <string>
#include <vector>

#include "platform/drawing/font_files.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/raster_text.h"

namespace platform {
namespace {

// The fixture directory comes from a macro that the build has to define as a string literal.
const std::string kFonts = std::string(ONDREL_DRAWING_FIXTURES) + "/fonts/";

// Holds copies of the values, so nothing refers to the callback's structures once it has returned.
struct Listed {
    std::u16string face;
    DWORD type;
    LONG height;
    LONG width;
    BYTE pitch;
};

// The LPARAM carries the address of the vector to fill. Returning 1 asks for the next font; 0
// would end the listing. The mask 0x03 keeps the pitch and drops the family bits that share its
// byte.
int Collect(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM data) {
    auto* listed = reinterpret_cast<std::vector<Listed>*>(data);
    listed->push_back(Listed{font->lfFaceName, type, font->lfHeight, font->lfWidth,
                             static_cast<BYTE>(font->lfPitchAndFamily & 0x03)});
    return 1;
}

// The request starts zeroed and the name is copied without its terminator, so the name must be
// shorter than lfFaceName for the null after it to remain. An empty name asks for all families.
std::vector<Listed> Enumerate(const char16_t* face) {
    LOGFONTW request{};
    request.lfCharSet = DEFAULT_CHARSET;
    std::u16string name(face);
    std::copy(name.begin(), name.end(), request.lfFaceName);
    std::vector<Listed> listed;
    EnumFontFamiliesExW(nullptr, &request, &Collect, reinterpret_cast<LPARAM>(&listed), 0);
    return listed;
}

TEST(FontFiles, ScalableFamiliesAreListedOnce) {
    // Asked for in lower case, the family is found all the same and reported under its own
    // spelling.
    std::vector<Listed> listed = Enumerate(u"dejavu sans mono");
    ASSERT_EQ(listed.size(), 1u) << "one entry for the family, whatever its styles";
    EXPECT_EQ(listed[0].face, u"DejaVu Sans Mono");
    EXPECT_EQ(listed[0].type, TRUETYPE_FONTTYPE);
    EXPECT_EQ(listed[0].pitch, FIXED_PITCH);
    listed = Enumerate(u"DejaVu Sans");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].pitch, VARIABLE_PITCH);
    EXPECT_TRUE(Enumerate(u"No Such Face At All").empty());

    // No face: every family once, in name order; a callback of 0 stops.
    listed = Enumerate(u"");
    // Captures the list by reference, so it searches whatever was enumerated last.
    auto at = [&](const char16_t* face) {
        return std::find_if(listed.begin(), listed.end(),
                            [&](const Listed& entry) { return entry.face == face; });
    };
    // Both faces must be present before their positions are compared: a missing second one would
    // give end(), which comes after everything and would pass the order check.
    ASSERT_NE(at(u"DejaVu Sans"), listed.end());
    ASSERT_NE(at(u"DejaVu Sans Mono"), listed.end());
    EXPECT_LT(at(u"DejaVu Sans"), at(u"DejaVu Sans Mono"));
    EXPECT_EQ(std::count_if(listed.begin(), listed.end(),
                            [](const Listed& entry) { return entry.face == u"DejaVu Sans"; }),
              1);
    LOGFONTW all{};
    int calls = 0;
    // The enumeration returns what the callback returned last, here 0 from the first call. The
    // lambda captures nothing, as it has to convert to a plain function pointer, so the count
    // travels through the LPARAM.
    EXPECT_EQ(EnumFontFamiliesExW(
                  nullptr, &all,
                  [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM data) {
                      ++*reinterpret_cast<int*>(data);
                      return 0;
                  },
                  reinterpret_cast<LPARAM>(&calls), 0),
              0);
    EXPECT_EQ(calls, 1);
}

TEST(FontFiles, AProgramsBitmapFontsComeAndGoSizeBySize) {
    // A configuration without the desktop's rules (which may refuse bitmap faces).
    FcConfig* previous = FcConfigReference(nullptr);
    // Built from an empty document, this configuration contains no font directories, so the test's
    // family can only come from the files added below.
    FcConfig* own = FcConfigCreate();
    ASSERT_TRUE(FcConfigParseAndLoadFromMemory(
        own, reinterpret_cast<const FcChar8*>("<fontconfig></fontconfig>"), FcTrue));
    ASSERT_TRUE(FcConfigBuildFonts(own));
    ASSERT_TRUE(FcConfigSetCurrent(own));

    const std::u16string small =
        std::u16string(kFonts.begin(), kFonts.end()) + u"ondrel_test_bitmap_10.bdf";
    const std::u16string large =
        std::u16string(kFonts.begin(), kFonts.end()) + u"ondrel_test_bitmap_16.bdf";
    EXPECT_TRUE(Enumerate(u"Ondrel Test Bitmap").empty());
    // The large size is added first, so the order checked below cannot simply be the order of
    // adding.
    EXPECT_EQ(AddFontResourceW(large.c_str()), 1);
    EXPECT_EQ(AddFontResourceW(small.c_str()), 1);
    std::vector<Listed> listed = Enumerate(u"ondrel test bitmap");
    ASSERT_EQ(listed.size(), 2u) << "one entry per size, smallest first";
    EXPECT_EQ(listed[0].type, RASTER_FONTTYPE);
    EXPECT_EQ(listed[0].height, 10);
    EXPECT_EQ(listed[0].width, 6);
    EXPECT_EQ(listed[1].height, 16);
    EXPECT_EQ(listed[1].width, 8);
    EXPECT_EQ(listed[1].pitch, FIXED_PITCH);

    // Only the file named goes; the other size of the same family stays listed.
    EXPECT_TRUE(RemoveFontResourceW(small.c_str()));
    listed = Enumerate(u"Ondrel Test Bitmap");
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].height, 16);
    EXPECT_FALSE(RemoveFontResourceW(small.c_str())) << "taken away already";
    EXPECT_TRUE(RemoveFontResourceW(large.c_str()));
    EXPECT_TRUE(Enumerate(u"Ondrel Test Bitmap").empty());

    // Files without fonts add nothing.
    const std::u16string notAFont =
        std::u16string(kFonts.begin(), kFonts.end()) + u"../raster_scene.png";
    // The first file exists but is a picture, the second does not exist; both report 0 fonts
    // added.
    EXPECT_EQ(AddFontResourceW(notAFont.c_str()), 0);
    EXPECT_EQ(AddFontResourceW(u"/nonexistent/ondrel.fon"), 0);
    // The earlier configuration becomes current again before the reference taken at the start is
    // given back.
    FcConfigSetCurrent(previous);
    FcConfigDestroy(previous);
    ReloadRasterFonts();  // what was loaded under the test's configuration goes
}

}  // namespace
}  // namespace platform
