// The registry store: strict typed values, multi-strings, listings in both directions,
// recursive deletes, the read-only fallback and descriptors kept in values.
#include "profile/registry_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/security_descriptor.h"
#include "platform/security_memory.h"
#include "profile/tests/registry_raw_values.h"

using namespace platform;

namespace {

using Listing = std::vector<std::pair<std::u16string, int>>;

// The path is relative to a hive. Several tests spell it out in full with a sub-key appended, so a
// change here must be made there too; a check that a key does not exist would otherwise pass
// without looking in the right place.
constexpr char16_t kBase[] = u"Software\\Yorlith\\Test";

// GoogleTest builds a new fixture object for each test, so registry_ is constructed again before
// every body. A test that needs a value or key must write it itself, either through a store key
// or, for types and bytes the store would not write, through WriteRawValue.
class RegistryStoreTest : public ::testing::Test {
protected:
    // The writable root key of a store on kBase under the hive.
    std::unique_ptr<YProfilePrivateKey> OpenRoot(HKEY hive = HKEY_CURRENT_USER,
                                                 bool readOnly = false) {
        // The store is a temporary that is gone when this statement ends, while the tests go on
        // using the key. The returned key must therefore not depend on the store object that
        // opened it.
        return YRegistryStore(hive, kBase).OpenRootKey(readOnly);
    }

    // Every name the iterator yields, with its kind.
    static Listing List(YProfilePrivateKeyIterator& it) {
        // Listing starts wherever the iterator stands and runs until Next returns false, so an
        // iterator passed here is used up. The kind is kept as an int, which lets the expected
        // listings be written with plain numbers.
        Listing entries;
        YUnicodeString name;
        YProfileValueKind kind = YProfileValueOther;
        while (it.Next(name, kind)) {
            entries.emplace_back(static_cast<const char16_t*>(name), kind);
        }
        return entries;
    }

