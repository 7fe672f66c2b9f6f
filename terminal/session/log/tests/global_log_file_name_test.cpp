// The file chosen in the log's dialog reaches the global option "Terminal Log File".
#include <gtest/gtest.h>

#include <memory>

#include "linkdesk/config/global_config.h"
#include "profile/ini_file_store.h"
#include "profile/profile_store.h"
#include "terminal/session/log/log_file_name_store.h"
#include "terminal/session/log/session_log.h"
#include "terminal/session/log/tests/log_test_support.h"

namespace {

// Checks that a log file name makes the round trip through the real global configuration, with the
// profile kept in a scratch folder. SetUp installs a factory for that folder and resets the
// configuration; TearDown undoes this in reverse. The installed getter captures nothing, so it
// reaches the fixture's factory through this pointer.
YIniFileStoreFactory* g_logTestStoreFactory = nullptr;

class GlobalLogFileNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        factory_ = std::make_unique<YIniFileStoreFactory>(config_.PathOf("").c_str());
        g_logTestStoreFactory = factory_.get();
        SetProfileStoreFactoryGetter(
            []() -> YProfileStoreFactory* { return g_logTestStoreFactory; });
        // Comes after the getter is installed, so that the test does not go on with a
        // configuration set up before it.
        ResetGlobalConfig();
    }
    void TearDown() override {
        ResetGlobalConfig();
        SetProfileStoreFactoryGetter(nullptr);
        g_logTestStoreFactory = nullptr;
    }

    ScratchFolder config_;
    ScratchFolder logs_;
    // Declared after config_ and so destroyed before the folder it works in.
    std::unique_ptr<YIniFileStoreFactory> factory_;
};

TEST_F(GlobalLogFileNameTest, TheDialogsChoiceBecomesTheProposalOfTheNextLog) {
    GlobalLogFileNameStore store;
    store.SetLogFileName(logs_.PathOf("%S.log").c_str());
    EXPECT_EQ(std::u16string(GetGlobalConfig()->Get(opt::global::TerminalLogFile)),
              logs_.PathOf("%S.log"));
    {
        ScriptedPrompts prompts({{platform::IDOK, logs_.PathOf("chosen.log")}});
        SessionLog log(store);
        // The stored %S.log expands with the session name main to main.log, which the dialog has
        // to propose. The scripted answer chosen.log differs from it and therefore replaces the
        // default.
        log.Configure(u"", u"", u"", u"", u"main", false);
        bool cancelled = false;
        // No prompt flag is given; the empty name alone brings up the dialog.
        ASSERT_TRUE(log.Open(u"", 0, cancelled, true));
        EXPECT_EQ(prompts.shown, (std::vector<std::u16string>{u"dialog: Select Log File [" +
                                                              logs_.PathOf("main.log") + u"]"}));
    }
    EXPECT_EQ(std::u16string(store.GetLogFileName()), logs_.PathOf("chosen.log"));
    EXPECT_EQ(std::u16string(GetGlobalConfig()->Get(opt::global::TerminalLogFile)),
              logs_.PathOf("chosen.log"));
}

}  // namespace
