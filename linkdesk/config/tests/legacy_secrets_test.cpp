// Secrets stored in a form anyone with the program can decode (the Blowfish form under the
// built-in keys, the encoded form) are read as they are and rewritten sealed by the next
// save of their key, whatever that save was for.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/basic_buffer.h"
#include "linkdesk/config/expect_send.h"
#include "linkdesk/config/firewall_config_store.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/config/tests/firewall_test_support.h"
#include "linkdesk/values/blowfish_string.h"
#include "linkdesk/values/encoded_string.h"
#include "linkdesk/values/profile_blowfish_string.h"
#include "linkdesk/values/profile_capi_string.h"
#include "linkdesk/values/text_states.h"
#include "platform/text.h"

namespace {

// Builds stored files whose secrets are in older forms, loads them through the model, saves them
// and inspects the raw text on disk. The file is compared before and after loading, then each
// secret is checked for the sealed prefix and decoded again to prove that its content survived.
// Sessions are saved after an unrelated change, firewalls after none at all.
std::string LegacyUtf8(const YUnicodeString& text) {
    return platform::FromUtf16(ToU16View(text), platform::CP_UTF8);
}

// The value's text in a stored file, or "?" when the file has no such line.
std::string LegacyStoredValue(const std::string& file, const std::string& name) {
    // The quotes and equals sign are part of the search, so "Login Script" does not match the line
    // of "Login Script V2".
    const std::string prefix = "S:\"" + name + "\"=";
    const std::size_t start = file.find(prefix);
    if (start == std::string::npos) {
        // This cannot begin with "CAPI:", so a line lost by the save fails the prefix checks
        // instead of passing unnoticed.
        return "?";
    }
    const std::size_t from = start + prefix.size();
    return file.substr(from, file.find("\r\n", from) - from);
}

class LegacySecretsTest : public FirewallFolderTest {
protected:
    // The folder must exist before a test stores a session file in it.
    void SetUp() override {
        FirewallFolderTest::SetUp();
        std::filesystem::create_directories(Native("config/Sessions"));
    }

    // The password in the Blowfish form under the built-in keys.
    static std::string BlowfishForm(const char16_t* text) {
        // Declared before the cipher that uses it, so it is destroyed after the cipher.
        YUnknownPointer<ScriptedRandomSource> random(new ScriptedRandomSource, true);
        YBlowfishString cipher;
        cipher.SetRandomSource(random.Get());
        return LegacyUtf8(cipher.Encrypt(text));
    }
    // The older logon list: its record in the encoded form, itself stored encoded.
    static std::string OlderListForm(const std::string& pairs) {
        // The record starts with a zero byte and has more zeros between its fields, so its length
        // is passed on explicitly; treating it as a C string would cut it to nothing.
        const std::string record = std::string(1, '\0') + pairs;
        YUnknownPointer<YBasicBuffer> bytes(
            new YBasicBuffer(record.data(), static_cast<platform::DWORD>(record.size()), false),
            true);
        // The order matters to the reader of this form: the bytes are XOR-encoded first, and the
        // resulting text is then encoded as a profile string.
        return LegacyUtf8(EncodeProfileString(EncodeXorBytes(bytes.Get())));
    }
};

}  // namespace