    // Keys opened in a test body are locals of that body, so they are destroyed before this member
    // is.
    PrivateRegistry registry_;
};

// One value of each stored type, read with each typed read: only the matching read
// succeeds; the others report ERROR_DATATYPE_MISMATCH.
TEST_F(RegistryStoreTest, TypedReadsAcceptOnlyTheirOwnType) {
    // The same four bytes are stored once as REG_DWORD and once as REG_BINARY. GetDword must
    // refuse the binary value although its size fits, which shows that the stored type decides and
    // not the length.
    const std::vector<BYTE> four = {1, 0, 0, 0};
    struct Stored {
        const char16_t* name;
        DWORD type;
        std::vector<BYTE> data;
    };
    // The multi-string passes its length, 3, because a view made from the bare literal would end
    // at the first NUL. The three characters are the item "a", the NUL that ends it and the NUL
    // that closes the list.
    const Stored stored[] = {
        {u"dword", REG_DWORD, four},
        {u"sz", REG_SZ, Utf16Bytes(u"abc", true)},
        {u"expand", REG_EXPAND_SZ, Utf16Bytes(u"abc", true)},
        {u"binary", REG_BINARY, four},
        {u"multi", REG_MULTI_SZ, Utf16Bytes(std::u16string_view(u"a\0\0", 3))},
    };
    for (const Stored& value : stored) {
        ASSERT_TRUE(WriteRawValue(HKEY_CURRENT_USER, kBase, value.name, value.type, value.data));
    }
    auto key = OpenRoot();
    for (const Stored& value : stored) {
        SCOPED_TRACE(
            std::string(value.name, value.name + std::char_traits<char16_t>::length(value.name)));
        DWORD dword = 0;
        YUnicodeString text;
        BYTE buffer[16];
        DWORD size = sizeof(buffer);
        YStringArray list;
        // Elements of a braced list are evaluated from left to right, so GetMultiString is the
        // last call made. The check of the error report after the loop relies on that: reordering
        // these calls changes which result the report holds.
        const bool reads[] = {
            key->GetDword(value.name, dword),
            key->GetString(value.name, text),
            key->GetBinary(value.name, buffer, size),
            key->GetMultiString(value.name, list),
        };
        // Entry i is the type that reads[i] accepts. REG_EXPAND_SZ is not among them, so for
        // "expand" the comparison is false four times and all four reads must fail; for "sz" only
        // entry 1 matches.
        const DWORD readTypes[] = {REG_DWORD, REG_SZ, REG_BINARY, REG_MULTI_SZ};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(reads[i], value.type == readTypes[i]) << "read " << i;
        }
        // The report holds the last read's result.
        EXPECT_EQ(key->GetLastErrorParams().GetCode(),
                  value.type == REG_MULTI_SZ ? ERROR_SUCCESS : ERROR_DATATYPE_MISMATCH);
    }
    // A value that is not there gives a different code from one of the wrong type, so callers can
    // tell the two apart.
    DWORD dword = 0;
    EXPECT_FALSE(key->GetDword(u"missing", dword));
    EXPECT_EQ(key->GetLastErrorParams().GetCode(), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryStoreTest, StringsAreCutAtTheirFirstNul) {
    struct Case {
        std::u16string_view stored;
        const char16_t* expected;
    };
    // Lengths are explicit so that the NULs inside the literals count. The second case stores a,
    // NUL, b, NUL and must read as "a"; the last stores no bytes at all and must still be a
    // successful read of an empty string.
    const Case cases[] = {
        {std::u16string_view(u"abc", 3), u"abc"},  // stored without a NUL
        {std::u16string_view(u"a\0b\0", 4), u"a"},
        {std::u16string_view(u"", 0), u""},
    };
    auto key = OpenRoot();
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteRawValue(HKEY_CURRENT_USER, kBase, u"s", REG_SZ, Utf16Bytes(c.stored)));
        // The old text makes the empty case meaningful: a read that succeeded without assigning
        // would leave "old" here.
        YUnicodeString value(u"old");
        ASSERT_TRUE(key->GetString(u"s", value));
        EXPECT_TRUE(value == c.expected);
    }
    // A value with a NUL inside is written up to that NUL, with its terminator.
    ASSERT_TRUE(key->SetString(u"s", YUnicodeString(u"x\0y", 3)));
    EXPECT_EQ(ReadRawValue(HKEY_CURRENT_USER, kBase, u"s"),
              (RawRegistryValue{REG_SZ, Utf16Bytes(u"x", true)}));
}

TEST_F(RegistryStoreTest, MultiStringsKeepEmptyItemsInsideTheData) {
    auto key = OpenRoot();
    // The 12 characters are "one" (3), two NULs, "three" (5) and two NULs. The first NUL ends
    // "one", the second ends an empty item, the third ends "three" and the fourth closes the list,
    // which makes three items. A reader that stopped at the first double NUL would lose "three".
    ASSERT_TRUE(WriteRawValue(HKEY_CURRENT_USER, kBase, u"m", REG_MULTI_SZ,
                              Utf16Bytes(std::u16string_view(u"one\0\0three\0\0", 12))));
    YStringArray list;
    // A read replaces the list's contents. Were it to append, the size below would be 4 and
    // "stale" would come first.
    list.Add(u"stale");
    ASSERT_TRUE(key->GetMultiString(u"m", list));
    ASSERT_EQ(list.GetSize(), 3);
    EXPECT_TRUE(list[0] == u"one");
    EXPECT_TRUE(list[1].IsEmpty());
    EXPECT_TRUE(list[2] == u"three");

    // Data without its closing NULs still gives its items.
    ASSERT_TRUE(WriteRawValue(HKEY_CURRENT_USER, kBase, u"m", REG_MULTI_SZ,
                              Utf16Bytes(std::u16string_view(u"a\0b", 3))));
    ASSERT_TRUE(key->GetMultiString(u"m", list));
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_TRUE(list[1] == u"b");

    // Lists written and read back, with the bytes they are stored as.
    const std::vector<std::vector<const char16_t*>> lists = {
        {}, {u""}, {u"a", u"", u"b"}, {u"a", u""}};
    // Entry i holds the bytes for lists[i]: each item is followed by a NUL, and one more NUL
    // closes the list. So no items give one NUL and a single empty item gives two, which keeps
    // those lists apart. For "a", "", "b" that is a, NUL, NUL, b, NUL, NUL, six characters.
    const std::u16string_view stored[] = {
        std::u16string_view(u"\0", 1), std::u16string_view(u"\0\0", 2),
        std::u16string_view(u"a\0\0b\0\0", 6), std::u16string_view(u"a\0\0\0", 4)};
    for (std::size_t i = 0; i < lists.size(); ++i) {
        SCOPED_TRACE(i);
        YStringArray written;
        for (const char16_t* item : lists[i]) {
            written.Add(item);
        }
        // Each pass overwrites the same value, so a shorter list must also replace the longer data
        // left by the pass before. The raw bytes are compared first, since a matching mistake in
        // writing and reading would cancel out in the round trip.
        ASSERT_TRUE(key->SetMultiString(u"m", written));
        EXPECT_EQ(ReadRawValue(HKEY_CURRENT_USER, kBase, u"m"),
                  (RawRegistryValue{REG_MULTI_SZ, Utf16Bytes(stored[i])}));
        YStringArray read;
        ASSERT_TRUE(key->GetMultiString(u"m", read));
        ASSERT_EQ(read.GetSize(), written.GetSize());
        for (int j = 0; j < read.GetSize(); ++j) {
            EXPECT_TRUE(read[j] == written[j]);
        }
    }
}

