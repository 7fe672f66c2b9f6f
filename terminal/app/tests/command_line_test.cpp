// The program's command lines through both layers, as start-up reads them: the first
// layer's switches and values, then the options of the second and what is left for the
// protocol, with the reports the user is shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/command_line.h"
#include "foundation/report.h"
#include "report_recorder.h"
#include "terminal/app/app_command_line.h"
#include "terminal/app/term_command_line.h"

namespace {

std::string Narrow(const YUnicodeString& text) {
    std::string narrow;
    for (int i = 0; i < text.GetLength(); ++i) {
        narrow.push_back(static_cast<char>(text[i]));
    }
    return narrow;
}

std::string Join(const std::vector<std::string>& parts) {
    std::string joined;
    for (const std::string& part : parts) {
        joined += (joined.empty() ? "" : "|") + part;
    }
    return joined;
}

class CommandLineTest : public ::testing::Test {
protected:
    ReportRecorder router_;
};

TEST_F(CommandLineTest, BothLayersTakeTheirSwitchesAndLeaveTheRestToTheProtocol) {
    constexpr platform::DWORD kNeedsValue = 0xE1040039;
    const struct {
        const char16_t* text;
        bool parsed;                  // the first layer accepts it
        platform::DWORD firstReport;  // its report when it does not
        const char* folder;           // "/F"
        const char* menuToolbar;      // "/MENU_TOOLBAR"
        const char* scriptArguments;  // "/ARG" values, joined with '|'
        bool url;                     // a URL in the line
        const char* sessions;         // "/S" names, as store paths
        int maxCols;
        const char* titleBar;
        const char* tabName;
        bool firewall;
        const char* firewallName;
        const char* rest;  // what goes to the protocol
    } cases[] = {
        // Paths are values: a token is a switch only when it names a known switch.
        {u"/F /home/me/cfg /S /home", true, 0, "/home/me/cfg", "", "", false, "\\home", 1320, "",
         "", false, "", ""},
        {u"/f \"/home/my cfg\" host", true, 0, "/home/my cfg", "", "", false, "", 1320, "", "",
         false, "", "host"},
        // A value that is a known switch is missing; so is a value at the end.
        {u"/F /S", false, kNeedsValue, "", "", "", false, "", 1320, "", "", false, "", ""},
        {u"/MENU_TOOLBAR", false, kNeedsValue, "", "", "", false, "", 1320, "", "", false, "", ""},
        {u"/ARG /arg", false, kNeedsValue, "", "", "", false, "", 1320, "", "", false, "", ""},
        {u"/ARG \"/ARG\"", false, kNeedsValue, "", "", "", false, "", 1320, "", "", false, "", ""},
        // "/ARG" repeats, in order, and a quoted value keeps its blanks and quotes.
        {u"/ARG one /ARG \"two words\" /ARG \"say \\\"hi\\\"\" /MENU_TOOLBAR /etc/bar.mnu", true, 0,
         "", "/etc/bar.mnu", "one|two words|say \"hi\"", false, "", 1320, "", "", false, "", ""},
        // A URL keeps the layers' switches but not "/F".
        {u"/ARG a telnet://host:23 /T /MENU_TOOLBAR m.mnu", true, 0, "", "m.mnu", "a", true, "",
         1320, "", "", false, "", "telnet://host:23|/T"},
        // The second layer: options until the first thing it does not know.
        {u"/S \"Lab/Router 1\" /S two /N Tab /TITLEBAR \"My title\" /NOMENU host /S three", true, 0,
         "", "", "", false, "Lab\\Router 1|two", 1320, "My title", "Tab", false, "",
         "host|/S|three"},
        {u"/MAX_COLS 5000", true, 0, "", "", "", false, "", 1024, "", "", false, "", ""},
        {u"/MAX_COLS 10", true, 0, "", "", "", false, "", 132, "", "", false, "", ""},
        {u"/MAX_COLS 200 /FIREWALL=Office host", true, 0, "", "", "", false, "", 200, "", "", true,
         "Office", "host"},
        {u"/SOCKS -l user host", true, 0, "", "", "", false, "", 1320, "", "", true, "",
         "-l|user|host"},
        // Only the '/' form of an option counts in the second layer; "-" starts the rest.
        {u"-S x host", true, 0, "", "", "", false, "", 1320, "", "", false, "", "-S|x|host"},
        {u"/UNKNOWN /S x", true, 0, "", "", "", false, "", 1320, "", "", false, "",
         "/UNKNOWN|/S|x"},
    };
    for (const auto& c : cases) {
        const std::string text = Narrow(YUnicodeString(c.text));
        SCOPED_TRACE(text);
        CommandLine first;
        YReportMessageParams report;
        ASSERT_EQ(first.Parse(c.text, report), c.parsed);
        if (!c.parsed) {
            EXPECT_EQ(report.GetCode(), c.firstReport);
            continue;
        }
        EXPECT_EQ(Narrow(first.GetConfigFolder()), c.folder);
        EXPECT_EQ(Narrow(first.GetMenuToolbarName()), c.menuToolbar);
        std::vector<std::string> scriptArguments;
        for (const std::u16string& argument : first.GetScriptArguments()) {
            scriptArguments.push_back(Narrow(ToYUnicodeString(argument)));
        }
        EXPECT_EQ(Join(scriptArguments), c.scriptArguments);
        EXPECT_EQ(first.IsUrlInvocation(), c.url);

        YArray<YUnicodeString> remaining;
        first.GetArguments(remaining);
        YList<YUnicodeString> arguments;
        for (int i = 0; i < remaining.GetSize(); ++i) {
            arguments.AddTail(remaining[i]);
        }
        TermCommandLine second;
        TermCommandLine::ParsedOptions parsed;
        second.ParseOptions(arguments, nullptr, parsed);
        std::vector<std::string> sessions;
        for (int i = 0; i < parsed.sessionNames.GetSize(); ++i) {
            sessions.push_back(Narrow(parsed.sessionNames[i]));
        }
        EXPECT_EQ(Join(sessions), c.sessions);
        EXPECT_EQ(second.GetMaxCols(), c.maxCols);
        EXPECT_EQ(Narrow(second.GetTitleBar()), c.titleBar);
        EXPECT_EQ(Narrow(second.TakeTabName()), c.tabName);
        EXPECT_TRUE(second.TakeTabName().IsEmpty()) << "the tab name is handed out once";
        EXPECT_EQ(parsed.firewall, c.firewall);
        EXPECT_EQ(Narrow(parsed.firewallName), c.firewallName);
        std::vector<std::string> rest;
        while (!arguments.IsEmpty()) {
            rest.push_back(Narrow(arguments.RemoveHead()));
        }
        EXPECT_EQ(Join(rest), c.rest);
    }
}

TEST_F(CommandLineTest, OptionsThatChangeGlobalSettingsAreRefusedWithoutThem) {
    // A hand-over's command line is read without the global settings: "/NOSAVE",
    // "/COLOR_SCHEME" and "/POS" are each reported, and the options after them still count.
    YList<YUnicodeString> arguments;
    for (const char16_t* word :
         {u"/NOSAVE", u"/COLOR_SCHEME", u"Dark", u"/POS", u"-10", u"20", u"/N", u"tab", u"host"}) {
        arguments.AddTail(YUnicodeString(word));
    }
    TermCommandLine options;
    TermCommandLine::ParsedOptions parsed;
    options.ParseOptions(arguments, nullptr, parsed);
    EXPECT_EQ(router_.codes, (std::vector<platform::DWORD>{0xA100003D, 0xA100003D, 0xA100003D}));
    EXPECT_FALSE(options.IsNoSave());
    EXPECT_TRUE(options.GetColorSchemeName().IsEmpty());
    EXPECT_EQ(Narrow(options.TakeTabName()), "tab");
    ASSERT_EQ(arguments.GetCount(), 1);
    EXPECT_EQ(Narrow(arguments.GetHead()), "host");
}

TEST_F(CommandLineTest, OptionsMissingTheirValueEndTheOptionsWithAReport) {
    const struct {
        std::vector<const char16_t*> words;
        std::vector<platform::DWORD> reports;
    } cases[] = {
        {{u"/N"}, {0xA100003A}}, {{u"/TITLEBAR"}, {0xA100003A}},   {{u"/MAX_COLS"}, {0xA100003A}},
        {{u"/S"}, {}},           {{u"/POS", u"10"}, {0xA100003E}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(YUnicodeString(c.words.front())));
        router_.codes.clear();
        YList<YUnicodeString> arguments;
        for (const char16_t* word : c.words) {
            arguments.AddTail(YUnicodeString(word));
        }
        TermCommandLine options;
        TermCommandLine::ParsedOptions parsed;
        options.ParseOptions(arguments, nullptr, parsed);
        EXPECT_EQ(router_.codes, c.reports);
        EXPECT_EQ(parsed.sessionNames.GetSize(), 0);
    }
}

TEST(CommandLineBuildTest, ArgumentsFromArgvSplitBackIntoTheSameArguments) {
    const char* const argv[] = {"Ondrel",     "/F", "/home/me/my cfg", "",
                                "say \"hi\"", "/S", "Lab/One"};
    YUnicodeString text;
    ASSERT_TRUE(BuildCommandLine(7, argv, text));
    CommandLine first;
    YReportMessageParams report;
    ASSERT_TRUE(first.Parse(text, report));
    EXPECT_EQ(Narrow(first.GetConfigFolder()), "/home/me/my cfg");
    YArray<YUnicodeString> remaining;
    first.GetArguments(remaining);
    ASSERT_EQ(remaining.GetSize(), 4);
    EXPECT_EQ(Narrow(remaining[0]), "");
    EXPECT_EQ(Narrow(remaining[1]), "say \"hi\"");
    EXPECT_EQ(Narrow(remaining[3]), "Lab/One");
}

}  // namespace
