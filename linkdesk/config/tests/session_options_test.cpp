// A session's own options as loaded from a session file: the load rules that adjust
// stored or absent values, and the secrets that are never written readable.
#include <gtest/gtest.h>

#include "linkdesk/config/firewall_options.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/config/remote_host_options.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/session_options_text.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "linkdesk/messages.h"
#include "linkdesk/values/profile_blowfish_string.h"
#include "linkdesk/values/profile_dword.h"
#include "linkdesk/values/text_states.h"
#include "profile/profile_store.h"

namespace {

// The number of a flag, number or unsigned option; -1 for another kind.
long long SessionOptValue(const SessionConfig& config, const char16_t* name) {
    // A name the session lacks gives a null pointer, which fails each cast and ends in -1 as well.
    // An int option holding -1 looks the same, so -1 alone does not prove a missing option.
    YProfileData* option = config.Lookup(name);
    if (const auto* flag = dynamic_cast<YProfile<bool>*>(option)) {
        return flag->GetValue() ? 1 : 0;
    }
    if (const auto* number = dynamic_cast<YProfile<int>*>(option)) {
        return number->GetValue();
    }
    if (const auto* number = dynamic_cast<YProfile<unsigned int>*>(option)) {
        return number->GetValue();
    }
    return -1;
}

// Stored numbers are eight hex digits while the expected ones are decimal: 00000258 is expected as
// 600.
struct SessionOptRuleCase {
    const char* title;
    const char* stored;  // lines of the session file
    const char16_t* option;
    long long expected;
};

class SessionOptionsTest : public SessionsFolderTest {
protected:
    // The session of the file S holding `lines`.
    // `lines` end in LF; the file's lines end in CR LF.
    YUnknownPointer<SessionConfig> LoadStored(const std::string& lines) {
        // The file begins with the UTF-8 byte order mark, and each LF grows into CR LF, so the
        // cases can be written with plain "\n".
        std::string file = "\xEF\xBB\xBF";
        for (char c : lines) {
            file += c == '\n' ? std::string("\r\n") : std::string(1, c);
        }
        Store("Sessions/S.ini", file);
        YProfileStore store;
        YProfileKey key(store.GetRootKey(), u"Sessions\\S");
        return YUnknownPointer<SessionConfig>(new SessionConfig(u"S", &key), true);
    }
    // Goes through the session's own Save, unlike a loop over its members, and passes on its
    // result.
    bool SaveTo(SessionConfig& config, bool force) {
        YProfileStore store;
        YProfileKey key(store.GetRootKey(), u"Sessions\\S");
        return config.Save(&key, force);
    }
};

// A session finds its options by name in its own table, then its terminal settings: a
// name in both would hide one of them.
TEST_F(SessionOptionsTest, EveryOptionOfASessionHasANameOfItsOwn) {
    // Adding or removing a session option changes this count, which has to be updated along with
    // the table.
    ASSERT_EQ(kSessionOptionRows.size(), 80u);
    EXPECT_TRUE(YUnicodeString(kSessionOptionRows.front().name) == u"Is Session");
    std::vector<const char16_t*> names;
    for (const auto table :
         {kSessionOptionRows, kTerminalOptionRows, kRemoteHostOptionRows, kFirewallOptionRows}) {
        for (const OptionRow& row : table) {
            names.push_back(row.name);
        }
    }
    // Each pair is compared once, across all four tables as well as within one. Case is ignored
    // because lookups ignore it: two names differing only in case would collide. The printed
    // indexes count through the tables in the order listed above.
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (std::size_t j = i + 1; j < names.size(); ++j) {
            EXPECT_NE(YUnicodeString(names[i]).CompareNoCase(names[j]), 0) << i << " " << j;
        }
    }
}

// Scripts, imports and migration name options; a misspelt name is reported, not read as
// a default.
TEST_F(SessionOptionsTest, AMisspeltNameIsReported) {
    const auto config = LoadStored("D:\"Disable ZModem\"=00000001\n");
    YReportMessageParams report;
    // Found despite the lower case, and the report keeps code 0, so a caller can tell success from
    // the code too.
    ASSERT_NE(config->GetOption(u"disable zmodem", &report), nullptr);
    EXPECT_EQ(report.GetCode(), 0u);
    EXPECT_EQ(config->GetOption(u"Disable ZModen", &report), nullptr);
    EXPECT_EQ(report.GetCode(), LDK_E_UNKNOWN_OPTION);
    // The message quotes the name as the caller spelt it, so the mistake can be found in a script.
    EXPECT_NE(std::u16string_view(report.GetText()).find(u"\"Disable ZModen\""),
              std::u16string_view::npos);
    EXPECT_TRUE(config->Get(opt::DisableZModem));
}

