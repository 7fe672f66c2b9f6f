// The configuration store's front end over the in-memory back end: forwarding, lifetimes,
// the factory hook, the binary size contract and the kinds that iterators report; and what
// every back end answers alike.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "platform/errors.h"
#include "platform/registry/tests/registry_fixture.h"
#include "platform/tests/temp_folder.h"
#include "profile/ini_file_store.h"
#include "profile/profile_store.h"
#include "profile/registry_store.h"
#include "profile/tests/ini_test_support.h"
#include "profile/tests/memory_key.h"
#include "profile/xml_file_store.h"

using ini_test::U;
using memory_store::MemoryStoreFactory;

namespace {

// HookedFactory takes no argument, so what it answers and how often it was asked live in these two
// variables.
MemoryStoreFactory* hookedFactory = nullptr;
int hookCalls = 0;

YProfileStoreFactory* HookedFactory() {
    ++hookCalls;
    return hookedFactory;
}

// Installs the hook for one test and removes it afterwards.
class FactoryHook : public ::testing::Test {
protected:
    // The variables keep their values between tests, so they are reset before the hook goes in. A
    // test that sets no factory therefore gets a hook that answers null.
    void SetUp() override {
        hookCalls = 0;
        hookedFactory = nullptr;
        SetProfileStoreFactoryGetter(HookedFactory);
    }
    // Left installed, the getter would also answer for stores that later tests open without a
    // factory.
    void TearDown() override { SetProfileStoreFactoryGetter(nullptr); }
};

}  // namespace

// A value is written through a key whose parent and store are gone, then read back through a
// second store. What persists is the factory's tree, so the factory must outlive both stores and
// the child.
TEST(ProfileStore, ChildKeyOutlivesParentAndStore) {
    MemoryStoreFactory factory;
    std::unique_ptr<YProfileKey> child;
    {
        YProfileStore store(&factory);
        auto parent = std::make_unique<YProfileKey>(store.GetRootKey(), u"Sessions");
        child = std::make_unique<YProfileKey>(*parent, u"Folder\\Host");
        // The parent goes first and the store follows at the closing brace, so the child has to
        // hold by itself whatever the write below needs.
        parent.reset();
    }
    ASSERT_TRUE(child->SetString(u"Hostname", u"example"));

    YProfileStore store(&factory);
    // One path from the root, in another letter case, must reach the key that was made in two
    // steps: key and value names are matched without regard to case.
    YProfileKey again(store.GetRootKey(), u"sessions\\FOLDER\\host");
    YUnicodeString text;
    ASSERT_TRUE(again.GetString(u"HOSTNAME", text));
    EXPECT_EQ(text, u"example");
    YProfileKey folder(store.GetRootKey(), u"Sessions");
    // Folder never got a value of its own; it exists because Folder\Host was written beneath it.
    EXPECT_TRUE(folder.SubKeyExists(u"Folder"));
}

TEST(ProfileStore, ReadOnlyStoreRefusesWrites) {
    MemoryStoreFactory factory;
    YProfileStore store(true, &factory);
    EXPECT_TRUE(store.IsReadOnly());
    YProfileKey key(store.GetRootKey(), u"Global");
    EXPECT_FALSE(key.IsWritable());
    // The refusal shows in three places: the call answers false, the key's own report holds access
    // denied, and the tree's count stays 0.
    EXPECT_FALSE(key.SetDword(u"Count", 1));
    EXPECT_EQ(key.GetLastErrorParams().GetCode(), platform::ERROR_ACCESS_DENIED);
    EXPECT_EQ(factory.Tree().writes, 0);
}

TEST_F(FactoryHook, NullFactoryAsksTheHookAtConstruction) {
    // Two factories mean two separate trees, so the write counts tell which back end each store
    // was bound to.
    MemoryStoreFactory first;
    MemoryStoreFactory second;
    hookedFactory = &first;
    YProfileStore firstStore;
    EXPECT_EQ(hookCalls, 1);
    // A later switch of the application's factory does not move an opened store.
    hookedFactory = &second;
    ASSERT_TRUE(firstStore.GetRootKey().SetDword(u"Value", 1));
    // An explicit null factory asks the hook just as the default constructor does. The count of 2
    // below means one question per store and none for the writes.
    YProfileStore secondStore(false, nullptr);
    ASSERT_TRUE(secondStore.GetRootKey().SetDword(u"Value", 2));
    EXPECT_EQ(hookCalls, 2);
    EXPECT_EQ(first.Tree().writes, 1);
    EXPECT_EQ(second.Tree().writes, 1);
}

