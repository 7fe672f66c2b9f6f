// Logon expect/send lists: the stored text form, and the older stored list that a session
// converts once and never writes or loses.
#include <gtest/gtest.h>

#include <string>

#include "foundation/basic_buffer.h"
#include "linkdesk/config/expect_send.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/tests/global_config_test_support.h"
#include "linkdesk/values/encoded_string.h"
#include "linkdesk/values/profile_dword.h"
#include "platform/text.h"
#include "profile/profile_store.h"

namespace {

std::string SessionLogonUtf8(const YUnicodeString& text) {
    return platform::FromUtf16(ToU16View(text), platform::CP_UTF8);
}

// The list as "hide|expect|send;" per item.
std::string SessionLogonText(const ExpectSendList& items) {
    // Nothing is escaped here, so texts compared in this form must not hold "|" or ";" themselves.
    // An item with two empty texts still shows, as "1||;".
    std::string text;
    for (const ExpectSendItem& item : items) {
        text += (item.hide ? "1|" : "0|") + SessionLogonUtf8(item.expect) + "|" +
                SessionLogonUtf8(item.send) + ";";
    }
    return text;
}

// The stored value of an older list with the flag byte and ANSI pairs: the record in the
// encoded form, itself stored encoded.
std::string SessionLogonOlderValue(unsigned char flags, const std::string& pairs) {
    // The flag byte may be 0 and the pairs hold NULs, so the record carries its length in a
    // std::string and is handed on with data() and size().
    std::string record(1, static_cast<char>(flags));
    record += pairs;
    YUnknownPointer<YBasicBuffer> bytes(
        new YBasicBuffer(record.data(), static_cast<platform::DWORD>(record.size()), false), true);
    // Of the two layers, this inner text is what MigrateSimpleScriptToV2 takes; the outer one is
    // the form the session file holds.
    const YUnicodeString recordText = EncodeXorBytes(bytes.Get());
    return SessionLogonUtf8(EncodeProfileString(recordText));
}

// An item is three fields, each closed by the separator \x1F. A last item that lacks a field, or
// just its closing separator, is dropped whole. The flag "x" hides as "1" does.
TEST(SessionLogonForm, StoredTextReadsCompleteTriplesOnly) {
    // The literals are split after \x1F because a hex escape takes in the hex digits that follow:
    // "\x1Fa" would be a single character, 0x1FA.
    struct Case {
        const char16_t* stored;
        const char* expected;
    } cases[] = {
        {u"", ""},
        {u"1\x1F"
         u"login:\x1F"
         u"me\x1F",
         "1|login:|me;"},
        {u"0\x1F"
         u"a\x1F"
         u"b\x1F"
         u"1\x1F"
         u"c\x1F"
         u"d\x1F",
         "0|a|b;1|c|d;"},
        {u"0\x1F"
         u"a\x1F"
         u"b\x1F"
         u"1\x1F"
         u"c\x1F"
         u"d",
         "0|a|b;"},
        {u"0\x1F"
         u"a\x1F"
         u"b\x1F"
         u"1\x1F",
         "0|a|b;"},
        {u"x\x1F\x1F\x1F", "1||;"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.expected);
        ExpectSendList items;
        ParseExpectSendScriptV2(test.stored, items);
        EXPECT_EQ(SessionLogonText(items), test.expected);
    }
}

// Building drops separators found inside a text. Left in, the first item would spread over five
// fields and the eight fields would regroup as (1, user, name:), (pass, word, 0) and an incomplete
// rest, so part of a password would be taken for a flag.
TEST(SessionLogonForm, SeparatorsInTextsCannotSplitTheList) {
    ExpectSendList items{{true,
                          u"user\x1F"
                          u"name:",
                          u"pass\x1F"
                          u"word"},
                         {false, u"$", u"ls"}};
    const YUnicodeString stored = BuildExpectSendScriptV2(items);
    // The joined text holds what is sent, passwords included, in readable form, so the string
    // carrying it must be marked secure.
    EXPECT_TRUE(stored.IsSecure());
    ExpectSendList read;
    ParseExpectSendScriptV2(stored, read);
    EXPECT_EQ(SessionLogonText(read), "1|username:|password;0|$|ls;");
}

TEST(SessionLogonForm, OlderListFlagsBecomeHideFlagsAndInitialReturn) {
    // Bits 7, 6, 5, 4, 3, 1, 0 hide pairs 1-7; bit 2 sends the initial carriage return.
    const std::string pairs = std::string(
        "a\0"
        "1\0"
        "b\0"
        "2\0"
        "\0\0"
        "c\0"
        "3\0",
        14);
    // 0x84 is bits 7 and 2: pair 1 hidden, return sent. 0x60 is bits 6 and 5: pairs 2 and 3. The
    // empty third pair is left out unless its flag is set, yet it keeps its position, so 0x10 (bit
    // 4) hides c, the fourth pair.
    struct Case {
        unsigned char flags;
        const char* expected;
        bool sendReturn;
    } cases[] = {
        {0x00, "0|a|1;0|b|2;0|c|3;", false},
        {0x84, "1|a|1;0|b|2;0|c|3;", true},
        {0x60, "0|a|1;1|b|2;1||;0|c|3;", false},
        {0x10, "0|a|1;0|b|2;1|c|3;", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.expected);
        std::string record(1, static_cast<char>(test.flags));
        record += pairs;
        YUnknownPointer<YBasicBuffer> bytes(
            new YBasicBuffer(record.data(), static_cast<platform::DWORD>(record.size()), false),
            true);
        YUnicodeString text;
        // Starts as the opposite of the expected value, so the check below passes only if the
        // migration really sets it.
        bool sendReturn = !test.sendReturn;
        ASSERT_TRUE(MigrateSimpleScriptToV2(EncodeXorBytes(bytes.Get()), text, sendReturn));
        ExpectSendList items;
        ParseExpectSendScriptV2(text, items);
        EXPECT_EQ(SessionLogonText(items), test.expected);
        EXPECT_EQ(sendReturn, test.sendReturn);
    }
    YUnicodeString text = u"kept";
    bool sendReturn = true;
    // Text that cannot be decoded makes the migration return false and leave the caller's text as
    // it was.
    EXPECT_FALSE(MigrateSimpleScriptToV2(u"not digits", text, sendReturn));
    EXPECT_TRUE(text == u"kept");
}

class SessionLogonTest : public ConfigFolderTest {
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

