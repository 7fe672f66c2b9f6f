// The protocol plug-in loader with real shared objects built by the tests (one per
// behaviour, copied under the protocol table's names into a folder of each test's own):
// which rows reach the protocol table, what is shown for each failure, the rows switched
// off by policy and by the installation, the sibling product's rows, the download offer
// and unloading.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "foundation/tests/temp_folder_fixture.h"
#include "linkdesk/config/protocol_loader.h"
#include "linkdesk/config/protocol_plugin_interface.h"
#include "linkdesk/config/protocol_products.h"
#include "linkdesk/config/protocol_table.h"
#include "linkdesk/config/sibling_programs.h"
#include "linkdesk/config/tests/prompt_recorder.h"
#include "linkdesk/config/tests/recording_user_prompts.h"
#include "linkdesk/messages.h"
#include "linkdesk/values/application_name.h"
#include "linkdesk/values/tests/version_note_file.h"
#include "platform/framework/message_box.h"
#include "platform/framework/tests/test_controls.h"
#include "platform/framework/wnd.h"
#include "platform/registry/tests/registry_fixture.h"
#include "platform/window/window.h"
#include "profile/tests/registry_raw_values.h"

namespace {

// Kept outside the fixture because the services table takes a plain function, which has no access
// to a test object. Tests change it, and SetUp puts it back.
const char16_t* loaderTestAppName = u"Ondrel";

const char16_t* LoaderTestAppName() {
    return loaderTestAppName;
}

// The names handed to the progress callback, in call order. It is global for the same reason as
// the name above.
std::vector<std::string> loaderTestProgress;

// Checks that a start time is passed but not which one, as it differs from run to run.
void RecordLoaderProgress(std::int64_t startTime, const char16_t* protocolName) {
    EXPECT_GT(startTime, 0);
    loaderTestProgress.push_back(platform::FromUtf16(protocolName, platform::CP_UTF8));
}

std::string LoaderText(const YUnicodeString& text) {
    return std::string(YString(text, -1, platform::CP_UTF8));
}

using TestPluginCallsFunction = void (*)(int*, int*, YAppFnTable**);

}  // namespace

class ProtocolLoaderTest : public TempFolderTest {
protected:
    // The protocol table belongs to the process and may still hold rows of earlier tests. Its size
    // at the start is remembered in firstRow_, and Rows() looks only at what comes after it.
    void SetUp() override {
        TempFolderTest::SetUp();
        platform::test::RegisterTestControls();
        services_.GetAppName = LoaderTestAppName;
        loaderTestAppName = u"Ondrel";
        loaderTestProgress.clear();
        firstRow_ = GetConnectProtocolTable().GetSize();
    }

    // Copies the test plug-in of a behaviour into the folder as the file of a table name. A
    // file is never replaced: a loaded library stays mapped, so each run takes a fresh
    // folder (UseFolder).
    void Install(const std::map<std::string, std::string>& plugins) {
        // The key is the file name the loader looks for, the value the behaviour: {"SSH2.so",
        // "good"} copies good.so to SSH2.so. copy_file throws if the target exists, so installing
        // a file twice in one folder fails the test.
        for (const auto& [file, behaviour] : plugins) {
            std::filesystem::copy_file(
                std::string(LINKDESK_TEST_PLUGIN_FOLDER) + "/" + behaviour + ".so",
                pluginFolder_ + "/" + file);
        }
    }
    // Writes a small ELF file whose version note carries the given version. The major number sits
    // in the upper 16 bits, so 3 becomes 0x00030000 with a minor number of 0.
    void InstallProgram(const std::string& name, std::uint32_t major) {
        NoteFields fields;
        fields.versionMS = major << 16;
        std::ofstream(pluginFolder_ + "/" + name, std::ios::binary) << ElfFile(&fields);
    }
    // Makes the folder the plug-in folder of the next load, and starts its rows afresh.
    void UseFolder(const std::string& folder) {
        // Call this before Install and InstallProgram, which write into the current plug-in
        // folder.
        pluginFolder_ = folder;
        firstRow_ = GetConnectProtocolTable().GetSize();
        loaderTestProgress.clear();
    }

    // interactive_ and report_ are the fixture's own, so a test can set them before the call and
    // read afterwards what the loader has made of them.
    bool Load(int productId) {
        const std::u16string folder = platform::ToUtf16(pluginFolder_, platform::CP_UTF8);
        return LoadConnectionProtocolDlls(services_, productId, folder.c_str(),
                                          RecordLoaderProgress, interactive_, report_);
    }