TEST_F(RegistryStoreTest, BinaryReadsFollowTheSizeContract) {
    auto key = OpenRoot();
    const BYTE bytes[] = {1, 2, 3, 4, 5};
    ASSERT_TRUE(key->SetBinary(u"b", bytes, sizeof(bytes)));

    // A null buffer asks for the size only: the call succeeds and sets size to 5, although size
    // was 0 on entry.
    DWORD size = 0;
    ASSERT_TRUE(key->GetBinary(u"b", nullptr, size));
    EXPECT_EQ(size, sizeof(bytes));

    BYTE buffer[8] = {};
    // One byte too few, 4 for a value of 5, must fail with ERROR_MORE_DATA rather than hand back a
    // shortened value.
    size = sizeof(bytes) - 1;
    EXPECT_FALSE(key->GetBinary(u"b", buffer, size));
    EXPECT_EQ(key->GetLastErrorParams().GetCode(), ERROR_MORE_DATA);

    // The size is the capacity on entry and the stored length on return, here 8 in and 5 out. It
    // has to be set again before each read, because it no longer holds the capacity after a call.
    size = sizeof(buffer);
    ASSERT_TRUE(key->GetBinary(u"b", buffer, size));
    EXPECT_EQ(size, sizeof(bytes));
    EXPECT_EQ(std::vector<BYTE>(buffer, buffer + size), std::vector<BYTE>(bytes, bytes + 5));

    ASSERT_TRUE(key->SetDword(u"d", 0x2a));
    DWORD value = 0;
    ASSERT_TRUE(key->GetDword(u"d", value));
    EXPECT_EQ(value, 0x2au);
    EXPECT_TRUE(key->DeleteValue(u"d"));
    EXPECT_FALSE(key->GetDword(u"d", value));
}

