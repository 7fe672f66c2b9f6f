// The configuration folder: the "/F" check, the folder beside the program, the registry
// pointers of the program and its integrated sibling, the redirect check with the run of the
// migration utility (the tests' stand-in, tools/fake_migrate.cpp), and the move onto a U3
// drive.
#include "linkdesk/config/config_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/linkdesk_setup.h"
#include "linkdesk/config/protocol_table.h"
#include "linkdesk/config/sibling_programs.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "linkdesk/messages.h"
#include "linkdesk/values/application_name.h"
#include "linkdesk/values/tests/version_note_file.h"
#include "platform/registry/tests/registry_fixture.h"
#include "platform/tests/scoped_environment.h"
#include "platform/text.h"
#include "profile/registry_store.h"

namespace {

// Exercises the choice of a configuration folder from several sources: the command line, a folder
// beside the program, registry pointers, a redirect file and a move onto a U3 drive. The tests
// build real folders below the test's own folder, call the function and compare paths as UTF-8. An
// older folder is either replaced by its redirect target or handed to the migration utility, which
// is expected to leave such a redirect. A run of the utility is remembered for the whole process,
// so a test that repeats it must call ForgetMigrationRunForTesting first.
std::string Narrow(const YUnicodeString& text) {
    return platform::FromUtf16(ToU16View(text), platform::CP_UTF8);
}

// Puts process-wide state into a known form before and after each test: the application name, the
// detected sibling programs and the memory of a migration run.
class ConfigFolderPointerTest : public ConfigFolderTest {
protected:
    void SetUp() override {
        ConfigFolderTest::SetUp();
        SetLibraryApplicationName(YUnicodeString(u"Ondrel"));
        // No test creates this folder, so each one starts with no sibling installed;
        // InstallSiblings repeats the detection on a folder with programs.
        DetectClientApplications(Path("no-programs"));
        ForgetMigrationRunForTesting();
    }
    void TearDown() override {
        ForgetMigrationRunForTesting();
        DetectClientApplications(Path("no-programs"));
        SetLibraryApplicationName(YUnicodeString());
        ConfigFolderTest::TearDown();
    }

    // Reads the pointer straight from the registry, not through the code under test. A pointer
    // that was never stored comes back empty.
    static std::string Pointer(const char16_t* keyName) {
        YRegistryStoreFactory factory(platform::HKEY_CURRENT_USER, u"SOFTWARE\\Yorlith");
        YProfileStore store(true, &factory);
        YProfileKey key(store.GetRootKey(), YUnicodeString(keyName));
        YUnicodeString value;
        key.GetString(u"Config Path", value);
        return Narrow(value);
    }
    static void SetPointer(const char16_t* keyName, const YUnicodeString& folder) {
        YRegistryStoreFactory factory(platform::HKEY_CURRENT_USER, u"SOFTWARE\\Yorlith");
        YProfileStore store(false, &factory);
        YProfileKey key(store.GetRootKey(), YUnicodeString(keyName));
        // A failed ASSERT returns from this helper alone; the calling test goes on after it.
        ASSERT_TRUE(key.SetString(u"Config Path", folder));
    }
    // The SSH terminal and the file-transfer program beside the running one: integrated.
    void InstallSiblings() {
        std::filesystem::create_directories(Native("programs"));
        NoteFields terminal;
        // The major version goes in the upper 16 bits: 5 << 16 is 0x00050000.
        terminal.versionMS = 5u << 16;
        NoteFields transfer;
        transfer.versionMS = 3u << 16;
        WriteBytes("programs/Quelltern", ElfFile(&terminal));
        WriteBytes("programs/Ferrowin", ElfFile(&transfer));
        DetectClientApplications(Path("programs"));
        ASSERT_TRUE(IsIntegrated());
    }
    // An older configuration: a key "Global" without a valid "Version".
    void MakeOlderFolder(const std::string& name) {
        std::filesystem::create_directories(Native(name));
        WriteBytes(name + "/Global.ini", "S:\"Version\"=5.0\r\n");
    }

