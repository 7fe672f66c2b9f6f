// The options that hold secrets (the password, sealed and encoded strings) through their
// life cycle in a store: what they read, that every write is sealed, and that a secret
// that cannot be decoded, or a seal that fails, never loses the stored value.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "foundation/messages.h"
#include "linkdesk/values/encoded_string.h"
#include "linkdesk/values/profile_blowfish_string.h"
#include "linkdesk/values/profile_capi_string.h"
#include "linkdesk/values/tests/secret_test_support.h"
#include "linkdesk/values/tests/value_test_support.h"
#include "platform/registry/tests/registry_fixture.h"

namespace {

// Takes any text whole, as the settings parser does with a text that is not a list.
class WholeTextParser : public IParser {
public:
    // Returning false sends the caller on to treat the text as a single value.
    bool ReadList(YStringArray&, const YString&, IReportMessageParams*, int) override {
        return false;
    }
    // Leaves a code of its own in the report. The failed Parse in
    // PasswordOptionNeverTakesCiphertextForText expects a different code, so the option has to
    // replace this one.
    bool ReadValue(YString&, const YString&, IReportMessageParams* report, int) override {
        report->Reset(0xE1040040);
        return false;
    }
    bool ReadBool(bool&, const YString&, IReportMessageParams*) override { return false; }
};

// Each test plants or saves values through the inherited key, reads them back raw with Stored, and
// compares Writes() before and after to learn whether an option touched the store. Alice's key is
// in force unless a test brings in another user.
class StoredSecretsTest : public ValueKindTest {
protected:
    // Must come before alice, which is constructed from it.
    TempFolder keys;
    ProtectKeyOfUser alice{keys, "alice"};
    PrivateRegistry registry;
    YUnknownPointer<ScriptedRandomSource> random{new ScriptedRandomSource, true};