TEST_F(RegistryStoreTest, ListingsReportKindsAndRunBothWays) {
    auto key = OpenRoot();
    const std::u16string longValue(200, u'v');  // beyond the first name buffer
    ASSERT_TRUE(key->SetDword(u"d", 1));
    ASSERT_TRUE(key->SetString(u"s", u"x"));
    // One byte is stored, without the literal's NUL.
    ASSERT_TRUE(key->SetBinary(u"b", "x", 1));
    YStringArray list;
    ASSERT_TRUE(key->SetMultiString(u"m", list));
    // This value is written raw because its type is one that none of the four typed reads accepts.
    // The listing must still show it, as kind -1, rather than skip it or end there.
    ASSERT_TRUE(WriteRawValue(HKEY_CURRENT_USER, kBase, u"e", REG_EXPAND_SZ, Utf16Bytes(u"x")));
    ASSERT_TRUE(key->SetDword(longValue.c_str(), 1));

    // Values are expected in the order they were written. The kinds run 0 for a DWORD, 1 for a
    // string, 2 for binary data and 3 for a multi-string; "m" holds an empty list and is listed as
    // 3 all the same.
    const Listing values = {{u"d", 0}, {u"s", 1}, {u"b", 2}, {u"m", 3}, {u"e", -1}, {longValue, 0}};
    auto forward = key->CreateIterator(true);
    EXPECT_EQ(List(*forward), values);

    const std::u16string longKey(100, u'k');
    // The keys are made as b, a, c so that the sorted order expected below differs from the order
    // of creation. Opening through a writable key creates the sub-key, and the returned temporary
    // is dropped at the end of the statement.
    for (const char16_t* name : {u"b", u"a", u"c", longKey.c_str()}) {
        ASSERT_EQ(key->OpenSubKey(name, nullptr)->GetLastErrorParams().GetCode(), ERROR_SUCCESS);
    }
    // Sub-keys come back in name order, unlike values, and each has kind 4. The long name starts
    // with "k" and so sorts last.
    const Listing subKeys = {{u"a", 4}, {u"b", 4}, {u"c", 4}, {longKey, 4}};
    auto keys = key->CreateIterator(false);
    EXPECT_EQ(List(*keys), subKeys);

    // The reverse listings, from the last index down.
    HKEY handle = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kBase, 0, KEY_READ, &handle), ERROR_SUCCESS);
    // The reverse iterators read through a handle the test opened itself. It must stay open until
    // the last listing through it is done, and the test closes it afterwards.
    YRegistryKey::ReverseIterator reverseValues(handle, true);
    EXPECT_EQ(List(reverseValues), Listing(values.rbegin(), values.rend()));
    YRegistryKey::ReverseIterator reverseKeys(handle, false);
    EXPECT_EQ(List(reverseKeys), Listing(subKeys.rbegin(), subKeys.rend()));
    RegCloseKey(handle);

    // Keys without entries, and no key at all, list nothing either way.
    auto empty = key->OpenSubKey(u"a", nullptr);
    // The temporary iterator lives until the end of the full expression, so the reference List
    // takes to it stays valid for the whole listing.
    EXPECT_TRUE(List(*empty->CreateIterator(true)).empty());
    YRegistryKey::ReverseIterator none(nullptr, false);
    EXPECT_TRUE(List(none).empty());
}

