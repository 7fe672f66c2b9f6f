// A session's configuration on a configuration folder: the Default session, loading
// without writing, names and paths, copies, options by name and the factories.
#include <gtest/gtest.h>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "linkdesk/messages.h"
#include "linkdesk/values/profile_dword.h"
#include "linkdesk/values/text_states.h"
#include "platform/tests/scoped_environment.h"
#include "platform/text.h"
#include "profile/profile_store.h"

namespace {

// The session file without the protocol settings (the lines after "Is Session" up to the
// terminal settings): they come from the protocol plug-ins this process has loaded.
std::string SessionConfigWithoutProtocols(const std::string& file) {
    // This line ends the part kept in front, so the cut begins only after it and the "Is Session"
    // line itself stays in the result.
    const std::string from = "D:\"Is Session\"=00000001\r\n";
    const std::size_t start = file.find(from);
    const std::size_t end = file.find("D:\"ANSI Color\"=");
    // A text that lacks a marker, or has them in the wrong order, comes back whole. Without this
    // check a missing "ANSI Color" line would hand npos to substr, which throws, and the test
    // would end in an exception instead of a readable difference between two files.
    if (start == std::string::npos || end == std::string::npos || end < start) {
        return file;
    }
    // Joins the head, up to and including the "Is Session" line, directly to the tail that starts
    // at "ANSI Color". What lies between them is dropped, whatever it holds.
    return file.substr(0, start + from.size()) + file.substr(end);
}

// Runs each test on its own configuration folder, with the global configuration reset before and
// after. The reset matters because session values depend on global ones: "Cols", for instance, is
// limited by the global maximum, so a setting left over from another test would change what a load
// gives.
class SessionConfigTest : public ConfigFolderTest {
protected:
    void SetUp() override {
        ConfigFolderTest::SetUp();
        ResetGlobalConfig();
        // Several tests put their session files straight into this folder, past the database, so
        // that the exact bytes a load meets are known.
        std::filesystem::create_directories(Native("config/Sessions/Work"));
    }
    void TearDown() override {
        ResetGlobalConfig();
        ConfigFolderTest::TearDown();
    }

