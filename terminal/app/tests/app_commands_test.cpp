// The program's own commands as every window's frame reaches them when nothing in the
// window takes them: Auto Save Options, and the enabling of Save Settings Now (the
// window's command), with and without "/NOSAVE".
#include <gtest/gtest.h>

#include "foundation/list.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "platform/framework/cmd_target.h"
#include "platform/framework/cmd_ui.h"
#include "terminal/app/term_app.h"

namespace {

constexpr platform::UINT kAutoSaveOptions = 32822;
constexpr platform::UINT kSaveSettingsNow = 32794;

class AppCommandsTest : public ConfigFolderTest {
protected:
    void SetUp() override {
        ConfigFolderTest::SetUp();
        ResetGlobalConfig();
    }
    void TearDown() override {
        ResetGlobalConfig();
        ConfigFolderTest::TearDown();
    }

    // The update of the command's menu item as the frame asks for it.
    static platform::CmdUI Updated(TermApp& app, platform::UINT id) {
        platform::CmdUI ui(id);
        EXPECT_TRUE(ui.DoUpdate(app, true));
        return ui;
    }
    static bool AutoSave() { return GetGlobalConfig()->Get(opt::global::AutoSaveOptions); }
};

TEST_F(AppCommandsTest, SavingCommandsShowTheOptionAndAreOffAfterNoSave) {
    const struct {
        const char* name;
        bool noSave;
        bool autoSave;
        bool autoSaveEnabled;
        int autoSaveCheck;
        bool saveNowEnabled;
    } cases[] = {
        {"auto save on", false, true, true, 1, true},
        {"auto save off", false, false, true, 0, true},
        // Nothing of a "/NOSAVE" run is saved: both are disabled, and the option shows no
        // check mark even when something turned it on again.
        {"/NOSAVE", true, false, false, 0, false},
        {"/NOSAVE, option on", true, true, false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TermApp app;
        if (c.noSave) {
            YList<YUnicodeString> arguments;
            arguments.AddTail(YUnicodeString(u"/NOSAVE"));
            TermCommandLine::ParsedOptions parsed;
            app.GetCommandLine().ParseOptions(arguments, GetGlobalConfig().Get(), parsed);
            ASSERT_TRUE(app.GetCommandLine().IsNoSave());
            EXPECT_FALSE(AutoSave());
        }
        GetGlobalConfig()->Set(opt::global::AutoSaveOptions, c.autoSave);
        const platform::CmdUI autoSave = Updated(app, kAutoSaveOptions);
        EXPECT_EQ(autoSave.enabled, c.autoSaveEnabled);
        EXPECT_EQ(autoSave.check, c.autoSaveCheck);
        EXPECT_EQ(Updated(app, kSaveSettingsNow).enabled, c.saveNowEnabled);
    }
}

TEST_F(AppCommandsTest, AutoSaveOptionsTurnsTheGlobalOptionOver) {
    TermApp app;
    platform::CommandRequest command;
    command.id = kAutoSaveOptions;
    ASSERT_TRUE(AutoSave());
    ASSERT_TRUE(app.OnCmdMsg(command));
    EXPECT_FALSE(AutoSave());
    EXPECT_EQ(Updated(app, kAutoSaveOptions).check, 0);
    ASSERT_TRUE(app.OnCmdMsg(command));
    EXPECT_TRUE(AutoSave());
    EXPECT_EQ(Updated(app, kAutoSaveOptions).check, 1);
    // Save Settings Now itself is the window's: the program has no command of that id.
    command.id = kSaveSettingsNow;
    EXPECT_FALSE(app.OnCmdMsg(command));
}

}  // namespace
