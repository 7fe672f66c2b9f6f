// A session's own options as loaded from a session file: the load rules that adjust
// stored or absent values, and the secrets that are never written readable.
#include <gtest/gtest.h>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_options.h"
#include "linkdesk/config/session_options_text.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "linkdesk/values/profile_blowfish_string.h"
#include "linkdesk/values/profile_dword.h"
#include "linkdesk/values/text_states.h"
#include "profile/profile_store.h"

namespace {

// The number of a flag, number or unsigned option; -1 for another kind.
long long SessionOptValue(const SessionOptions& options, const char16_t* name) {
    if (const auto* flag = options.As<YProfile<bool>>(name)) {
        return flag->GetValue() ? 1 : 0;
    }
    if (const auto* number = options.As<YProfile<int>>(name)) {
        return number->GetValue();
    }
    if (const auto* number = options.As<YProfile<unsigned int>>(name)) {
        return number->GetValue();
    }
    return -1;
}

struct SessionOptRuleCase {
    const char* title;
    const char* stored;  // lines of the session file
    const char16_t* option;
    long long expected;
};

class SessionOptionsTest : public ConfigFolderTest {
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

    // The options of the session file S holding `lines`.
    // `lines` end in LF; the file's lines end in CR LF.
    std::unique_ptr<SessionOptions> LoadStored(const std::string& lines) {
        std::string file = "\xEF\xBB\xBF";
        for (char c : lines) {
            file += c == '\n' ? std::string("\r\n") : std::string(1, c);
        }
        Store("Sessions/S.ini", file);
        YProfileStore store;
        YProfileKey key(store.GetRootKey(), u"Sessions\\S");
        return std::make_unique<SessionOptions>(&key, SessionOptionContext{});
    }
    bool SaveTo(SessionOptions& options, bool force) {
        YProfileStore store;
        YProfileKey key(store.GetRootKey(), u"Sessions\\S");
        bool saved = true;
        for (YProfileData* member : options.Members()) {
            saved = member->Save(&key, force) && saved;
        }
        return saved;
    }
};

TEST_F(SessionOptionsTest, CatalogueHasEveryOptionOnceInTableOrder) {
    const auto catalogue = SessionOptionCatalogue();
    ASSERT_EQ(catalogue.size(), 79u);
    EXPECT_STREQ(reinterpret_cast<const char*>(catalogue.front().name),
                 reinterpret_cast<const char*>(u"Use Title Bar"));
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        for (std::size_t j = i + 1; j < catalogue.size(); ++j) {
            EXPECT_NE(YUnicodeString(catalogue[i].name).CompareNoCase(catalogue[j].name), 0)
                << i << " " << j;
        }
    }
}

TEST_F(SessionOptionsTest, LoadRulesAdjustStoredAndAbsentValues) {
    Store("Global.ini",
          "\xEF\xBB\xBF"
          "D:\"Line Send Delay\"=00000007\n"
          "D:\"Character Send Delay\"=00000003\n");
    const SessionOptRuleCase cases[] = {
        {"XModem 128 means the default", "D:\"XModem Send Packet Size\"=00000080\n",
         u"XModem Send Packet Size", 0},
        {"XModem 1024 stays", "D:\"XModem Send Packet Size\"=00000400\n",
         u"XModem Send Packet Size", 1024},
        {"idle timeout 0 becomes 300", "D:\"Idle Timeout\"=00000000\n", u"Idle Timeout", 300},
        {"idle timeout below 10", "D:\"Idle Timeout\"=00000005\n", u"Idle Timeout", 10},
        {"idle timeout above 9999999", "D:\"Idle Timeout\"=01312d00\n", u"Idle Timeout", 9999999},
        {"negative idle timeout", "D:\"Idle Timeout\"=ffffffff\n", u"Idle Timeout", 10},
        {"no-op timeout clamped", "D:\"Idle NO-OP Timeout\"=00000001\n", u"Idle NO-OP Timeout", 10},
        {"idle check follows a stored timeout", "D:\"Idle Timeout\"=00000258\n", u"Idle Check", 1},
        {"idle check off without a timeout", "S:\"Title Bar\"=t\n", u"Idle Check", 0},
        {"stored idle check wins", "D:\"Idle Timeout\"=00000258\nD:\"Idle Check\"=00000000\n",
         u"Idle Check", 0},
        {"line delay from the global options", "S:\"Title Bar\"=t\n", u"Line Send Delay", 7},
        {"character delay from the global options", "S:\"Title Bar\"=t\n", u"Character Send Delay",
         3},
        {"stored line delay", "D:\"Line Send Delay\"=00000002\n", u"Line Send Delay", 2},
        {"raw mode turns the printer port off",
         "D:\"Use Raw Mode\"=00000001\nD:\"Use Printer Port\"=00000001\n", u"Use Printer Port", 0},
        {"printer port without raw mode", "D:\"Use Printer Port\"=00000001\n", u"Use Printer Port",
         1},
        {"transfer buffers 0", "D:\"Max Transfer Buffers\"=00000000\n", u"Max Transfer Buffers", 4},
        {"transfer buffers 9", "D:\"Max Transfer Buffers\"=00000009\n", u"Max Transfer Buffers", 4},
        {"transfer buffers 8", "D:\"Max Transfer Buffers\"=00000008\n", u"Max Transfer Buffers", 8},
    };
    for (const SessionOptRuleCase& test : cases) {
        SCOPED_TRACE(test.title);
        const auto options = LoadStored(test.stored);
        EXPECT_EQ(SessionOptValue(*options, test.option), test.expected);
        EXPECT_FALSE(options->Find(test.option)->IsModified()) << "a rule is not a user change";
    }
}

