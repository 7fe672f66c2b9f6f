// The data-protection calls: round trips under one user's key, and the failures that must
// never yield text: another user's key, an altered blob, a missing or unsafe key file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/crypto/data_protection.h"
#include "platform/errors.h"
#include "platform/security_memory.h"
#include "platform/tests/scoped_environment.h"
#include "platform/tests/temp_folder.h"

using namespace platform;

namespace {

std::vector<BYTE> BytesOf(const std::string& text) {
    return std::vector<BYTE>(text.begin(), text.end());
}

class DataProtectionTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string keyFile = folder.Path() + "/alice-key";
    ScopedEnvironment user{kProtectKeyFileVariable, keyFile};

    // The sealed blob, or empty with the last error.
    static std::vector<BYTE> Seal(const std::vector<BYTE>& clear,
                                  const char16_t* description = u"YProfileCapiString") {
        DATA_BLOB in{static_cast<DWORD>(clear.size()), const_cast<BYTE*>(clear.data())};
        DATA_BLOB out{};
        if (!CryptProtectData(&in, description, nullptr, nullptr, nullptr,
                              CRYPTPROTECT_UI_FORBIDDEN, &out)) {
            return {};
        }
        std::vector<BYTE> blob(out.pbData, out.pbData + out.cbData);
        LocalFree(out.pbData);
        return blob;
    }
    // Unseals; false with the last error, and `clear` untouched, on failure.
    static bool Unseal(const std::vector<BYTE>& blob, std::vector<BYTE>& clear,
                       std::u16string* description = nullptr) {
        DATA_BLOB in{static_cast<DWORD>(blob.size()), const_cast<BYTE*>(blob.data())};
        DATA_BLOB out{0, nullptr};
        char16_t* text = nullptr;
        if (!CryptUnprotectData(&in, description ? &text : nullptr, nullptr, nullptr, nullptr,
                                CRYPTPROTECT_UI_FORBIDDEN, &out)) {
            EXPECT_EQ(out.pbData, nullptr);
            return false;
        }
        clear.assign(out.pbData, out.pbData + out.cbData);
        LocalFree(out.pbData);
        if (description != nullptr) {
            *description = text;
            LocalFree(text);
        }
        return true;
    }
};

