// Scripts reading, changing and saving session options through session configurations: a
// stored session of a configuration folder, and the live configuration of a tab, whose
// changes the tab applies at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "linkdesk/config/session_config.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "script_window_stand_in.h"
#include "terminal/scripting/script_session_configuration.h"

namespace {

using Log = std::vector<std::string>;

class SessionConfigurationTest : public ScriptWindowTestOn<ConfigFolderTest> {
protected:
    void SetUp() override {
        ScriptWindowTestOn::SetUp();
        YUnknownPointer<ISessionConfig> config(CreateSessionConfig(u"h", nullptr), true);
        // The stored session the tests start from: scripts name it Lab\h with a backslash, the
        // tests read it back as Sessions/Lab/h.ini.
        config->SetSessionPath(u"Lab\\h");
        ASSERT_TRUE(SessionDatabase(false).Save(config.Get(), true));
    }
    // The lines of a session file that name the option.
    std::string StoredLine(const std::string& file, const std::string& option) {
        // The option is looked for with its quotes and the equals sign, so that Rows does not
        // match inside a longer option name. An option or a value that is not in the file gives an
        // empty string.
        const std::string text = Stored("Sessions/" + file);
        const std::size_t at = text.find("\"" + option + "\"=");
        // The line ends before its carriage return. Without one, find gives npos, the count
        // becomes larger than the rest of the text, and substr stops at the end of the file.
        return at == std::string::npos ? "" : text.substr(at, text.find('\r', at) - at);
    }
};

TEST_F(SessionConfigurationTest, AStoredSessionChangesOnDiskOnlyWhenSaved) {
    const std::string before = StoredLine("Lab/h.ini", "Rows");
    // Two missing lines would also compare equal below, so the option must be there before the
    // script runs.
    ASSERT_NE(before, "");
    RunScript("unsaved.vbs",
              "Set c = ondrel.OpenSessionConfiguration(\"lab\\H\")\r\n"
              "c.SetOption \"Rows\", 40\r\n"
              "ondrel.Screen.Send \"rows \" & c.GetOption(\"rows\")\r\n");
    EXPECT_EQ(first_->log, Log{"send rows 40"});
    // The script read back its own 40, opening the session as lab\H and the option as rows, so
    // both names are matched without regard to case. Without a Save the file keeps its old line.
    EXPECT_EQ(StoredLine("Lab/h.ini", "Rows"), before);
    RunScript("saved.vbs",
              "Set c = ondrel.OpenSessionConfiguration(\"Lab\\h\")\r\n"
              "c.SetOption \"Rows\", 40\r\n"
              "c.Save\r\n"
              "c.SetOption \"Rows\", 50\r\n"
              "c.Save \"Lab\\Copy\"\r\n");
    EXPECT_TRUE(TakeBoxes().empty());
    // Numbers are stored as eight hexadecimal digits: 40 is 28 and 50 is 32. The second Save names
    // another path, so the 50 goes into Copy.ini and h.ini stays at 40.
    EXPECT_EQ(StoredLine("Lab/h.ini", "Rows"), "\"Rows\"=00000028");
    EXPECT_EQ(StoredLine("Lab/Copy.ini", "Rows"), "\"Rows\"=00000032");
}

TEST_F(SessionConfigurationTest, RefusalsNameWhatWasWrong) {
    struct Case {
        const char* what;
        std::string call;
        // The start of what the script must send. A case that gives the number alone leaves the
        // description unchecked.
        const char* error;
    };
    // An unknown option comes back in the script's own spelling, while the forwarding option,
    // asked for in lower case, is reported under its proper name. The calls to Save all expect the
    // same number, since each gives a path that the database does not accept.
    const Case cases[] = {
        {"a session the database does not hold",
         "Set c = ondrel.OpenSessionConfiguration(\"Lab\\none\")",
         "E11D0021 The specified session was not found: Lab\\none"},
        {"an option no session has", "x = c.GetOption(\"No Such\")",
         "E11D0022 The session option was not found: No Such"},
        {"an option no session has, set", "c.SetOption \"No Such\", 1",
         "E11D0022 The session option was not found: No Such"},
        {"reading the agent's forwarding", "x = c.GetOption(\"enable agent forwarding\")",
         "E11D0024 The method does not currently support changing or retrieving \"Enable Agent "
         "Forwarding\"."},
        {"a path from the root", "c.Save \"\\Lab\\x\"", "E11D0023"},
        {"a path out of the database", "c.Save \"Lab\\..\\..\\x\"", "E11D0023"},
        {"a drive", "c.Save \"c:x\"", "E11D0023"},
        {"a slash inside", "c.Save \"Lab/x\"", "E11D0023"},
        {"an empty name", "c.Save \"Lab\\\"", "E11D0023"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One fixture serves all cases, so the line of the case before has to go, or the count of
        // one would fail.
        first_->log.clear();
        RunScript(
            "refused.vbs",
            "On Error Resume Next\r\n"
            "Set c = ondrel.OpenSessionConfiguration(\"Lab\\h\")\r\n" +
                c.call +
                "\r\nondrel.Screen.Send Hex(ondrel.GetLastError) & \" \" & Err.Description\r\n");
        ASSERT_EQ(first_->log.size(), 1u);
        // With a start position of 0, rfind can match only at the beginning, which makes this a
        // test for a prefix.
        EXPECT_EQ(first_->log[0].rfind(std::string("send ") + c.error, 0), 0u) << first_->log[0];
    }
    EXPECT_FALSE(std::filesystem::exists(Native("config/Sessions/x.ini")));
    EXPECT_FALSE(std::filesystem::exists(Native("x.ini")));
}

TEST_F(SessionConfigurationTest, AFailedSaveIsAnErrorNotASuccess) {
    // A file where the session's folder would go: the store cannot write the session.
    Store("Sessions/Blocked", "not a folder");
    // The last line sends two things, the number VBScript sees and whether GetLastError is set as
    // well, so a Save that fails must report in both places.
    RunScript("failed.vbs",
              "On Error Resume Next\r\n"
              "Set c = ondrel.OpenSessionConfiguration(\"Lab\\h\")\r\n"
              "c.Save \"Blocked\\h\"\r\n"
              "ondrel.Screen.Send Hex(Err.Number) & \" \" & (ondrel.GetLastError <> 0)\r\n");
    ASSERT_EQ(first_->log.size(), 1u);
    // The store's own report: the session's folder could not be made.
    EXPECT_EQ(first_->log[0], "send E1090055 True");
}

TEST_F(SessionConfigurationTest, ARefusedNewPathLeavesTheLiveSessionAsItWas) {
    Store("Sessions/Blocked", "not a folder");
    first_->config.Attach(CreateSessionConfig(u"first", nullptr));
    // The live session gets a path of its own here, which is where a later Save without an
    // argument has to go.
    first_->config->SetSessionPath(u"Lab\\first");
    // Err keeps its number when a later statement succeeds, so Err.Clear has to stand between the
    // two saves. Otherwise the second line would repeat the first failure.
    RunScript("rename.vbs",
              "On Error Resume Next\r\n"
              "Set mine = ondrel.Session.Config\r\n"
              "mine.Save \"Blocked\\renamed\"\r\n"
              "ondrel.Screen.Send Hex(Err.Number) & \" \" & Err.Description\r\n"
              "Err.Clear\r\n"
              "mine.Save\r\n"
              "ondrel.Screen.Send Hex(Err.Number)\r\n");
    ASSERT_EQ(first_->log.size(), 2u);
    // The store's report, with its text.
    EXPECT_EQ(first_->log[0].rfind("send E1090055 The session or folder \"Blocked\\renamed\"", 0),
              0u)
        << first_->log[0];
    EXPECT_EQ(first_->log[1], "send 0");
    EXPECT_EQ(first_->config->GetSessionName(), YUnicodeString(u"first"));
    EXPECT_EQ(first_->config->GetSessionPath(), YUnicodeString(u"Lab\\first"));
    // Nothing wrote this file before the script ran, so it can only come from the second Save. Had
    // the refused path stayed in the session, that Save would have gone to Blocked again.
    EXPECT_NE(StoredLine("Lab/first.ini", "Rows"), "");
}

TEST_F(SessionConfigurationTest, SavesOfOneSessionKeepWhatOtherHoldersSaved) {
    // Two holders of the same stored session, as two instances would be: each saves what
    // it changed, and neither undoes the other's change.
    RunScript("two.vbs",
              "Set a = ondrel.OpenSessionConfiguration(\"Lab\\h\")\r\n"
              "Set b = ondrel.OpenSessionConfiguration(\"Lab\\h\")\r\n"
              "For i = 1 To 3\r\n"
              "  a.SetOption \"Rows\", 30 + i\r\n"
              "  a.Save\r\n"
              "  b.SetOption \"Cols\", 90 + i\r\n"
              "  b.Save\r\n"
              "Next\r\n");
    EXPECT_TRUE(TakeBoxes().empty());
    // The last round sets Rows to 33, hexadecimal 21, and Cols to 93, hexadecimal 5d. The last
    // Save is b's, and b opened the session before a changed Rows: if a Save wrote all that its
    // holder had read, the old Rows would be back here.
    EXPECT_EQ(StoredLine("Lab/h.ini", "Rows"), "\"Rows\"=00000021");
    EXPECT_EQ(StoredLine("Lab/h.ini", "Cols"), "\"Cols\"=0000005d");
}

TEST_F(SessionConfigurationTest, TheDefaultSessionIsFoundWithoutRegardToCaseAndSaved) {
    RunScript("default.vbs",
              "Set c = ondrel.OpenSessionConfiguration()\r\n"
              "ondrel.Screen.Send c.GetOption(\"Emulation\")\r\n"
              "c.SetOption \"Rows\", 41\r\n"
              "c.Save\r\n");
    EXPECT_EQ(first_->log, Log{"send VT100"});
    EXPECT_TRUE(TakeBoxes().empty());
    // Opened without a path, the configuration is the default session, and its Save goes to
    // Default.ini directly under Sessions. 41 is hexadecimal 29.
    EXPECT_EQ(StoredLine("Default.ini", "Rows"), "\"Rows\"=00000029");
}

TEST_F(SessionConfigurationTest, ALiveConfigurationIsAppliedInItsTabAtOnce) {
    first_->config.Attach(CreateSessionConfig(u"first", nullptr));
    second_->config.Attach(CreateSessionConfig(u"second", nullptr));
    RunScript("live.vbs",
              "Set mine = ondrel.Session.Config\r\n"
              "mine.SetOption \"Rows\", 30\r\n"
              "Set theirs = ondrel.GetTab(2).Session.Config\r\n"
              "theirs.SetOption \"Rows\", 31\r\n"
              "ondrel.Screen.Send \"back home\"\r\n");
    // Each SetOption shows up as a request in the tab that owns the configuration. The plain Send
    // after the change in tab 2 lands in the first log again, so the script has returned to its
    // own tab.
    EXPECT_EQ(first_->log, (Log{"request 72", "send back home"}));
    EXPECT_EQ(second_->log, Log{"request 72"});
    // Read from the object the tab itself holds: the script changed that one and not a copy, and
    // the 31 set for tab 2 did not reach it.
    EXPECT_EQ(dynamic_cast<SessionConfig*>(first_->config.Get())->Get(opt::Rows), 30);
}

TEST_F(SessionConfigurationTest, ATabReconnectedWithOtherSettingsNoLongerAppliesTheOldOnes) {
    first_->config.Attach(CreateSessionConfig(u"first", nullptr));
    // Swaps the configuration of the tab while the script waits for a key, so that the script goes
    // on holding the object it took before the wait.
    first_->onBlocking = [this](int code) {
        if (code == kRequestWaitForKey) {
            first_->config.Attach(CreateSessionConfig(u"again", nullptr));
        }
    };
    RunScript("stale.vbs",
              "Set mine = ondrel.Session.Config\r\n"
              "ondrel.Screen.WaitForKey\r\n"
              "mine.SetOption \"Rows\", 33\r\n"
              "Set made = mine.ConnectInTab\r\n"
              "ondrel.Screen.Send made.Index\r\n");
    // There is no request 72 here, which a SetOption on a configuration still in use would have
    // caused. The new tab is the third beside the two of the window.
    EXPECT_EQ(first_->log, (Log{"blocking 59", "made new 73", "send 3"}));
    // ConnectInTab uses the configuration the script holds, named first, and not the one named
    // again that the tab has by now.
    EXPECT_EQ(window_.tabs.back()->config->GetSessionName(), YUnicodeString(u"first"));
}

TEST_F(SessionConfigurationTest, AStoredSessionConnectsInANewTab) {
    // The path is escaped twice: four backslashes in this source are two in the script, which
    // JScript reads as the single one in Lab\h.
    RunScript("connect.js",
              "var tab = ondrel.OpenSessionConfiguration('Lab\\\\h').ConnectInTab();\n"
              "ondrel.Screen.Send(tab.Caption + ' ' + tab.Index);\n");
    EXPECT_EQ(first_->log, (Log{"made new 73", "send new 73 3"}));
    EXPECT_EQ(window_.tabs.back()->config->GetSessionPath(), YUnicodeString(u"Lab\\h"));
}

}  // namespace
