// Tests of desktop shortcuts: the Exec key quotes every argument so that no text can add an
// argument, reach a shell or form a field code (checked with desktop-file-validate and by
// reading the key back as a desktop does), control characters are refused, the file is
// written whole with its modes, and the desktop folder comes from xdg-user-dir or $HOME.
// Also the program runs whose output those answers come from.
#include "platform/desktop_entry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/errors.h"
#include "platform/shell_launch.h"
#include "platform/tests/scoped_environment.h"
#include "platform/tests/temp_folder.h"
#include "platform/text.h"

namespace platform {
namespace {

std::u16string EntryText(const std::string& text) {
    return ToUtf16(text, CP_UTF8);
}

// The Exec key's arguments as a desktop reads them: the string escapes undone, then the
// quoted arguments split and their escapes undone, "%%" read as '%'; the program may stand
// bare.
std::vector<std::string> ReadExec(const std::string& entry) {
    const std::size_t start = entry.find("\nExec=") + 6;
    const std::string raw = entry.substr(start, entry.find('\n', start) - start);
    std::string value;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size()) {
            const char next = raw[++i];
            value += next == 's' ? ' ' : next;
        } else {
            value += raw[i];
        }
    }
    std::vector<std::string> arguments;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == ' ') {
            continue;
        }
        std::string argument;
        if (value[i] != '"') {
            // A bare word: the program only, and none of the characters that need quotes.
            EXPECT_TRUE(arguments.empty()) << value;
            for (; i < value.size() && value[i] != ' '; ++i) {
                EXPECT_EQ(std::string("\"'\\`$%<>~|&;*?#() ").find(value[i]), std::string::npos)
                    << value;
                argument += value[i];
            }
            arguments.push_back(argument);
            continue;
        }
        for (++i; i < value.size() && value[i] != '"'; ++i) {
            if (value[i] == '\\') {
                ++i;
            } else if (value[i] == '%') {
                EXPECT_EQ(value[++i], '%') << value;
            }
            argument += value[i];
        }
        arguments.push_back(argument);
    }
    return arguments;
}

TEST(DesktopEntryTest, EveryArgumentComesBackAsWritten) {
    const std::vector<std::string> cases[] = {
        {"/opt/ondrel/Ondrel", "/S", "Work\\web"},
        {"/opt/my programs/Ondrel", "/S", "a \"quoted\" name"},
        {"/bin/prog", "/S", "$(rm -rf ~)", "`id`", "; ls", "| cat"},
        {"/bin/prog", "100% %f %U", "back\\\\slash\\"},
        {"/bin/prog", " leading blank", ""},
    };
    TempFolder folder;
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments[2]);
        std::vector<std::u16string> wide;
        for (const std::string& argument : arguments) {
            wide.push_back(EntryText(argument));
        }
        std::string text;
        ASSERT_TRUE(FormatDesktopEntry(u" My sessions", wide, text));
        EXPECT_EQ(ReadExec(text), arguments) << text;
        const std::string path = folder.Path() + "/entry.desktop";
        ASSERT_EQ(WriteDesktopEntry(EntryText(path), u" My sessions", wide), ERROR_SUCCESS);
        const std::string validate = "desktop-file-validate '" + path + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(validate.c_str()), 0) << text;
    }
}