TEST_F(DataProtectionTest, SealsForTheSameUserAndCreatesAPrivateKeyOnce) {
    ASSERT_FALSE(std::filesystem::exists(keyFile));
    const std::vector<BYTE> blob = Seal(BytesOf("hunter2"), u"label");
    ASSERT_FALSE(blob.empty());
    struct stat status {};
    ASSERT_EQ(stat(keyFile.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(status.st_size, 32);

    std::vector<BYTE> clear;
    std::u16string description;
    ASSERT_TRUE(Unseal(blob, clear, &description));
    EXPECT_EQ(clear, BytesOf("hunter2"));
    EXPECT_EQ(description, u"label");
    // The secret is not in the blob, and two seals of it differ.
    const std::string blobText(blob.begin(), blob.end());
    EXPECT_EQ(blobText.find("hunter2"), std::string::npos);
    EXPECT_NE(Seal(BytesOf("hunter2"), u"label"), blob);

    // Empty data seals and unseals too.
    const std::vector<BYTE> empty = Seal({});
    ASSERT_FALSE(empty.empty());
    clear = BytesOf("x");
    ASSERT_TRUE(Unseal(empty, clear));
    EXPECT_TRUE(clear.empty());
}

TEST_F(DataProtectionTest, AnotherUsersBlobFailsCleanly) {
    const std::vector<BYTE> blob = Seal(BytesOf("secret"));
    ASSERT_FALSE(blob.empty());
    ScopedEnvironment bob(kProtectKeyFileVariable, folder.Path() + "/bob-key");
    ASSERT_FALSE(Seal(BytesOf("other")).empty());  // Bob has a key of his own
    std::vector<BYTE> clear = BytesOf("untouched");
    EXPECT_FALSE(Unseal(blob, clear));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    EXPECT_EQ(clear, BytesOf("untouched"));
}

TEST_F(DataProtectionTest, EveryAlteredByteFailsToUnseal) {
    const std::vector<BYTE> blob = Seal(BytesOf("secret"), u"d");
    ASSERT_FALSE(blob.empty());
    for (std::size_t i = 0; i < blob.size(); ++i) {
        SCOPED_TRACE(i);
        std::vector<BYTE> altered = blob;
        altered[i] ^= 0x01;
        std::vector<BYTE> clear;
        EXPECT_FALSE(Unseal(altered, clear));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    }
    // Cut short at every length.
    for (std::size_t size = 0; size < blob.size(); ++size) {
        std::vector<BYTE> clear;
        EXPECT_FALSE(Unseal(std::vector<BYTE>(blob.begin(), blob.begin() + size), clear)) << size;
    }
}

TEST_F(DataProtectionTest, MissingOrUnsafeKeyFilesAreRefusedAndKept) {
    const std::vector<BYTE> blob = Seal(BytesOf("secret"));
    ASSERT_FALSE(blob.empty());
    std::vector<BYTE> clear;

    // Unsealing never makes a key.
    {
        ScopedEnvironment missing(kProtectKeyFileVariable, folder.Path() + "/none");
        EXPECT_FALSE(Unseal(blob, clear));
        EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
        EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/none"));
    }
    // A key others may read is refused for sealing and unsealing, and left as it is.
    ASSERT_EQ(chmod(keyFile.c_str(), 0640), 0);
    EXPECT_FALSE(Unseal(blob, clear));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(Seal(BytesOf("x")).empty());
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    ASSERT_EQ(chmod(keyFile.c_str(), 0600), 0);
    EXPECT_TRUE(Unseal(blob, clear));

    // A link at the key's name is not followed.
    const std::string linked = folder.Path() + "/linked-key";
    std::filesystem::create_symlink(keyFile, linked);
    {
        ScopedEnvironment viaLink(kProtectKeyFileVariable, linked);
        EXPECT_FALSE(Unseal(blob, clear));
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    }

    // A damaged key file (wrong size) is refused, never replaced by a new key.
    const std::string shortKey = folder.Path() + "/short-key";
    {
        std::ofstream(shortKey, std::ios::binary) << "short";
        ASSERT_EQ(chmod(shortKey.c_str(), 0600), 0);
        ScopedEnvironment damaged(kProtectKeyFileVariable, shortKey);
        EXPECT_TRUE(Seal(BytesOf("x")).empty());
        EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    }
    std::ifstream in(shortKey, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "short");
}

TEST_F(DataProtectionTest, RefusesWhatItDoesNotOffer) {
    const std::vector<BYTE> clear = BytesOf("x");
    DATA_BLOB in{1, const_cast<BYTE*>(clear.data())};
    DATA_BLOB entropy{1, const_cast<BYTE*>(clear.data())};
    DATA_BLOB out{};
    EXPECT_FALSE(CryptProtectData(&in, nullptr, &entropy, nullptr, nullptr, 0, &out));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr,
                                  CRYPTPROTECT_LOCAL_MACHINE, &out));
    EXPECT_FALSE(CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, 0, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace

namespace {

// Without the variable, the key lives in the per-user folder of the configuration folder.
TEST(DataProtectionDefaultKey, LivesInTheUsersConfigurationFolder) {
    TempFolder home;
    ScopedEnvironment noOverride(kProtectKeyFileVariable, "");
    ScopedEnvironment config("XDG_CONFIG_HOME", home.Path());
    const std::vector<BYTE> clear = {'s'};
    DATA_BLOB in{1, const_cast<BYTE*>(clear.data())};
    DATA_BLOB out{};
    ASSERT_TRUE(CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, 0, &out));
    LocalFree(out.pbData);
    struct stat status {};
    ASSERT_EQ(stat((home.Path() + "/ondrel").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    ASSERT_EQ(stat((home.Path() + "/ondrel/protect-key").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

}  // namespace
