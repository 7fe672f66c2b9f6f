// URL recognition: schemes in either case, closing punctuation, wrapped rows, and the URL
// that covers a column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/emulation/display/url_finder.h"
#include "terminal/emulation/screen/tests/screen_helpers.h"

namespace {

// Each test writes text into a small TermScreen, searches it with FindUrl or FindUrlCovering, and
// turns the resulting span back into bytes with GetUrlBytes to compare with the expected text. A
// span holds no start row, so GetUrlBytes has to be given the same row that was searched. The
// table runs single-row cases, the fixture adds a second row joined by the wrapped flag, and the
// last test probes columns of a row holding several URLs.
struct UrlCase {
    const char* name;
    std::string row;
    std::string url;  // empty: none found
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of UrlCase;
// failures then show the case name.
void PrintTo(const UrlCase& c, std::ostream* os) {
    *os << c.name;
}

class UrlTable : public testing::TestWithParam<UrlCase> {};

TEST_P(UrlTable, FindsTheUrlOfTheRow) {
    const UrlCase& c = GetParam();
    TermScreen screen(4, 80, 132, 0, false, false);
    WriteAt(screen, 1, 0, c.row);
    UrlSpan url;
    const bool found = FindUrl(screen, 1, 0, url);
    EXPECT_EQ(found ? GetUrlBytes(screen, 1, url) : std::string(), c.url);
    if (found) {
        EXPECT_EQ(url.endRow, 1);
    }
}

// The case name becomes part of the test name, so it must be unique here and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Schemes, UrlTable,
    testing::Values(
        UrlCase{"plain", "see http://example.com/a for more", "http://example.com/a"},
        UrlCase{"secure", "https://example.com/x", "https://example.com/x"},
        UrlCase{"secure_upper_case", "go to HTTPS://Example.COM/X now", "HTTPS://Example.COM/X"},
        UrlCase{"mixed_case", "Http://a.b", "Http://a.b"},
        UrlCase{"parenthesis_and_full_stop", "(see http://example.com/a).", "http://example.com/a"},
        UrlCase{"every_terminator", "http://a/b\\\"&<>^`{|}~()?!;.:,", "http://a/b"},
        UrlCase{"inner_punctuation_kept", "http://a.b/c?d=1&e=(2)x", "http://a.b/c?d=1&e=(2)x"},
        UrlCase{"www", "visit www.example.org, then", "www.example.org"},
        UrlCase{"www_alone", "www. is no address", ""},
        UrlCase{"scheme_alone", "http:// and nothing", ""},
        UrlCase{"ftp", "ftp://files.example.org/pub", "ftp://files.example.org/pub"},
        UrlCase{"gopher", "gopher://g.example", "gopher://g.example"},
        UrlCase{"rlogin", "rlogin://host", "rlogin://host"},
        UrlCase{"ssh1", "ssh1://host:22", "ssh1://host:22"},
        UrlCase{"ssh1_upper_case", "SSH1://HOST", "SSH1://HOST"},
        UrlCase{"ssh2", "ssh2://host", "ssh2://host"},
        UrlCase{"telnet", "telnet://host:23", "telnet://host:23"},
        UrlCase{"broken_scheme_then_url", "htp://x http://y", "http://y"},
        UrlCase{"scheme_letter_inside_word", "shttp://z", "http://z"},
        UrlCase{"no_scheme", "just some text", ""},
        UrlCase{"unknown_scheme", "mailto:me@example.org", ""},
        UrlCase{"ends_at_control_byte", "http://a\x01z", "http://a"}),
    [](const testing::TestParamInfo<UrlCase>& info) { return std::string(info.param.name); });

// A screen of 20 columns whose row 0 is wrapped into row 1.
class WrappedUrl : public testing::Test {
protected:
    WrappedUrl() : screen(4, 20, 132, 0, false, false) {}
    void Write(const std::string& first, const std::string& second) {
        WriteAt(screen, 0, 0, first);
        // The search goes on to row 1 only if row 0 carries this flag.
        screen.GetLine(0)->SetWrapped(true);
        WriteAt(screen, 1, 0, second);
    }
    TermScreen screen;
};

TEST_F(WrappedUrl, IsFoundWholeFromItsFirstRow) {
    Write("go to http://exampl", "e.com/path). Next");
    UrlSpan url;
    ASSERT_TRUE(FindUrl(screen, 0, 0, url));
    EXPECT_EQ(url.startColumn, 6);
    EXPECT_EQ(url.endRow, 1);
    // On row 1 the URL first runs to the full stop at column 11, then stripping takes off columns
    // 11 and 10 and leaves the end at 9.
    EXPECT_EQ(GetUrlBytes(screen, 0, url), "http://example.com/path");
}

TEST_F(WrappedUrl, StrippingStopsAtTheContinuedRowsStart) {
    // Only a parenthesis and a full stop reach the next row: the URL ends on the first.
    Write("go to http://exampl", ").");
    UrlSpan url;
    ASSERT_TRUE(FindUrl(screen, 0, 0, url));
    EXPECT_EQ(url.endRow, 0);
    // Stripping column 0 of row 1 steps back to the last used column of row 0, which is 18 because
    // the text fills columns 0 to 18 of 20.
    EXPECT_EQ(url.endColumn, 18);
    EXPECT_EQ(GetUrlBytes(screen, 0, url), "http://exampl");
}

TEST_F(WrappedUrl, DoesNotContinueOverAnUnwrappedRow) {
    Write("go to http://exampl", "e.com");
    // This has to follow Write, which sets the flag.
    screen.GetLine(0)->SetWrapped(false);
    UrlSpan url;
    ASSERT_TRUE(FindUrl(screen, 0, 0, url));
    EXPECT_EQ(GetUrlBytes(screen, 0, url), "http://exampl");
}

TEST_F(WrappedUrl, ContinuedRowCoveringAndNotFromTheContinuation) {
    Write("go to http://exampl", "e.com/path next");
    UrlSpan url;
    // Every column from the start to the row's end is covered on the first row.
    EXPECT_TRUE(FindUrlCovering(screen, 0, 18, url));
    // The scheme starts at column 6, so column 5 lies just before the URL.
    EXPECT_FALSE(FindUrlCovering(screen, 0, 5, url));
    // A URL that began on an earlier row is not found from the row it continued onto.
    EXPECT_FALSE(FindUrlCovering(screen, 1, 2, url));
}

TEST(UrlCovering, PicksTheUrlUnderTheColumnAmongSeveral) {
    TermScreen screen(2, 80, 132, 0, false, false);
    //                    0         1         2         3
    //                    0123456789012345678901234567890123456
    WriteAt(screen, 0, 0, "ftp://a.b, http://c.d and www.e.f.");
    struct Probe {
        int column;
        std::string url;
    };
    // The probes take the edges of each span: 0 to 8, 11 to 20 and 26 to 32. Columns 9 and 33 hold
    // the stripped comma and full stop, so they belong to no URL.
    const std::vector<Probe> probes = {{0, "ftp://a.b"},   {8, "ftp://a.b"},   {9, ""},
                                       {11, "http://c.d"}, {20, "http://c.d"}, {22, ""},
                                       {26, "www.e.f"},    {32, "www.e.f"},    {33, ""}};
    for (const Probe& probe : probes) {
        UrlSpan url;
        const bool found = FindUrlCovering(screen, 0, probe.column, url);
        EXPECT_EQ(found ? GetUrlBytes(screen, 0, url) : std::string(), probe.url)
            << "column " << probe.column;
    }
}

}  // namespace
