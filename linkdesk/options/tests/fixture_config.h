// A copy of the tests' fixture configuration folder (fixtures/config: the global options,
// the built-in colour schemes and a firewall "Office") as the default store while a test
// runs, with the terminal program's name as the library's application name and a fresh
// global configuration with the emulation lists built from it, and a session "Sample" at its
// defaults for the pages that show session options.
#pragma once

#include <filesystem>
#include <string>

#include "linkdesk/config/emulation_lists.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "linkdesk/values/application_name.h"

class FixtureConfigTest : public ConfigFolderTest {
protected:
    void SetUp() override {
        ConfigFolderTest::SetUp();
        std::filesystem::copy(std::filesystem::path(ONDREL_TEST_SOURCE_DIR) / "fixtures" / "config",
                              Native("config"), std::filesystem::copy_options::recursive);
        SetLibraryApplicationName(u"Ondrel");
        ResetGlobalConfig();
        BuildEmulationLists(YUnicodeString(u"Ondrel"));
        sampleSession = YUnknownPointer<SessionConfig>(
            dynamic_cast<SessionConfig*>(CreateSessionConfig(u"Sample", nullptr)), true);
    }
    void TearDown() override {
        sampleSession = YUnknownPointer<SessionConfig>();
        ResetGlobalConfig();
        SetLibraryApplicationName(YUnicodeString());
        ConfigFolderTest::TearDown();
    }

    YUnknownPointer<SessionConfig> sampleSession;
};