TEST(DesktopEntryTest, ControlCharactersAndAnEmptyCommandAreRefused) {
    std::string text;
    EXPECT_FALSE(FormatDesktopEntry(u"name", {u"/bin/prog", u"a\nExec=/bin/evil"}, text));
    EXPECT_FALSE(FormatDesktopEntry(u"two\nlines", {u"/bin/prog"}, text));
    EXPECT_FALSE(FormatDesktopEntry(u"name", {}, text));
    EXPECT_FALSE(FormatDesktopEntry(u"name", {u""}, text));
    TempFolder folder;
    const std::string path = folder.Path() + "/bad.desktop";
    EXPECT_EQ(WriteDesktopEntry(EntryText(path), u"name", {u"/bin/prog", u"tab\there"}),
              ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A handler of URL schemes: the URL comes as one more argument through the field code, which
// stands outside the quotes; the schemes are named as MIME types, and only scheme names are.
TEST(DesktopEntryTest, AHandlerOfUrlSchemesGetsTheUrlAsItsLastArgument) {
    std::string text;
    ASSERT_TRUE(
        FormatDesktopEntry(u"Ondrel", {u"/opt/100% sure/On\"drel"}, text, {u"ssh2", u"ssh"}));
    EXPECT_NE(text.find("\nExec=\"/opt/100%% sure/On\\\\\"drel\" %u\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nMimeType=x-scheme-handler/ssh2;x-scheme-handler/ssh;\n"),
              std::string::npos)
        << text;
    TempFolder folder;
    const std::string path = folder.Path() + "/handler.desktop";
    ASSERT_EQ(WriteDesktopEntry(EntryText(path), u"Ondrel", {u"/opt/On drel"}, {u"telnet"}),
              ERROR_SUCCESS);
    const std::string validate = "desktop-file-validate '" + path + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(validate.c_str()), 0);
    for (const char16_t* scheme : {u"", u"1telnet", u"tel net", u"telnet;text/plain", u"a/b"}) {
        EXPECT_FALSE(FormatDesktopEntry(u"Ondrel", {u"/bin/prog"}, text, {scheme}))
            << FromUtf16(scheme, CP_UTF8);
    }
}

TEST(DesktopEntryTest, AnEntryReplacesTheFileAndTheOwnerMayRunIt) {
    TempFolder folder;
    const std::string path = folder.Path() + "/s.desktop";
    std::ofstream(path) << "old contents";
    ASSERT_EQ(WriteDesktopEntry(EntryText(path), u"S", {u"/bin/prog", u"/S", u"A"}), ERROR_SUCCESS);
    std::ifstream in(path);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u) << text;
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0744u);
    EXPECT_NE(
        WriteDesktopEntry(EntryText(folder.Path() + "/missing/s.desktop"), u"S", {u"/bin/prog"}),
        ERROR_SUCCESS);
}

TEST(DesktopEntryTest, TheDesktopFolderIsTheUsersOrInTheHomeFolder) {
    TempFolder home;
    const ScopedEnvironment homeVariable("HOME", home.Path());
    const ScopedEnvironment config("XDG_CONFIG_HOME", home.Path() + "/config");
    std::filesystem::create_directories(home.Path() + "/config");
    std::u16string folder;
    // Without a user-dirs file the desktop is in the home folder.
    ASSERT_TRUE(GetDesktopFolder(folder));
    EXPECT_EQ(FromUtf16(folder, CP_UTF8), home.Path() + "/Desktop");
    std::ofstream(home.Path() + "/config/user-dirs.dirs")
        << "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n";
    ASSERT_TRUE(GetDesktopFolder(folder));
    EXPECT_EQ(FromUtf16(folder, CP_UTF8), home.Path() + "/Schreibtisch");
    // Without the program the home folder answers.
    {
        const ScopedEnvironment path("PATH", home.Path());
        ASSERT_TRUE(GetDesktopFolder(folder));
        EXPECT_EQ(FromUtf16(folder, CP_UTF8), home.Path() + "/Desktop");
    }
    const ScopedEnvironment relative("HOME", "relative");
    const ScopedEnvironment path("PATH", home.Path());
    EXPECT_FALSE(GetDesktopFolder(folder));
}

TEST(RunProgramForOutputTest, TheOutputAndTheEndAreReported) {
    std::string output;
    EXPECT_EQ(RunProgramForOutput({u"sh", u"-c", u"echo one; echo two"}, output, 10000),
              ERROR_SUCCESS);
    EXPECT_EQ(output, "one\ntwo\n");
    EXPECT_EQ(RunProgramForOutput({u"sh", u"-c", u"echo partial; exit 3"}, output, 10000),
              ERROR_GEN_FAILURE);
    EXPECT_EQ(RunProgramForOutput({u"sleep", u"30"}, output, 100), ERROR_TIMEOUT);
    EXPECT_NE(RunProgramForOutput({u"no-such-program-here"}, output, 10000), ERROR_SUCCESS);
    // A flood is cut, and the program still ends.
    EXPECT_EQ(RunProgramForOutput({u"sh", u"-c", u"head -c 1000000 /dev/zero"}, output, 30000),
              ERROR_SUCCESS);
    EXPECT_EQ(output.size(), 64u * 1024u);
}

}  // namespace
}  // namespace platform