    // googletest builds a new fixture object for each test, so this member is constructed before
    // SetUp runs and destroyed after TearDown.
    PrivateRegistry registry_;
};

}  // namespace

TEST_F(ConfigFolderPointerTest, TheCommandLineFolderMustBeAnExistingFolder) {
    std::filesystem::create_directories(Native("cfg"));
    WriteBytes("file", "x");
    // Trailing slashes are dropped, except that "/" itself stays whole. An ordinary file is
    // refused like a missing path.
    const struct {
        std::string typed;
        bool valid;
        std::string folder;
    } cases[] = {
        {Native("cfg"), true, Native("cfg")},
        {Native("cfg") + "///", true, Native("cfg")},
        {"/", true, "/"},
        {Native("file"), false, ""},
        {Native("missing"), false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Starts with a value so that a refusal is seen to clear it.
        YUnicodeString folder(u"old");
        YReportMessageParams report;
        const std::u16string typed = platform::ToUtf16(c.typed, platform::CP_UTF8);
        EXPECT_EQ(CheckAppConfigPathCommandLine(typed.c_str(), folder, report), c.valid);
        EXPECT_EQ(Narrow(folder), c.folder);
        if (!c.valid) {
            EXPECT_EQ(report.GetCode(), LDK_E_CONFIG_FOLDER_ARGUMENT_INVALID);
            ASSERT_EQ(report.GetInsertCount(), 1);
            EXPECT_EQ(std::u16string(report.GetInserts()[0]), typed);
            EXPECT_NE(std::u16string(report.GetText()).find(u"/F on the command line"),
                      std::u16string::npos);
        }
    }
}

TEST_F(ConfigFolderPointerTest, AConfigFolderBesideTheProgramCountsOnlyWithItsGlobalFile) {
    std::filesystem::create_directories(Native("with/Config"));
    // An empty file with its name in capitals is enough: the name is matched without regard to
    // case and the content plays no part.
    WriteBytes("with/Config/GLOBAL.INI", "");
    std::filesystem::create_directories(Native("without/Config"));
    WriteBytes("without/Config/other.ini", "");
    EXPECT_EQ(Narrow(GetAppConfigPathUnderExe(Path("with"))), Native("with/Config"));
    EXPECT_EQ(Narrow(GetAppConfigPathUnderExe(Path("without"))), "");
    EXPECT_EQ(Narrow(GetAppConfigPathUnderExe(u"")), "");
}

TEST_F(ConfigFolderPointerTest, ASavedPointerIsUsedOnlyForAFolderOfTheUser) {
    std::filesystem::create_directories(Native("saved"));
    // The stored folder must exist and be given by a full path; otherwise the result is empty.
    const struct {
        std::string stored;
        std::string used;
    } cases[] = {
        {Native("saved"), Native("saved")},
        {Native("gone"), ""},
        {"relative/folder", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        SetPointer(u"Ondrel", platform::ToUtf16(c.stored, platform::CP_UTF8).c_str());
        EXPECT_EQ(Narrow(GetAppConfigPath(u"Ondrel")), c.used);
    }
    // The shared pointer becomes the program's own as well.
    SetPointer(u"Ondrel", YUnicodeString());
    SetPointer(u"Global", Path("saved"));
    EXPECT_EQ(Narrow(GetAppConfigPathAlpha()), Native("saved"));
    EXPECT_EQ(Pointer(u"Ondrel"), Native("saved"));
}

TEST_F(ConfigFolderPointerTest, SavingKeepsAnIntegratedSiblingsPointerUnlessForced) {
    InstallSiblings();
    SetPointer(u"Ferrowin", YUnicodeString(u"/sibling/own"));
    EXPECT_TRUE(SaveAppConfigPath(u"/first", false));
    EXPECT_EQ(Pointer(u"Ondrel"), "/first");
    EXPECT_EQ(Pointer(u"Ferrowin"), "/sibling/own");
    EXPECT_TRUE(SaveAppConfigPath(u"/second", true));
    EXPECT_EQ(Pointer(u"Ferrowin"), "/second");
    // An empty sibling pointer is filled without force.
    SetPointer(u"Ferrowin", YUnicodeString());
    EXPECT_TRUE(SaveAppConfigPath(u"/third", false));
    EXPECT_EQ(Pointer(u"Ferrowin"), "/third");
}

TEST_F(ConfigFolderPointerTest, TheRedirectCheckLeavesFoldersWithoutAnOlderConfiguration) {
    std::filesystem::create_directories(Native("unrelated"));
    WriteBytes("unrelated/notes.txt", "x");
    std::filesystem::create_directories(Native("valid"));
    WriteBytes(
        "valid/Global.ini",
        "S:\"Version\"=" + platform::FromUtf16(kCurrentConfigVersion, platform::CP_UTF8) + "\r\n");
    // In turn: no folder at all, a folder holding nothing of a configuration, and one with the
    // current version. Each must come back unchanged, with true.
    for (const std::string& name : {std::string(), Native("unrelated"), Native("valid")}) {
        SCOPED_TRACE(name);
        YUnicodeString folder(platform::ToUtf16(name, platform::CP_UTF8).c_str());
        YUnicodeString second;
        int asked = 0;
        EXPECT_TRUE(CheckAppConfigPathRedirect(
            u"Ondrel", u"6.1.4",
            [&](const YUnicodeString&, std::vector<std::u16string>&, YReportMessageParams&) {
                // Consents whenever it is called, so a count of 0 shows that the check did not get
                // as far as asking.
                return ++asked > 0;
            },
            true, nullptr, folder, second));
        EXPECT_EQ(Narrow(folder), name);
        EXPECT_EQ(asked, 0);
    }
}

TEST_F(ConfigFolderPointerTest, AnOlderFolderWithARedirectIsReplacedByItsTarget) {
    for (const bool updateRegistry : {false, true}) {
        SCOPED_TRACE(updateRegistry);
        SetPointer(u"Ondrel", YUnicodeString());
        std::filesystem::remove_all(Native("old"));
        std::filesystem::create_directories(Native("old"));
        std::filesystem::create_directories(Native("new"));
        // An index file, even an empty one, marks the folder as an older configuration here; there
        // is no Global.ini.
        WriteBytes("old/sessions.idx", "");
        WriteBytes("old/YLTRedirect.ini", "S:\"New Config Path\"=" + Native("new") + "\r\n");
        YUnicodeString folder = Path("old");
        YUnicodeString second(u"given");
        std::vector<std::string> notices;
        // The callback for the utility's arguments may be null here, since the redirect file
        // already names the target.
        EXPECT_TRUE(CheckAppConfigPathRedirect(
            nullptr, nullptr, nullptr, updateRegistry,
            [&](const YReportMessageParams& report) {
                notices.push_back(Narrow(report.GetText()));
            },
            folder, second));
        EXPECT_EQ(Narrow(folder), Native("new"));
        EXPECT_EQ(Narrow(second), Native("new"));
        ASSERT_EQ(notices.size(), 1u);
        // rfind with position 0 tests for a prefix, so any text after the final full stop is left
        // open.
        EXPECT_EQ(notices[0].rfind("The configuration was migrated from: \r\n'" + Native("old") +
                                       "'\r\nto\r\n'" + Native("new") + "'.",
                                   0),
                  0u);
        EXPECT_EQ(Pointer(u"Ondrel"), updateRegistry ? Native("new") : "");
    }
}

TEST_F(ConfigFolderPointerTest, AnOlderFolderWithoutARedirectRunsTheMigrationUtility) {
    const std::string log = Native("migrate.log");
    const ScopedEnvironment logged("FAKE_MIGRATE_LOG", log);
    struct RunCase {
        const char* what;
        const char* exitCode;
        bool writesRedirect;
        bool declined;
        bool settled;
        platform::DWORD report;
    };
    const RunCase cases[] = {
        {"migrated", "0", true, false, true, 0},
        {"declined by the user", "0", true, true, false, 0},
        {"another copy runs", "183", false, false, false, LDK_E_MIGRATE_ALREADY_RUNNING},
        {"failed", "7", false, false, false, LDK_E_MIGRATE_EXIT_CODE},
        {"wrote no redirect", "0", false, false, false, LDK_E_MIGRATE_NO_REDIRECT},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A remembered run would keep the utility from starting again in the next case.
        ForgetMigrationRunForTesting();
        // Removes the redirect left by an earlier case, which would otherwise be followed with no
        // run at all.
        std::filesystem::remove_all(Native("old"));
        std::filesystem::remove(log);
        MakeOlderFolder("old");
        std::filesystem::create_directories(Native("new"));
        const ScopedEnvironment exitCode("FAKE_MIGRATE_EXIT", c.exitCode);
        const ScopedEnvironment oldFolder("FAKE_MIGRATE_OLD_FOLDER",
                                          c.writesRedirect ? Native("old") : "");
        const ScopedEnvironment newFolder("FAKE_MIGRATE_NEW_FOLDER", Native("new"));
        YUnicodeString folder = Path("old");
        YUnicodeString second;
        std::vector<platform::DWORD> reports;
        const bool settled = CheckAppConfigPathRedirect(
            nullptr, nullptr,
            [&](const YUnicodeString& old, std::vector<std::u16string>& arguments,
                YReportMessageParams&) {
                arguments = {u"/Ondrel", u"/Ondrel-config", ToU16String(old)};
                return !c.declined;
            },
            false, [&](const YReportMessageParams& report) { reports.push_back(report.GetCode()); },
            folder, second);
        EXPECT_EQ(settled, c.settled);
        // A check that is not settled empties the folder, so the caller is not left with the older
        // one.
        EXPECT_EQ(Narrow(folder), c.settled ? Native("new") : "");
        EXPECT_EQ(reports, c.report != 0 ? std::vector<platform::DWORD>{c.report}
                                         : std::vector<platform::DWORD>{});
        if (!c.declined && c.writesRedirect) {
            // Because registry updates are off, "/NoRegEdit" precedes the callback's arguments;
            // the log has one argument per line.
            EXPECT_EQ(ReadBytes("migrate.log"),
                      "/NoRegEdit\n/Ondrel\n/Ondrel-config\n" + Native("old") + "\n");
        }
    }
}

TEST_F(ConfigFolderPointerTest, ARedirectToAFolderTheUserMayNotUseIsRefused) {
    MakeOlderFolder("old");
    WriteBytes("old/YLTRedirect.ini", "S:\"New Config Path\"=relative/elsewhere\r\n");
    YUnicodeString folder = Path("old");
    YUnicodeString second;
    std::vector<platform::DWORD> reports;
    EXPECT_FALSE(CheckAppConfigPathRedirect(
        nullptr, nullptr, nullptr, true,
        [&](const YReportMessageParams& report) { reports.push_back(report.GetCode()); }, folder,
        second));
    EXPECT_TRUE(folder.IsEmpty());
    // First comes the notice of the redirect, then the refusal of its target. The pointer stays
    // empty although updates are allowed: a refused target is not stored.
    EXPECT_EQ(reports, (std::vector<platform::DWORD>{LDK_I_CONFIG_REDIRECTED,
                                                     LDK_E_CONFIG_FOLDER_UNUSABLE}));
    EXPECT_EQ(Pointer(u"Ondrel"), "");
}

TEST_F(ConfigFolderPointerTest, TheUtilityGetsEachArgumentWholeAndRunsOncePerProcess) {
    const ScopedEnvironment logged("FAKE_MIGRATE_LOG", Native("migrate.log"));
    YReportMessageParams report;
    // Spaces, quotes and the semicolon stay inside one argument, with no shell splitting them, and
    // the empty argument arrives as a blank line in the log.
    EXPECT_TRUE(RunMigrate({u"/Ondrel", u"a \"quoted\" folder; rm -rf x", u""}, true, report));
    EXPECT_EQ(report.GetCode(), 0u);
    EXPECT_EQ(ReadBytes("migrate.log"), "/Ondrel\na \"quoted\" folder; rm -rf x\n\n");
    std::filesystem::remove(Native("migrate.log"));
    // A repeat gives false with no report code and no new log, so a caller cannot take false as
    // proof that something was reported.
    EXPECT_FALSE(RunMigrate({}, true, report));
    EXPECT_EQ(report.GetCode(), 0u);
    EXPECT_FALSE(std::filesystem::exists(Native("migrate.log")));
}

TEST_F(ConfigFolderPointerTest, AFailedRunIsReportedWithTheUtilitysFullCode) {
    // The code is taken from the last line of the error text and needs eight digits; otherwise the
    // exit code is used, as in the last three rows. It is shown as a signed 32-bit number:
    // 0xE10D0019 is 3775725593, and less 4294967296 that gives -519241703.
    struct Case {
        const char* exitCode;
        const char* errors;
        const char* insert;
    } const cases[] = {
        {"1", "The command line is not valid.\nmigrate: code 0xE10D0019\n", "-519241703"},
        {"1", "migrate: code 0xE10D0100\n", "-519241472"},
        {"2", "migrate: code 0x00000002\n", "2"},
        {"7", "", "7"},
        {"1", "migrate: code 0xE10D001\n", "1"},
        {"1", "migrate: code 0xE10D0019\nlater text\n", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errors);
        ForgetMigrationRunForTesting();
        const ScopedEnvironment exitCode("FAKE_MIGRATE_EXIT", c.exitCode);
        const ScopedEnvironment errors("FAKE_MIGRATE_ERRORS", c.errors);
        YReportMessageParams report;
        EXPECT_FALSE(RunMigrate({u"/srv/new"}, true, report));
        EXPECT_EQ(report.GetCode(), LDK_E_MIGRATE_EXIT_CODE);
        ASSERT_EQ(report.GetInsertCount(), 1);
        EXPECT_EQ(Narrow(YUnicodeString(report.GetInserts()[0])), c.insert);
    }
}

TEST_F(ConfigFolderPointerTest, MovingOntoAU3DriveCopiesTheMenuFileAndForgetsTheSounds) {
    std::filesystem::create_directories(Native("u3"));
    const ScopedEnvironment documents("U3_DEVICE_DOCUMENT_PATH", Native("u3"));
    WriteBytes("menus.mnu", "[main]\r\n");
    // Static, so the hook can count without a capture and stays valid after the test, which does
    // not take its row out of the table. The assignment below restarts the count when the test is
    // repeated in one process.
    static int folderMoves = 0;
    folderMoves = 0;
    ConnectProtocolTableElement row;
    row.protocolName = u"FolderMoveTest";
    row.onConfigFolderMoved = [] { ++folderMoves; };
    GetConnectProtocolTable().Add(row);
    ResetGlobalConfig();
    {
        // The block releases this pointer before the move; the configuration is fetched again
        // afterwards.
        YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
        global->Set(opt::global::MenuToolbarFile, Path("menus.mnu"));
        global->Set(opt::global::ConnectSoundFile, YUnicodeString(u"/sounds/connect.wav"));
        global->Set(opt::global::ErrorSoundFile, YUnicodeString(u"/sounds/error.wav"));
    }
    LinkdeskDllMigrateConfigsToU3();
    EXPECT_EQ(folderMoves, 1);
    YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    // The stored path uses the variable for the drive's document folder, so it does not depend on
    // where the drive is mounted.
    EXPECT_EQ(Narrow(global->Get(opt::global::MenuToolbarFile)), "%u3doc%/Yorlith/menus.mnu");
    EXPECT_EQ(ReadBytes("u3/Yorlith/menus.mnu"), "[main]\r\n");
    EXPECT_TRUE(global->Get(opt::global::ConnectSoundFile).IsEmpty());
    EXPECT_TRUE(global->Get(opt::global::ErrorSoundFile).IsEmpty());
    // The value stays in the file with nothing after the equals sign, which also shows that the
    // move saved the configuration.
    EXPECT_NE(Stored("Global.ini").find("S:\"Connect Sound File\"=\r\n"), std::string::npos);
    // Drops the configuration that refers to the drive so that later tests do not inherit it.
    ResetGlobalConfig();
}
