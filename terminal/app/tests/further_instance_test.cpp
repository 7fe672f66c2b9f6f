// A further instance's command line, read back as that instance reads it: split into argv
// by the launch, rebuilt by its main and parsed by both command-line layers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/command_line.h"
#include "foundation/report.h"
#include "platform/shell_launch.h"
#include "platform/text.h"
#include "report_recorder.h"
#include "terminal/app/app_command_line.h"
#include "terminal/app/further_instance.h"
#include "terminal/app/term_command_line.h"

namespace {

// Both the argv strings handed to the rebuild and the UTF-16 results compared with the table's
// narrow strings pass through here.
std::string Utf8(std::u16string_view text) {
    return platform::FromUtf16(text, platform::CP_UTF8);
}

TEST(FurtherInstanceTest, TheNewInstanceReadsThisOnesChoicesAndTheSessions) {
    ReportRecorder router;
    // The name, options and extra are the input; the fields from folder on are what the two
    // parsers must report. An empty folder or menuFile means that the parser must give back an
    // empty string.
    const struct {
        const char* name;
        FurtherInstanceOptions options;
        const char16_t* extra;
        std::string folder;
        std::string menuFile;
        bool noMenu, noToolbar, noSelect;
        int maxColumns;
        std::vector<std::string> sessions;
    } cases[] = {
        {"defaults", {}, u"/S Lab", "", "", false, false, false, 1320, {"Lab"}},
        {"every choice",
         {u" /F \"/home/me/my cfg\" /MENU_TOOLBAR \"/home/me/bars.mnu\"", 10, -40, 200, true, true,
          false, true},
         u"/S \"Lab/Router 1\" /S Two ",
         "/home/me/my cfg",
         "/home/me/bars.mnu",
         true,
         true,
         true,
         200,
         {"Lab\\Router 1", "Two"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The program path holds a space, so it comes back whole as the first argument only if the
        // line quotes it.
        const std::u16string line =
            FurtherInstanceCommandLine(u"/opt/my programs/Ondrel", c.options, c.extra);
        const std::vector<std::u16string> split = platform::CommandLineToArgvW(line);
        ASSERT_FALSE(split.empty());
        EXPECT_EQ(Utf8(split[0]), "/opt/my programs/Ondrel");
        std::vector<std::string> narrow;
        for (const std::u16string& argument : split) {
            narrow.push_back(Utf8(argument));
        }
        // These pointers lead into the strings of narrow, so that vector must be complete before
        // the first one is taken: a later push_back could move the strings and leave the pointers
        // dangling.
        std::vector<const char*> argv;
        for (const std::string& argument : narrow) {
            argv.push_back(argument.c_str());
        }
        YUnicodeString text;
        ASSERT_TRUE(BuildCommandLine(static_cast<int>(argv.size()), argv.data(), text));
        CommandLine first;
        YReportMessageParams report;
        ASSERT_TRUE(first.Parse(text, report));
        EXPECT_EQ(Utf8(std::u16string(first.GetConfigFolder())), c.folder);
        EXPECT_EQ(Utf8(std::u16string(first.GetMenuToolbarName())), c.menuFile);

        // What the first layer leaves over goes to the second, appended at the tail so that the
        // sessions keep their order.
        YArray<YUnicodeString> remaining;
        first.GetArguments(remaining);
        YList<YUnicodeString> arguments;
        for (int i = 0; i < remaining.GetSize(); ++i) {
            arguments.AddTail(remaining[i]);
        }
        TermCommandLine options;
        TermCommandLine::ParsedOptions parsed;
        // Parsing takes the arguments it uses out of the list, which is why the list must be empty
        // at the end.
        options.ParseOptions(arguments, nullptr, parsed);
        EXPECT_EQ(options.IsNoMenu(), c.noMenu);
        EXPECT_EQ(options.IsNoToolbar(), c.noToolbar);
        EXPECT_EQ(options.IsNoSelect(), c.noSelect);
        EXPECT_EQ(options.GetMaxCols(), c.maxColumns);
        std::vector<std::string> sessions;
        for (int i = 0; i < parsed.sessionNames.GetSize(); ++i) {
            sessions.push_back(Utf8(std::u16string(parsed.sessionNames[i])));
        }
        // Number and order count too: "Lab/Router 1" then "Two" must arrive as "Lab\Router 1" then
        // "Two", the slash having become a backslash on the way.
        EXPECT_EQ(sessions, c.sessions);
        EXPECT_TRUE(arguments.IsEmpty());
    }
}

}  // namespace
