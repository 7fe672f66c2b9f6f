// The stored-password form: its lengths, round trips under every cipher type, the forms it
// still reads, and the damaged forms it refuses instead of decoding to garbage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "linkdesk/values/blowfish_ciphers.h"
#include "linkdesk/values/blowfish_envelope.h"
#include "linkdesk/values/blowfish_string.h"
#include "linkdesk/values/tests/secret_test_support.h"
#include "platform/registry/tests/registry_fixture.h"

namespace {

// Checks the stored form of a password from sealing to reading back: text goes through an inner
// and an outer cipher with random bytes added and is written as "u" and hexadecimal digits. The
// fixture supplies a private registry for the keys and a scripted random source whose calls can be
// counted or made to fail. Writer gives a value able to encrypt, DecryptAs reads with a chosen
// cipher type, and LegacyForm builds forms that YBlowfishString reads but will not write. Damaged
// forms and changed keys must not give the password back.
class BlowfishStringTest : public ::testing::Test {
protected:
    PrivateRegistry registry;  // the keys are read from a registry of the test's own
    YUnknownPointer<ScriptedRandomSource> random{new ScriptedRandomSource, true};

    // Encrypt gives an empty form when no random source is set, so the tests that seal text start
    // from here.
    YBlowfishString Writer() {
        YBlowfishString value;
        value.SetRandomSource(random.Get());
        return value;
    }
    // A new reader for each call keeps writer state out of the result. The decoded flag tells a
    // damaged form from an empty password, since both give empty text.
    static YUnicodeString DecryptAs(int type, const YUnicodeString& stored,
                                    bool* decoded = nullptr) {
        YBlowfishString reader;
        reader.SetCipherType(type);
        return reader.Decrypt(stored, decoded);
    }
    // The form the deprecated types wrote, made with their own classes.
    template <class Cipher>
    YUnicodeString LegacyForm(Cipher inner, Cipher outer, const YUnicodeString& text) {
        StoredPasswordKeys keys;
        GetStoredPasswordKeys(keys);
        WipedBytes sealed;
        EXPECT_TRUE(blowfish_envelope::Seal(inner, outer, keys, *random.Get(), text, sealed));
        return HexText(u"u", sealed.data(), sealed.size(), false);
    }
};

TEST_F(BlowfishStringTest, LengthsFollowTheTextAndRoundTrip) {
    // A length is 1 for the "u" plus two digits a byte: 33, 49 and 65 stand for 16, 24 and 32
    // bytes. The steps are whole 8-byte blocks, so texts of similar length share one form length.
    const struct {
        const char16_t* text;
        int length;
    } kLengths[] = {{u"", 33},     {u"x", 33},       {u"abc", 49},
                    {u"abcd", 49}, {u"seven c", 65}, {u"\u00e9\u4e2d\u0416 p\u00e4ss", 65}};
    for (const auto& entry : kLengths) {
        SCOPED_TRACE(testing::Message() << "length " << entry.length);
        const YUnicodeString stored = Writer().Encrypt(entry.text);
        ASSERT_EQ(stored.GetLength(), entry.length);
        EXPECT_EQ(stored.GetAt(0), u'u');
        EXPECT_EQ(stored.Mid(1).Find(u"A"), -1);  // lower-case digits
        bool decoded = false;
        const YUnicodeString text = DecryptAs(kCipherBlowfish, stored, &decoded);
        EXPECT_TRUE(decoded);
        EXPECT_TRUE(text == entry.text);
        EXPECT_TRUE(text.IsSecure());
    }
}

TEST_F(BlowfishStringTest, FreshRandomBytesEachTimeDrawnPadFrontBack) {
    const YUnicodeString first = Writer().Encrypt(u"abc");
    // One seal draws three times, in the order given in the test's name; the failing-source test
    // below relies on that count.
    EXPECT_EQ(random->calls, 3);
    const YUnicodeString second = Writer().Encrypt(u"abc");
    EXPECT_NE(first, second);
    EXPECT_TRUE(DecryptAs(kCipherBlowfish, first) == u"abc");
    EXPECT_TRUE(DecryptAs(kCipherBlowfish, second) == u"abc");

    // Upper-case digits read alike; the stored form is recorded.
    YUnicodeString upper = first;
    upper.MakeUpper();
    // MakeUpper raised the prefix too, and "U" is not accepted as one, so it is put back.
    upper[0] = u'u';
    YBlowfishString reader;
    EXPECT_TRUE(reader.Decrypt(upper) == u"abc");
    EXPECT_EQ(reader.GetStoredForm(), upper);
}

// Fails each of the three draws in turn: a single failed draw must leave the form empty, and so
// must having no source.
TEST_F(BlowfishStringTest, AFailingRandomSourceSealsNothing) {
    for (int failAt = 1; failAt <= 3; ++failAt) {
        SCOPED_TRACE(failAt);
        // Restarted so that failAt counts the draws of this one seal.
        random->calls = 0;
        random->failAt = failAt;
        EXPECT_TRUE(Writer().Encrypt(u"secret").IsEmpty());
    }
    YBlowfishString noSource;
    EXPECT_TRUE(noSource.Encrypt(u"secret").IsEmpty());
}

TEST_F(BlowfishStringTest, DeprecatedTypesAreReadButNeverWritten) {
    const YUnicodeString type1 =
        LegacyForm(YDeprecatedCipherBlowfishSSH1(), YDeprecatedCipherBlowfishSSH1(), u"old one");
    const YUnicodeString type2 =
        LegacyForm(YDeprecatedCipherBlowfish(16), YDeprecatedCipherBlowfish(16), u"old two");
    EXPECT_TRUE(DecryptAs(kCipherBlowfishSsh1, type1) == u"old one");
    EXPECT_TRUE(DecryptAs(kCipherBlowfishDeprecated, type2) == u"old two");
    // Read under another type, a form never yields its text.
    EXPECT_FALSE(DecryptAs(kCipherBlowfish, type2) == u"old two");
    EXPECT_FALSE(DecryptAs(kCipherBlowfishDeprecated, Writer().Encrypt(u"new")) == u"new");

    // The two deprecated types are for reading only, and 3 and -1 name no cipher; under each of
    // them Encrypt must give an empty form.
    for (int type : {kCipherBlowfishSsh1, kCipherBlowfishDeprecated, 3, -1}) {
        YBlowfishString writer = Writer();
        writer.SetCipherType(type);
        EXPECT_TRUE(writer.Encrypt(u"x").IsEmpty()) << type;
    }
    // Starts as true so that the check below sees Decrypt clear it.
    bool decoded = true;
    EXPECT_TRUE(DecryptAs(3, type2, &decoded).IsEmpty());
    EXPECT_FALSE(decoded);
}

TEST_F(BlowfishStringTest, ReadsTheOlderNarrowForm) {
    // The narrow form: ANSI bytes and a zero byte, padded to whole blocks, no "u".
    StoredPasswordKeys keys;
    GetStoredPasswordKeys(keys);
    std::vector<platform::BYTE> clear = {'p', 0xE9, 'x', 0, 1, 2, 3, 4};
    YCipherBlowfish inner;
    YCipherBlowfish outer;
    inner.SetEncryptKey(blowfish_envelope::kZeroIv, keys.inner.data());
    outer.SetEncryptKey(blowfish_envelope::kZeroIv, keys.outer.data());
    // The inner block sits between four filler bytes on each side: 4 + 8 + 4 = 16, two whole
    // blocks for the outer cipher. The reader has to drop the filler, so its value is arbitrary.
    std::vector<platform::BYTE> wrapped(16, 0x5A);
    inner.Encrypt(wrapped.data() + 4, 8, clear.data(), 8);
    std::vector<platform::BYTE> sealed(16);
    outer.Encrypt(sealed.data(), 16, wrapped.data(), 16);
    const YUnicodeString stored = HexText(u"", sealed.data(), sealed.size(), true);
    EXPECT_TRUE(DecryptAs(kCipherBlowfish, stored) == u"p\u00e9x");
    // A leading "U" is no prefix: it is read as a digit, which makes the form damaged.
    bool decoded = true;
    // Mid(1) drops one digit for the "U", so the length stays at 32 and only the first character
    // is wrong.
    EXPECT_TRUE(
        DecryptAs(kCipherBlowfish, YUnicodeString(u"U") + stored.Mid(1), &decoded).IsEmpty());
    EXPECT_FALSE(decoded);
}

TEST_F(BlowfishStringTest, DamagedFormsDecodeToNothing) {
    const YUnicodeString good = Writer().Encrypt(u"password");  // 1 + 64 characters
    ASSERT_EQ(good.GetLength(), 65);
    YUnicodeString nonHex = good;
    nonHex[10] = u'g';
    YUnicodeString flipped = good;
    // One valid digit is exchanged for another, so the form keeps its shape and only its content
    // is damaged.
    flipped[20] = flipped.GetAt(20) == u'0' ? u'1' : u'0';
    const std::vector<YUnicodeString> kDamaged = {
        good.Left(1 + 30),  // 15 bytes
        good.Left(1 + 14),  // 7 bytes
        good.Left(1 + 16),  // 8 bytes: no inner bytes
        nonHex,
        flipped,
        YUnicodeString(u"u") + YUnicodeString(u"zz") + good.Mid(3),
    };
    // The flipped form still consists of whole blocks, so it may decode to some other text. This
    // loop therefore asks only that the password does not come back and that a refusal gives empty
    // text; the stricter loop below leaves out row 4 for the same reason.
    for (std::size_t i = 0; i < kDamaged.size(); ++i) {
        SCOPED_TRACE(i);
        bool decoded = true;
        const YUnicodeString text = DecryptAs(kCipherBlowfish, kDamaged[i], &decoded);
        EXPECT_FALSE(text == u"password");
        if (!decoded) {
            EXPECT_TRUE(text.IsEmpty());
        }
    }
    // The structural checks catch every form that is not whole blocks of hexadecimal digits.
    for (std::size_t i : {0, 1, 2, 3, 5}) {
        bool decoded = true;
        EXPECT_TRUE(DecryptAs(kCipherBlowfish, kDamaged[i], &decoded).IsEmpty()) << i;
        EXPECT_FALSE(decoded) << i;
    }
    // A lone last digit is ignored.
    EXPECT_TRUE(DecryptAs(kCipherBlowfish, good + YUnicodeString(u"7")) == u"password");
    // An empty form is not damage: it reads as an empty password with decoded true.
    bool decoded = false;
    EXPECT_TRUE(DecryptAs(kCipherBlowfish, YUnicodeString(), &decoded).IsEmpty());
    EXPECT_TRUE(decoded);
}

// Key values under the policy key take the place of the defaults, so a form sealed before the
// change no longer reads, while one sealed after it does.
TEST_F(BlowfishStringTest, TheKeysAreSettings) {
    const YUnicodeString underDefaults = Writer().Encrypt(u"password");
    platform::HKEY policy = nullptr;
    ASSERT_EQ(
        platform::RegCreateKeyExW(platform::HKEY_CURRENT_USER, u"Software\\Policies\\Yorlith", 0,
                                  nullptr, 0, platform::KEY_ALL_ACCESS, nullptr, &policy, nullptr),
        0);
    // A key value has to be exactly 32 bytes to count.
    std::vector<platform::BYTE> other(32, 0x42);
    ASSERT_EQ(platform::RegSetValueExW(policy, kPasswordOuterKeyValue, 0, platform::REG_BINARY,
                                       other.data(), 32),
              0);
    // A value of another size is not a key.
    ASSERT_EQ(platform::RegSetValueExW(policy, kPasswordInnerKeyValue, 0, platform::REG_BINARY,
                                       other.data(), 31),
              0);
    platform::RegCloseKey(policy);
    // Only the outer key has changed at this point, and that alone is enough to make the earlier
    // form unreadable.
    EXPECT_FALSE(DecryptAs(kCipherBlowfish, underDefaults) == u"password");
    const YUnicodeString underSetting = Writer().Encrypt(u"password");
    EXPECT_TRUE(DecryptAs(kCipherBlowfish, underSetting) == u"password");
}

}  // namespace
