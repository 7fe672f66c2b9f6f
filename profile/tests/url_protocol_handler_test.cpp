// The URL scheme registration: the keys and values written for each scheme, and the
// desktop's handler as the real xdg-mime sets and answers it in a desktop of the test's own.
#include "profile/url_protocol_handler.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "profile/desktop_url_handler.h"
#include "profile/tests/private_desktop.h"
#include "profile/tests/registry_raw_values.h"

using namespace platform;

namespace {

// A REG_SZ value's bytes: the text and its terminating NUL.
RawRegistryValue StringValue(const std::u16string& text) {
    return RawRegistryValue{REG_SZ, Utf16Bytes(text, true)};
}

class UrlProtocolHandlerTest : public ::testing::Test {
protected:
    PrivateRegistry registry_;
    PrivateDesktop desktop_;
};

TEST_F(UrlProtocolHandlerTest, TheApplicationsFolderIsInTheXdgDataFolder) {
    EXPECT_EQ(UserApplicationsFolder(), desktop_.Applications().string());
    // Without a usable $XDG_DATA_HOME and $HOME, the account's home folder counts.
    const ScopedEnvironment data("XDG_DATA_HOME", "relative");
    const ScopedEnvironment home("HOME", "relative");
    const passwd* account = getpwuid(geteuid());
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(UserApplicationsFolder(),
              std::string(account->pw_dir) + "/.local/share/applications");
}

TEST_F(UrlProtocolHandlerTest, WritesTheMarkerAndTheQuotedCommand) {
    const std::u16string program = u"/opt/my apps/Ondrel";
    const char16_t* schemes[] = {u"telnet", u"ssh1", u"ssh2"};
    for (int id = 0; id < 3; ++id) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(RegisterUrlProtocolHandler(id, program.c_str()));
        const std::u16string key = std::u16string(u"Software\\Classes\\") + schemes[id];
        EXPECT_EQ(ReadRawValue(HKEY_CURRENT_USER, key.c_str(), u"URL Protocol"), StringValue(u""));
        // The URL placeholder is quoted, so a URL with blanks stays one argument.
        EXPECT_EQ(ReadRawValue(HKEY_CURRENT_USER, (key + u"\\shell\\open\\command").c_str(), u""),
                  StringValue(u"\"/opt/my apps/Ondrel\" \"%1\""));
    }
}

TEST_F(UrlProtocolHandlerTest, RefusesWhatItCannotRegister) {
    EXPECT_FALSE(RegisterUrlProtocolHandler(-1, u"/bin/Ondrel"));
    EXPECT_FALSE(RegisterUrlProtocolHandler(3, u"/bin/Ondrel"));
    EXPECT_FALSE(IsUrlProtocolHandler(3, u"/bin/Ondrel"));
    // A quote in the path would end the registry's quoted program early (the desktop's entry
    // quotes it by its own rules).
    EXPECT_FALSE(RegisterUrlProtocolHandler(0, u"/bin/On\"drel"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"Software\\Classes"));

    // Where the user may not write, nothing is reported written.
    ASSERT_TRUE(SimulateReadOnlyHive(HKEY_CURRENT_USER, true));
    EXPECT_FALSE(RegisterUrlProtocolHandler(0, u"/bin/Ondrel"));
}

// The Exec key's words as a desktop splits them: quoted arguments with their escapes undone
// (after the string value's own "\\" escape), and the bare field code.
std::vector<std::string> ExecWords(const std::string& entry) {
    const std::size_t start = entry.find("\nExec=") + 6;
    std::string raw = entry.substr(start, entry.find('\n', start) - start);
    std::string value;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        value += raw[i] == '\\' && i + 1 < raw.size() ? raw[++i] : raw[i];
    }
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '"') {
            quoted = !quoted;
        } else if (quoted && (value[i] == '\\' || value[i] == '%')) {
            word += value[++i];  // "\\x" is x, "%%" is '%'
        } else if (!quoted && value[i] == ' ') {
            words.push_back(word);
            word.clear();
        } else {
            word += value[i];
        }
    }
    words.push_back(word);
    return words;
}

// The desktop's schemes of each request: the program's entry becomes their default handler,
// whatever its path holds, and the desktop then runs exactly that program with the URL.
// xdg-mime's answer (without a desktop environment) counts an entry only when the first word
// of its Exec key is a program that exists, which a path that needs quotes never is to it.
TEST_F(UrlProtocolHandlerTest, TheDesktopOpensTheSchemesWithTheProgramItsPathQuoted) {
    const struct {
        int id;
        std::vector<std::string> schemes;
        std::string folder;  // of the program, below the test's desktop folder
        std::string programName;
        std::string entry;
        bool answered;  // xdg-mime's answer names the entry
    } cases[] = {
        {0, {"telnet"}, "bin", "Ondrel", "ondrel-telnet.desktop", true},
        {1, {"ssh1"}, "On\"drel's $(id) `x` \\ 100% sure", "Ondrel", "ondrel-ssh1.desktop", false},
        {2, {"ssh2", "ssh"}, "my apps", "My Ondrel", "my_ondrel-ssh2.desktop", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const std::filesystem::path program = desktop_.Root() / c.folder / c.programName;
        std::filesystem::create_directories(program.parent_path());
        std::filesystem::copy_file("/bin/true", program);
        const std::u16string path = platform::ToUtf16(program.string(), platform::CP_UTF8);
        for (const std::string& scheme : c.schemes) {
            ASSERT_TRUE(desktop_.SetOtherHandler(scheme));
        }
        EXPECT_FALSE(IsUrlProtocolHandler(c.id, path.c_str()));
        RegisterUrlProtocolHandler(c.id, path.c_str());
        const std::string defaults = desktop_.DefaultsList();
        for (const std::string& scheme : c.schemes) {
            EXPECT_NE(defaults.find("\nx-scheme-handler/" + scheme + "=" + c.entry + "\n"),
                      std::string::npos)
                << defaults;
            EXPECT_EQ(PrivateDesktop::DefaultHandler(scheme) == c.entry, c.answered) << scheme;
        }
        EXPECT_EQ(IsUrlProtocolHandler(c.id, path.c_str()), c.answered);
        // Another program's path is not this handler, though its entry's name is the same.
        EXPECT_FALSE(IsUrlProtocolHandler(
            c.id, platform::ToUtf16("/usr/bin/" + c.programName, platform::CP_UTF8).c_str()));

        std::ifstream file(desktop_.Applications() / c.entry);
        const std::string text{std::istreambuf_iterator<char>(file), {}};
        EXPECT_EQ(ExecWords(text), (std::vector<std::string>{program.string(), "%u"})) << text;
        std::string mimeTypes;
        for (const std::string& scheme : c.schemes) {
            mimeTypes += "x-scheme-handler/" + scheme + ";";
        }
        EXPECT_NE(text.find("\nMimeType=" + mimeTypes + "\n"), std::string::npos) << text;
    }
}

}  // namespace
