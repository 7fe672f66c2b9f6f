// Moving the sessions of a configuration onto a U3 drive: the files they name are copied
// into the U3 folder and the sessions point at the copies; a file that cannot be copied
// keeps its name and is reported; the protocols in use move their own files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "linkdesk/config/session_config.h"
#include "linkdesk/config/tests/session_protocol_test_support.h"
#include "linkdesk/config/tests/terminal_config_test_support.h"
#include "linkdesk/messages.h"
#include "platform/tests/scoped_environment.h"
#include "profile/profile_store.h"

namespace {

class SessionU3Test : public SessionProtocolTest {
protected:
    void SetUp() override {
        SessionProtocolTest::SetUp();
        u3Router_ = &router_;
        SetThreadReportMessageRouterGetter(&U3Router);
        std::filesystem::create_directories(Native("local/keys"));
        std::filesystem::create_directories(Native("other"));
        std::filesystem::create_directories(Native("config/Sessions/Work"));
        WriteBytes("local/keys/my.key", "N\tF1\t\"one\"\r\n");
        WriteBytes("other/my.key", "N\tF2\t\"two\"\r\n");
        WriteBytes("local/map.txt", "2500\n");
        WriteBytes("local/logon.py", "# logon\n");
    }
    void TearDown() override {
        SetThreadReportMessageRouterGetter(nullptr);
        u3Router_ = nullptr;
        SessionProtocolTest::TearDown();
    }

    void UseU3Drive() { u3Drive_.emplace("U3_DEVICE_DOCUMENT_PATH", Native("u3")); }