TEST_F(FactoryHook, StoreWithoutFactoryFailsEveryOperation) {
    // The hook answers null: no back end.
    YProfileStore store;
    EXPECT_EQ(store.GetPrivateStore(), nullptr);
    YProfileKey key(store.GetRootKey(), u"Global");
    EXPECT_EQ(key.GetPrivateKey(), nullptr);
    // Starts at 7 so that the last check on it can show that a failed read leaves the caller's
    // variable alone.
    platform::DWORD number = 7;
    platform::DWORD size = 0;
    YUnicodeString text;
    YStringArray list;
    EXPECT_FALSE(key.GetDword(u"Value", number));
    EXPECT_FALSE(key.GetBinary(u"Value", nullptr, size));
    EXPECT_FALSE(key.GetString(u"Value", text));
    EXPECT_FALSE(key.GetMultiString(u"Value", list));
    EXPECT_FALSE(key.SetDword(u"Value", 1));
    EXPECT_FALSE(key.SetString(u"Value", u"x"));
    EXPECT_FALSE(key.SetBinary(u"Value", "x", 1));
    EXPECT_FALSE(key.SetMultiString(u"Value", list));
    EXPECT_FALSE(key.DeleteValue(u"Value"));
    EXPECT_FALSE(key.DeleteSubKey(u"Sub"));
    EXPECT_FALSE(key.SubKeyExists(u"Sub"));
    EXPECT_FALSE(key.IsWritable());
    EXPECT_FALSE(key.IsHidden(true));
    // The code stays 0 after a whole row of failures, so without a back end a caller must go by
    // the returned false, not by the report.
    EXPECT_EQ(key.GetLastErrorParams().GetCode(), 0u);
    EXPECT_EQ(key.OpenSubKey(u"Sub", nullptr), nullptr);
    EXPECT_EQ(number, 7u);

    // An iterator over such a key can still be built; it ends at the first Next.
    YProfileKeyIterator iterator(key, true);
    YUnicodeString name;
    EXPECT_FALSE(iterator.Next(name));
}

TEST(ProfileStore, GetBinarySizeContract) {
    MemoryStoreFactory factory;
    YProfileStore store(&factory);
    YProfileKey& key = store.GetRootKey();
    const unsigned char stored[5] = {1, 2, 3, 4, 5};
    ASSERT_TRUE(key.SetBinary(u"Record", stored, sizeof stored));

    // size goes in as the buffer's capacity and comes back as the stored length. With a null
    // buffer the call only asks for the length, so the 0 passed in does not count as too small.
    platform::DWORD size = 0;
    ASSERT_TRUE(key.GetBinary(u"Record", nullptr, size));
    EXPECT_EQ(size, 5u);

    struct Case {
        platform::DWORD size;
        bool ok;
        platform::DWORD sizeAfter;
    };
    for (const Case& c : {Case{5, true, 5}, Case{8, true, 5}, Case{4, false, 0}}) {
        SCOPED_TRACE(c.size);
        // The array has 8 bytes in every round while size claims 5, 8 or 4, so a write past the
        // claimed size still lands inside the array and is seen.
        unsigned char buffer[8];
        // 0xAA is none of the stored bytes 1 to 5, so a byte that was written cannot pass for an
        // untouched one.
        std::memset(buffer, 0xAA, sizeof buffer);
        size = c.size;
        EXPECT_EQ(key.GetBinary(u"Record", buffer, size), c.ok);
        if (c.ok) {
            EXPECT_EQ(size, c.sizeAfter);
            EXPECT_EQ(std::memcmp(buffer, stored, 5), 0);
        }
        // Nothing is written past the stored length, nor anything on failure.
        EXPECT_EQ(buffer[5], 0xAA);
        if (!c.ok) {
            EXPECT_EQ(buffer[0], 0xAA);
        }
    }
}

