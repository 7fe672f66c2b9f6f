// The fixed records: sizes, the font's constructors and comparison, the font option's
// fallback to the older record, and records of the wrong size.
#include <cstring>

#include "linkdesk/values/profile_records.h"
#include "linkdesk/values/tests/value_test_support.h"

// These records are stored as raw bytes and checked by size when read, so a changed layout would
// make values that are already stored unreadable. The option types add four bytes for the point
// size: 92 + 4 = 96 and 60 + 4 = 64.
static_assert(sizeof(platform::LOGFONTW) == 92 && sizeof(platform::LOGFONTA) == 60);
static_assert(sizeof(YLogFont) == 96 && sizeof(YLogFontA) == 64);
static_assert(sizeof(platform::WINDOWPLACEMENT) == 44 && sizeof(YMarginData) == 32);
static_assert(sizeof(CustomColors) == 64);

TEST(LogFont, PixelHeightGivesPointSize) {
    struct Case {
        int pixels;
        platform::LONG pointSize;
    };
    // One pixel counts 7.5 units of point size: 16 gives 120, and 13 gives 97.5, cut to 97. The
    // sign does not matter for the point size, but lfHeight is the negated argument, so -13 gives
    // a height of 13.
    for (const Case& c : {Case{16, 120}, Case{13, 97}, Case{-13, 97}, Case{0, 0}}) {
        SCOPED_TRACE(c.pixels);
        const YLogFont font(c.pixels, u"Courier New");
        EXPECT_EQ(font.lfPointSize, c.pointSize);
        EXPECT_EQ(font.lfHeight, -c.pixels);
        EXPECT_EQ(font.lfWeight, 400);
        EXPECT_EQ(font.lfCharSet, 1);
        EXPECT_EQ(font.lfPitchAndFamily, 1);
        EXPECT_EQ(font.GetFaceName(), u"Courier New");
    }
    platform::LOGFONTW plain{};
    plain.lfHeight = -16;
    // Without a point size it is worked out from the height, here 16 * 7.5 = 120; a size that is
    // passed in wins over the height.
    EXPECT_EQ(YLogFont(plain).lfPointSize, 120);
    EXPECT_EQ(YLogFont(plain, 99).lfPointSize, 99);
}