    // The rows this test added: "name product".
    std::vector<std::string> Rows() const {
        // Rows come in table order, so comparisons with the result check the order as well. An
        // SSH2 row of product 3 reads "SSH2 3".
        std::vector<std::string> rows;
        const ConnectProtocolTable& table = GetConnectProtocolTable();
        for (int i = firstRow_; i < table.GetSize(); ++i) {
            rows.push_back(LoaderText(table[i].protocolName) + " " +
                           std::to_string(table[i].productId));
        }
        return rows;
    }

    // Texts in the order in which the boxes were shown.
    std::vector<std::string> ShownTexts() {
        std::vector<std::string> texts;
        for (const platform::ModalPrompt& prompt : prompts_.Prompts()) {
            texts.push_back(LoaderText(ToYUnicodeString(prompt.text)));
        }
        return texts;
    }

    PrivateRegistry registry_;
    // Answers each box with IDOK unless told otherwise, so a warning cannot hold up a test run.
    PromptRecorder prompts_;
    YAppFnTable services_;
    bool interactive_ = true;
    YReportMessageParams report_;
    int firstRow_ = 0;
    // Copied from the base class while the fixture is being constructed, before SetUp, so tests
    // that never call UseFolder work in the fixture's own folder.
    std::string pluginFolder_ = folder_;
};

TEST_F(ProtocolLoaderTest, ListsOnlyTheGoodPlugInAndReportsEachFailure) {
    loaderTestAppName = u"Quelltern";
    // One file per kind of failure beside a good one. SSH1 is left out for want of the SSH1.enable
    // file, and TAPI has no file at all; neither may cause a warning.
    Install({{"SSH2.so", "good"},
             {"Telnet.so", "no_entry"},
             {"TelnetSSL.so", "wrong_guid"},
             {"RLogin.so", "throws"},
             {"Serial.so", "refuses"}});
    // One loaded plug-in is enough for success, and the failures of the others leave no code in
    // the report.
    ASSERT_TRUE(Load(kProductQuelltern));
    EXPECT_EQ(Rows(), std::vector<std::string>{"SSH2 3"});
    EXPECT_EQ(report_.GetCode(), 0u);
    EXPECT_TRUE(interactive_);

    // Every row of the product was tried, the skipped and the missing ones too.
    EXPECT_EQ(loaderTestProgress, (std::vector<std::string>{"SSH2", "SSH1", "Telnet", "Telnet/SSL",
                                                            "RLogin", "Serial", "TAPI"}));
    const std::vector<std::string> shown = ShownTexts();
    // Has to stop the test on a mismatch, because the checks below index the four texts.
    ASSERT_EQ(shown.size(), 4u);
    // Warnings follow the protocol table and not the order of installation: Telnet, Telnet/SSL,
    // RLogin, Serial. Index 2 is therefore RLogin, whose text is compared in full; the loop below
    // looks only for the file and the reason in each.
    EXPECT_EQ(shown[2], "Unable to load " + folder_ +
                            "/RLogin.so.\r\n\r\nPlease reinstall Quelltern or manually remove the "
                            "DLL so that this warning message will no longer be displayed.\r\n\r\n"
                            "You can continue, but the RLogin protocol will not be available.\r\n"
                            "\r\nLoadProtocol() error: An exception was generated while "
                            "attempting to load the DLL.\r\n\r\n\r\nIf the problem persists, "
                            "please contact Yorlith technical support through "
                            "https://www.yorlith.com/support/feedback.\r\n");
    const std::vector<std::pair<std::string, std::string>> reasons = {
        {"/Telnet.so.", "AfxLoadLibrary() or GetProcAddress() failed for this DLL."},
        {"/TelnetSSL.so.", "The GUID stored in the DLL does not match the current version of"},
        {"/RLogin.so.", "An exception was generated"},
        {"/Serial.so.", "LoadProtocol() error: Access denied."},
    };
    for (std::size_t i = 0; i < reasons.size(); ++i) {
        SCOPED_TRACE(reasons[i].first);
        EXPECT_NE(shown[i].find(folder_ + reasons[i].first), std::string::npos);
        EXPECT_NE(shown[i].find(reasons[i].second), std::string::npos);
    }
    for (const platform::ModalPrompt& prompt : prompts_.Prompts()) {
        EXPECT_EQ(prompt.type, platform::MB_OK | platform::MB_ICONEXCLAMATION);
    }

    // The good plug-in filled its element with the services it was given, and its page
    // factory serves the Global Options dialog.
    const ConnectProtocolTableElement& ssh2 = GetConnectProtocolTable()[firstRow_];
    EXPECT_NE(ssh2.createConnection, nullptr);
    EXPECT_EQ(GetGlobalPageFactory(), ssh2.createGlobalPage);
    EXPECT_EQ(LoaderText(ssh2.libraryPath), folder_ + "/SSH2.so");
    // Looked up in the module of the row itself, because each loaded file has its own counters.
    const auto calls = reinterpret_cast<TestPluginCallsFunction>(
        platform::GetProcAddress(ssh2.module, "TestPluginCalls"));
    ASSERT_NE(calls, nullptr);
    int loads = 0;
    int unloads = 0;
    YAppFnTable* passed = nullptr;
    calls(&loads, &unloads, &passed);
    EXPECT_EQ(loads, 1);
    // The plug-in gets the address of the caller's table and not of a copy, so the table has to
    // outlive the loaded plug-ins.
    EXPECT_EQ(passed, &services_);

    // `calls` still works after unloading because the library stays mapped; that is how the test
    // can see that UnloadProtocol ran exactly once.
    UnloadConnectionProtocolDlls();
    calls(&loads, &unloads, &passed);
    EXPECT_EQ(unloads, 1);
}