    // The store and key end with this call while the session lives on, so the tests see what the
    // constructor read. A second Load builds a new session from the file as it is then.
    YUnknownPointer<SessionConfig> Load() {
        YProfileStore store;
        YProfileKey key(store.GetRootKey(), u"Sessions\\S");
        return YUnknownPointer<SessionConfig>(new SessionConfig(u"S", &key), true);
    }
    // Saves the session's members without its own save, which would also seal the older
    // list (legacy_secrets_test.cpp).
    void Save(SessionConfig& config, bool force = false) {
        YProfileStore store;
        YProfileKey key(store.GetRootKey(), u"Sessions\\S");
        for (int i = 0; i < config.GetMemberCount(); ++i) {
            // Without force a member that counts as unchanged leaves the file alone; the tests
            // below depend on that difference.
            config.Lookup(i)->Save(&key, force);
        }
    }
    static std::string List(const SessionConfig& config) {
        ExpectSendList items;
        config.GetExpectSendScript(items);
        return SessionLogonText(items);
    }
};

// The length 23 is needed because the pairs hold NULs: 7 + 3 for the first pair, 10 + 3 for the
// second. Flag 0x40 is bit 6, so the second pair is the hidden one.
TEST_F(SessionLogonTest, OlderListConvertsAndBothAreStoredAfterAForcedSave) {
    const std::string older =
        "S:\"Login Script\"=" +
        SessionLogonOlderValue(0x40, std::string("login:\0me\0Password:\0pw\0", 23));
    Store("Sessions/S.ini", "\xEF\xBB\xBF" + older + "\r\n");
    auto options = Load();
    EXPECT_EQ(List(*options.Get()), "0|login:|me;1|Password:|pw;");
    // Bit 2 is clear in 0x40, so the conversion also turns off the initial return, which is on by
    // default.
    EXPECT_FALSE(options->Get(opt::SendInitialCarriageReturn));
    EXPECT_EQ(Stored("Sessions/S.ini"), "\xEF\xBB\xBF" + older + "\r\n") << "loading never writes";

    // The conversion is no change: an unforced save leaves the file as it was, so that it
    // never replaces a list another instance stored meanwhile; a forced save stores both.
    Save(*options.Get());
    EXPECT_EQ(Stored("Sessions/S.ini"), "\xEF\xBB\xBF" + older + "\r\n");
    Save(*options.Get(), true);
    const std::string file = Stored("Sessions/S.ini");
    EXPECT_NE(file.find(older), std::string::npos) << "the older list is kept as it was";
    EXPECT_NE(file.find("S:\"Login Script V2\"=CAPI:"), std::string::npos) << file;
    EXPECT_EQ(file.find("Password:"), std::string::npos);
    // Both lists are in the file now, and a new session must still give the same items, neither
    // doubled nor lost.
    EXPECT_EQ(List(*Load().Get()), "0|login:|me;1|Password:|pw;");
}

TEST_F(SessionLogonTest, StoredListWinsOverTheOlderOne) {
    Store("Sessions/S.ini",
          "\xEF\xBB\xBF"
          "S:\"Login Script\"=" +
              SessionLogonOlderValue(0x00, std::string("old\0x\0", 6)) +
              "\nS:\"Login Script V2\"=" +
              SessionLogonUtf8(EncodeProfileString(u"1\x1F"
                                                   u"new\x1F"
                                                   u"y\x1F")) +
              "\n");
    const auto options = Load();
    EXPECT_EQ(List(*options.Get()), "1|new|y;");
    // The older record's flag byte is 0x00, which would turn the initial return off if it were
    // converted. The default still standing shows that the older list was not applied at all.
    EXPECT_TRUE(options->Get(opt::SendInitialCarriageReturn));
}

TEST_F(SessionLogonTest, OlderListSealedElsewhereLoadsEmptyAndIsNeverReplaced) {
    const std::string stored = "S:\"Login Script\"=CAPI:0102030405060708090A0B0C0D0E0F10";
    Store("Sessions/S.ini", "\xEF\xBB\xBF" + stored + "\r\n");
    auto options = Load();
    // The list is empty here just as in a session without one; this flag is what tells the two
    // apart.
    EXPECT_TRUE(options->LogonListUndecodable());
    EXPECT_EQ(List(*options.Get()), "");
    Save(*options.Get());
    const std::string file = Stored("Sessions/S.ini");
    EXPECT_NE(file.find(stored), std::string::npos);
    EXPECT_EQ(file.find("Login Script V2"), std::string::npos)
        << "an empty list must not stand in for one that could not be read";
}

}  // namespace