TEST_F(RegistryStoreTest, DeleteSubKeyRemovesTheWholeTree) {
    auto key = OpenRoot();
    // Opening a path creates the missing levels on the way. Three siblings under "tree" catch a
    // delete that counts its index upwards: with "a" removed from index 0, "b" moves to 0 and "c"
    // to 1, so going on at index 1 would skip "b". The values make sure that keys with contents go
    // too.
    for (const char16_t* path : {u"tree\\a\\deep\\deeper", u"tree\\b", u"tree\\c\\x", u"keep"}) {
        auto sub = key->OpenSubKey(path, nullptr);
        ASSERT_TRUE(sub->SetDword(u"v", 1));
    }
    EXPECT_TRUE(key->DeleteSubKey(u"tree"));
    // The report is replaced by the next call, so the delete's result has to be checked before
    // SubKeyExists, which leaves its own ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(key->GetLastErrorParams().GetCode(), ERROR_SUCCESS);
    EXPECT_FALSE(key->SubKeyExists(u"tree"));
    EXPECT_EQ(key->GetLastErrorParams().GetCode(), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(key->SubKeyExists(u"keep"));

    // A missing sub-key is made by the opening step and deleted again.
    EXPECT_TRUE(key->DeleteSubKey(u"never"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"Software\\Yorlith\\Test\\never"));

    // An empty name would be the key itself: refused, nothing deleted.
    EXPECT_FALSE(key->DeleteSubKey(u""));
    EXPECT_EQ(key->GetLastErrorParams().GetCode(), ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(key->SubKeyExists(u"keep"));
}

TEST_F(RegistryStoreTest, DeleteSubKeyWhereTheUserMayNotWriteFailsAndKeepsTheTree) {
    auto key = OpenRoot();
    ASSERT_TRUE(key->OpenSubKey(u"tree\\a\\b", nullptr)->SetDword(u"v", 1));
    // This has to come after the tree is made, since nothing can be created under the hive from
    // here on. The key itself was opened while writing was still allowed.
    ASSERT_TRUE(SimulateReadOnlyHive(HKEY_CURRENT_USER, true));
    EXPECT_FALSE(key->DeleteSubKey(u"tree"));
    EXPECT_EQ(key->GetLastErrorParams().GetCode(), ERROR_ACCESS_DENIED);
    // The deepest key is the one to check: a key can only go once its sub-keys are gone, so a
    // recursive delete reaches this one first.
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, u"Software\\Yorlith\\Test\\tree\\a\\b"));
    // A missing sub-key cannot be made to be deleted: the open's error is reported.
    EXPECT_FALSE(key->DeleteSubKey(u"never"));
    EXPECT_EQ(key->GetLastErrorParams().GetCode(), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryStoreTest, ReadOnlyStoreOnAMissingPathFailsEveryCall) {
    // Nothing has been written under kBase in this test, and a read-only open does not create the
    // path, so the key has no handle behind it.
    auto key = OpenRoot(HKEY_CURRENT_USER, true);
    EXPECT_EQ(key->GetLastErrorParams().GetCode(), ERROR_FILE_NOT_FOUND);
    DWORD value = 0;
    YUnicodeString text;
    YStringArray list;
    DWORD size = 0;
    EXPECT_FALSE(key->GetDword(u"v", value));
    EXPECT_FALSE(key->GetString(u"v", text));
    EXPECT_FALSE(key->GetMultiString(u"v", list));
    // With a null buffer this would succeed on an open key that had the value, so the size query
    // must be refused here as well.
    EXPECT_FALSE(key->GetBinary(u"v", nullptr, size));
    EXPECT_FALSE(key->SetDword(u"v", 1));
    EXPECT_FALSE(key->IsWritable());
    // The report still holds the failed open's error: no call was made.
    EXPECT_EQ(key->GetLastErrorParams().GetCode(), ERROR_FILE_NOT_FOUND);
    EXPECT_NE(key->OpenSubKey(u"sub", nullptr)->GetLastErrorParams().GetCode(), ERROR_SUCCESS);
    YUnicodeString name;
    EXPECT_FALSE(key->CreateIterator(false)->Next(name));
    // Neither the failed write nor the OpenSubKey above may have brought the path into being.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kBase));
}

TEST_F(RegistryStoreTest, WritableStoreCreatesItsKeys) {
    YRegistryKey root(HKEY_CURRENT_USER, kBase, false, nullptr);
    EXPECT_EQ(root.GetDisposition(), REG_CREATED_NEW_KEY);
    EXPECT_TRUE(root.IsWritable());
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kBase));
    // The second key is opened while root is still open, and its disposition tells that it found
    // the key instead of making it.
    EXPECT_EQ(YRegistryKey(HKEY_CURRENT_USER, kBase, false, nullptr).GetDisposition(),
              REG_OPENED_EXISTING_KEY);

    // An empty path is the key itself.
    ASSERT_TRUE(root.OpenSubKey(u"", nullptr)->SetDword(u"same", 1));
    DWORD same = 0;
    EXPECT_TRUE(root.GetDword(u"same", same));

    // Both levels are created by this one call; the reader below depends on "Sessions" being
    // there.
    auto sub = root.OpenSubKey(u"Sessions\\Default", nullptr);
    EXPECT_TRUE(sub->IsWritable());
    EXPECT_TRUE(root.SubKeyExists(u"sessions\\DEFAULT"));  // names without regard to case
    // Read-only stores open existing keys for reading and create nothing.
    auto reader = OpenRoot(HKEY_CURRENT_USER, true);
    EXPECT_FALSE(reader->IsWritable());
    EXPECT_EQ(reader->OpenSubKey(u"Sessions", nullptr)->GetLastErrorParams().GetCode(),
              ERROR_SUCCESS);
    EXPECT_EQ(reader->OpenSubKey(u"Other", nullptr)->GetLastErrorParams().GetCode(),
              ERROR_FILE_NOT_FOUND);
    // The check goes through the writable root, so SubKeyExists must itself look without creating,
    // or it would always find the key.
    EXPECT_FALSE(root.SubKeyExists(u"Other"));

    // The explicit-access constructor opens or creates exactly as asked.
    // A key that did not open is not writable, whatever access it asked for.
    YRegistryKey missing(HKEY_CURRENT_USER, u"Software\\Missing", KEY_ALL_ACCESS, 0, nullptr,
                         false);
    EXPECT_EQ(missing.GetLastErrorParams().GetCode(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(missing.IsWritable());
    // The last argument decides whether a missing key is made: with false the constructor above
    // reports ERROR_FILE_NOT_FOUND, with true the key exists afterwards and takes values.
    YRegistryKey made(HKEY_CURRENT_USER, u"Software\\Made", KEY_ALL_ACCESS, REG_OPTION_NON_VOLATILE,
                      nullptr, true);
    EXPECT_TRUE(made.IsWritable());
    EXPECT_TRUE(made.SetDword(u"v", 1));
}

TEST_F(RegistryStoreTest, WritableStoreFallsBackToReadingWhereTheUserMayNotWrite) {
    // The value must be in place before the hive turns read-only. The bytes are the DWORD 7, least
    // significant byte first.
    ASSERT_TRUE(WriteRawValue(HKEY_LOCAL_MACHINE, kBase, u"v", REG_DWORD, {7, 0, 0, 0}));
    ASSERT_TRUE(SimulateReadOnlyHive(HKEY_LOCAL_MACHINE, true));

    auto key = OpenRoot(HKEY_LOCAL_MACHINE, false);
    // Falling back to read access counts as success, so the error code alone does not tell a
    // caller that writing is impossible; IsWritable does.
    EXPECT_EQ(key->GetLastErrorParams().GetCode(), ERROR_SUCCESS);
    EXPECT_FALSE(key->IsWritable());
    DWORD value = 0;
    ASSERT_TRUE(key->GetDword(u"v", value));
    EXPECT_EQ(value, 7u);
    EXPECT_FALSE(key->SetDword(u"v", 8));
    EXPECT_EQ(key->GetLastErrorParams().GetCode(), ERROR_ACCESS_DENIED);

    // A missing key cannot be made: no handle, and the report tells why.
    auto missing = key->OpenSubKey(u"missing", nullptr);
    EXPECT_FALSE(missing->IsWritable());
    // The code is that of the read attempt, which finds no key, and not the access error of the
    // attempt to create it.
    EXPECT_EQ(missing->GetLastErrorParams().GetCode(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(missing->GetDword(u"v", value));
}

// A read-only store on the classes hive gives a key's default value (the empty name) as a
// string, through the store's front end.
TEST_F(RegistryStoreTest, ReadOnlyStoreReadsAKeysDefaultValue) {
    ASSERT_TRUE(WriteRawValue(HKEY_CLASSES_ROOT, u".js", u"", REG_SZ, Utf16Bytes(u"JSFile", true)));
    // The store is given a pointer to the factory, so the factory is declared first and is
    // therefore destroyed after the store and the keys.
    YRegistryStoreFactory factory(HKEY_CLASSES_ROOT, u"");
    YProfileStore store(true, &factory);
    YProfileKey extension(store.GetRootKey(), u".js");
    YUnicodeString value;
    ASSERT_TRUE(extension.GetString(u"", value));
    EXPECT_TRUE(value == u"JSFile");
    EXPECT_FALSE(extension.IsWritable());
    YProfileKey missing(store.GetRootKey(), u".none");
    EXPECT_FALSE(missing.GetString(u"", value));
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, u".none"));
}

class RegistryPermissionsTest : public RegistryStoreTest {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests below can rely on
    // descriptor_ having its DACL.
    void SetUp() override {
        YUnicodeString user;
        ASSERT_TRUE(descriptor_.SetCurrentUserDacl(user));
    }

    // The self-relative bytes of a descriptor, to compare two.
    static std::vector<BYTE> BytesOf(YSecurityDescriptor& descriptor) {
        // An absolute descriptor holds pointers, so two equal ones would differ byte for byte. The
        // self-relative form holds offsets in one block and can be compared. The block belongs to
        // the caller, which copies it before LocalFree; an empty result means the conversion
        // failed.
        PSECURITY_DESCRIPTOR relative = descriptor.MakeSelfRelative();
        if (relative == nullptr) {
            return {};
        }
        const auto* bytes = static_cast<const BYTE*>(relative);
        std::vector<BYTE> result(bytes, bytes + GetSecurityDescriptorLength(relative));
        LocalFree(relative);
        return result;
    }

    static std::vector<BYTE> DaclOf(const YSecurityDescriptor& descriptor) {
        // AclSize covers the ACL's header and its entries, so the copy is the whole list. A
        // descriptor without a DACL gives an empty vector.
        const auto* acl = reinterpret_cast<const BYTE*>(descriptor.GetDacl());
        return acl == nullptr ? std::vector<BYTE>()
                              : std::vector<BYTE>(acl, acl + descriptor.GetDacl()->AclSize);
    }

    // The DACL of the key's own security, as RegGetKeySecurity gives it.
    static std::vector<BYTE> KeyDacl(const char16_t* path) {
        HKEY handle = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &handle) != 0) {
            return {};
        }
        // DWORD elements give the descriptor the alignment its structures need. The 256 elements
        // make 1024 bytes, and a key whose DACL needs more makes the call fail, which yields an
        // empty vector like every other failure here.
        std::vector<DWORD> buffer(256);
        DWORD length = static_cast<DWORD>(buffer.size() * sizeof(DWORD));
        const LONG result =
            RegGetKeySecurity(handle, DACL_SECURITY_INFORMATION, buffer.data(), &length);
        RegCloseKey(handle);
        YSecurityDescriptor applied;
        if (result != 0 || !applied.AssignSelfRelative(buffer.data(), length)) {
            return {};
        }
        return DaclOf(applied);
    }

    YSecurityDescriptor descriptor_;
};

