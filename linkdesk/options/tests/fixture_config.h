// A copy of the tests' fixture configuration folder (fixtures/config: the global options,
// the built-in colour schemes and a firewall "Office") as the default store while a test
// runs, with the terminal program's name as the library's application name and a fresh
// global configuration with the emulation lists built from it, and a session "Sample" at its
// defaults for the pages that show session options. The session's default transfer folders
// follow a fixed home folder "/home/tester" (not made), and the known time zones are the
// tests' small zone database, so that what the pages show does not depend on the machine;
// the key of stored secrets is a file of the test's folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "linkdesk/config/emulation_lists.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "linkdesk/values/application_name.h"
#include "platform/crypto/data_protection.h"
#include "platform/time_zone.h"

class FixtureConfigTest : public ConfigFolderTest {
protected:
    void SetUp() override {
        ConfigFolderTest::SetUp();
        for (const char* name : {"HOME", "XDG_DOWNLOAD_DIR", platform::kProtectKeyFileVariable}) {
            const char* value = std::getenv(name);
            savedEnvironment_.emplace_back(
                name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("HOME", "/home/tester", 1);
        unsetenv("XDG_DOWNLOAD_DIR");
        // The secrets' key in the test's folder, as the fixed home folder cannot hold it.
        setenv(platform::kProtectKeyFileVariable, Native("protect.key").c_str(), 1);
        platform::SetTimeZoneDatabaseFolder((std::filesystem::path(ONDREL_TEST_SOURCE_DIR) / ".." /
                                             ".." / "values" / "tests" / "fixtures" / "zoneinfo")
                                                .lexically_normal()
                                                .string());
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
        platform::SetTimeZoneDatabaseFolder(std::string());
        for (const auto& [name, value] : savedEnvironment_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        ConfigFolderTest::TearDown();
    }

    YUnknownPointer<SessionConfig> sampleSession;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> savedEnvironment_;
};