TEST_F(SessionOptionsTest, WithoutKeyEveryDefaultAndTheFixedDelays) {
    Store("Global.ini",
          "\xEF\xBB\xBF"
          "D:\"Line Send Delay\"=00000007\n");
    SessionOptions options(nullptr, SessionOptionContext{true});
    EXPECT_EQ(SessionOptValue(options, u"Line Send Delay"), 5);
    EXPECT_EQ(SessionOptValue(options, u"Idle Timeout"), 300);
    EXPECT_EQ(SessionOptValue(options, u"Idle Check"), 0);
    EXPECT_EQ(SessionOptValue(options, u"Send Initial Carriage Return"), 1);
    // The monitor listens on the loopback address unless the user says otherwise.
    EXPECT_TRUE(options.As<YProfileString>(u"Monitor Listen Address")->GetValue() ==
                u"127.0.0.1:22");
    // Names without regard to case, the printer port's members too.
    EXPECT_NE(options.Find(u"idle timeout"), nullptr);
    EXPECT_NE(options.Find(u"PRINTER BAUD RATE"), nullptr);
    EXPECT_EQ(options.Find(u"Rows"), nullptr);
}

TEST_F(SessionOptionsTest, MonitorPasswordIsWrittenSealedOnly) {
    auto options = LoadStored("S:\"Title Bar\"=t\n");
    options->As<YProfileBlowfishString>(u"Monitor Password")->SetText(u"monitor-secret");
    ASSERT_TRUE(SaveTo(*options, false));
    const std::string file = Stored("Sessions/S.ini");
    EXPECT_NE(file.find("S:\"Monitor Password\"=CAPI:"), std::string::npos) << file;
    EXPECT_EQ(file.find("monitor-secret"), std::string::npos);

    Store("Sessions/S.ini", file);
    YProfileStore store;
    YProfileKey key(store.GetRootKey(), u"Sessions\\S");
    const auto reloaded = std::make_unique<SessionOptions>(&key, SessionOptionContext{});
    EXPECT_TRUE(reloaded->As<YProfileBlowfishString>(u"Monitor Password")->GetText() ==
                u"monitor-secret");
}

TEST_F(SessionOptionsTest, CopiesAreIndependent) {
    const auto options = LoadStored("S:\"Title Bar\"=first\n");
    SessionOptions copy(*options);
    copy.As<YProfileString>(u"Title Bar")->SetValue(u"second");
    EXPECT_TRUE(options->As<YProfileString>(u"Title Bar")->GetValue() == u"first");
    EXPECT_EQ(copy.Members().size(), options->Members().size());
    EXPECT_EQ(copy.Find(u"Title Bar"), copy.Members()[1]);
}

}  // namespace

namespace {

TEST(SessionControlText, LineBreaksRoundTripThroughTheStoredForm) {
    struct Case {
        const char16_t* text;
        const char16_t* stored;
    } cases[] = {
        {u"rz\r", u"rz\\r"},
        {u"a\r\nb", u"a\\r\\nb"},
        {u"C:\\rz", u"C:\\\\rz"},
        {u"", u""},
    };
    for (const Case& test : cases) {
        EXPECT_TRUE(YProfileControlText::Escape(test.text) == test.stored);
        EXPECT_TRUE(YProfileControlText::Unescape(test.stored) == test.text);
    }
    // A backslash before another character, or at the end, stays.
    EXPECT_TRUE(YProfileControlText::Unescape(u"\\x\\") == u"\\x\\");
}

}  // namespace