    // Reads the text straight from the key, past the option classes, so a test sees the stored
    // form and not the decoded secret. The result of GetString is dropped, so callers judge by the
    // text alone.
    YUnicodeString Stored(const char16_t* name) {
        YUnicodeString text;
        key.GetString(name, text);
        return text;
    }
    // Makes a value in the Blowfish form for a test to plant. The random source is set before
    // Encrypt is called, and it is the same one the options get, so these calls share its counter.
    YUnicodeString BlowfishForm(const char16_t* text) {
        YBlowfishString writer;
        writer.SetRandomSource(random.Get());
        return writer.Encrypt(text);
    }
    // Makes the key file unusable: sealing and unsealing then fail.
    void RefuseKeyFile() { ASSERT_EQ(chmod(alice.Path().c_str(), 0644), 0); }
};

TEST_F(StoredSecretsTest, CapiFormRoundTripsAndReportsItsFailures) {
    YProfileCapiString value;
    value.SetName(u"Firewall Password");
    // An empty secret has no sealed form: empty goes to empty in both directions, and the error
    // code stays 0.
    EXPECT_TRUE(value.Protect(u"").IsEmpty());
    EXPECT_TRUE(value.Unprotect(u"").IsEmpty());
    EXPECT_EQ(value.GetLastErrorParams().GetCode(), 0u);

    const YUnicodeString stored = value.Protect(u"pa\u00dfw\u00f6rd");
    ASSERT_TRUE(IsCapiForm(stored));
    // Skips the five characters of "CAPI:". What remains is two hexadecimal digits per byte, hence
    // the even length checked next.
    const YUnicodeString digits = stored.Mid(5);
    EXPECT_EQ(digits.GetLength() % 2, 0);
    YUnicodeString upper = digits;
    upper.MakeUpper();
    // Equality with an upper-case copy proves that no lower-case digit was written; reading
    // accepts either case, as the lower-case call below shows.
    EXPECT_EQ(digits, upper);
    EXPECT_TRUE(value.Unprotect(stored) == u"pa\u00dfw\u00f6rd");
    EXPECT_TRUE(value.Unprotect(stored).IsSecure());
    YUnicodeString lower = digits;
    lower.MakeLower();
    EXPECT_TRUE(value.Unprotect(lower) == u"pa\u00dfw\u00f6rd");  // no prefix, lower case

    // The first two cases fail as hexadecimal: three digits do not make whole bytes, and XY are
    // not digits. The other two are well-formed and fail only on unsealing. The third changes
    // digit 40, the high half of byte 20: "0" becomes "1" and anything else becomes "0", so the
    // text always differs from the sealed one. The last holds a single byte.
    const struct {
        YUnicodeString form;
        platform::DWORD code;
    } kFailures[] = {
        {YUnicodeString(u"CAPI:ABC"), YRK_E_PROTECTED_DATA_CORRUPT},
        {YUnicodeString(u"CAPI:") + digits.Left(10) + YUnicodeString(u"XY") + digits.Mid(12),
         YRK_E_PROTECTED_DATA_CORRUPT},
        {YUnicodeString(u"CAPI:") + digits.Left(40) +
             YUnicodeString(digits.GetAt(40) == u'0' ? u"1" : u"0") + digits.Mid(41),
         YRK_E_UNPROTECT_DATA_FAILED},
        {YUnicodeString(u"CAPI:00"), YRK_E_UNPROTECT_DATA_FAILED},
    };
    for (const auto& failure : kFailures) {
        SCOPED_TRACE(failure.code);
        EXPECT_TRUE(value.Unprotect(failure.form).IsEmpty());
        EXPECT_EQ(value.GetLastErrorParams().GetCode(), failure.code);
        ASSERT_GE(value.GetLastErrorParams().GetInsertCount(), 1);
        // The first insert is the name given by SetName, which lets the message say which option
        // failed.
        EXPECT_EQ(std::u16string(value.GetLastErrorParams().GetInserts()[0]), u"Firewall Password");
    }
    // The two-argument form tells a failure from an empty secret and leaves the text.
    YUnicodeString text(u"kept");
    EXPECT_FALSE(value.Unprotect(u"CAPI:ABC", text));
    EXPECT_TRUE(text == u"kept");
    EXPECT_TRUE(value.Unprotect(stored, text));
    EXPECT_TRUE(text == u"pa\u00dfw\u00f6rd");

    // Another user cannot unseal it.
    ProtectKeyOfUser bob(keys, "bob");
    // Sealing as bob first shows that his key works, so the failure that follows comes from the
    // key being a different one and not from its being unusable.
    ASSERT_FALSE(value.Protect(u"bob's").IsEmpty());
    EXPECT_TRUE(value.Unprotect(stored).IsEmpty());
    EXPECT_EQ(value.GetLastErrorParams().GetCode(), YRK_E_UNPROTECT_DATA_FAILED);
}

// Each secret option, written new: the stored value is sealed and reads back.
TEST_F(StoredSecretsTest, NewWritesOfEverySecretOptionAreSealed) {
    {
        YProfileBlowfishString monitor(random.Get(), kCipherBlowfish);
        monitor.Init(&key, u"Monitor Password", u"");
        monitor.SetText(u"monitor-pw");
        YProfileEncodedString firewall;
        firewall.Init(&key, u"Firewall Password", u"");
        firewall = YUnicodeString(u"firewall-pw");
        YProfileEncodedString script;
        script.Init(&key, u"Login Script V2", u"");
        script = YUnicodeString(u"0\x1flogin:\x1fscript-pw\x1f");
        YProfileCapiString capi;
        // This option is never assigned a value. The stored value is absent, so Init takes the
        // default, and the unforced Save below writes it.
        capi.Init(&key, u"Sealed", u"capi-pw");
        // Saving through the base pointer takes the virtual Save, the same call for every kind of
        // option.
        for (YProfileData* option :
             std::initializer_list<YProfileData*>{&monitor, &firewall, &script, &capi}) {
            EXPECT_TRUE(option->Save(&key, false));
            EXPECT_FALSE(option->IsModifiedFlag());
        }
        EXPECT_EQ(random->calls, 0);  // nothing goes through the Blowfish envelope
    }
    for (const char16_t* name :
         {u"Monitor Password", u"Firewall Password", u"Login Script V2", u"Sealed"}) {
        // The message shows only the length of the name, which is enough to tell the options
        // apart: 16, 17, 15 and 6 characters in list order.
        EXPECT_TRUE(IsCapiForm(Stored(name))) << std::u16string(name).size();
    }
    // New objects read the store again, so the checks do not depend on what the saved objects
    // still hold.
    YProfileBlowfishString monitor(random.Get(), kCipherBlowfish);
    monitor.Init(&key, u"Monitor Password", u"");
    EXPECT_TRUE(monitor.GetText() == u"monitor-pw");
    YProfileEncodedString firewall;
    firewall.Init(&key, u"Firewall Password", u"");
    EXPECT_TRUE(firewall.GetValue() == u"firewall-pw");
    EXPECT_TRUE(firewall.GetValue().IsSecure());
    YProfileCapiString capi;
    capi.Init(&key, u"Sealed", u"");
    EXPECT_TRUE(capi.GetValue() == u"capi-pw");
}

// Plants one value in the Blowfish form and one in the encoded form, then follows them through
// load, first save, second save and a change. The need to rewrite an old form is kept apart from
// the modified flag: the flag stays false after loading, yet the unforced Save writes.
TEST_F(StoredSecretsTest, OldFormsAreReadAndRewrittenSealedByTheNextSaveOnly) {
    const YUnicodeString blowfish = BlowfishForm(u"old-monitor");
    const YUnicodeString encoded = EncodeProfileString(u"old-firewall");
    ASSERT_TRUE(key.SetString(u"Monitor Password", blowfish));
    ASSERT_TRUE(key.SetString(u"Firewall Password", encoded));
    // Counted after the two planted values, so the differences below are writes made by the
    // options alone.
    const int writes = Writes();

    YProfileBlowfishString monitor(random.Get(), kCipherBlowfish);
    monitor.Init(&key, u"Monitor Password", u"default");
    EXPECT_TRUE(monitor.GetText() == u"old-monitor");
    EXPECT_FALSE(monitor.IsModifiedFlag());
    ScopedVariant out;
    // Get hands out the text as stored, still encrypted, whereas GetText gives the decoded
    // password. Code that needs the password must not take it from Get.
    ASSERT_TRUE(monitor.Get(out.v, nullptr));
    EXPECT_EQ(std::u16string(out.v.bstrVal), std::u16string(blowfish));  // the stored form

    YProfileEncodedString firewall;
    firewall.Init(&key, u"Firewall Password", u"default");
    EXPECT_TRUE(firewall.GetValue() == u"old-firewall");
    EXPECT_FALSE(firewall.IsModifiedFlag());
    EXPECT_EQ(Writes(), writes) << "reading never writes";

    // The next save seals both, unchanged; the one after that writes nothing.
    EXPECT_TRUE(monitor.Save(&key, false));
    EXPECT_TRUE(firewall.Save(&key, false));
    // One write for each option, although neither was marked as modified.
    EXPECT_EQ(Writes(), writes + 2);
    EXPECT_TRUE(IsCapiForm(Stored(u"Monitor Password")));
    EXPECT_TRUE(IsCapiForm(Stored(u"Firewall Password")));
    EXPECT_TRUE(monitor.Save(&key, false));
    EXPECT_TRUE(firewall.Save(&key, false));
    // The first save also ends the need to rewrite. Without that, every later save would seal and
    // write again.
    EXPECT_EQ(Writes(), writes + 2);
    // Decoding through a new object shows that resealing kept the secret itself unchanged.
    YProfileBlowfishString reread(random.Get(), kCipherBlowfish);
    reread.Init(&key, u"Monitor Password", u"");
    EXPECT_TRUE(reread.GetText() == u"old-monitor");

    // A change is written sealed.
    firewall = YUnicodeString(u"changed");
    EXPECT_TRUE(firewall.Save(&key, false));
    EXPECT_TRUE(IsCapiForm(Stored(u"Firewall Password")));
}

// With no stored value the two kinds differ: the password option counts its default as unmodified,
// while the encoded string counts it as modified. An unforced Save therefore leaves the first
// absent and writes the second.
TEST_F(StoredSecretsTest, AbsentValuesFollowEachKindsRule) {
    // The password option: default taken, not written unless forced.
    YProfileBlowfishString monitor(random.Get(), kCipherBlowfish);
    monitor.Init(&key, u"Monitor Password", u"");
    EXPECT_FALSE(monitor.IsModifiedFlag());
    ScopedVariant out;
    ASSERT_TRUE(monitor.Get(out.v, nullptr));
    EXPECT_EQ(std::u16string(out.v.bstrVal), u"");
    // Having nothing to write counts as success, so true does not mean that the store was touched.
    EXPECT_TRUE(monitor.Save(&key, false));
    EXPECT_EQ(Writes(), 0);
    EXPECT_TRUE(monitor.Save(&key, true));
    EXPECT_EQ(Writes(), 1);
    // The empty text carries no CAPI: prefix, in line with Protect, which returns empty for empty.
    EXPECT_EQ(Stored(u"Monitor Password"), u"");  // an empty password is stored empty

    // The encoded string: default taken and written by the next Save.
    YProfileEncodedString script;
    script.Init(&key, u"Login Script V2", u"");
    EXPECT_TRUE(script.IsModifiedFlag());
    EXPECT_TRUE(script.Save(&key, false));
    // The total is two: the forced save of the password option and this one.
    EXPECT_EQ(Writes(), 2);
}

// A stored secret that cannot be decoded here leaves the option empty, and saving it, even
// forced, keeps the stored value.
TEST_F(StoredSecretsTest, UndecodableSecretsAreNeverOverwrittenByEmptyValues) {
    YProfileCapiString sealer;
    // Bob exists only inside the lambda, and just the sealed text leaves it. The cases below need
    // his key to be out of force, as they expect this text not to open.
    const YUnicodeString sealedForBob = [&] {
        ProtectKeyOfUser bob(keys, "bob");
        return sealer.Protect(u"bob's secret");
    }();
    ASSERT_FALSE(sealedForBob.IsEmpty());
    // Cuts the Blowfish form to its first 31 characters, so the value still starts like a real one
    // but is incomplete.
    const YUnicodeString damagedBlowfish = BlowfishForm(u"x").Left(31);
    // Every option kind meets a seal made with another user's key; the password and encoded
    // options also meet a damaged text of their older form. The names repeat, since each case
    // stores its own text before loading.
    const struct {
        const char16_t* name;
        YUnicodeString stored;
    } kUndecodable[] = {
        {u"Monitor Password", sealedForBob},
        {u"Monitor Password", damagedBlowfish},
        {u"Firewall Password", sealedForBob},
        {u"Firewall Password", YUnicodeString(u"0102030405zz")},
        {u"Sealed", sealedForBob},
    };
    for (const auto& c : kUndecodable) {
        SCOPED_TRACE(testing::Message() << std::u16string(c.stored).size());
        ASSERT_TRUE(key.SetString(c.name, c.stored));
        // All three options are declared outside the branches so that the pointer to the chosen
        // one is still valid at the Save below. Only the option matching the name is initialized.
        YProfileBlowfishString monitor(random.Get(), kCipherBlowfish);
        YProfileEncodedString encoded;
        YProfileCapiString capi;
        YProfileData* option = nullptr;
        if (std::u16string(c.name) == u"Monitor Password") {
            // The default is deliberately not empty: it must not stand in for a value that exists
            // but cannot be decoded. Defaults are for absent values.
            monitor.Init(&key, c.name, u"default");
            EXPECT_TRUE(monitor.GetText().IsEmpty());
            EXPECT_TRUE(monitor.IsUndecodable());
            option = &monitor;
        } else if (std::u16string(c.name) == u"Firewall Password") {
            encoded.Init(&key, c.name, u"default");
            EXPECT_TRUE(encoded.GetValue().IsEmpty());
            EXPECT_TRUE(encoded.IsUndecodable());
            option = &encoded;
        } else {
            capi.Init(&key, c.name, u"default");
            EXPECT_TRUE(capi.GetValue().IsEmpty());
            EXPECT_TRUE(capi.IsUndecodable());
            option = &capi;
        }
        EXPECT_FALSE(option->IsModifiedFlag());
        // Save reports success although it keeps the old text, so callers cannot learn from its
        // result that the secret was unreadable; IsUndecodable tells them.
        EXPECT_TRUE(option->Save(&key, true));
        EXPECT_EQ(Stored(c.name), c.stored);
    }
}

TEST_F(StoredSecretsTest, AFailedSealWritesNothingAndStaysModified) {
    // Planted in the encoded form, so the check after the failed saves can decode it without any
    // key.
    ASSERT_TRUE(key.SetString(u"Firewall Password", EncodeProfileString(u"kept")));
    YProfileEncodedString firewall;
    firewall.Init(&key, u"Firewall Password", u"");
    YProfileBlowfishString monitor(random.Get(), kCipherBlowfish);
    monitor.Init(&key, u"Monitor Password", u"");
    YProfileCapiString capi;
    capi.Init(&key, u"Sealed", u"");
    // A first seal makes the key file; then it is made unusable.
    ASSERT_FALSE(capi.Protect(u"x").IsEmpty());
    RefuseKeyFile();
    // Assigning works while the key is unusable, because sealing happens in Save and not when the
    // value is set.
    firewall = YUnicodeString(u"new firewall");
    monitor.SetText(u"new monitor");
    capi = YUnicodeString(u"new capi");
    const int writes = Writes();
    EXPECT_FALSE(firewall.Save(&key, false));
    EXPECT_FALSE(monitor.Save(&key, false));
    EXPECT_FALSE(capi.Save(&key, false));
    EXPECT_EQ(capi.GetLastErrorParams().GetCode(), YRK_E_PROTECT_DATA_FAILED);
    EXPECT_EQ(Writes(), writes);
    // The flag must survive a failed Save. It is what makes the later unforced saves write without
    // the values being set again.
    EXPECT_TRUE(firewall.IsModifiedFlag() && monitor.IsModifiedFlag() && capi.IsModifiedFlag());
    EXPECT_TRUE(DecodeProfileString(Stored(u"Firewall Password")) == u"kept");

    // Once the key is usable again, the next Save writes.
    ASSERT_EQ(chmod(alice.Path().c_str(), 0600), 0);
    EXPECT_TRUE(firewall.Save(&key, false));
    EXPECT_TRUE(monitor.Save(&key, false));
    EXPECT_TRUE(capi.Save(&key, false));
    EXPECT_TRUE(IsCapiForm(Stored(u"Monitor Password")));
}

TEST_F(StoredSecretsTest, PasswordOptionNeverTakesCiphertextForText) {
    const YUnicodeString stored = BlowfishForm(u"pw");
    ASSERT_TRUE(key.SetString(u"Monitor Password", stored));

    // The one-argument Init decodes, as the named one does.
    YProfileBlowfishString monitor(random.Get(), kCipherBlowfish);
    // The one-argument Init is given no name, so the name has to be set before it is called.
    monitor.SetName(u"Monitor Password");
    ASSERT_TRUE(monitor.Init(&key));
    EXPECT_TRUE(monitor.GetText() == u"pw");

    // Parse decodes what it reads.
    WholeTextParser parser;
    YReportMessageParams report;
    YProfileBlowfishString parsed(random.Get(), kCipherBlowfish);
    parsed.SetName(u"Monitor Password");
    // The parser refuses both a list and a value, so the option takes the whole text and then
    // decodes it. Parse still returns true.
    EXPECT_TRUE(parsed.Parse(YString(stored), &parser, &report));
    EXPECT_TRUE(parsed.GetText() == u"pw");
    EXPECT_FALSE(parsed.Parse(YString("u00"), &parser, &report));
    // The code is the option's own and not the 0xE1040040 that the parser puts in the report.
    EXPECT_EQ(report.GetCode(), YRK_E_PROTECTED_DATA_CORRUPT);

    // Set is refused rather than ignored.
    ScopedText in(u"u0011");
    EXPECT_FALSE(monitor.Set(in.v, &report));
    // The report still held the code of the failed Parse, so a different one here shows that Set
    // wrote it.
    EXPECT_EQ(report.GetCode(), 0xE104006Au);
    // The refused Set leaves the password loaded by Init in place.
    EXPECT_TRUE(monitor.GetText() == u"pw");
}

}  // namespace
