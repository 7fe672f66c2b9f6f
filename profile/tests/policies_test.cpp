// Policy lookups against fixture hives, the choice of the product's key, and the expansion
// of paths relative to the start-up folder.
#include "profile/policies.h"

#include <gtest/gtest.h>

#include <string>

#include "profile/tests/registry_raw_values.h"

using namespace platform;

namespace {

std::string Narrow(const YUnicodeString& text) {
    return std::string(YString(text));
}

class PolicyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadRegistryFixture(registry_, HKEY_LOCAL_MACHINE, "policies_machine.txt"));
        ASSERT_TRUE(LoadRegistryFixture(registry_, HKEY_CURRENT_USER, "policies_user.txt"));
    }

    PrivateRegistry registry_;
};

TEST_F(PolicyTest, FirstLocationHoldingTheValueDecides) {
    struct Case {
        const char16_t* value;
        const char16_t* product;
        const char16_t* subKey;
        bool defaultValue;
        bool expected;
    };
    const Case cases[] = {
        // Machine policy 0 wins over user policy 1.
        {u"MachineOffUserOn", u"Ondrel", u"Global", true, false},
        {u"UserOnly", u"Ondrel", u"Global", false, true},
        // A text value counts as absent: the user's 0 decides.
        {u"TextThenUser", u"Ondrel", u"Global", true, false},
        {u"MachineBeatsGlobal", u"Ondrel", u"Global", false, true},
        {u"UserBeatsGlobal", u"Ondrel", u"Global", false, true},
        {u"GlobalOnly", u"Ondrel", u"Global", false, true},
        {u"GlobalBeatsProduct", u"Ondrel", u"Global", true, false},
        {u"CurrentOnly", u"Ondrel", u"Global", false, true},
        {u"CurrentBeatsLegacy", u"Ondrel", u"Global", true, false},
        // The product key is read under HKEY_LOCAL_MACHINE only, also where it was found
        // under HKEY_CURRENT_USER.
        {u"UserProduct", u"UserCurrent", u"Global", false, false},
        // Legacy-only values: step 5 where the current key exists...
        {u"LegacyOnly", u"Ondrel", u"Global", false, true},
        {u"LegacyOnly", u"ondrel", u"Global", false, true},
        {u"LegacyOnly", u"QUELLTERN Pro", u"Global", false, true},
        // ...and step 4 where it does not (a name not beginning with the product names
        // has no step 5).
        {u"LegacyOnly", u"MyOndrel", u"Global", false, true},
        {u"LegacyOnly", u"MyOndrelBoth", u"Global", false, false},
        {u"LegacyOnly", u"Other", u"Global", false, true},
        // A text value in the product key: the legacy key decides.
        {u"TextThenLegacy", u"Ondrel", u"Global", false, true},
        {u"Missing", u"Ondrel", u"Global", true, true},
        {u"Missing", u"Ondrel", u"Global", false, false},
        {u"CurrentOnly", u"Ondrel", u"Other", false, false},
        {u"CurrentOnly", nullptr, u"Global", false, false},
        {u"CurrentOnly", u"Ondrel", nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.value) + " " + Narrow(c.product));
        EXPECT_EQ(GetPolicyBool(c.value, c.product, c.subKey, c.defaultValue), c.expected);
    }
}

TEST_F(PolicyTest, DwordLookupsSplitMakerAndProductLocations) {
    DWORD value = 0;
    ASSERT_TRUE(GetPolicyDword(u"GlobalOnly", value));
    EXPECT_EQ(value, 5u);
    EXPECT_FALSE(GetPolicyDword(u"CurrentOnly", value));
    ASSERT_TRUE(GetProductPolicyDword(u"CurrentOnly", u"Ondrel", u"Global", value));
    EXPECT_EQ(value, 1u);
    EXPECT_FALSE(GetProductPolicyDword(u"GlobalOnly", u"Ondrel", u"Global", value));
    EXPECT_FALSE(GetProductPolicyDword(u"CurrentOnly", nullptr, u"Global", value));
}