TEST(LogFont, FaceNamesAreBoundedAt32Units) {
    // The 26 letters and 6 digits fill all 32 units, so the array has no terminating zero and
    // "-and-more" is cut off. The second name differs only after that point, which makes the two
    // fonts equal.
    const char16_t* longName = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345-and-more";
    const YLogFont a(16, longName);
    const YLogFont b(16, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345-other");
    EXPECT_EQ(a.GetFaceName().size(), 32u);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    // One unit shorter, so the last unit of the array decides. The next line keeps the face and
    // changes only the height.
    EXPECT_TRUE(a != YLogFont(16, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"));
    EXPECT_TRUE(a != YLogFont(17, longName));

    // Bytes after the terminating zero do not count.
    YLogFont c(16, u"Mono");
    YLogFont d(16, u"Mono");
    // "Mono" ends at index 4, so index 10 lies behind the terminating zero.
    d.lfFaceName[10] = u'x';
    EXPECT_TRUE(c == d);
    // The cast picks the constructor from a plain record instead of the copy constructor. It takes
    // the face only up to the zero and leaves the rest clear, so the stray x is gone.
    YLogFont fromRecord(static_cast<const platform::LOGFONTW&>(d));
    EXPECT_EQ(fromRecord.lfFaceName[10], u'\0');
}

TEST(MarginData, TextsReadInTheCLocale) {
    // The arguments go left, right, top, bottom. Leading blanks, a plus sign and an exponent are
    // read, and a text that is no number gives 0.
    const YMarginData margins(" 0.5", "+1.25", "-2e-1", "abc");
    EXPECT_EQ(margins.left, 0.5);
    EXPECT_EQ(margins.right, 1.25);
    EXPECT_EQ(margins.top, -0.2);
    EXPECT_EQ(margins.bottom, 0.0);
    EXPECT_TRUE(margins != YMarginData());
    EXPECT_TRUE(YMarginData(0.5, 0.5, 0.5, 0.5) == YMarginData("0.5", "0.5", "0.5", "0.5"));
}

namespace {

YLogFontA OlderFont(const char* face) {
    YLogFontA older{};
    older.font.lfHeight = -13;
    older.font.lfWeight = 700;
    older.font.lfCharSet = 0;
    older.font.lfPitchAndFamily = 49;
    // Copies at most the 32 bytes of the field. A shorter face is ended by the zeros from the
    // initialisation, and a full one has no terminating zero.
    std::memcpy(older.font.lfFaceName, face, std::min<std::size_t>(std::strlen(face), 32));
    older.lfPointSize = 100;
    return older;
}

}  // namespace

TEST_F(ValueKindTest, LogFontFallsBackToTheOlderRecord) {
    // A 32-character ANSI face without a terminating zero, with a 1252 character.
    const YLogFontA older = OlderFont("Caf\xE9 ABCDEFGHIJKLMNOPQRSTUVWXYZ0");
    ASSERT_TRUE(key.SetBinary(u"Normal Font", &older, sizeof older));
    const YLogFont fallback(16, u"Default");

    YProfileLogFont font;
    // There is no value of this name yet, so the option looks under the name without " v2" and
    // widens the record found there, with 0xE9 becoming U+00E9.
    ASSERT_TRUE(font.Init(&key, u"Normal Font v2", fallback));
    EXPECT_EQ(font.GetValue().lfWeight, 700);
    EXPECT_EQ(font.GetValue().lfPointSize, 100);
    EXPECT_EQ(font.GetValue().lfPitchAndFamily, 49);
    EXPECT_EQ(font.GetValue().GetFaceName(), u"Caf\u00E9 ABCDEFGHIJKLMNOPQRSTUVWXYZ0");
    EXPECT_FALSE(font.IsModifiedFlag());
    // Counted before the save, to show that a font taken from the older record is not written
    // under the new name by an unforced save.
    const int writes = Writes();
    ASSERT_TRUE(font.Save(&key, false));
    EXPECT_EQ(Writes(), writes);

    // A forced save writes the new record; it then wins over the older one.
    ASSERT_TRUE(font.Save(&key, true));
    platform::DWORD size = 0;
    // A null buffer asks only for the size of the stored value.
    ASSERT_TRUE(key.GetBinary(u"Normal Font v2", nullptr, size));
    EXPECT_EQ(size, 96u);
    YProfileLogFont again;
    ASSERT_TRUE(again.Init(&key, u"Normal Font v2", fallback));
    EXPECT_TRUE(again.GetValue() == font.GetValue());
}

TEST_F(ValueKindTest, LogFontRecordsOfOtherSizesGiveTheOlderRecordOrTheDefault) {
    const YLogFont fallback(16, u"Default");
    const YLogFontA older = OlderFont("Old");
    const YLogFont stored(20, u"Stored");
    struct Case {
        const char* title;
        platform::DWORD newSize;  // 0: no " v2" value
        platform::DWORD oldSize;  // 0: no older value
        const char16_t* face;
    };
    // 96 and 64 are the full sizes of the two records, and 90 and 40 are cut short. Each step
    // falls through to the next: new record, older record, default.
    for (const Case& c : {
             Case{"new record", 96, 0, u"Stored"},
             Case{"short new record, no older", 90, 0, u"Default"},
             Case{"short new record, older one", 90, 64, u"Old"},
             Case{"older record", 0, 64, u"Old"},
             Case{"short older record", 0, 40, u"Default"},
             Case{"neither", 0, 0, u"Default"},
         }) {
        SCOPED_TRACE(c.title);
        // The key is shared by all rows, so what the row before has stored must go first.
        key.DeleteValue(u"Font v2");
        key.DeleteValue(u"Font");
        if (c.newSize) {
            ASSERT_TRUE(key.SetBinary(u"Font v2", &stored, c.newSize));
        }
        if (c.oldSize) {
            ASSERT_TRUE(key.SetBinary(u"Font", &older, c.oldSize));
        }
        YProfileLogFont font;
        ASSERT_TRUE(font.Init(&key, u"Font v2", fallback));
        EXPECT_EQ(font.GetValue().GetFaceName(), c.face);
        // A " v2" record that cannot be read stays as stored; only a missing one is written.
        EXPECT_EQ(font.IsModifiedFlag(), std::u16string_view(c.face) == u"Default" && !c.newSize);
    }
}

TEST_F(ValueKindTest, RecordOptionsRoundTripTheirBytes) {
    platform::WINDOWPLACEMENT placement{44, 0, 1, {-1, -1}, {-8, -8}, {10, 20, 810, 620}};
    YProfileWindowPlacement option;
    ASSERT_TRUE(option.Init(&key, u"Window Placement", placement));
    ASSERT_TRUE(option.Save(&key, false));
    platform::WINDOWPLACEMENT changed = placement;
    changed.rcNormalPosition.right = 811;
    // Assignment changes the current value and keeps the previous one, which is what IsModified
    // compares with and Rollback brings back.
    option = changed;
    EXPECT_TRUE(option.IsModified());
    option.Rollback();
    EXPECT_TRUE(option.GetValue() == placement);

    YProfileWindowPlacement loaded;
    // The default differs from the stored record by one unit in the right edge, so equality with
    // "placement" proves that the bytes came from the key.
    ASSERT_TRUE(loaded.Init(&key, u"Window Placement", changed));
    EXPECT_TRUE(loaded.GetValue() == placement);
    EXPECT_FALSE(loaded.IsModifiedFlag());

    // A record option takes deltas only from its own kind.
    YProfileMarginData margins;
    loaded.ApplyDelta(&margins);
    EXPECT_TRUE(loaded.GetValue() == placement);
}