TEST_F(ProtocolLoaderTest, FailuresAreSilentWhenNotInteractive) {
    // The good plug-in stands between two failing ones in table order, so loading must go on after
    // the first failure even though nothing is shown.
    Install({{"Telnet.so", "throws"}, {"RLogin.so", "good"}, {"Serial.so", "wrong_guid"}});
    interactive_ = false;
    ASSERT_TRUE(Load(kProductOndrel));
    EXPECT_EQ(Rows(), std::vector<std::string>{"RLogin 1"});
    EXPECT_TRUE(prompts_.Prompts().empty());
}

// With an empty folder no single row is reported. The loader returns false and leaves one message
// in the report, which it does not show itself.
TEST_F(ProtocolLoaderTest, NothingLoadedFailsTheStartWithoutAWordPerMissingFile) {
    ASSERT_FALSE(Load(kProductOndrel));
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(prompts_.Prompts().empty());
    EXPECT_EQ(report_.GetCode(), LDK_E_NO_PROTOCOL_DLLS);
    EXPECT_EQ(LoaderText(report_.GetText()),
              "Unable to load any connection protocol DLLs from:\r\n\r\n" + folder_ +
                  "\r\n\r\nPlease reinstall .\r\n");
}

TEST_F(ProtocolLoaderTest, LoadsTheRowsThePolicyAndTheInstallationAllow) {
    struct PolicyCase {
        const char* name;
        bool fips;
        bool ssh1Enabled;
        std::vector<std::string> rows;
    };
    // SSH1 needs the SSH1.enable file and is dropped in FIPS mode even when that file is there.
    // FIPS mode also drops Telnet/SSL and both FTP/SSL rows. The "None" rows, one for each
    // product, close every list.
    const std::vector<PolicyCase> cases = {
        {"everything",
         false,
         true,
         {"SSH2 3", "SSH1 3", "Telnet 3", "Telnet/SSL 3", "RLogin 3", "Serial 3", "TAPI 3",
          "SFTP 6", "FTP 6", "FTP/SSL (implicit) 6", "FTP/SSL (explicit) 6", "None 3", "None 6"}},
        {"without SSH1.enable",
         false,
         false,
         {"SSH2 3", "Telnet 3", "Telnet/SSL 3", "RLogin 3", "Serial 3", "TAPI 3", "SFTP 6", "FTP 6",
          "FTP/SSL (implicit) 6", "FTP/SSL (explicit) 6", "None 3", "None 6"}},
        {"FIPS mode",
         true,
         true,
         {"SSH2 3", "Telnet 3", "RLogin 3", "Serial 3", "TAPI 3", "SFTP 6", "FTP 6", "None 3",
          "None 6"}},
    };
    for (const PolicyCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        UseFolder(folder.Path());
        // Nine files serve more rows than that: there is no SSH1.so, as SSH1 comes from SSH2.so,
        // and FTPSSL.so gives both the implicit and the explicit row.
        for (const char* file : {"SSH2.so", "Telnet.so", "TelnetSSL.so", "RLogin.so", "Serial.so",
                                 "TAPI.so", "SFTP.so", "FTP.so", "FTPSSL.so"}) {
            Install({{file, "good"}});
        }
        // The transfer program has to be present beside the plug-ins for the rows of product 6 to
        // be loaded.
        InstallProgram("Ferrowin", 3);
        if (c.ssh1Enabled) {
            std::ofstream(folder.Path() + "/SSH1.enable") << "";
        }
        // The DWORD is given as raw bytes, the lowest first: 1, 0, 0, 0 is the number 1. It is
        // written in every case, with 0 for off, so no case depends on the one before.
        ASSERT_TRUE(WriteRawValue(platform::HKEY_CURRENT_USER, u"Software\\Policies\\Yorlith",
                                  u"Enable FIPS Mode", platform::REG_DWORD,
                                  {c.fips ? platform::BYTE{1} : platform::BYTE{0}, 0, 0, 0}));
        ASSERT_TRUE(Load(kProductQuelltern));
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_TRUE(prompts_.Prompts().empty());
        EXPECT_TRUE(CanLaunchFileTransferApp());
        // With both products loaded, the Global Options page comes from the last row named
        // "SSH2" or "SFTP": the transfer program's.
        const ConnectProtocolTable& table = GetConnectProtocolTable();
        // The position in the expected list is also the distance from firstRow_: SFTP is entry 7
        // with everything allowed, 6 without SSH1 and 5 in FIPS mode.
        const int sftp =
            firstRow_ +
            static_cast<int>(std::find(c.rows.begin(), c.rows.end(), "SFTP 6") - c.rows.begin());
        EXPECT_EQ(GetGlobalPageFactory(), table[sftp].createGlobalPage);
        // Both files are copies of the same plug-in but are mapped separately, so their functions
        // have different addresses. Without that, the check above could not tell the two rows
        // apart.
        EXPECT_NE(table[sftp].createGlobalPage, table[firstRow_].createGlobalPage);
    }
}

