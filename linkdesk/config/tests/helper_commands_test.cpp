// The pure helper routines as tables of cases: program paths of command lines, environment
// references, illegal name characters, path syntax, file-system names.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "linkdesk/config/helper_commands.h"
#include "linkdesk/config/helper_paths.h"
#include "linkdesk/config/helper_routines.h"
#include "platform/text.h"

namespace {

// Runs text helpers over fixed inputs and compares what they return or write back with literal
// results. UTF-16 text passes through one conversion to UTF-8, so a failed case prints readable
// text and names its input in the trace. Helpers that edit their argument get a fresh string for
// each case, so cases cannot affect one another. The environment cases alone depend on process
// state, which is set before their table and removed after it.
std::string HelperNarrow(const YUnicodeString& text) {
    return platform::FromUtf16(ToU16View(text), platform::CP_UTF8);
}

}  // namespace

TEST(HelperCommandsTest, TheProgramOfACommandLine) {
    struct Case {
        const char16_t* commandLine;
        const char16_t* program;
        bool found;
    };
    // A closing quote ends a quoted program, so blanks inside it survive; without one the rest of
    // the text is taken. An unquoted program ends at the first blank or tab, and leading blanks
    // are skipped in both forms.
    const Case cases[] = {
        {u"  \"/opt/My Tools/edit\" -n file  ", u"/opt/My Tools/edit", true},
        {u"\"/opt/unterminated path", u"/opt/unterminated path", true},
        {u"\"\" arguments", u"", true},
        {u"/usr/bin/vim -R /etc/hosts", u"/usr/bin/vim", true},
        {u"\t/usr/bin/less\t+F", u"/usr/bin/less", true},
        {u"C:\\Tools\\Edit.EXE /a", u"C:\\Tools\\Edit.EXE", true},
        {u"notepad", u"notepad", true},
        {u"   ", u"", false},
        {u"", u"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(HelperNarrow(c.commandLine));
        YUnicodeString text(c.commandLine);
        // The flag is needed because empty text is ambiguous: a pair of quotes counts as a program
        // with an empty name, blank input as none. ExtractExecutablePath returns "" for both.
        EXPECT_EQ(TrimToExecutable(text), c.found);
        EXPECT_EQ(HelperNarrow(text), HelperNarrow(c.program));
        EXPECT_EQ(HelperNarrow(ExtractExecutablePath(c.commandLine)), HelperNarrow(c.program));
    }
    EXPECT_EQ(ExtractExecutablePath(nullptr), YUnicodeString());
}

TEST(HelperCommandsTest, EnvironmentReferencesAreReplacedWhateverTheirLength) {
    const std::string longValue(5000, 'x');
    ASSERT_EQ(setenv("ONDREL_HELPER_SHORT", "/srv/data", 1), 0);
    ASSERT_EQ(setenv("ONDREL_HELPER_LONG", longValue.c_str(), 1), 0);
    unsetenv("ONDREL_HELPER_UNSET");
    struct Case {
        const char16_t* text;
        std::string expanded;
    };
    // An unknown name stays in the text with both its percent signs, and its closing sign does not
    // open the next reference. In "50%%ONDREL_HELPER_SHORT%" the two adjacent signs pair up, so
    // the name after them has no opening sign and stays.
    const Case cases[] = {
        {u"%ONDREL_HELPER_SHORT%/bin/tool", "/srv/data/bin/tool"},
        {u"a%ONDREL_HELPER_SHORT%b%ONDREL_HELPER_SHORT%", "a/srv/datab/srv/data"},
        {u"%ONDREL_HELPER_LONG%!", longValue + "!"},
        {u"%ONDREL_HELPER_UNSET%/x", "%ONDREL_HELPER_UNSET%/x"},
        {u"%ONDREL_HELPER_UNSET%ONDREL_HELPER_SHORT%", "%ONDREL_HELPER_UNSET%ONDREL_HELPER_SHORT%"},
        {u"100% sure", "100% sure"},
        {u"%%", "%%"},
        {u"50%%ONDREL_HELPER_SHORT%", "50%%ONDREL_HELPER_SHORT%"},
        {u"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(HelperNarrow(c.text));
        YUnicodeString text(c.text);
        ExpandEnvironmentVariables(text);
        EXPECT_EQ(HelperNarrow(text), c.expanded);
    }
    unsetenv("ONDREL_HELPER_SHORT");
    unsetenv("ONDREL_HELPER_LONG");
}

TEST(HelperCommandsTest, IllegalNameCharactersAreFoundInTheirOrder) {
    struct Case {
        const char16_t* name;
        char16_t found;  // 0: none
    };
    // The order is that of the characters searched for, not their position: "a|b\c" reports the
    // backslash although the bar comes first.
    const Case cases[] = {
        {u"Plain name.txt", 0}, {u"a|b\\c", u'\\'}, {u"a|b/c", u'/'}, {u"x?y:z", u':'},
        {u"<tag>", u'<'},       {u"a\"b", u'"'},    {u"pipe|", u'|'}, {u"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(HelperNarrow(c.name));
        char16_t found = u'-';
        EXPECT_EQ(FindIllegalFileNameChar(c.name, found), c.found != 0);
        if (c.found != 0) {
            EXPECT_EQ(found, c.found);
        }
    }
    char16_t found = 0;
    EXPECT_FALSE(FindIllegalFileNameChar(nullptr, found));
}

TEST(HelperCommandsTest, PathSyntaxRefusesControlCharacters) {
    struct Case {
        const char16_t* path;
        int index;  // -1: valid
    };
    const Case cases[] = {
        {u"/home/me/downloads", -1}, {u"relative/dir", -1}, {u"/a:b/c?*|<>\"\\", -1},
        {u"/tmp/a\tb", 6},           {u"\n/tmp", 0},        {u"", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(HelperNarrow(c.path));
        const YUnicodeString path(c.path);
        // 99 is no expected result, so a valid path passes only if the call itself writes -1. For
        // "/tmp/a\tb" the zero-based index of the tab is 6.
        int index = 99;
        EXPECT_EQ(CheckPathSyntax(path, index), c.index < 0);
        EXPECT_EQ(index, c.index);
    }
}

TEST(HelperCommandsTest, RemoteFileSystemNamesInTheirOrder) {
    YStringArray names;
    names.Add(u"kept");
    GetRemoteFileSystemNames(names);
    // Names are appended: the one already there plus twelve more make 13. The assertion stops the
    // test before index 12 could be out of range.
    ASSERT_EQ(names.GetSize(), 13);
    EXPECT_EQ(names[0], YUnicodeString(u"kept"));
    EXPECT_EQ(names[1], YUnicodeString(u"Automatic detect"));
    EXPECT_EQ(names[4], YUnicodeString(u"Windows NT"));
    EXPECT_EQ(names[12], YUnicodeString(u"OS/400"));
}
