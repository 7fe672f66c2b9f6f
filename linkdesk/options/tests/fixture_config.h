// A copy of the tests' fixture configuration folder (fixtures/config: the global options,
// the built-in colour schemes and a firewall "Office") as the default store while a test
// runs, with the terminal program's name as the library's application name and a fresh
// global configuration.
#pragma once

#include <filesystem>
#include <string>

#include "linkdesk/config/global_config.h"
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
    }
    void TearDown() override {
        ResetGlobalConfig();
        SetLibraryApplicationName(YUnicodeString());
        ConfigFolderTest::TearDown();
    }
};
