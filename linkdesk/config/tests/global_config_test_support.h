// Shared by the tests of the configuration model: a configuration folder in a fresh
// temporary folder, installed as the default store while the test runs.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "foundation/tests/temp_folder_fixture.h"
#include "linkdesk/config/global_config.h"
#include "profile/ini_file_store.h"
#include "profile/profile_store.h"

class ConfigFolderTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        std::filesystem::create_directories(Native("config"));
        factory_ = std::make_unique<YIniFileStoreFactory>(Path("config"));
        Installed() = factory_.get();
        SetProfileStoreFactoryGetter([]() -> YProfileStoreFactory* { return Installed(); });
    }
    void TearDown() override {
        SetProfileStoreFactoryGetter(nullptr);
        Installed() = nullptr;
    }

    // A file of the configuration folder.
    std::string Stored(const std::string& name) { return ReadBytes("config/" + name); }
    void Store(const std::string& name, const std::string& bytes) {
        WriteBytes("config/" + name, bytes);
    }
    static std::string Fixture(const std::string& name) {
        const auto path = std::filesystem::path(ONDREL_TEST_SOURCE_DIR) / "fixtures" / name;
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    static YIniFileStoreFactory*& Installed() {
        static YIniFileStoreFactory* factory = nullptr;
        return factory;
    }
    std::unique_ptr<YIniFileStoreFactory> factory_;
};

// A configuration folder with an empty "Sessions" folder, the global configuration read
// afresh from it for each test.
class SessionsFolderTest : public ConfigFolderTest {
protected:
    void SetUp() override {
        ConfigFolderTest::SetUp();
        ResetGlobalConfig();
        std::filesystem::create_directories(Native("config/Sessions"));
    }
    void TearDown() override {
        ResetGlobalConfig();
        ConfigFolderTest::TearDown();
    }
};
