// The older edition's configuration: found through the registry only when its installation
// is recorded and its folder is one of the user's, and imported into the new configuration
// folder with the paths its settings hold pointed into the new folders.
#include "linkdesk/config/older_edition_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/helper_paths.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "linkdesk/values/application_name.h"
#include "platform/registry/tests/registry_fixture.h"
#include "platform/text.h"
#include "profile/registry_store.h"

namespace {

// Goes to UTF-8 so that expected values can be written as plain strings and compared with what
// Native() gives; ImportWide is the way back.
std::string ImportNarrow(const YUnicodeString& text) {
    return platform::FromUtf16(ToU16View(text), platform::CP_UTF8);
}

YUnicodeString ImportWide(const std::string& text) {
    return YUnicodeString(platform::ToUtf16(text, platform::CP_UTF8).c_str());
}

class OlderEditionTest : public ConfigFolderTest {
protected:
    // The base class prepares the folder first; the name and the global configuration belong to
    // the whole process, so both are put into a known state before the test body runs. TearDown
    // undoes the steps in reverse order.
    void SetUp() override {
        ConfigFolderTest::SetUp();
        SetLibraryApplicationName(YUnicodeString(u"Ondrel"));
        ResetGlobalConfig();
    }
    void TearDown() override {
        ResetGlobalConfig();
        SetLibraryApplicationName(YUnicodeString());
        ConfigFolderTest::TearDown();
    }

    // Writes through a store of its own on the given hive, since the older edition's values lie
    // under other keys than this program's. A failed ASSERT_TRUE leaves only this helper: the test
    // marks a failure but goes on with its next line.
    static void SetValue(platform::HKEY hive, const char16_t* key, const char16_t* name,
                         const YUnicodeString& value) {
        YRegistryStoreFactory factory(hive, key);
        YProfileStore store(false, &factory);
        ASSERT_TRUE(store.GetRootKey().SetString(name, value));
    }

    // As a member it is in place before SetUp and lasts until after TearDown, so SetValue and the
    // code under test meet the same registry.
    PrivateRegistry registry_;
};

}  // namespace

TEST_F(OlderEditionTest, TheOlderConfigurationNeedsItsInstallationAndAFolderOfTheUser) {
    std::filesystem::create_directories(Native("oldcfg"));
    YUnicodeString installation;
    YUnicodeString folder;
    // The folder exists and is recorded for the user, so the missing installation record is the
    // one thing that makes the first lookup fail.
    SetValue(platform::HKEY_CURRENT_USER, u"SOFTWARE\\Yorlith\\Ondrel", u"Config Path",
             Path("oldcfg"));
    EXPECT_FALSE(OndrelConfigExists(installation, folder));

    SetValue(platform::HKEY_LOCAL_MACHINE, u"SOFTWARE\\Yorlith\\Ondrel\\Install", u"Main Directory",
             YUnicodeString(u"/opt/ondrel"));
    // Both parts are there now. `folder` went in empty and comes back with the recorded path.
    EXPECT_TRUE(OndrelConfigExists(installation, folder));
    EXPECT_EQ(ImportNarrow(installation), "/opt/ondrel");
    EXPECT_EQ(ImportNarrow(folder), Native("oldcfg"));

    // A folder given by the caller is taken as it is; one that is gone comes back empty.
    folder = Path("vanished");
    // The installation is still recorded, so the answer is false because of the folder alone, and
    // the recorded "oldcfg" is not taken in its place. The emptied `folder` then lets the next
    // lookup go to the registry again.
    EXPECT_FALSE(OndrelConfigExists(installation, folder));
    EXPECT_TRUE(folder.IsEmpty());

    // The "Global" sub-key answers when the key has no pointer of its own.
    SetValue(platform::HKEY_CURRENT_USER, u"SOFTWARE\\Yorlith\\Ondrel", u"Config Path",
             YUnicodeString());
    SetValue(platform::HKEY_CURRENT_USER, u"SOFTWARE\\Yorlith\\Ondrel\\Global", u"Config Path",
             Path("oldcfg"));
    EXPECT_TRUE(OndrelConfigExists(installation, folder));
    EXPECT_EQ(ImportNarrow(folder), Native("oldcfg"));
}

TEST_F(OlderEditionTest, RemappingMatchesWholeFoldersAndNeverLeavesThemThroughDots) {
    // Only "cfg" is created, neither "config" nor "install". So cfg/keys.key can be mapped only if
    // its existence is judged at the old place, before anything has been copied.
    std::filesystem::create_directories(Native("cfg"));
    WriteBytes("cfg/keys.key", "k");
    WriteBytes("outside.txt", "o");
    PathMigration map;
    // Two pairs of folders, each old one with its replacement: the configuration folder and the
    // installation folder.
    map.firstOld = Path("cfg");
    map.firstNew = Path("config");
    map.secondOld = Path("install");
    map.secondNew = Path("program");
    const struct {
        std::string path;
        std::string remapped;
    } cases[] = {
        {"", ""},
        {Native("cfg/keys.key"), Native("config/keys.key")},
        {Native("cfg/missing.key"), ""},
        {Native("cfg2/keys.key"), Native("cfg2/keys.key")},
        {Native("install/../outside.txt"), Native("outside.txt")},
        {Native("install/sub/../../cfg/keys.key"), Native("config/keys.key")},
        {"/elsewhere/log.txt", "/elsewhere/log.txt"},
    };
    // The cases turn on whole path components after the dots are resolved. "cfg2" merely begins
    // like "cfg" and stays. install/../outside.txt resolves to a file outside both folders, so it
    // loses its dots but is not mapped. install/sub/../../cfg/keys.key ends up in "cfg" and is
    // mapped by the first pair. A missing file gives an empty path only inside a mapped folder:
    // cfg2/keys.key does not exist either, yet comes back unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ImportNarrow(RemapImportedPath(map, ImportWide(c.path))), c.remapped);
    }
}

