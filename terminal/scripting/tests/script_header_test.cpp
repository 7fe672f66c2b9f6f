// The script header: its grammar, its errors with their line numbers, and where the script
// text starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "terminal/scripting/script_header.h"

namespace {

// Outcome of one header read, copied out of the report so that it outlives it. The message text is
// filled only for a failed read, and the inserts are strings of their own in the order the report
// gives them.
struct HeaderRun {
    bool ok = false;
    ScriptHeader header;
    platform::DWORD code = 0;
    std::vector<std::u16string> inserts;
    std::u16string text;
};

// Reads the header of `lines`, with `language` known from the file's extension.
HeaderRun ReadHeaderOf(std::vector<std::u16string> lines, std::u16string language = {}) {
    // The reader below hands out one line per call and returns false once the lines are used up.
    // That false is what lets the end of the input be told apart from an empty line, which is a
    // successful read of no characters.
    std::size_t next = 0;
    HeaderRun run;
    // Set before the read, so a language line in the header can replace it and a header without
    // one leaves it standing.
    run.header.language = std::move(language);
    YReportMessageParams report;
    run.ok = ReadScriptHeader(
        [&](std::u16string& line) {
            if (next == lines.size()) {
                return false;
            }
            line = lines[next++];
            return true;
        },
        run.header, report);
    run.code = report.GetCode();
    for (int i = 0; i < report.GetInsertCount(); ++i) {
        run.inserts.emplace_back(report.GetInserts()[i]);
    }
    if (!run.ok) {
        run.text = report.GetText();
    }
    return run;
}

TEST(ScriptHeaderTest, TheRecordersHeaderNamesTheLanguageAndTheScriptStartsBehindIt) {
    const HeaderRun run =
        ReadHeaderOf({u"#$language = \"VBScript\"", u"#$interface = \"1.0\"", u"Sub Main"});
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(run.header.language, u"VBScript");
    EXPECT_EQ(run.header.lineCounter, 3);
    EXPECT_EQ(run.header.firstScriptLine, u"Sub Main");
}

TEST(ScriptHeaderTest, LinesThatEndTheHeader) {
    struct Case {
        const char* what;
        std::vector<std::u16string> lines;
        int counter;
        std::optional<std::u16string> first;
    };
    const Case cases[] = {
        {"the end of the input", {u"#$language=\"JScript\""}, 2, std::nullopt},
        {"an empty line", {u"#$language=\"JScript\"", u"", u"#$interface=\"2\""}, 2, u""},
        {"a blank before '#'", {u" #$language=\"JScript\""}, 1, u" #$language=\"JScript\""},
        {"a line of only '#' counts", {u"#", u"#  ", u"#$language=\"JScript\"", u"x"}, 4, u"x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HeaderRun run = ReadHeaderOf(c.lines, u"VBScript");
        ASSERT_TRUE(run.ok);
        EXPECT_EQ(run.header.lineCounter, c.counter);
        EXPECT_EQ(run.header.firstScriptLine, c.first);
    }
}

TEST(ScriptHeaderTest, KeywordsAndTheLanguageTheHeaderChooses) {
    // The header's language replaces the extension's; keywords ignore case and blanks.
    HeaderRun run = ReadHeaderOf({u"#$Language=\"JScript\""}, u"VBScript");
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(run.header.language, u"JScript");
    // Blanks are skipped between the signs and behind the closing quote. Inside the quotes they
    // belong to the value, as the failing interface value with a trailing blank shows further
    // down.
    run = ReadHeaderOf({u"#   $  LANGUAGE   =   \"VBScript\"   "});
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(run.header.language, u"VBScript");
    // No header: the extension's language stands.
    run = ReadHeaderOf({u"Sub Main"}, u"VBScript");
    ASSERT_TRUE(run.ok);
    EXPECT_EQ(run.header.lineCounter, 1);
}

TEST(ScriptHeaderTest, MalformedHeadersAreReportedWithTheirLine) {
    struct Case {
        std::vector<std::u16string> lines;
        platform::DWORD code;
        std::vector<std::u16string> inserts;
        // Null where the case leaves the message text unchecked.
        const char16_t* text;
    };
    const Case cases[] = {
        {{u"#language = \"VBScript\""},
         0xE1000025,
         {u"1", u"$"},
         u"Invalid character encountered in script header at line 1: expected character: $\r\n"},
        {{u"#", u"#$"},
         0xE1000026,
         {u"2"},
         u"Invalid script header at line 2: expected keyword following '$'\r\n"},
        {{u"#$=\"x\""}, 0xE1000026, {u"1"}, nullptr},
        {{u"#$language \"VBScript\""}, 0xE1000025, {u"1", u"="}, nullptr},
        {{u"#$language = VBScript"}, 0xE1000025, {u"1", u"\""}, nullptr},
        {{u"#$language = \""}, 0xE1000025, {u"1", u"\""}, nullptr},
        {{u"#$language = \"\""},
         0xE1000028,
         {u"1", u"language"},
         u"Invalid script header at line 1: empty value for keyword '$language'\r\n"},
        {{u"#$language = \"VBScript\"", u"#$version = \"2\""},
         0xE1000027,
         {u"2", u"$version"},
         u"Invalid script header keyword at line 2: $version\r\n"},
        {{u"#$interface = \"1.0\""}, 0xE1000029, {}, nullptr},
        {{u"#$language = \"VBScript\"", u"#$interface = \"1.1\""}, 0xE100002A, {u"1.1"}, nullptr},
        {{u"#$language = \"VBScript\"", u"#$interface = \"1.0 \""}, 0xE100002A, {u"1.0 "}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::FromUtf16(c.lines.back(), platform::CP_UTF8));
        // No language is passed in, so the header with nothing but an interface line ends without
        // one and gives 0xE1000029.
        const HeaderRun run = ReadHeaderOf(c.lines);
        EXPECT_FALSE(run.ok);
        EXPECT_EQ(run.code, c.code);
        EXPECT_EQ(run.inserts, c.inserts);
        if (c.text != nullptr) {
            EXPECT_EQ(run.text, c.text);
        }
    }
}

}  // namespace