TEST_F(RegistryPermissionsTest, DescriptorsRoundTripThroughBinaryValues) {
    auto key = OpenRoot();
    ASSERT_TRUE(key->SetPermissions(u"Permissions", descriptor_));
    const auto stored = ReadRawValue(HKEY_CURRENT_USER, kBase, u"Permissions");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->type, REG_BINARY);
    // The value holds exactly the self-relative bytes, with nothing added before or after them.
    EXPECT_EQ(stored->data, BytesOf(descriptor_));

    YSecurityDescriptor read;
    ASSERT_TRUE(key->GetPermissions(u"Permissions", read));
    EXPECT_NE(read.GetDacl(), nullptr);
    EXPECT_EQ(BytesOf(read), BytesOf(descriptor_));
}

TEST_F(RegistryPermissionsTest, MalformedStoredDescriptorsAreRefused) {
    auto key = OpenRoot();
    // A header whose DACL offset lies beyond the bytes, a short header, and no bytes.
    const std::vector<std::vector<BYTE>> malformed = {
        {1, 0, 0x04, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0, 0, 0},
        {1, 0, 0x04},
        {},
    };
    for (const std::vector<BYTE>& bytes : malformed) {
        // The three inputs have different lengths, 20, 3 and 0, so the length is enough to name
        // the failing one.
        SCOPED_TRACE(bytes.size());
        ASSERT_TRUE(WriteRawValue(HKEY_CURRENT_USER, kBase, u"p", REG_BINARY, bytes));
        // The target starts as a copy of a good descriptor, so that the last check can see whether
        // a refused read has changed it.
        YSecurityDescriptor read(descriptor_);
        EXPECT_FALSE(key->GetPermissions(u"p", read));
        EXPECT_EQ(key->GetLastErrorParams().GetCode(), ERROR_INVALID_SECURITY_DESCR);
        EXPECT_EQ(BytesOf(read), BytesOf(descriptor_));  // left as it was
    }
    // The stored type is looked at before the bytes: text under the same name is a type mismatch,
    // not an invalid descriptor.
    ASSERT_TRUE(key->SetString(u"p", u"text"));
    YSecurityDescriptor read;
    EXPECT_FALSE(key->GetPermissions(u"p", read));
    EXPECT_EQ(key->GetLastErrorParams().GetCode(), ERROR_DATATYPE_MISMATCH);
}