    // The session at the path, loaded through the database (null when there is none).
    YUnknownPointer<SessionConfig> Load(const char16_t* path) {
        // A cast of null is null, so a missing session ends up as a pointer whose IsValid() is
        // false. Callers have to check that before they use a session that might not exist.
        ISessionConfig* found = SessionDatabase().Lookup(path);
        return YUnknownPointer<SessionConfig>(dynamic_cast<SessionConfig*>(found), true);
    }
    template <class Option>
    static Option& OptionOf(SessionConfig& config, const char16_t* name) {
        // The caller must name an option that exists and is of type Option, because the result of
        // the cast is dereferenced at once. Use Number() where the kind of the option isn't
        // certain.
        return *dynamic_cast<Option*>(config.GetOption(name));
    }
    // Brings flags and whole numbers to one type, so that the tests can compare both against plain
    // literals. A flag reads as 1 or 0 and an int option as its value.
    static long long Number(SessionConfig& config, const char16_t* name) {
        YProfileData* option = config.GetOption(name);
        // GetOption gives null for an unknown name, and a cast of null is null again, so such a
        // name passes both casts and reaches the -1 below.
        if (const auto* flag = dynamic_cast<YProfile<bool>*>(option)) {
            return flag->GetValue() ? 1 : 0;
        }
        if (const auto* number = dynamic_cast<YProfile<int>*>(option)) {
            return number->GetValue();
        }
        // Stands for "no such option, or one of another kind". An int option that holds -1 would
        // look the same, so the expectations here use values from 0 upwards.
        return -1;
    }
};

// Default is the one session here that a load creates: the folder holds no Default.ini, yet the
// load succeeds and the file is there afterwards. The older-session test below checks the other
// side, that loading another session leaves Default.ini unwritten.
TEST_F(SessionConfigTest, DefaultSessionIsStoredWithEveryValueInOrder) {
    {
        // The folders the transfer folders' defaults come from.
        ScopedEnvironment home("HOME", "/home/tester");
        // Both variables are restored at the end of the block. The first load therefore computes
        // the transfer folders from fixed paths that the fixture can contain, while the later load
        // takes place outside their reach.
        ScopedEnvironment downloads("XDG_DOWNLOAD_DIR", "/home/tester/Downloads");
        auto config = Load(u"Default");
        ASSERT_TRUE(config.IsValid());
        EXPECT_TRUE(config->IsDefaultSession());
    }
    // Both texts go through the same cut, so the protocols loaded in the process can't affect the
    // result. The rest is compared as one string, which makes the order of the lines count as much
    // as their values.
    EXPECT_EQ(SessionConfigWithoutProtocols(Stored("Sessions/Default.ini")),
              SessionConfigWithoutProtocols(Fixture("session_default.ini")));

    // Read back, nothing is modified, and a forced save writes the same file again.
    auto config = Load(u"Default");
    EXPECT_FALSE(config->IsModified());
    const std::string before = Stored("Sessions/Default.ini");
    // The second argument forces the save. An unmodified session would give an unforced save
    // nothing to write, so only a forced one shows that writing all the values reproduces the
    // file.
    EXPECT_TRUE(SessionDatabase().Save(config.Get(), true));
    EXPECT_EQ(Stored("Sessions/Default.ini"), before);
}

TEST_F(SessionConfigTest, OlderSessionLoadsWithItsValuesAndWithoutWriting) {
    const std::string older = Fixture("session_older.ini");
    // Stored as raw bytes and not through the database, so that the comparison after the load can
    // show a single changed byte.
    Store("Sessions/Work/Old.ini", older);
    auto config = Load(u"Work\\Old");
    ASSERT_TRUE(config.IsValid());
    EXPECT_EQ(Stored("Sessions/Work/Old.ini"), older) << "loading never writes";
    EXPECT_FALSE(std::filesystem::exists(Native("config/Sessions/Default.ini")));

    EXPECT_TRUE(config->GetSessionPath() == u"Work\\Old");
    EXPECT_EQ(Number(*config.Get(), u"idle timeout"), 600);
    EXPECT_EQ(Number(*config.Get(), u"Idle Check"), 1);
    // The file holds 00000080 (128) for this value, but the load rules turn it into 0. The two
    // saves below depend on that gap: the unforced one must leave 00000080 in the file and the
    // forced one must write 00000000.
    EXPECT_EQ(Number(*config.Get(), u"XModem Send Packet Size"), 0);
    EXPECT_EQ(Number(*config.Get(), u"Send Initial Carriage Return"), 0);
    EXPECT_EQ(Number(*config.Get(), u"Rows"), 40);
    EXPECT_EQ(Number(*config.Get(), u"Printer Baud Rate"), 9600);
    EXPECT_TRUE(config->GetTerminalProtocol() == u"None") << "a blank protocol is None";
    ExpectSendList logon;
    config->GetExpectSendScript(logon);
    // Has to be an ASSERT: with fewer than two entries the test must stop here, because the next
    // lines read logon[1].
    ASSERT_EQ(logon.size(), 2u);
    EXPECT_TRUE(logon[1].hide);
    EXPECT_TRUE(logon[1].expect == u"Password:");

    // What the load converted or corrected is no change: an unforced save writes none of it
    // (it only seals the older list, as every save does).
    EXPECT_TRUE(SessionDatabase().Save(config.Get(), false));
    const std::string unforced = Stored("Sessions/Work/Old.ini");
    EXPECT_EQ(unforced.find("Login Script V2"), std::string::npos) << unforced;
    EXPECT_NE(unforced.find("D:\"XModem Send Packet Size\"=00000080"), std::string::npos);

    // A forced save keeps every older value and adds what the load rules produced.
    EXPECT_TRUE(SessionDatabase().Save(config.Get(), true));
    const std::string saved = Stored("Sessions/Work/Old.ini");
    // "Login Script" has been superseded by "Login Script V2", and "Retired Value" stands for an
    // entry that only the file knows. Both must still be there after a forced save, so that save
    // adds to the file and doesn't rebuild it from the options alone.
    for (const char* kept : {"S:\"Login Script\"=", "S:\"Retired Value\"=kept as it was"}) {
        EXPECT_NE(saved.find(kept), std::string::npos) << kept;
    }
    // Only the start of the value is compared, so the test doesn't depend on the text that follows
    // the prefix.
    EXPECT_NE(saved.find("S:\"Login Script V2\"=CAPI:"), std::string::npos);
    EXPECT_NE(saved.find("D:\"XModem Send Packet Size\"=00000000"), std::string::npos);
}

TEST_F(SessionConfigTest, AnUnforcedSaveWritesOnlyWhatChangedAfterTheLoad) {
    // "Cols" beyond the global maximum (132) is brought in at load and every absent value
    // takes its default: neither is a change, so the save of "Rows" writes "Rows" alone.
    const std::string file =
        "\xEF\xBB\xBF"
        "D:\"Is Session\"=00000001\r\nD:\"Cols\"=000000c8\r\n";
    Store("Sessions/Work/Wide.ini", file);
    auto config = Load(u"Work\\Wide");
    ASSERT_TRUE(config.IsValid());
    // The stored c8 is 200, which the load lowers to 132. Only the option changes: the final
    // comparison still expects 000000c8 in the file.
    EXPECT_EQ(Number(*config.Get(), u"Cols"), 132);
    EXPECT_FALSE(config->IsModified());
    // 30 is 1e in the hexadecimal form of the file. "Rows" had no line before, so the new line is
    // expected after the existing ones, with every earlier byte unchanged.
    OptionOf<YProfile<int>>(*config.Get(), u"Rows").SetValue(30);
    EXPECT_TRUE(SessionDatabase().Save(config.Get(), false));
    EXPECT_EQ(Stored("Sessions/Work/Wide.ini"), file + "D:\"Rows\"=0000001e\r\n");
}

TEST_F(SessionConfigTest, StoredValuesTheOptionsCannotReadAreKeptUntilTheUserChangesThem) {
    // "Rows" is a number and "Description" a list of lines; the file holds texts for both.
    const std::string file =
        "\xEF\xBB\xBF"
        "D:\"Is Session\"=00000001\r\nS:\"Rows\"=30\r\nS:\"Description\"=one line\r\n";
    Store("Sessions/Work/Kinds.ini", file);
    auto config = Load(u"Work\\Kinds");
    ASSERT_TRUE(config.IsValid());
    // The text "30" could be read as a number, but the kind of the entry decides: a text entry
    // isn't converted, so the option shows its default of 24 and not 30.
    EXPECT_EQ(Number(*config.Get(), u"Rows"), 24) << "the default stands in";
    // Find gives a negative position when the text isn't there, so this says that the stored line
    // did not get into the description.
    EXPECT_TRUE(config->GetConnectDialogDescription().Find(u"one line") < 0);

    // Saves of other values, forced or not, leave both as they are.
    OptionOf<YProfileString>(*config.Get(), u"Title Bar").SetValue(u"unrelated");
    // The unforced save has one change to write, the title. The forced save after it is the harder
    // case, since it writes options that haven't changed and must still pass over the two whose
    // stored entries could not be read.
    EXPECT_TRUE(SessionDatabase().Save(config.Get(), false));
    EXPECT_TRUE(SessionDatabase().Save(config.Get(), true));
    auto applied = Load(u"Work\\Kinds");
    ASSERT_TRUE(applied.IsValid());
    // Repeats the check on a freshly loaded session that has been through a checkpoint. Accepting
    // the current state must not turn the default of 24 into a value the user chose, or the forced
    // save would replace the stored text.
    applied->Checkpoint();
    EXPECT_TRUE(SessionDatabase().Save(applied.Get(), true));
    std::string saved = Stored("Sessions/Work/Kinds.ini");
    EXPECT_NE(saved.find("S:\"Rows\"=30\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("S:\"Description\"=one line\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("S:\"Title Bar\"=unrelated\r\n"), std::string::npos) << saved;

    // A change of the option writes it in its own kind.
    OptionOf<YProfile<int>>(*config.Get(), u"Rows").SetValue(50);
    EXPECT_TRUE(SessionDatabase().Save(config.Get(), false));
    saved = Stored("Sessions/Work/Kinds.ini");
    EXPECT_NE(saved.find("D:\"Rows\"=00000032\r\n"), std::string::npos) << saved;
    // The number takes the place of the text entry: leaving both would give one name two kinds.
    // "Description" hasn't been changed, so its unreadable entry must survive this save too.
    EXPECT_EQ(saved.find("S:\"Rows\""), std::string::npos);
    EXPECT_NE(saved.find("S:\"Description\"=one line\r\n"), std::string::npos) << saved;
}

TEST_F(SessionConfigTest, AFileWithoutByteOrderMarkInUtf8IsReadAndWrittenAsUtf8) {
    // "naïve" in UTF-8, no byte-order mark (a file written by another tool).
    Store("Sessions/Work/Plain.ini",
          "D:\"Is Session\"=00000001\r\nS:\"Title Bar\"=na\xC3\xAFve\r\n");
    auto config = Load(u"Work\\Plain");
    ASSERT_TRUE(config.IsValid());
    // The two bytes C3 AF must arrive as the single character U+00EF. Reading them in a one-byte
    // encoding would give two characters instead.
    EXPECT_TRUE(OptionOf<YProfileString>(*config.Get(), u"Title Bar").GetValue() == u"na\u00EFve");
    // Changes a different option on purpose. The file gets written while the title is merely
    // carried along, which shows that the save keeps the encoding of lines it has no reason to
    // touch.
    OptionOf<YProfileString>(*config.Get(), u"Log Filename").SetValue(u"log");
    EXPECT_TRUE(SessionDatabase().Save(config.Get(), false));
    EXPECT_NE(Stored("Sessions/Work/Plain.ini").find("S:\"Title Bar\"=na\xC3\xAFve\r\n"),
              std::string::npos);
}

TEST_F(SessionConfigTest, DefaultSessionIsExactlyTheNameAndPathDefault) {
    // The rows vary one thing at a time: the case of the letters, a folder in front of the name,
    // and a name that differs from the path. Only the exact spelling in both fields counts as the
    // Default session.
    struct Case {
        const char16_t* name;
        const char16_t* path;
        bool expected;
    } cases[] = {
        {u"Default", u"Default", true},
        {u"default", u"default", false},
        {u"Default", u"Folder\\Default", false},
        {u"Other", u"Default", false},
    };
    for (const Case& test : cases) {
        SessionConfig config(test.name, nullptr);
        // The constructor takes the name and the path is set apart from it, so the two can
        // disagree. That is what makes the last two rows possible.
        config.SetSessionPath(test.path);
        EXPECT_EQ(config.IsDefaultSession(), test.expected);
    }
}

TEST_F(SessionConfigTest, CommandLineNamesTheStoredSession) {
    SessionConfig config(u"Name", nullptr);
    config.SetSessionPath(u"Folder\\Name");
    // The argument is the full path, not the name, and it stands in quotes so that a path with
    // spaces remains one argument.
    EXPECT_TRUE(config.CommandLine() == u"/S \"Folder\\Name\"");
    EXPECT_TRUE(config.IsPersistent());
}

TEST_F(SessionConfigTest, OptionsByNameReachEveryPart) {
    SessionConfig config(u"S", nullptr);
    // Names are matched without regard to case, and the lookup by name gives the very same object
    // as the lookup by index, not a copy of it.
    EXPECT_EQ(config.GetOption(u"IS SESSION"), config.Lookup(0));
    EXPECT_NE(config.GetOption(u"rows"), nullptr);
    EXPECT_NE(config.GetOption(u"protocol name"), nullptr);
    EXPECT_NE(config.GetOption(u"Printer Stop Bits"), nullptr);
    EXPECT_EQ(config.Lookup(u"Rows"), nullptr) << "Lookup knows the session's own values";
    EXPECT_EQ(config.GetOption(u"No Such Option"), nullptr);
    // Checks both ends of the index range: the last valid index is kMemberCount - 1, and
    // kMemberCount itself gives null. An option added at the end of the session's own values moves
    // this expectation with it.
    EXPECT_EQ(config.Lookup(SessionConfig::kMemberCount - 1),
              config.GetOption(u"Use Multiple SFTP Channels"));
    EXPECT_EQ(config.Lookup(SessionConfig::kMemberCount), nullptr);
}

TEST_F(SessionConfigTest, ClonesAreIndependentAndDeltasCarryChanges) {
    SessionConfig config(u"S", nullptr);
    // Fixes the state that the test comes back to. The clone is taken after it, so both objects
    // start out unmodified, and the Rollback at the end returns to this point.
    config.Checkpoint();
    YUnknownPointer<ISessionConfig> clone(config.Clone(), true);
    // Only another view of the clone: the pointer above holds the object, so this one may be used
    // only while that pointer lives.
    auto* copy = dynamic_cast<SessionConfig*>(clone.Get());
    dynamic_cast<YProfileString*>(copy->GetOption(u"Title Bar"))->SetValue(u"changed");
    EXPECT_TRUE(dynamic_cast<YProfileString*>(config.GetOption(u"Title Bar"))->GetValue() == u"");
    EXPECT_TRUE(copy->IsModified());
    EXPECT_FALSE(config.IsModified());

    // Carries the changed title from the copy into the original, which becomes modified by it. The
    // Rollback that follows shows that an applied delta can be undone like any other change made
    // after the checkpoint.
    config.ApplyDelta(copy);
    EXPECT_TRUE(dynamic_cast<YProfileString*>(config.GetOption(u"Title Bar"))->GetValue() ==
                u"changed");
    config.Rollback();
    EXPECT_TRUE(dynamic_cast<YProfileString*>(config.GetOption(u"Title Bar"))->GetValue() == u"");
}

TEST_F(SessionConfigTest, LogFileNamesAreExpandedOrRefused) {
    SessionConfig config(u"my session", nullptr);
    YReportMessageParams report;
    EXPECT_TRUE(config.GetExpandedLogFilename(u"/logs/%S.log", &report) == u"/logs/my session.log");
    // A code of 0 means that nothing was reported. The same report object serves all three calls,
    // so each later check relies on the failing call putting its own code in place of the earlier
    // one.
    EXPECT_EQ(report.GetCode(), 0u);

    // An unknown placeholder refuses the whole name. The result is empty, not a name with "%Q"
    // left in it, so callers have to test for empty before they open a file.
    EXPECT_TRUE(config.GetExpandedLogFilename(u"/logs/%Q.log", &report).IsEmpty());
    EXPECT_EQ(report.GetCode(), 0xE1040065u);

    YUnicodeString tooLong(u"/logs/");
    // Gives 5006 characters with the 6 of "/logs/". The name has no placeholder, so its length is
    // the only reason left to refuse it.
    for (int i = 0; i < 5000; ++i) {
        tooLong += u'x';
    }
    EXPECT_TRUE(config.GetExpandedLogFilename(tooLong, &report).IsEmpty());
    EXPECT_EQ(report.GetCode(), static_cast<platform::DWORD>(LDK_E_LOG_FILENAME_TOO_LONG));
}

TEST_F(SessionConfigTest, SessionFromTextRefusesWhatItCannotServe) {
    // Each row fails at a different point: no text at all, a scheme that isn't served, an address
    // whose bracket is never closed, and then well-formed targets, one without a scheme, for which
    // no protocol is available.
    struct Case {
        const char16_t* text;
        platform::DWORD code;
    } cases[] = {
        {u"", 0xE1040067},
        {u"gopher://host/", 0xE1040069},
        {u"ftp://[::1", 0xE1040068},
        // No transfer protocol is loaded in this process.
        {u"192.0.2.7", LDK_E_PROTOCOL_NOT_SUPPORTED},
        {u"sftp://user@host/folder", LDK_E_PROTOCOL_NOT_SUPPORTED},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(platform::FromUtf16(test.text, platform::CP_UTF8));
        // Made anew for each row, so that a code left by one row can't satisfy the expectation of
        // the next.
        YReportMessageParams report;
        int transferType = 0;
        EXPECT_EQ(CreateSessionConfig(test.text, transferType, report), nullptr);
        EXPECT_EQ(report.GetCode(), test.code);
    }
}

}  // namespace
