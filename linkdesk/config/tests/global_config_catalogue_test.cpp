// The global option catalogue through the INI store: every option written with its default
// into an empty configuration folder (on a system that smooths its fonts, as the platform's
// stand-in does unless told otherwise), compared with the reviewed file, and read back; the
// file-transfer program's keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/tests/global_config_test_support.h"

namespace {

class GlobalCatalogueTest : public ConfigFolderTest {
protected:
    // Saves a configuration loaded from the folder (without force) and returns global.ini.
    std::string LoadAndSave(const char16_t* applicationName) {
        YProfileStore store;
        YProfileKey key(store.GetRootKey(), u"Global");
        YUnknownPointer<GlobalConfig> config(new GlobalConfig(&key, applicationName), true);
        EXPECT_TRUE(config->Save(false));
        return Stored("Global.ini");
    }
};

// The prompt date defaults to the time of loading; the reviewed file holds a placeholder.
std::string WithoutPromptDate(const std::string& text, std::time_t from, std::time_t to) {
    static const std::regex date("D:\"Ondrel Update Prompt Date\"=([0-9a-f]{8})");
    std::smatch match;
    if (!std::regex_search(text, match, date)) {
        ADD_FAILURE() << "no prompt date";
        return text;
    }
    const auto stored = static_cast<std::time_t>(std::stoul(match[1].str(), nullptr, 16));
    EXPECT_GE(stored, from);
    EXPECT_LE(stored, to);
    return std::regex_replace(text, date, "D:\"Ondrel Update Prompt Date\"=<now>");
}

// The values of an INI values file, one string per value with its continuation lines,
// sorted: the same values whatever order they were written in.
std::vector<std::string> CatalogueValuesOf(const std::string& text) {
    std::vector<std::string> values;
    std::size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        end = end == std::string::npos ? text.size() : end + 2;
        const std::string line = text.substr(start, end - start);
        if (line.starts_with(" ") && !values.empty()) {
            values.back() += line;
        } else {
            values.push_back(line);
        }
        start = end;
    }
    std::sort(values.begin(), values.end());
    return values;
}

}  // namespace

TEST_F(GlobalCatalogueTest, DefaultsOfAnEmptyFolderMatchTheReviewedFileAndReadBack) {
    const std::time_t before = std::time(nullptr);
    const std::string written = LoadAndSave(u"Ondrel");
    const std::time_t after = std::time(nullptr);
    EXPECT_EQ(WithoutPromptDate(written, before, after), Fixture("global_defaults.ini"));
    EXPECT_EQ(Stored("Color Schemes.ini"), Fixture("color_schemes_builtin.ini"));

    // Read back: every value loads unmodified, so a plain save writes nothing, and a
    // forced save of the loaded values into an empty folder writes the same file again.
    std::unique_ptr<GlobalConfig> config;
    {
        YProfileStore store;
        YProfileKey key(store.GetRootKey(), u"Global");
        config = std::make_unique<GlobalConfig>(&key, u"Ondrel");
    }
    EXPECT_FALSE(config->IsModified());
    for (int i = 0; i < config->GetOptionCount(); ++i) {
        EXPECT_FALSE(config->Lookup(i)->IsModifiedFlag()) << i;
    }
    std::filesystem::remove(Native("config/Global.ini"));
    EXPECT_TRUE(config->Save(true));
    EXPECT_EQ(CatalogueValuesOf(Stored("Global.ini")), CatalogueValuesOf(written));
    config.reset();
    EXPECT_EQ(CatalogueValuesOf(LoadAndSave(u"Ondrel")), CatalogueValuesOf(written));
}

TEST_F(GlobalCatalogueTest, TheFileTransferProgramUsesItsOwnKeys) {
    Store("Global.ini",
          "D:\"Show Toolbar\"=00000000\r\n"
          "D:\"Show Toolbar FRW\"=00000000\r\n"
          "S:\"Auto Session Name\"=terminal\r\n");
    {
        YProfileStore store;
        YProfileKey key(store.GetRootKey(), u"Global");
        GlobalConfig config(&key, u"Ferrowin");
        EXPECT_FALSE(config.Get(opt::global::ShowToolbar));
        EXPECT_EQ(config.GetOption(u"Show Toolbar"), nullptr);
        EXPECT_EQ(config.Get(opt::global::AutoSessionName), YUnicodeString());
        config.Set(opt::global::ShowToolbar, true);
        EXPECT_TRUE(config.Save(false));
    }
    const std::string text = Stored("Global.ini");
    EXPECT_NE(text.find("D:\"Show Toolbar\"=00000000"), std::string::npos);
    EXPECT_NE(text.find("D:\"Show Toolbar FRW\"=00000001"), std::string::npos);
    EXPECT_NE(text.find("S:\"Auto Session Name\"=terminal"), std::string::npos);
    EXPECT_NE(text.find("S:\"Auto Session Name FRW\"="), std::string::npos);
    EXPECT_NE(text.find("D:\"FRW Never Check For Updates\"="), std::string::npos);
    EXPECT_EQ(text.find("Ondrel Never Check For Updates"), std::string::npos);
}