TEST_F(RegistryPermissionsTest, KeySecurityTakesTheDescriptorsDacl) {
    auto key = OpenRoot();
    SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), descriptor_.GetDescriptor(), FALSE};
    ASSERT_TRUE(key->SetKeySecurity(&attributes));
    // Null attributes succeed and change nothing. The comparison below comes after this call, so
    // it would fail if null had reset the DACL just applied.
    EXPECT_TRUE(key->SetKeySecurity(nullptr));

    EXPECT_EQ(KeyDacl(kBase), DaclOf(descriptor_));

    // Attributes without a descriptor have no access list to apply: refused, not reported
    // as applied.
    SECURITY_ATTRIBUTES plain{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
    EXPECT_FALSE(key->SetKeySecurity(&plain));
    EXPECT_EQ(key->GetLastErrorParams().GetCode(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(KeyDacl(kBase), DaclOf(descriptor_));

    // Where the user may not change the key's security, the report says so.
    ASSERT_TRUE(SimulateReadOnlyHive(HKEY_CURRENT_USER, true));
    EXPECT_FALSE(key->SetKeySecurity(&attributes));
    EXPECT_EQ(key->GetLastErrorParams().GetCode(), ERROR_ACCESS_DENIED);
}

// A descriptor given when a sub-key is opened is the one the created key takes.
TEST_F(RegistryPermissionsTest, CreatedKeysTakeTheGivenDescriptor) {
    auto key = OpenRoot();
    ASSERT_EQ(key->OpenSubKey(u"Given", &descriptor_)->GetLastErrorParams().GetCode(),
              ERROR_SUCCESS);
    // KeyDacl and DaclOf both return an empty vector when there is nothing to give, and two empty
    // vectors compare equal. This line keeps the next one from passing that way.
    EXPECT_FALSE(DaclOf(descriptor_).empty());
    EXPECT_EQ(KeyDacl(u"Software\\Yorlith\\Test\\Given"), DaclOf(descriptor_));
}

// Created keys take the attributes of the application's current store factory.
TEST_F(RegistryPermissionsTest, CreatedKeysTakeTheCurrentFactorysAttributes) {
    // Static storage lets the lambda below name the factory without a capture.
    static YRegistryStoreFactory factory(HKEY_CURRENT_USER, kBase);
    SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), descriptor_.GetDescriptor(), FALSE};
    factory.SetSecurityAttributes(&attributes);
    SetProfileStoreFactoryGetter([]() -> YProfileStoreFactory* { return &factory; });
    {
        YProfileStore store;  // the current factory
        YProfileKey key(store.GetRootKey(), u"Secured");
        // A fatal assertion here would leave the function before the getter and the attributes are
        // reset, and later tests would run with this factory; hence EXPECT.
        EXPECT_TRUE(key.SetDword(u"v", 1));
    }
    SetProfileStoreFactoryGetter(nullptr);
    // The factory outlives this test while the attributes are locals, so they are taken back
    // before they go out of scope.
    factory.SetSecurityAttributes(nullptr);

    EXPECT_FALSE(DaclOf(descriptor_).empty());
    EXPECT_EQ(KeyDacl(u"Software\\Yorlith\\Test\\Secured"), DaclOf(descriptor_));
}

}  // namespace