    // A session file: the protocols of both sides and the three file names (an empty name is
    // left out).
    void StoreSession(const std::string& path, const std::string& terminal,
                      const std::string& transfer, const std::string& keymap,
                      const std::string& fontMap, const std::string& script) {
        std::string lines = "D:\"Is Session\"=00000001\r\nS:\"Protocol Name\"=" + terminal +
                            "\r\nS:\"Transfer Protocol Name\"=" + transfer + "\r\n";
        for (const auto& [name, value] :
             {std::pair<std::string, std::string>{"Keymap Filename", keymap},
              {"User Font Map", fontMap},
              {"Script Filename", script}}) {
            if (!value.empty()) {
                lines += "S:\"" + name + "\"=" + value + "\r\n";
            }
        }
        Store("Sessions/" + path + ".ini", lines);
    }
    // A stored string value of the session ("(none)" when it is not stored).
    std::string Value(const char16_t* session, const char16_t* name) {
        YProfileStore store;
        YProfileKey key(store.GetRootKey(), YUnicodeString(u"Sessions\\") + session);
        YUnicodeString value;
        return key.GetString(name, value) ? SessionProtocolText(value) : "(none)";
    }
    // The bytes of a copy named with "%u3doc%".
    std::string CopiedBytes(const std::string& value) const {
        const std::string prefix = "%u3doc%/";
        return value.rfind(prefix, 0) == 0 ? ReadBytes("u3/" + value.substr(prefix.size()))
                                           : "(not in the U3 folder)";
    }
    // The first inserts of the reports of files that were not copied, sorted.
    std::vector<std::string> NotCopied() const {
        std::vector<std::string> files;
        for (const auto& seen : router_.seen) {
            if (seen.code == static_cast<platform::DWORD>(LDK_E_SESSION_FILE_NOT_COPIED)) {
                files.push_back(SessionProtocolText(seen.firstInsert.c_str()));
            }
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    static YReportMessageRouter* U3Router() { return u3Router_; }

    TermConfigRecordingRouter router_;
    static inline TermConfigRecordingRouter* u3Router_ = nullptr;
    std::optional<ScopedEnvironment> u3Drive_;
};

TEST_F(SessionU3Test, SessionsPointAtCopiesAndKeepWhatCouldNotBeCopied) {
    UseU3Drive();
    StoreSession("Work/Full", "SSH2", "SFTP", Native("local/keys/my.key"), Native("local/map.txt"),
                 Native("local/logon.py"));
    // Another key map of the same name: it must not take the place of the first one.
    StoreSession("Clash", "SSH2", "None", Native("other/my.key"), "", "");
    StoreSession("Missing", "None", "SFTP", "/nonexistent/gone.key", Native("local/map.txt"), "");

    EXPECT_FALSE(SessionConfig::CopySessionFilesAndUpdatePaths());

    // The two key maps of one name get two copies, whichever session came first.
    const std::string fullKeymap = Value(u"Work\\Full", u"Keymap Filename");
    const std::string clashKeymap = Value(u"Clash", u"Keymap Filename");
    EXPECT_EQ(std::min(fullKeymap, clashKeymap), "%u3doc%/Yorlith/Keymaps/my-2.key");
    EXPECT_EQ(std::max(fullKeymap, clashKeymap), "%u3doc%/Yorlith/Keymaps/my.key");
    EXPECT_EQ(CopiedBytes(fullKeymap), ReadBytes("local/keys/my.key"));
    EXPECT_EQ(CopiedBytes(clashKeymap), ReadBytes("other/my.key"));
    EXPECT_EQ(Value(u"Work\\Full", u"User Font Map"), "%u3doc%/Yorlith/map.txt");
    EXPECT_EQ(Value(u"Work\\Full", u"Script Filename"), "%u3doc%/Yorlith/logon.py");
    EXPECT_EQ(CopiedBytes("%u3doc%/Yorlith/map.txt"), "2500\n");
    EXPECT_EQ(CopiedBytes("%u3doc%/Yorlith/logon.py"), "# logon\n");
    EXPECT_EQ(Value(u"Clash", u"Script Filename"), "(none)");  // empty, so never written
    EXPECT_EQ(Value(u"Missing", u"Keymap Filename"), "/nonexistent/gone.key");
    EXPECT_EQ(Value(u"Missing", u"User Font Map"), "%u3doc%/Yorlith/map.txt");
    EXPECT_EQ(NotCopied(), std::vector<std::string>{"/nonexistent/gone.key"});

    // Each protocol in use moves its own files; "None" has none.
    std::vector<std::string> moved = SessionProtocolTestConfig::movedTo;
    std::sort(moved.begin(), moved.end());
    EXPECT_EQ(moved, (std::vector<std::string>{"SFTP %u3doc%/Yorlith", "SFTP %u3doc%/Yorlith",
                                               "SSH2 %u3doc%/Yorlith", "SSH2 %u3doc%/Yorlith"}));

    // A second run finds the copies in place and changes nothing more.
    router_.seen.clear();
    EXPECT_FALSE(SessionConfig::CopySessionFilesAndUpdatePaths());
    EXPECT_EQ(Value(u"Work\\Full", u"Keymap Filename"), fullKeymap);
    EXPECT_EQ(Value(u"Clash", u"Keymap Filename"), clashKeymap);
    EXPECT_FALSE(std::filesystem::exists(Native("u3/Yorlith/Keymaps/my-3.key")));
    EXPECT_EQ(NotCopied(), std::vector<std::string>{"/nonexistent/gone.key"});
}

TEST_F(SessionU3Test, EverythingCopiedIsASuccess) {
    UseU3Drive();
    StoreSession("Work/Full", "SSH2", "SFTP", Native("local/keys/my.key"), "", "");
    EXPECT_TRUE(SessionConfig::CopySessionFilesAndUpdatePaths());
    EXPECT_EQ(Value(u"Work\\Full", u"Keymap Filename"), "%u3doc%/Yorlith/Keymaps/my.key");
    EXPECT_TRUE(NotCopied().empty());
}

TEST_F(SessionU3Test, WithoutAU3DriveNothingIsTouched) {
    StoreSession("Work/Full", "SSH2", "SFTP", Native("local/keys/my.key"), "", "");
    const std::string before = Stored("Sessions/Work/Full.ini");
    ScopedEnvironment unset("U3_DEVICE_DOCUMENT_PATH", "");
    EXPECT_FALSE(SessionConfig::CopySessionFilesAndUpdatePaths());
    EXPECT_EQ(Stored("Sessions/Work/Full.ini"), before);
    EXPECT_FALSE(std::filesystem::exists("%u3doc%"));
    EXPECT_TRUE(SessionProtocolTestConfig::movedTo.empty());
}

}  // namespace