TEST_F(ProtocolLoaderTest, TheTerminalProgramNeverLoadsASibling) {
    // SFTP.so is good and both sibling programs are installed, so only the product asked for keeps
    // the list down to rows of product 1.
    Install({{"Telnet.so", "good"}, {"RLogin.so", "good"}, {"SFTP.so", "good"}});
    InstallProgram("Quelltern", 5);
    InstallProgram("Ferrowin", 3);
    ASSERT_TRUE(Load(kProductOndrel));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Telnet 1", "RLogin 1"}));
}

TEST_F(ProtocolLoaderTest, ASiblingWithoutPlugInsEndsIntegration) {
    // The sibling's only file throws and its others are missing, so it ends up with no plug-in.
    // The own SSH2 still makes the load succeed.
    Install({{"SSH2.so", "good"}, {"SFTP.so", "throws"}});
    InstallProgram("Quelltern", 5);
    InstallProgram("Ferrowin", 3);
    loaderTestAppName = u"Quelltern";
    ASSERT_TRUE(Load(kProductQuelltern));
    EXPECT_EQ(Rows(), std::vector<std::string>{"SSH2 3"});
    // The one warning is for SFTP; the sibling's missing files are passed over in silence.
    EXPECT_EQ(ShownTexts().size(), 1u);
    EXPECT_FALSE(IsIntegrated());
    // Only the sibling's path is cleared; the running program keeps its own.
    EXPECT_TRUE(GetFerrowinPath().IsEmpty());
    EXPECT_FALSE(GetQuellternPath().IsEmpty());
}