TEST_F(PolicyTest, ProductKeyIsTheFirstThatOpens) {
    struct Case {
        const char16_t* product;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"Ondrel", u"SOFTWARE\\Yorlith\\Ondrel"},
        {u"Both", u"SOFTWARE\\Yorlith\\Both"},
        {u"MyOndrel", u"SOFTWARE\\Yorlith Systems\\MyOndrel 3.0"},
        // The machine's legacy key comes before the user's current one.
        {u"MachineLegacy", u"SOFTWARE\\Yorlith Systems\\MachineLegacy"},
        {u"UserCurrent", u"SOFTWARE\\Yorlith\\UserCurrent"},
        {u"UserLegacy", u"SOFTWARE\\Yorlith Systems\\UserLegacy"},
        {u"Ondrel User", u"SOFTWARE\\Yorlith Systems\\Ondrel User 3.0"},
        {u"Nothing", u"SOFTWARE\\Yorlith\\Nothing"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Narrow(GetProductRegistryKey(c.product)), Narrow(c.expected));
    }
    EXPECT_EQ(Narrow(GetMakerRegistryRoot()), "SOFTWARE\\Yorlith");
    // Lookups only read: no key was made on the way.
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Yorlith\\Nothing"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"SOFTWARE\\Yorlith\\Nothing"));
}

class RelativePathTest : public ::testing::Test {
protected:
    ~RelativePathTest() override { SetRelativePathRoot(nullptr); }
};

TEST_F(RelativePathTest, ExpandsAgainstTheRoot) {
    struct Case {
        const char16_t* root;
        const char16_t* path;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"/home/me/work", u".", u"/home/me/work"},
        {u"/home/me/work", u"./scripts/a.js", u"/home/me/work/scripts/a.js"},
        {u"/home/me/work", u".\\x", u"/home/me/work\\x"},
        {u"/home/me/work", u"..", u"/home/me"},
        {u"/home/me/work", u"../x", u"/home/me/x"},
        {u"/home/me/work", u"..\\x", u"/home/me\\x"},
        {u"/home/me/work", u"../../x", u"/home/me/../x"},  // one level only
        {u"/home/me/work", u"x/y", u"x/y"},
        {u"/home/me/work", u"/abs", u"/abs"},
        {u"/home/me/work", u".x", u".x"},
        {u"/home/me/work", u"...", u"..."},
        {u"/home/me/work", u"..x", u"..x"},
        {u"/home/me/work", u"", u""},
        {u"/home", u"..", u"/"},
        {u"/home", u"../x", u"/x"},
        // The file-system root, and roots ending in separators.
        {u"/", u".", u"/"},
        {u"/", u"./x", u"/x"},
        {u"/", u"..", u"/"},
        {u"/", u"../x", u"/x"},
        {u"/home/me/", u"./x", u"/home/me/x"},
        {u"/home/me/", u"..", u"/home"},
        {u"/home/me//", u"../x", u"/home/x"},
        {u"D:\\work", u"..\\x", u"D:\\x"},
        {u"D:\\work", u".\\scripts\\a.js", u"D:\\work\\scripts\\a.js"},
        // Without a separator the parent is unknown.
        {u"D:", u"..", u".."},
        {u"D:", u"..\\x", u"..\\x"},
        {u"D:", u".", u"D:"},
        // Mixed separators: the last of either kind.
        {u"D:\\a/b\\c", u"..", u"D:\\a/b"},
        {u"/a\\b/c", u"../x", u"/a\\b/x"},
    };
    for (const Case& c : cases) {
        SetRelativePathRoot(c.root);
        EXPECT_EQ(Narrow(ExpandConfigRelativePath(c.path)), Narrow(c.expected))
            << Narrow(c.root) << " " << Narrow(c.path);
    }
    SetRelativePathRoot(nullptr);
    EXPECT_EQ(Narrow(ExpandConfigRelativePath(u"./x")), "./x");
}

TEST_F(RelativePathTest, RootIsCopied) {
    std::u16string root = u"/home/me/work";
    SetRelativePathRoot(root.c_str());
    root.assign(u"/elsewhere/changed/and/longer");
    EXPECT_EQ(Narrow(ExpandConfigRelativePath(u"./x")), "/home/me/work/x");
}

}  // namespace
