// The command line: which migrator it asks for, with which folders, or that it is invalid;
// and the answer a run gives its caller.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "migrate/command_line_info.h"
#include "migrate/exit_status.h"

namespace {

// Checks the utility's command line and its answer to the caller with tables of cases. Arguments
// go through CommandLineInfo::Parse, and the parsed result is compared field by field or passed to
// ChooseMigrator together with whether the terminal is installed. The last test needs no parsing:
// it turns result codes into an exit status and a line of text.
struct CommandLineCase {
    const char* name;
    std::vector<std::u16string> arguments;
    bool valid;
    int product;
    const char16_t* source;
    const char16_t* destination;
    bool updateRegistry;
};

TEST(MigrateCommandLine, SwitchesFoldersAndErrors) {
    // Switches are accepted with a slash or a hyphen and in any case. A slash also begins an
    // absolute path, so an argument such as /ondrelx, which is no known switch, has to be taken as
    // a folder.
    const CommandLineCase cases[] = {
        {"both folders",
         {u"/Ondrel-config", u"/srv/old", u"/srv/new"},
         true,
         0,
         u"/srv/old",
         u"/srv/new",
         true},
        {"the other config switch",
         {u"-Quelltern-config", u"/a", u"/b"},
         true,
         0,
         u"/a",
         u"/b",
         true},
        {"a single destination", {u"/srv/new"}, true, 0, u"", u"/srv/new", true},
        {"product switch in any case", {u"/ONDREL"}, true, 3, u"", u"", true},
        {"no registry with a hyphen",
         {u"-noregedit", u"/srv/new"},
         true,
         0,
         u"",
         u"/srv/new",
         false},
        {"absolute paths are values", {u"/ondrelx", u"-x"}, false, 0, u"", u"/ondrelx", true},
        {"config switch without its folder", {u"/Ondrel-config"}, false, 0, u"", u"", true},
        {"a switch where a folder is expected",
         {u"/Ondrel-config", u"/noregedit", u"/b"},
         false,
         0,
         u"",
         u"",
         false},
        {"two plain folders", {u"/srv/a", u"/srv/b"}, false, 0, u"", u"/srv/a", true},
    };
    for (const CommandLineCase& c : cases) {
        // Names the row in a failure message, since the expectations are the same lines for every
        // row.
        SCOPED_TRACE(c.name);
        CommandLineInfo info;
        info.Parse(c.arguments);
        EXPECT_EQ(info.parseState == CommandLineInfo::kReady, c.valid);
        // An invalid row is checked for its state alone; the product, folders and registry flag
        // written in it are not compared.
        if (!c.valid) {
            continue;
        }
        EXPECT_EQ(info.product, c.product);
        EXPECT_EQ(info.sourceFolder, c.source);
        EXPECT_EQ(info.destinationFolder, c.destination);
        EXPECT_EQ(info.updateRegistry, c.updateRegistry);
    }
}

// Silent is expected only in the first row. Each later row breaks one condition: the terminal is
// not installed, the source folder is missing, or a product switch is given besides the two
// folders.
TEST(MigrateCommandLine, TheSilentMigratorNeedsBothFoldersAndTheInstalledTerminal) {
    struct Case {
        std::vector<std::u16string> arguments;
        bool installed;
        MigratorChoice choice;
    } const cases[] = {
        {{u"/Ondrel-config", u"/old", u"/new"}, true, MigratorChoice::Silent},
        {{u"/Ondrel-config", u"/old", u"/new"}, false, MigratorChoice::Wizard},
        {{u"/new"}, true, MigratorChoice::Wizard},
        {{u"/ondrel", u"/Ondrel-config", u"/old", u"/new"}, true, MigratorChoice::Wizard},
    };
    for (const Case& c : cases) {
        CommandLineInfo info;
        info.Parse(c.arguments);
        EXPECT_EQ(ChooseMigrator(info, c.installed), c.choice);
    }
}

// An exit status has only eight bits, so a large code cannot pass through it whole. 183 is 0xB7
// and is kept as it is, while 0x800700B7 ends in the same byte and must give 1. Likewise
// 0xE10D0100 ends in 00 and would look like success if it were cut to its low byte.
TEST(MigrateExitStatus, EightBitStatusesAndTheFullCodeOnStandardError) {
    struct Case {
        platform::DWORD code;
        int status;
        const char* line;
    } const cases[] = {
        {0, 0, "migrate: code 0x00000000\n"},
        {2, 2, "migrate: code 0x00000002\n"},
        {183, 183, "migrate: code 0x000000B7\n"},
        {0xE10D0019, 1, "migrate: code 0xE10D0019\n"},
        // Low bytes that would read as success, as "closed" or as "running".
        {0xE10D0100, 1, "migrate: code 0xE10D0100\n"},
        {0xE1040002, 1, "migrate: code 0xE1040002\n"},
        {0x800700B7, 1, "migrate: code 0x800700B7\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToExitStatus(c.code), c.status) << std::hex << c.code;
        // The line keeps all 32 bits as eight hexadecimal digits, so codes that share status 1 can
        // still be told apart.
        EXPECT_EQ(SideChannelLine(c.code), c.line);
    }
}

}  // namespace
