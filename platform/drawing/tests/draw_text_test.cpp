// DrawTextW's layout on the recording back end, whose fonts have fixed measurements (a
// font of height 16: characters 8 pixels wide, lines 16 apart, ascent 12): placement,
// word breaks, ellipses, mnemonics and DT_CALCRECT as a table of cases.
#include <gtest/gtest.h>

#include <cctype>

#include "drawing_test_support.h"
#include "platform/drawing/raster_text.h"
#include "platform/drawing/text_output.h"

namespace platform {
namespace {

// The log is compared whole and in order, so a missing, additional or reordered drawing call fails
// the case.
struct DrawTextCase {
    const char* name;
    const char16_t* text;
    UINT format;
    std::vector<std::string> lines;  // the log; for DT_CALCRECT, empty
    int height;                      // the result
    RECT after;                      // the rectangle afterwards
};

// Room for exactly ten characters of 8 pixels and three lines of 16, which the positions in the
// table are worked out from.
constexpr RECT kBox{0, 0, 80, 48};
const char* const kFont = " font \"Courier\" -16 400 #000000";

// Builds the log line expected for one drawn text. The clip part is the box itself and is left out
// for DT_NOCLIP.
std::string Text(int x, int y, const std::string& text, bool clipped = true) {
    return "text " + std::to_string(x) + "," + std::to_string(y) + " \"" + text + "\"" + kFont +
           (clipped ? " clip 0,0-80,48" : "");
}

// "Hello" is 40 wide, so centring starts it at (80 - 40) / 2 = 20 and right alignment at 40. "one
// two three" would need 104 and breaks after "two", while "three four" is exactly 80 and still
// fits. With an ellipsis, seven characters and three dots fill the 80. A mnemonic's line is one
// pixel high at 13 below the top of its text line, so at 29 on the second. A final line feed opens
// one more line, so "a\nbb\n" measures 48 high.
const DrawTextCase kDrawTextCases[] = {
    {"left", u"Hello", DT_LEFT | DT_SINGLELINE, {Text(0, 0, "Hello")}, 16, kBox},
    {"centre", u"Hello", DT_CENTER | DT_SINGLELINE, {Text(20, 0, "Hello")}, 16, kBox},
    {"right", u"Hello", DT_RIGHT | DT_SINGLELINE, {Text(40, 0, "Hello")}, 16, kBox},
    {"vertical centre", u"Hello", DT_VCENTER | DT_SINGLELINE, {Text(0, 16, "Hello")}, 16, kBox},
    {"bottom", u"Hello", DT_BOTTOM | DT_RIGHT | DT_SINGLELINE, {Text(40, 32, "Hello")}, 16, kBox},
    {"no clip", u"Hello", DT_SINGLELINE | DT_NOCLIP, {Text(0, 0, "Hello", false)}, 16, kBox},
    {"line feeds",
     u"a\r\nb\nc",
     DT_LEFT,
     {Text(0, 0, "a"), Text(0, 16, "b"), Text(0, 32, "c")},
     48,
     kBox},
    {"single line keeps feeds", u"a\nb", DT_SINGLELINE, {Text(0, 0, "a\nb")}, 16, kBox},
    {"word break",
     u"one two three four",
     DT_WORDBREAK,
     {Text(0, 0, "one two"), Text(0, 16, "three four")},
     32,
     kBox},
    {"word break centred",
     u"one two three four",
     DT_WORDBREAK | DT_CENTER,
     {Text(12, 0, "one two"), Text(0, 16, "three four")},
     32,
     kBox},
    {"long word stays whole",
     u"abcdefghijkl mn",
     DT_WORDBREAK,
     {Text(0, 0, "abcdefghijkl"), Text(0, 16, "mn")},
     32,
     kBox},
    {"without word break a line overflows",
     u"one two three four",
     DT_LEFT,
     {Text(0, 0, "one two three four")},
     16,
     kBox},
    {"end ellipsis",
     u"abcdefghijklmno",
     DT_SINGLELINE | DT_END_ELLIPSIS,
     {Text(0, 0, "abcdefg...")},
     16,
     kBox},
    {"ellipsis not needed",
     u"abcdefghij",
     DT_SINGLELINE | DT_END_ELLIPSIS,
     {Text(0, 0, "abcdefghij")},
     16,
     kBox},
    {"mnemonic underlined",
     u"&Open",
     DT_SINGLELINE,
     {Text(0, 0, "Open"), "fill 0,13-8,14 #000000 clip 0,0-80,48"},
     16,
     kBox},
    {"mnemonic inside",
     u"Sa&ve",
     DT_SINGLELINE,
     {Text(0, 0, "Save"), "fill 16,13-24,14 #000000 clip 0,0-80,48"},
     16,
     kBox},
    {"mnemonic on the second line",
     u"ab\nc&d",
     DT_LEFT,
     {Text(0, 0, "ab"), Text(0, 16, "cd"), "fill 8,29-16,30 #000000 clip 0,0-80,48"},
     32,
     kBox},
    {"hidden prefix", u"&Open", DT_SINGLELINE | DT_HIDEPREFIX, {Text(0, 0, "Open")}, 16, kBox},
    {"doubled ampersand", u"A && B", DT_SINGLELINE, {Text(0, 0, "A & B")}, 16, kBox},
    {"no prefix", u"A && &B", DT_SINGLELINE | DT_NOPREFIX, {Text(0, 0, "A && &B")}, 16, kBox},
    {"mnemonic cut by the ellipsis",
     u"abcdefghij&k",
     DT_SINGLELINE | DT_END_ELLIPSIS,
     {Text(0, 0, "abcdefg...")},
     16,
     kBox},
    {"calculated single line", u"Hello", DT_CALCRECT | DT_SINGLELINE, {}, 16, {0, 0, 40, 16}},
    {"calculated wider than the box",
     u"abcdefghijklmno",
     DT_CALCRECT | DT_SINGLELINE,
     {},
     16,
     {0, 0, 120, 16}},
    {"calculated word break",
     u"one two three four",
     DT_CALCRECT | DT_WORDBREAK,
     {},
     32,
     {0, 0, 80, 32}},
    {"calculated lines", u"a\nbb\n", DT_CALCRECT, {}, 48, {0, 0, 16, 48}},
    {"empty text", u"", DT_SINGLELINE, {}, 16, kBox},
};

class DrawTextTableTest : public ::testing::TestWithParam<DrawTextCase> {};

TEST_P(DrawTextTableTest, LaysOutAsTheFlagsSay) {
    const DrawTextCase& entry = GetParam();
    // The test shares the log with the back end, so it can read what was recorded while the
    // context is still bound.
    auto log = std::make_shared<DrawingLog>();
    test::BoundContext context(MakeRecordingContext(log, SIZE{200, 100}));
    HFONT font = test::MakeFont(u"Courier", -16);
    SelectObject(context.Get(), font);
    // Without this each text would be preceded by a fill of its background in the log.
    SetBkMode(context.Get(), TRANSPARENT);
    RECT box = kBox;
    // A length of -1 means that the text ends at its terminating null.
    EXPECT_EQ(DrawTextW(context.Get(), entry.text, -1, &box, entry.format), entry.height);
    EXPECT_EQ(log->lines, entry.lines);
    // Only DT_CALCRECT may change the rectangle; the cases that draw expect kBox back untouched.
    EXPECT_EQ(box.left, entry.after.left);
    EXPECT_EQ(box.top, entry.after.top);
    EXPECT_EQ(box.right, entry.after.right);
    EXPECT_EQ(box.bottom, entry.after.bottom);
    DeleteObject(font);
}

INSTANTIATE_TEST_SUITE_P(Formats, DrawTextTableTest, ::testing::ValuesIn(kDrawTextCases),
                         [](const ::testing::TestParamInfo<DrawTextCase>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 // Test names may hold only letters, digits and underscores, so
                                 // "word break" becomes "word_break". Two cases must still differ
                                 // after this. The cast keeps isalnum defined for negative chars.
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

TEST(DrawTextTest, AnOpaqueBackgroundFillsBehindEachLineAndACountLimitsTheText) {
    auto log = std::make_shared<DrawingLog>();
    test::BoundContext context(MakeRecordingContext(log, SIZE{200, 100}));
    HFONT font = test::MakeFont(u"Courier", -16);
    SelectObject(context.Get(), font);
    SetBkColor(context.Get(), RGB(255, 255, 255));
    RECT box = kBox;
    // The count of 5 cuts the text to "Hello", so the fill is 5 * 8 = 40 wide and not the 88 of
    // the whole string.
    EXPECT_EQ(DrawTextW(context.Get(), u"Hello world", 5, &box, DT_SINGLELINE | DT_NOCLIP), 16);
    // The background has to come first, or it would cover the text.
    EXPECT_EQ(log->lines,
              (std::vector<std::string>{"fill 0,0-40,16 #FFFFFF", Text(0, 0, "Hello", false)}));
    // Without a rectangle, or without a context as in the next call, the result is 0.
    EXPECT_EQ(DrawTextW(context.Get(), u"x", 1, nullptr, 0), 0);
    EXPECT_EQ(DrawTextW(nullptr, u"x", 1, &box, 0), 0);
    DeleteObject(font);
}

// On the raster back end, DrawTextW measures a line (to place it) and draws it from one
// layout, and a text drawn again in the same font (a status pane at each repaint) is not
// laid out again.
TEST(DrawTextTest, TheRasterBackEndLaysEachTextOutOnce) {
    struct LayoutCase {
        const char* name;
        UINT format;
        int backgroundMode;
    };
    const LayoutCase cases[] = {
        {"left", DT_LEFT | DT_SINGLELINE, TRANSPARENT},
        {"centred", DT_CENTER | DT_VCENTER | DT_SINGLELINE, TRANSPARENT},
        {"right, with room to spare for an ellipsis", DT_RIGHT | DT_SINGLELINE | DT_END_ELLIPSIS,
         TRANSPARENT},
        {"on an opaque background", DT_LEFT | DT_SINGLELINE | DT_NOPREFIX, OPAQUE},
    };
    // The surface is made outside the block below and deleted after it, so it outlives the context
    // that draws on it.
    HBITMAP surface = CreateBitmap(400, 40, 1, 32, nullptr);
    {
        test::BoundContext context(MakeRasterContext(surface));
        HFONT font = test::MakeFont(u"DejaVu Sans", -12);
        // The font selected before is kept, so that the test's own can be taken out of the context
        // before it is deleted.
        const HGDIOBJ kept = SelectObject(context.Get(), font);
        // The font is loaded (and measured) before the count starts.
        RECT loading{0, 0, 400, 40};
        DrawTextW(context.Get(), u"load", -1, &loading, DT_SINGLELINE);
        // Gives each case its own letter: "Pane A, 12", then "Pane B, 12" and so on.
        int number = 0;
        for (const LayoutCase& entry : cases) {
            SCOPED_TRACE(entry.name);
            SetBkMode(context.Get(), entry.backgroundMode);
            // A text of its own, so that no earlier case laid it out.
            const std::u16string text = u"Pane " + std::u16string(1, u'A' + number++) + u", 12";
            // The counter keeps running across texts, so only differences from this value are
            // checked.
            const std::size_t before = RasterTextLayouts();
            RECT box{0, 0, 400, 40};
            EXPECT_GT(DrawTextW(context.Get(), text.c_str(), -1, &box, entry.format), 0);
            EXPECT_EQ(RasterTextLayouts() - before, 1u);
            // Both drawings start from the same rectangle, so the text and its placement are
            // identical the second time.
            box = RECT{0, 0, 400, 40};
            DrawTextW(context.Get(), text.c_str(), -1, &box, entry.format);
            // Still measured from before the first drawing: a total of 1 means that the second
            // added no layout.
            EXPECT_EQ(RasterTextLayouts() - before, 1u) << "drawn again";
        }
        SelectObject(context.Get(), kept);
        DeleteObject(font);
    }
    DeleteObject(surface);
}

}  // namespace
}  // namespace platform
