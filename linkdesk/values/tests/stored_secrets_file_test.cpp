// Secrets through a real settings file: after the options are written, the file holds no
// test password in any form that can be read without the user's key: not in clear, not as
// hexadecimal of its bytes, not in the encoded or Blowfish forms.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "foundation/tests/temp_folder_fixture.h"
#include "linkdesk/values/encoded_string.h"
#include "linkdesk/values/profile_blowfish_string.h"
#include "linkdesk/values/random_source.h"
#include "linkdesk/values/tests/secret_test_support.h"
#include "platform/registry/tests/registry_fixture.h"
#include "profile/ini_file_store.h"

namespace {

// Each password passes through a different option: the first through YProfileBlowfishString, the
// second through YProfileEncodedString, the third as one field of a login script text. The test
// saves all three, reads the resulting file as raw bytes, searches it for each password in several
// spellings, and finally loads the first two again through a new store. The texts must stay
// distinct, so that a match names the option that let it through.
const char16_t* const kPasswords[] = {u"Monitor-Secret-1", u"Firewall-Secret-2",
                                      u"Script-Secret-3"};

// Writes two digits per byte, high half first, so "M" (0x4D) gives "4D" or "4d". The loop variable
// must be unsigned: a negative char shifted right would index before the digit table.
std::string HexOf(const std::string& bytes, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

// Puts the low byte of each unit first, so u"M" becomes 4D 00. The zero bytes stay in the string
// and take part in the search.
std::string Utf16Bytes(std::u16string_view text) {
    std::string bytes;
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

class StoredSecretsFileTest : public TempFolderTest {
protected:
    // Declared before user, whose constructor takes this folder; members are built in declaration
    // order and destroyed in reverse.
    TempFolder keyFolder;
    ProtectKeyOfUser user{keyFolder, "user"};
    PrivateRegistry registry;
    YIniFileStoreFactory factory{Path("config")};
};

TEST_F(StoredSecretsFileTest, NoPasswordCanBeReadFromTheFileWithoutTheKey) {
    {
        // The inner scope destroys the options, the key and the store before the file is read.
        YProfileStore store(&factory);
        YProfileKey key(store.GetRootKey(), u"Session");
        YProfileBlowfishString monitor(GetLibraryRandomSource(), kCipherBlowfish);
        monitor.Init(&key, u"Monitor Password", u"");
        monitor.SetText(kPasswords[0]);
        YProfileEncodedString firewall;
        firewall.Init(&key, u"Firewall Password", u"");
        firewall = YUnicodeString(kPasswords[1]);
        YProfileEncodedString script;
        script.Init(&key, u"Login Script V2", u"");
        // A \x escape takes in every hexadecimal digit that follows it. Here "l" ends it, but a
        // prompt starting with a to f or a digit would be swallowed; the password is joined
        // separately, so it may start with any character.
        script = YUnicodeString(u"0\x1flogin:\x1f") + YUnicodeString(kPasswords[2]) +
                 YUnicodeString(u"\x1f");
        ASSERT_TRUE(monitor.Save(&key, false));
        ASSERT_TRUE(firewall.Save(&key, false));
        ASSERT_TRUE(script.Save(&key, false));
    }
    const std::string file = ReadBytes("config/Session.ini");
    // These three checks keep the searches below from passing merely because a value is absent
    // from the file.
    ASSERT_NE(file.find("S:\"Monitor Password\"=CAPI:"), std::string::npos);
    ASSERT_NE(file.find("S:\"Firewall Password\"=CAPI:"), std::string::npos);
    ASSERT_NE(file.find("S:\"Login Script V2\"=CAPI:"), std::string::npos);

    std::vector<std::string> values;
    std::istringstream lines(file);
    for (std::string line; std::getline(lines, line);) {
        // Splits at the first equals sign only, so a value keeps its CAPI: prefix and any later
        // equals sign. Lines without one are skipped.
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) {
            values.push_back(line.substr(equals + 1));
        }
    }
    for (const char16_t* password : kPasswords) {
        const std::string narrow = platform::FromUtf16(password, platform::CP_UTF8);
        SCOPED_TRACE(narrow);
        // The search is case-sensitive, hence both digit cases. For "M" the hexadecimal forms are
        // 4d and 4D, then 4d00 and 4D00 for UTF-16.
        for (const std::string& form :
             {narrow, Utf16Bytes(password), HexOf(narrow, false), HexOf(narrow, true),
              HexOf(Utf16Bytes(password), false), HexOf(Utf16Bytes(password), true)}) {
            EXPECT_EQ(file.find(form), std::string::npos);
        }
        // Every stored value, read as each keyless form, yields no password.
        for (const std::string& value : values) {
            const YUnicodeString stored(platform::ToUtf16(value, platform::CP_UTF8).c_str());
            const YUnicodeString encoded = DecodeProfileString(stored);
            EXPECT_EQ(encoded.Find(password), -1);
            YBlowfishString reader;
            EXPECT_EQ(reader.Decrypt(stored).Find(password), -1);
        }
    }

    // The same file read back, with the user's key, gives every password.
    YProfileStore store(&factory);
    YProfileKey key(store.GetRootKey(), u"Session");
    // A new option object, so the text cannot come from the one that was saved above.
    YProfileBlowfishString monitor(GetLibraryRandomSource(), kCipherBlowfish);
    monitor.Init(&key, u"Monitor Password", u"");
    EXPECT_TRUE(monitor.GetText() == kPasswords[0]);
    YProfileEncodedString firewall;
    firewall.Init(&key, u"Firewall Password", u"");
    EXPECT_TRUE(firewall.GetValue() == kPasswords[1]);
}

}  // namespace
