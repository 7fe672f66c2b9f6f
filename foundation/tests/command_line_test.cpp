// Tests of YCommandLine (splitting, the known switches, "/F" and switch extraction) and of
// BuildCommandLine, checked by a round trip through the splitter.
#include "foundation/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/messages.h"
#include "foundation/report.h"
#include "platform/errors.h"
#include "platform/text.h"

namespace {

// Tests how YCommandLine splits a text into arguments, takes out "/F" with its folder, and lets a
// derived class extract switches of its own. A test parses a line first, then extracts, and
// finally compares the arguments left over, converted to UTF-8 by this helper. The
// BuildCommandLine tests go the other way: they join an argv array into one text and parse it
// again, so the two sides must agree on quoting.
std::vector<std::string> Texts(const YCommandLine& commandLine) {
    YArray<YUnicodeString> arguments;
    commandLine.GetArguments(arguments);
    std::vector<std::string> texts;
    for (int i = 0; i < arguments.GetSize(); ++i) {
        texts.push_back(platform::FromUtf16(ToU16View(arguments[i]), platform::CP_UTF8));
    }
    return texts;
}

std::string Utf8(const YUnicodeString& text) {
    return platform::FromUtf16(ToU16View(text), platform::CP_UTF8);
}

// The program's layer of this test knows /T and /X besides the base class's /F.
class TestCommandLine : public YCommandLine {
public:
    // One switch is registered with '/' and the other with '-', while the tests write either
    // prefix and either case.
    TestCommandLine() {
        AddKnownSwitch(u"/T");
        AddKnownSwitch(u"-X");
    }
};

struct ParseCase {
    const char* what;
    const char16_t* commandLine;
    bool succeeds;
    const char* folder;
    // The arguments still present after Parse has taken out "/F" and its value.
    std::vector<std::string> left;
};

// Quotes change how a word is read: a bare -x after /F is a switch and so no value, while "-x" in
// quotes is one, and a quoted URL does not count as a URL. An unterminated quoted argument is
// dropped without making Parse fail. When /F fails, what remains differs: "/F -x" leaves only -x,
// but a trailing /F stays in the list.
TEST(YCommandLineTest, ParseSplitsAndTakesOutTheConfigurationFolder) {
    const ParseCase cases[] = {
        {"quoted folder with a space", u"/F \"/home/me/my cfg\" x", true, "/home/me/my cfg", {"x"}},
        {"a POSIX path is a value", u"/F /home/me/cfg x", true, "/home/me/cfg", {"x"}},
        {"any case and either prefix", u"a -f /etc/x b", true, "/etc/x", {"a", "b"}},
        {"a known switch is no value", u"/F -x", false, "", {"-x"}},
        {"a quoted known switch is a value", u"/F \"-x\"", true, "-x", {}},
        {"an unknown dash word is a value", u"/F -y", true, "-y", {}},
        {"/F last", u"a /F", false, "", {"a", "/F"}},
        {"a URL takes no folder out",
         u"/F cfg ssh://host/",
         true,
         "",
         {"/F", "cfg", "ssh://host/"}},
        {"a quoted URL is no URL", u"\"ssh://h\" /F cfg", true, "cfg", {"ssh://h"}},
        {"escaped quote inside quotes", u"\"say \\\"hi\\\" now\"", true, "", {"say \"hi\" now"}},
        {"backslashes elsewhere stay", u"\"a\\b\" c\\d", true, "", {"a\\b", "c\\d"}},
        {"empty quotes", u"\"\"", true, "", {""}},
        {"unterminated quote", u"a \"b c", true, "", {"a"}},
        {"escaped quote never closes", u"\"a\\\"", true, "", {}},
        {"text after a closing quote", u"\"a\"b", true, "", {"a", "b"}},
        {"only spaces separate", u"  a\tb   c ", true, "", {"a\tb", "c"}},
        {"a quote inside a word is literal", u"a\"b", true, "", {"a\"b"}},
        {"nothing", u"", true, "", {}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestCommandLine commandLine;
        // Starts with a code other than zero, so the zero expected after a successful Parse shows
        // that Parse resets the report.
        YReportMessageParams report(12345);
        EXPECT_EQ(commandLine.Parse(c.commandLine, report), c.succeeds);
        EXPECT_EQ(report.GetCode(), c.succeeds ? 0u : YRK_E_SWITCH_REQUIRES_PARAMETERS);
        EXPECT_EQ(Utf8(commandLine.GetConfigFolder()), c.folder);
        EXPECT_EQ(Texts(commandLine), c.left);
        EXPECT_EQ(commandLine.HasArguments(), !c.left.empty());
    }
}

TEST(YCommandLineTest, MissingValueReportsTheNameAsWritten) {
    TestCommandLine commandLine;
    YReportMessageParams report;
    ASSERT_TRUE(commandLine.Parse(u"a -t", report));
    // The old text shows that a failed extraction empties the value.
    YUnicodeString value(u"old");
    EXPECT_FALSE(commandLine.ExtractSwitchValue(u"-T", value, report, false));
    EXPECT_EQ(report.GetCode(), YRK_E_SWITCH_REQUIRES_PARAMETERS);
    EXPECT_TRUE(value.IsEmpty());
    ASSERT_EQ(report.GetInsertCount(), 1);
    // The insert repeats the name from the call, "-T", and not the "-t" found on the line.
    EXPECT_EQ(std::u16string(report.GetInserts()[0]), u"-T");
    // A search limited to position 0 makes this a test of how the text begins.
    EXPECT_EQ(std::u16string(report.GetText()).rfind(u"-T requires additional parameters", 0), 0u);
    // The switch stays in the list when its value is missing.
    EXPECT_EQ(Texts(commandLine), (std::vector<std::string>{"a", "-t"}));
}

// The last parameter says whether the switch must be present. If it must, absence gives false with
// a report code of 0, so a caller cannot count on the report to explain each failure. If it need
// not, absence counts as success.
TEST(YCommandLineTest, RequiredSwitchThatIsAbsentFailsWithoutAReport) {
    TestCommandLine commandLine;
    YReportMessageParams report;
    ASSERT_TRUE(commandLine.Parse(u"a", report));
    YUnicodeString value;
    EXPECT_FALSE(commandLine.ExtractSwitchValue(u"/T", value, report, true));
    EXPECT_EQ(report.GetCode(), 0u);
    EXPECT_TRUE(commandLine.ExtractSwitchValue(u"/T", value, report, false));
    EXPECT_FALSE(commandLine.ExtractSwitchValue(u"T", value, report, false));  // not a switch
}

// Each call removes a single occurrence, so three calls are needed for -t, "/T" and /t, and the
// fourth finds nothing. Quotes do not shield a switch here, unlike a value after /F. The whole
// name has to match, which keeps /Tx.
TEST(YCommandLineTest, ExtractSwitchRemovesEveryFormOfTheName) {
    TestCommandLine commandLine;
    YReportMessageParams report;
    ASSERT_TRUE(commandLine.Parse(u"-t a \"/T\" /t /Tx /u", report));
    EXPECT_TRUE(commandLine.ExtractSwitch(u"/T"));
    EXPECT_TRUE(commandLine.ExtractSwitch(u"/T"));
    EXPECT_TRUE(commandLine.ExtractSwitch(u"/T"));
    EXPECT_FALSE(commandLine.ExtractSwitch(u"/T"));
    EXPECT_FALSE(commandLine.ExtractSwitch(u"/U"));  // not a known switch: /u is a value
    EXPECT_EQ(Texts(commandLine), (std::vector<std::string>{"a", "/Tx", "/u"}));
}

// With a URL on the line, Parse leaves /F and its value among the arguments, but switches of the
// derived class can still be found and extracted.
TEST(YCommandLineTest, AUrlKeepsTheFolderButNotTheLayersSwitches) {
    TestCommandLine commandLine;
    YReportMessageParams report;
    ASSERT_TRUE(commandLine.Parse(u"telnet://host/ /T /F x", report));
    EXPECT_TRUE(commandLine.IsUrlInvocation());
    EXPECT_TRUE(commandLine.GetConfigFolder().IsEmpty());
    // HasSwitch only looks; the extraction after it still finds the switch.
    EXPECT_TRUE(commandLine.HasSwitch(u"/T"));
    EXPECT_TRUE(commandLine.ExtractSwitch(u"/T"));
    EXPECT_FALSE(commandLine.HasSwitch(u"/T"));
    EXPECT_EQ(Texts(commandLine), (std::vector<std::string>{"telnet://host/", "/F", "x"}));
}

// The text is changed only when the result is true, so a path such as /home keeps its slash. The
// case of the name is kept: /t becomes t.
TEST(YCommandLineTest, StripSwitchPrefixOnlyForKnownSwitches) {
    TestCommandLine commandLine;
    struct Case {
        const char16_t* text;
        bool isSwitch;
        const char16_t* after;
    };
    const Case cases[] = {
        {u"/t", true, u"t"}, {u"-X", true, u"X"}, {u"/home", false, u"/home"},
        {u"/", false, u"/"}, {u"t", false, u"t"}, {u"--x", false, u"--x"},
    };
    for (const Case& c : cases) {
        YUnicodeString text(c.text);
        EXPECT_EQ(commandLine.StripSwitchPrefix(text), c.isSwitch);
        EXPECT_EQ(text, c.after);
    }
}

TEST(BuildCommandLineTest, RoundTripsThroughTheSplitter) {
    const std::vector<std::vector<const char*>> vectors = {
        {"plain", "/home/me/cfg", "-x"},
        {"with space", "", "\"leading quote", "mid\"quote", "both \"q\" and space"},
        {"back\\slash", "a b\\c", "tab\there", "\\\"", "x \\\" y"},
        {"ünïcödé wörds", "日本"},
    };
    for (const auto& arguments : vectors) {
        // The first element stands for the program name, which BuildCommandLine leaves out of the
        // text.
        std::vector<const char*> argv = {"Ondrel"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        YUnicodeString text;
        ASSERT_TRUE(BuildCommandLine(static_cast<int>(argv.size()), argv.data(), text));
        SCOPED_TRACE(Utf8(text));
        // The base class knows only /F, so "-x" comes back as an ordinary argument. A vector
        // holding /F would not compare equal, since Parse takes that switch out.
        YCommandLine commandLine;
        YReportMessageParams report;
        ASSERT_TRUE(commandLine.Parse(text, report));
        EXPECT_EQ(Texts(commandLine), std::vector<std::string>(arguments.begin(), arguments.end()));
    }
}

// Only the argument with a space gets quotes, and the folder comes back without them.
TEST(BuildCommandLineTest, SwitchesSurviveTheRoundTrip) {
    const char* argv[] = {"Ondrel", "/F", "/home/me/a cfg", "session"};
    YUnicodeString text;
    ASSERT_TRUE(BuildCommandLine(4, argv, text));
    EXPECT_EQ(text, u"/F \"/home/me/a cfg\" session");
    YCommandLine commandLine;
    YReportMessageParams report;
    ASSERT_TRUE(commandLine.Parse(text, report));
    EXPECT_EQ(Utf8(commandLine.GetConfigFolder()), "/home/me/a cfg");
    EXPECT_EQ(Texts(commandLine), std::vector<std::string>{"session"});
}

// The space in the last argument calls for quotes, but then its final backslash would stand before
// the closing quote and be read as an escaped quote, so the argument would never end. The call
// fails as a whole and clears the text, although "ok" could have been written.
TEST(BuildCommandLineTest, RefusesWhatTheSplitterCannotReadBack) {
    const char* argv[] = {"Ondrel", "ok", "a b\\"};
    YUnicodeString text(u"stale");
    platform::SetLastError(0);
    EXPECT_FALSE(BuildCommandLine(3, argv, text));
    EXPECT_EQ(platform::GetLastError(), platform::ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(text.IsEmpty());
    const char* trailing[] = {"Ondrel", "dir\\"};  // needs no quotes: fine
    EXPECT_TRUE(BuildCommandLine(2, trailing, text));
    EXPECT_EQ(text, u"dir\\");
}

}  // namespace