TEST(ProfileStore, IteratorsReportKinds) {
    MemoryStoreFactory factory;
    YProfileStore store(&factory);
    YProfileKey key(store.GetRootKey(), u"Session");
    YStringArray list;
    list.Add(u"one");
    ASSERT_TRUE(key.SetDword(u"Port", 22));
    ASSERT_TRUE(key.SetString(u"Hostname", u"host"));
    ASSERT_TRUE(key.SetBinary(u"Colors", "abc", 3));
    ASSERT_TRUE(key.SetMultiString(u"Keys", list));
    YProfileKey(key, u"Child A").SetDword(u"x", 0);
    YProfileKey(key, u"Child B").SetDword(u"x", 0);

    std::vector<std::pair<YUnicodeString, YProfileValueKind>> seen;
    // The flag picks what is walked: true gives the key's values, false its subkeys. The two never
    // mix, so Child A and Child B must not turn up here.
    YProfileKeyIterator values(key, true);
    YUnicodeString name;
    YProfileValueKind kind;
    while (values.Next(name, kind)) {
        seen.emplace_back(name, kind);
    }
    const std::vector<std::pair<YUnicodeString, YProfileValueKind>> expected = {
        {u"Port", YProfileValueDword},
        {u"Hostname", YProfileValueString},
        {u"Colors", YProfileValueBinary},
        {u"Keys", YProfileValueMultiString}};
    // The comparison covers order as well as kinds: the values are expected in the order they were
    // written above.
    EXPECT_EQ(seen, expected);

    seen.clear();
    YProfileKeyIterator subKeys(key, false);
    while (subKeys.Next(name, kind)) {
        seen.emplace_back(name, kind);
    }
    const std::vector<std::pair<YUnicodeString, YProfileValueKind>> expectedKeys = {
        {u"Child A", YProfileValueSubKey}, {u"Child B", YProfileValueSubKey}};
    EXPECT_EQ(seen, expectedKeys);

    // The subkey iterator above has run to its end, so the form of Next without a kind gets a
    // fresh one.
    YProfileKeyIterator names(key, false);
    ASSERT_TRUE(names.Next(name));
    EXPECT_EQ(name, u"Child A");
}

TEST(ProfileStore, DeleteSubKeyRemovesTheTree) {
    MemoryStoreFactory factory;
    YProfileStore store(&factory);
    YProfileKey deep(store.GetRootKey(), u"A\\B\\C");
    ASSERT_TRUE(deep.SetDword(u"x", 1));
    // The lower-case name must find A, and B and C have to go with it although only A is named.
    ASSERT_TRUE(store.GetRootKey().DeleteSubKey(u"a"));
    EXPECT_FALSE(store.GetRootKey().SubKeyExists(u"A"));
    platform::DWORD number = 0;
    // The key object outlives what it pointed to: reading through it fails with "not found"
    // instead of bringing the key back.
    EXPECT_FALSE(deep.GetDword(u"x", number));
    EXPECT_EQ(deep.GetLastErrorParams().GetCode(), platform::ERROR_FILE_NOT_FOUND);
}

TEST(ProfileBackEnds, ValueExistsForAValueOfAnyKindAndNothingElse) {
    // Folder, registry, XML root and memory store are declared before the array of keys, so they
    // are destroyed after the keys that work on them.
    TempFolder folder;
    PrivateRegistry registry;
    YXmlFileKey xmlRoot(U(folder.Path()), u"Ondrel", u"6.0", false);
    MemoryStoreFactory memory;
    YProfileStore memoryStore(&memory);
    struct BackEnd {
        const char* name;
        std::unique_ptr<YProfilePrivateKey> key;
    } backEnds[] = {
        {"ini",
         YIniFileStore(U(folder.Path() + "/ini")).OpenRootKey(false)->OpenSubKey(u"Key", nullptr)},
        {"registry", YRegistryStore(platform::HKEY_CURRENT_USER, u"Software\\Yorlith\\Test")
                         .OpenRootKey(false)},
        {"xml", std::make_unique<YXmlFileKey>(xmlRoot, u"doc")},
        {"memory", memoryStore.GetRootKey().OpenSubKey(u"Key", nullptr)},
    };
    const platform::BYTE bytes[] = {1, 2};
    YStringArray items;
    items.Add(u"item");
    for (BackEnd& backEnd : backEnds) {
        SCOPED_TRACE(backEnd.name);
        YProfilePrivateKey& key = *backEnd.key;
        ASSERT_TRUE(key.SetDword(u"Number", 1));
        ASSERT_TRUE(key.SetString(u"Text", u"t"));
        ASSERT_TRUE(key.SetBinary(u"Bytes", bytes, sizeof bytes));
        ASSERT_TRUE(key.SetMultiString(u"List", items));
        ASSERT_TRUE(key.OpenSubKey(u"Sub", nullptr)->SetDword(u"Inside", 1));
        for (const char16_t* name : {u"Number", u"Text", u"Bytes", u"List"}) {
            EXPECT_TRUE(key.ValueExists(name));
        }
        // Sub is a subkey and Inside is a value one level down; neither counts as a value of this
        // key.
        for (const char16_t* name : {u"Missing", u"Sub", u"Inside"}) {
            EXPECT_FALSE(key.ValueExists(name));
        }
        ASSERT_TRUE(key.DeleteValue(u"Text"));
        EXPECT_FALSE(key.ValueExists(u"Text"));
    }
}
