// The library's set-up: the application's name, given once, decides what the model reads
// for the running program (the sessions' relevant side, the global options' keys, the
// name in messages), with no application object in the process.
#include <gtest/gtest.h>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/linkdesk_setup.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "linkdesk/values/application_name.h"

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
