// The tab bar's fitting rules as tables: the common width of the widest tabs, and a title
// made a label (on one line, "..." when it does not fit, "&" doubled), measured with a fixed
// width per character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/frame/tabs/tab_label_fit.h"

namespace {

// Every character 10 pixels wide.
int TenPerCharacter(const std::u16string& text) {
    return static_cast<int>(text.size()) * 10;
}

TEST(TabLabelFitTest, TheWidestTabsShareWhatTheNarrowerOnesLeave) {
    struct Case {
        const char* name;
        std::vector<int> widths;
        int available;
        int minimum;
        int expected;
    };
    const Case cases[] = {
        // 600 - (50 + 60) = 490 for two tabs: 245 each, wider than the 60 kept whole.
        {"two wide tabs capped", {300, 50, 400, 60}, 600, 40, 245},
        // Only the widest is capped: 400 - (50 + 60 + 70) = 220, at least 70.
        {"one wide tab capped", {50, 60, 70, 500}, 400, 40, 220},
        // Every cap would fall under the minimum: the minimum.
        {"minimum wins", {200, 200, 200}, 90, 40, 40},
        // No cap keeps a narrower tab whole: an equal share.
        {"equal share", {200, 200, 200}, 300, 40, 100},
        {"a single tab", {500}, 300, 40, 300},
        {"a single tab under the minimum", {500}, 30, 40, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ComputeTabWidthCap(c.widths, c.available, c.minimum), c.expected);
    }
}

TEST(TabLabelFitTest, ATitleBecomesOneLineFittedWithAmpersandsDoubled) {
    struct Case {
        const char* name;
        std::u16string title;
        int limit;
        std::u16string expected;
    };
    const Case cases[] = {
        {"fits whole", u"host", 54, u"host"},
        {"one pixel short leaves only the dots", u"host", 53, u"..."},
        {"one character and the dots", u"hostname", 54, u"h..."},
        {"cut until it fits with the dots", u"webserver", 84, u"webs..."},
        {"nothing left", u"webserver", 20, u"..."},
        {"an ampersand shows as itself", u"R&D", 44, u"R&&D"},
        {"an ampersand kept when cut", u"R&D lab", 83, u"R&&D..."},
        // A line feed is no line break: the lines read one after the other, and the text
        // measured is the text shown.
        {"two lines on one", u"top\r\nend", 84, u"top end"},
        {"a bare line feed", u"top\nend", 84, u"top end"},
        {"two lines cut", u"top\r\nsecond line", 84, u"top ..."},
        // A title that starts with a line feed starts with a blank, not a crash.
        {"a leading line feed", u"\nrest", 64, u" rest"},
        {"a carriage return alone stays", u"a\rb", 60, u"a\rb"},
        // Tabs of one session stay apart when cut: the number follows the dots.
        {"a numbered title keeps its number", u"webserver (2)", 114, u"web... (2)"},
        {"a long number", u"webserver (12)", 124, u"web... (12)"},
        {"only the number and the dots", u"webserver (2)", 84, u"... (2)"},
        {"not even the number", u"webserver (2)", 60, u"..."},
        {"brackets without a number", u"webserver (a)", 84, u"webs..."},
        {"a number without its blank", u"webserver(2)", 84, u"webs..."},
        {"a numbered title that fits", u"web (2)", 84, u"web (2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FitTabLabel(c.title, c.limit, TenPerCharacter), c.expected);
    }
}

// A host's or a script's long title must not cost a measurement per character it loses:
// each measurement lays the whole rest out again, and 4,000 of them froze the window.
TEST(TabLabelFitTest, ALongTitleIsFittedWithAFewMeasurements) {
    for (const std::size_t length : {std::size_t{100}, std::size_t{4096}, std::size_t{100000}}) {
        SCOPED_TRACE(length);
        const std::u16string title(length, u'x');
        int measured = 0;
        const TabTextMeasure counting = [&measured](const std::u16string& text) {
            ++measured;
            return TenPerCharacter(text);
        };
        // Room for 7 characters and the dots.
        EXPECT_EQ(FitTabLabel(title, 114, counting), u"xxxxxxx...");
        EXPECT_LE(measured, 20);
    }
}

TEST(TabLabelFitTest, TitlesAreBoundedWithoutSplittingACharacter) {
    const std::u16string longTitle(kMaxTabTitleLength + 500, u'a');
    EXPECT_EQ(BoundTabTitle(longTitle).size(), kMaxTabTitleLength);
    EXPECT_EQ(BoundTabTitle(u"short"), u"short");
    // A character outside the basic plane that would straddle the bound goes whole.
    std::u16string straddling(kMaxTabTitleLength - 1, u'a');
    straddling += u"\U0001F600tail";
    EXPECT_EQ(BoundTabTitle(straddling), std::u16string(kMaxTabTitleLength - 1, u'a'));
}

}  // namespace