TEST_F(LegacySecretsTest, ASessionSavedForAnotherChangeSealsEveryLegacySecret) {
    // Each field ends with the character 0x1F. The hex escape stops only at a character that is
    // not a hex digit, so a field starting with a to f would need the literal split.
    const std::string listText = "1\x1Fname:\x1Fsecret\x1F";
    // The three secrets cover both legacy forms and the older list. That list needs its length of
    // 11 (4 + 1 + 5 + 1) because of the zeros inside it. The leading three bytes are the UTF-8
    // byte order mark.
    const std::string file =
        "\xEF\xBB\xBF"
        "D:\"Is Session\"=00000001\r\n"
        "S:\"Monitor Password\"=" +
        BlowfishForm(u"monitor") + "\r\nS:\"Login Script V2\"=" +
        LegacyUtf8(EncodeProfileString(platform::ToUtf16(listText, platform::CP_UTF8).c_str())) +
        "\r\nS:\"Login Script\"=" + OlderListForm(std::string("old:\0older\0", 11)) + "\r\n";
    Store("Sessions/S.ini", file);

    YUnknownPointer<ISessionConfig> session(SessionDatabase().Lookup(u"S"), true);
    ASSERT_TRUE(session.IsValid());
    EXPECT_EQ(Stored("Sessions/S.ini"), file) << "reading never writes";

    auto* config = dynamic_cast<SessionConfig*>(session.Get());
    // Only the title is changed, so any secret that comes out sealed was rewritten by the save and
    // not because it was set.
    dynamic_cast<YProfileString*>(config->GetOption(u"Title Bar"))->SetValue(u"unrelated");
    ASSERT_TRUE(SessionDatabase().Save(session.Get(), false));
    const std::string saved = Stored("Sessions/S.ini");
    for (const char* name : {"Monitor Password", "Login Script V2", "Login Script"}) {
        EXPECT_EQ(LegacyStoredValue(saved, name).rfind("CAPI:", 0), 0u) << name << "\n" << saved;
    }

    // The sealed forms read back as the same secrets.
    YUnknownPointer<ISessionConfig> again(SessionDatabase().Lookup(u"S"), true);
    auto* reread = dynamic_cast<SessionConfig*>(again.Get());
    EXPECT_TRUE(
        dynamic_cast<YProfileBlowfishString*>(reread->GetOption(u"Monitor Password"))->GetText() ==
        u"monitor");
    EXPECT_EQ(LegacyUtf8(dynamic_cast<YProfileEncodedString*>(reread->GetOption(u"Login Script V2"))
                             ->GetValue()),
              listText);
    // The older list is checked below the session object: its raw text is taken from the profile
    // key, unsealed, and then split into pairs.
    YUnicodeString older;
    {
        YProfileStore store;
        YProfileKey key(store.GetRootKey(), u"Sessions\\S");
        YUnicodeString stored;
        ASSERT_TRUE(key.GetString(u"Login Script", stored));
        YProfileCapiString sealer;
        ASSERT_TRUE(sealer.Unprotect(stored, older));
    }
    int flags = -1;
    YStringArray expects;
    YStringArray sends;
    DecodeSimpleScript(older, &flags, &expects, &sends);
    // One pair is expected, "old:" with "older"; the assertion protects the indexing below it.
    ASSERT_EQ(expects.GetSize(), 1);
    EXPECT_TRUE(expects[0] == u"old:");
    EXPECT_TRUE(sends[0] == u"older");
}

TEST_F(LegacySecretsTest, AFirewallSavedWithoutChangesSealsItsEncodedPassword) {
    // The password is stored in the encoded form alone, without the XOR step used for the older
    // logon list.
    const std::string file =
        "\xEF\xBB\xBFS:\"Firewall Type\"=HTTP_BASICAUTH\r\n"
        "S:\"Firewall Password\"=" +
        LegacyUtf8(EncodeProfileString(u"proxy pass")) + "\r\n";
    StoreFirewall("Office", file);
    YUnknownPointer<FirewallConfig> config(LoadFirewallConfig(YUnicodeString(u"Office")), true);
    ASSERT_TRUE(config.IsValid());
    EXPECT_EQ(StoredFirewall("Office"), file) << "reading never writes";

    // Nothing was changed since loading, so this save must rewrite the password merely because of
    // the form it was stored in.
    ASSERT_TRUE(SaveFirewallConfig(*config.Get(), false));
    EXPECT_EQ(LegacyStoredValue(StoredFirewall("Office"), "Firewall Password").rfind("CAPI:", 0),
              0u)
        << StoredFirewall("Office");
    // Loaded anew from the sealed file, so the password compared below comes from the new form and
    // not from the first object.
    YUnknownPointer<FirewallConfig> again(LoadFirewallConfig(YUnicodeString(u"Office")), true);
    YUnicodeStringI password;
    ASSERT_TRUE(again->GetFirewallPassword(&password));
    EXPECT_TRUE(YUnicodeString(password.GetString()) == u"proxy pass");

    // Sealed once, a save without changes leaves it as it is.
    const std::string sealed = StoredFirewall("Office");
    ASSERT_TRUE(SaveFirewallConfig(*again.Get(), false));
    EXPECT_EQ(StoredFirewall("Office"), sealed);
}