TEST_F(SessionOptionsTest, LoadRulesAdjustStoredAndAbsentValues) {
    // The global delays 7 and 3 differ from each other and from the line delay of 5 that a session
    // without a key gets, so a result shows where it came from.
    Store("Global.ini",
          "\xEF\xBB\xBF"
          "D:\"Line Send Delay\"=00000007\n"
          "D:\"Character Send Delay\"=00000003\n");
    // Idle timeouts are limited to 10 through 9999999, but 0 means the default 300. The value
    // 01312d00 is 20000000 and comes down to the top; ffffffff is -1 as a signed number and goes
    // up to 10. Transfer buffers are not limited that way: 0 and 9 both become 4, while 8 stays. A
    // case storing just "Title Bar" gives the session a key in which the tested option is absent.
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
        EXPECT_EQ(SessionOptValue(*options.Get(), test.option), test.expected);
        // An option marked as modified is written by an unforced save, so without this rule merely
        // opening and saving a session would put the adjusted number into its file.
        EXPECT_FALSE(options->Lookup(test.option)->IsModified()) << "a rule is not a user change";
    }
}

TEST_F(SessionOptionsTest, WithoutKeyEveryDefaultAndTheFixedDelays) {
    // The global delay is stored to show that it is ignored: with a null key the session takes the
    // fixed 5, not 7.
    Store("Global.ini",
          "\xEF\xBB\xBF"
          "D:\"Line Send Delay\"=00000007\n");
    SessionConfig options(u"S", nullptr);
    EXPECT_EQ(SessionOptValue(options, u"Line Send Delay"), 5);
    EXPECT_EQ(SessionOptValue(options, u"Idle Timeout"), 300);
    EXPECT_EQ(SessionOptValue(options, u"Idle Check"), 0);
    EXPECT_EQ(SessionOptValue(options, u"Send Initial Carriage Return"), 1);
    // The monitor listens on the loopback address unless the user says otherwise.
    EXPECT_TRUE(options.Get(opt::MonitorListenAddress) == u"127.0.0.1:22");
    // Names without regard to case, the printer port's members too; the terminal settings'
    // names are the terminal settings' own.
    EXPECT_NE(options.Lookup(u"idle timeout"), nullptr);
    EXPECT_NE(options.Lookup(u"PRINTER BAUD RATE"), nullptr);
    // Lookup searches the session's own table only, while GetOption goes on to the terminal
    // settings and returns the very object that Option gives, not a copy.
    EXPECT_EQ(options.Lookup(u"Rows"), nullptr);
    EXPECT_EQ(options.GetOption(u"Rows"), &options.Option(opt::Rows));
}

TEST_F(SessionOptionsTest, MonitorPasswordIsWrittenSealedOnly) {
    auto options = LoadStored("S:\"Title Bar\"=t\n");
    options->Set(opt::MonitorPassword, u"monitor-secret");
    // Set has marked the password as modified, so a save without force is enough to write it.
    ASSERT_TRUE(SaveTo(*options.Get(), false));
    const std::string file = Stored("Sessions/S.ini");
    EXPECT_NE(file.find("S:\"Monitor Password\"=CAPI:"), std::string::npos) << file;
    EXPECT_EQ(file.find("monitor-secret"), std::string::npos);

    Store("Sessions/S.ini", file);
    YProfileStore store;
    YProfileKey key(store.GetRootKey(), u"Sessions\\S");
    // A second session built from the saved file must get the password back, which shows that the
    // sealed value can be opened again and is not just hidden.
    const SessionConfig reloaded(u"S", &key);
    EXPECT_TRUE(reloaded.Get(opt::MonitorPassword) == u"monitor-secret");
}

TEST_F(SessionOptionsTest, CopiesAreIndependent) {
    const auto options = LoadStored("S:\"Title Bar\"=first\n");
    // The copy needs members of its own: if it shared them with the source, setting its title
    // would change the first session too.
    SessionConfig copy(*options.Get());
    copy.Set(opt::TitleBar, u"second");
    EXPECT_TRUE(options->Get(opt::TitleBar) == u"first");
    EXPECT_EQ(copy.GetMemberCount(), SessionConfig::kMemberCount);
    // Name and index must lead to the same member within the copy. The index 5 is the position of
    // "Title Bar", so moving options in the table changes it.
    EXPECT_EQ(copy.Lookup(u"Title Bar"), copy.Lookup(5));
}

}  // namespace

namespace {

// Backslashes are doubled so that text and line breaks stay distinct. Stored undoubled, C:\rz
// would read back as "C:", a carriage return and "z".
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
        // Both directions are checked against written-out texts, since a round trip alone would
        // also pass if Escape and Unescape shared the same mistake.
        EXPECT_TRUE(YProfileControlText::Escape(test.text) == test.stored);
        EXPECT_TRUE(YProfileControlText::Unescape(test.stored) == test.text);
    }
    // A backslash before another character, or at the end, stays.
    EXPECT_TRUE(YProfileControlText::Unescape(u"\\x\\") == u"\\x\\");
}

}  // namespace