// A sibling's plug-in built for another interface: the offer names the products and the
// download page of the product that is older, and the user's choice decides between going
// on silently and exiting.
TEST_F(ProtocolLoaderTest, OffersADownloadForASiblingPlugInOfAnotherVersion) {
    // `choice` and `libraryNewer` are what a case sets up, the rest is what it expects. `upgrade`
    // names the product that the offer asks the user to renew.
    struct OfferCase {
        const char* name;
        DownloadOfferChoice choice;
        bool libraryNewer;
        bool loaded;
        std::vector<std::string> rows;
        std::string upgrade;
        std::string url;
    };
    const std::string page = "https://www.yorlith.com/go.php?pid=";
    // The identifier in the address goes with the product to fetch. If the sibling is older, it is
    // the one this program expects, ending in e948; if this program is older, it is the one the
    // plug-in answers, ending in e949.
    const std::vector<OfferCase> cases = {
        {"continue",
         DownloadOfferChoice::Continue,
         false,
         true,
         {"SSH2 3", "FTP/SSL (implicit) 6", "FTP/SSL (explicit) 6", "None 3", "None 6"},
         "Ferrowin",
         page + "Ferrowin&guid=07a83692-0d14-4f07-9d09-1f1378e8e948"},
        {"exit, the sibling older",
         DownloadOfferChoice::Exit,
         false,
         false,
         {"SSH2 3"},
         "Ferrowin",
         page + "Ferrowin&guid=07a83692-0d14-4f07-9d09-1f1378e8e948"},
        {"exit, this program older than the plug-in",
         DownloadOfferChoice::Exit,
         true,
         false,
         {"SSH2 3"},
         "Quelltern",
         page + "Quelltern&guid=07a83692-0d14-4f07-9d09-1f1378e8e949"},
    };
    // The name is set in two places, for the services table and for the library, because the
    // loader's messages may draw on either.
    loaderTestAppName = u"Quelltern";
    SetLibraryApplicationName(u"Quelltern");
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        UseFolder(folder.Path());
        // SFTP triggers the offer. FTP comes after it and throws, which shows whether later
        // failures stay silent, and FTPSSL shows whether loading goes on at all.
        Install({{"SSH2.so", "good"},
                 {"SFTP.so", "wrong_guid"},
                 {"FTP.so", "throws"},
                 {"FTPSSL.so", "good"}});
        InstallProgram("Ferrowin", 3);
        const auto now = std::filesystem::file_time_type::clock::now();
        // The age of the plug-in's file decides which product counts as older. It is set one day
        // ahead, or 24 x 3650 hours, about ten years, back.
        std::filesystem::last_write_time(
            folder.Path() + "/SFTP.so", now + std::chrono::hours(c.libraryNewer ? 24 : -24 * 3650));
        // The "continue" case leaves interactive_ false, and a case that exits leaves its code in
        // the report, so both are reset for each round.
        interactive_ = true;
        report_ = YReportMessageParams();
        // Made anew in each round, so the lists of lines and offers start empty.
        RecordingUserPrompts prompts;
        prompts.offerChoice = c.choice;

        EXPECT_EQ(Load(kProductQuelltern), c.loaded);
        // After "exit" the rows already loaded stay in the table, but nothing is added after them,
        // not even the "None" rows.
        EXPECT_EQ(Rows(), c.rows);
        // Asked once: no warning for FTP after "&Continue".
        EXPECT_EQ(prompts.lines, std::vector<std::string>{"offer Ferrowin " + c.upgrade});
        ASSERT_EQ(prompts.offers.size(), 1u);
        EXPECT_EQ(LoaderText(prompts.offers[0].caption), "Quelltern");
        EXPECT_EQ(LoaderText(prompts.offers[0].sessionKind), "file transfer");
        EXPECT_EQ(LoaderText(prompts.offers[0].downloadUrl), c.url);
        if (c.loaded) {
            // "Continue" turns the caller's flag off, and this is what silences the failure of
            // FTP.
            EXPECT_FALSE(interactive_);
            // Seven rows of this program and four of the sibling: SFTP, FTP and the two FTP/SSL
            // rows. The "None" rows are not announced.
            EXPECT_EQ(loaderTestProgress.size(), 11u);
        } else {
            // Loading stopped at the offered row.
            EXPECT_EQ(report_.GetCode(), LDK_E_EXIT_APPLICATION);
            // TAPI is the row before SFTP. The progress call for a row comes after its attempt, so
            // the row that ended loading is not announced.
            EXPECT_EQ(loaderTestProgress.back(), "TAPI");
        }
    }
    // The name is shared by the whole process and would otherwise carry over into later tests.
    SetLibraryApplicationName(YUnicodeString());
}

TEST_F(ProtocolLoaderTest, AnElementStartsWithCallableStubs) {
    // Three factories start as null and must be tested before a call. The other entries start as
    // stubs that return null or do nothing, so the program can call them for a plug-in that has
    // not set them.
    const ConnectProtocolTableElement element;
    EXPECT_EQ(element.createConnection, nullptr);
    EXPECT_EQ(element.createConfig, nullptr);
    EXPECT_EQ(element.createQuickConnectPane, nullptr);
    EXPECT_EQ(element.createSessionPages(nullptr, 0, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(element.createGlobalPage(nullptr, 1), nullptr);
    EXPECT_EQ(element.createWizardPage(nullptr, nullptr, nullptr), nullptr);
    // There is no result to check: the hooks pass if they can be called and return.
    for (const ProtocolHook hook : {element.onGlobalSave, element.onGlobalCheckpoint,
                                    element.onGlobalRollback, element.onConfigFolderMoved}) {
        hook();
    }
    element.releaseWizardPage(nullptr);
    EXPECT_EQ(element.module, nullptr);
    EXPECT_EQ(element.unloadProtocol, nullptr);

    ConnectProtocolTable& table = GetConnectProtocolTable();
    // The first index past the end and a negative one both throw, so a wrong row number cannot
    // read outside the table.
    EXPECT_THROW(table[table.GetSize()], YArray<ConnectProtocolTableElement>::OutOfRange);
    EXPECT_THROW(table[-1], YArray<ConnectProtocolTableElement>::OutOfRange);
}