TEST_F(OlderEditionTest, ImportCopiesTheFolderAndPointsTheSettingsIntoTheNewFolders) {
    // The old installation holds a logon script whose name is unique to this run, since the
    // import copies it into the program's folder (the test binary's).
    const std::string script = "older_import_" + std::to_string(::getpid()) + "_logon.vbs";
    const YUnicodeString programFolder = GetApplicationFolder();
    // The script's name is joined on directly, so the folder has to end with its separator.
    const std::string programCopy = ImportNarrow(programFolder) + script;
    std::filesystem::create_directories(Native("install"));
    WriteBytes("install/" + script, "new script");
    { std::ofstream(programCopy, std::ios::binary) << "older copy"; }

    std::filesystem::create_directories(Native("oldcfg/Sessions"));
    // One path inside the old folder and one outside both old folders: the first must be moved,
    // the second must survive untouched.
    WriteBytes("oldcfg/Global.ini", "S:\"Last Script Run\"=" + Native("oldcfg/last.vbs") +
                                        "\r\nS:\"Terminal Log File\"=/var/log/term.log\r\n");
    // An empty file is enough. It has to exist, because remapping turns a path to a missing file
    // of the old folder into an empty one.
    WriteBytes("oldcfg/last.vbs", "");
    WriteBytes("oldcfg/Recent File List.ini", "S:\"File1\"=Work\r\n");
    // Covers three kinds of setting: a script in the old installation, which must lead to the
    // program's folder; a log file elsewhere, which stays; and a directory that is the old
    // configuration folder itself, not something below it.
    WriteBytes("oldcfg/Sessions/Work.ini",
               "S:\"Script Filename\"=" + Native("install/" + script) +
                   "\r\nS:\"Log Filename\"=/var/log/work.log\r\nS:\"Upload Directory\"=" +
                   Native("oldcfg") + "\r\n");
    // A file the new folder already holds is kept.
    Store("keep.txt", "new folder's");
    WriteBytes("oldcfg/keep.txt", "old folder's");

    YReportMessageParams report;
    // The order is old configuration, new configuration, old installation. The new program folder
    // is not passed; the checks below expect it to be GetApplicationFolder().
    EXPECT_TRUE(ImportOndrelConfigs(Path("oldcfg"), Path("config"), Path("install"), report));
    EXPECT_EQ(report.GetCode(), 0u);

    EXPECT_EQ(Stored("keep.txt"), "new folder's");
    // The recent file list is the one file that changes its name on the way, so the plain name
    // must be absent and the content must turn up under the name with "Ondrel".
    EXPECT_FALSE(std::filesystem::exists(Native("config/Recent File List.ini")));
    EXPECT_EQ(Stored("Recent File List Ondrel.ini"), "S:\"File1\"=Work\r\n");

    // The settings are read through the configuration classes and not as file text, so the checks
    // see the values the program itself would get.
    YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    EXPECT_EQ(ImportNarrow(global->Get(opt::global::LastScriptRun)), Native("config/last.vbs"));
    EXPECT_EQ(ImportNarrow(global->Get(opt::global::TerminalLogFile)), "/var/log/term.log");

    SessionDatabase database;
    YUnknownPointer<ISessionConfig> found;
    found.Attach(database.Lookup(u"Work"));
    // The cast gives null both when the session was not found and when it is of another class, so
    // the one assertion guards every use of `session` below.
    auto* session = dynamic_cast<SessionConfig*>(found.Get());
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(ImportNarrow(session->Get(opt::ScriptFilename)), programCopy);
    EXPECT_EQ(ImportNarrow(session->Get(opt::LogFilename)), "/var/log/work.log");
    EXPECT_EQ(ImportNarrow(session->Get(opt::UploadDirectory)), Native("config"));

    // The script now sits in the program's folder; what was there before is kept aside.
    std::ifstream copied(programCopy, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), "new script");
    // The suffix is added to the whole file name, after ".vbs", and not put in place of the
    // extension.
    std::ifstream aside(programCopy + ".bak", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), "older copy");
    // Nothing was written into the older folders.
    EXPECT_EQ(ReadBytes("install/" + script), "new script");
    EXPECT_TRUE(std::filesystem::exists(Native("oldcfg/Recent File List.ini")));
    // These two files lie in the program's folder, outside the test's own, so the test removes
    // them itself.
    std::filesystem::remove(programCopy);
    std::filesystem::remove(programCopy + ".bak");
}

TEST_F(OlderEditionTest, AnImportThatCannotCopyReportsIt) {
    // A plain file stands where a parent folder is needed, so "blocked/config" cannot be created.
    // The source folder below is sound, which leaves the target as the only cause of the failure.
    WriteBytes("blocked", "a file where the new folder should be");
    std::filesystem::create_directories(Native("oldcfg"));
    WriteBytes("oldcfg/Global.ini", "");
    YReportMessageParams report;
    EXPECT_FALSE(
        ImportOndrelConfigs(Path("oldcfg"), Path("blocked/config"), Path("install"), report));
    EXPECT_EQ(report.GetCode(), 0xE1090043u);
    // The text is searched for the old folder only, so its wording can change without breaking the
    // test.
    EXPECT_NE(ImportNarrow(report.GetText()).find(Native("oldcfg")), std::string::npos);
}
