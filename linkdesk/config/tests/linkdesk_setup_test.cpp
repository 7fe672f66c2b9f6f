// The library's set-up: the application's name, given once, decides what the model reads
// for the running program (the sessions' relevant side, the global options' keys, the
// name in messages), with no application object in the process.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/linkdesk_setup.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "linkdesk/values/application_name.h"
#include "platform/window/window.h"

namespace {

class LinkdeskSetupTest : public ConfigFolderTest {
protected:
    void TearDown() override {
        SetLibraryApplicationName(YUnicodeString());
        ResetGlobalConfig();
        ConfigFolderTest::TearDown();
    }
};

}  // namespace

TEST_F(LinkdeskSetupTest, TheApplicationsNameDecidesWhatTheModelReads) {
    Store("Global.ini", "D:\"Show Toolbar\"=00000000\r\nD:\"Show Toolbar FRW\"=00000001\r\n");
    const struct {
        const char16_t* name;
        bool terminalSide;
        bool toolbar;  // "Show Toolbar" for terminal programs, "Show Toolbar FRW" otherwise
    } cases[] = {
        {u"Ondrel", true, false},
        {u"Quelltern", true, true},
        {u"Ferrowin", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(YString(c.name).operator const char*());
        LinkdeskDllInit(c.name, nullptr);
        EXPECT_TRUE(GetLibraryApplicationName() == c.name);
        EXPECT_EQ(SessionConfig::TerminalSideIsRelevant(), c.terminalSide);
        ResetGlobalConfig();
        EXPECT_EQ(GetGlobalConfig()->Get(opt::global::ShowToolbar), c.toolbar);
    }
}

TEST_F(LinkdeskSetupTest, SetUpBeforeTheConfigurationFolderIsKnownReadsNoGlobalOptions) {
    // A program sets the library up before its store factory exists; the global options
    // read afterwards are those of the folder it then chooses.
    Store("Global.ini", "D:\"Show Toolbar\"=00000000\r\n");
    static YProfileStoreFactory* folder = nullptr;
    folder = GetProfileStoreFactory();
    ResetGlobalConfig();
    SetProfileStoreFactoryGetter(nullptr);
    LinkdeskDllInit(u"Ondrel", nullptr);
    SetProfileStoreFactoryGetter([] { return folder; });
    EXPECT_FALSE(GetGlobalConfig()->Get(opt::global::ShowToolbar));
}

namespace {

const std::string kOlderTag = "0311ABC6-1CDD-46fc-A08A-0D7C00242FCA";
const std::string kCurrentTag = "7B2F2717-85C8-4729-8394-3B7697039CEB";

int QuickConnectStub(const char16_t*, ISessionConfig**) {
    return 1;
}
int SessionPropertiesStub(ISessionConfig*, int) {
    return 2;
}
void HelpStub(platform::HWND, unsigned int, unsigned long) {}

}  // namespace

TEST_F(LinkdeskSetupTest, TheGuiSetUpKeepsTheCallbacksAndRegistersTheConnectDialogClass) {
    LinkdeskDllInit(u"Ondrel", nullptr);
    LinkdeskDllInitGUI(nullptr, QuickConnectStub, SessionPropertiesStub, HelpStub);
    EXPECT_EQ(GetQuickConnectCallback(), &QuickConnectStub);
    EXPECT_EQ(GetSessionPropertiesCallback(), &SessionPropertiesStub);
    EXPECT_EQ(GetHelpCallback(), &HelpStub);
    EXPECT_TRUE(IsConnectDialogClassRegistered());
    platform::WNDCLASSW registered{};
    EXPECT_TRUE(platform::GetClassInfoW(nullptr, kConnectDialogClassName, &registered));
    // A second set-up finds the class there already.
    LinkdeskDllInitGUI(nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(IsConnectDialogClassRegistered());
    EXPECT_EQ(GetQuickConnectCallback(), nullptr);
}

TEST_F(LinkdeskSetupTest, AnOlderConfigurationIsUpgradedOnceAndNoOtherIsTouched) {
    const struct {
        const char* what;
        std::string stored;
        std::string after;
    } cases[] = {
        {"older", kOlderTag, kCurrentTag},
        {"current", kCurrentTag, kCurrentTag},
        {"another text", "5.0", "5.0"},
        {"empty", "", ""},
    };
    LinkdeskDllInit(u"Ondrel", nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Store("Global.ini", "S:\"Version\"=" + c.stored + "\r\n");
        std::filesystem::create_directories(Native("config/Sessions"));
        Store("Sessions/Work.ini", "S:\"Hostname\"=example\r\n");
        ResetGlobalConfig();
        LinkdeskDllInitGUI(nullptr, nullptr, nullptr, nullptr);
        const std::string global = Stored("Global.ini");
        EXPECT_NE(global.find("S:\"Version\"=" + c.after + "\r\n"), std::string::npos) << global;
        // Once upgraded, a second set-up changes nothing.
        LinkdeskDllInitGUI(nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(Stored("Global.ini"), global);
    }
}

TEST_F(LinkdeskSetupTest, TheWizardsAreLookedForOnceAndAMissingLibraryLeavesThemUnset) {
    GetSpecialFunctions(Path("empty").operator const char16_t*(), u"SSH2.dll");
    EXPECT_EQ(g_pfnLaunchKeygenWizard, nullptr);
    EXPECT_EQ(g_pfnLaunchConvertKeyWizard, nullptr);
    EXPECT_EQ(g_pfnExportPublickKey, nullptr);
    // The second call does nothing, even when it names a library that has the wizards.
    GetSpecialFunctions(u"" LINKDESK_TEST_PLUGIN_FOLDER, u"wizards.dll");
    EXPECT_EQ(g_pfnLaunchKeygenWizard, nullptr);
}

TEST_F(LinkdeskSetupTest, SiblingProgramsAreStartedWithTheArgumentsGiven) {
    LinkdeskDllInitApplicationCommandLine({u"/F", u"/home/me/my \"cfg\""});
    EXPECT_EQ(GetApplicationCommandLine(),
              (std::vector<std::u16string>{u"/F", u"/home/me/my \"cfg\""}));
    LinkdeskDllInitApplicationCommandLine({});
}
