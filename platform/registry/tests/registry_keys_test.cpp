// The registry calls on keys and values: raw typed bytes, names without regard to case,
// enumeration order and buffer sizes, the error codes, handles of deleted keys, handle
// rights, the read-only hive, per-key descriptors, fixture and damaged hive files.
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>

#include "platform/registry/registry_hive.h"
#include "platform/registry/tests/registry_fixture.h"
#include "platform/security.h"
#include "platform/synch.h"

namespace platform {
namespace {

using RegistryKeysTest = RegistryTest;

// Nine values are written once and then compared twice, first through the process that wrote them
// and then after a reset and a reopen. A type or byte lost on the way to the file would thus show
// up only in the second pass.
TEST_F(RegistryKeysTest, ValuesKeepTheirTypeAndRawBytes) {
    HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Test");
    struct Case {
        const char16_t* name;
        DWORD type;
        std::vector<BYTE> data;
    };
    // The rows are the shapes a text-minded store would spoil. Strings holding NULs are built with
    // an explicit length, 3 for a, NUL, b and 11 for the multi-string, because a literal alone
    // would end at its first NUL. The dword bytes 78 56 34 12 are 0x12345678 in little-endian
    // order, and 0x42 must come back as an unchanged type number.
    const std::vector<Case> cases = {
        {u"sz", REG_SZ, Utf16Bytes(u"text", true)},
        {u"sz without NUL", REG_SZ, Utf16Bytes(u"text", false)},
        {u"sz with NUL inside", REG_SZ, Utf16Bytes(std::u16string(u"a\0b", 3), true)},
        {u"expand", REG_EXPAND_SZ, Utf16Bytes(u"%HOME%\\x", true)},
        {u"dword", REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
        {u"binary", REG_BINARY, {0, 1, 0xFF}},
        {u"empty binary", REG_BINARY, {}},
        {u"multi", REG_MULTI_SZ, Utf16Bytes(std::u16string(u"one\0\0three\0", 11), true)},
        {u"other type", 0x42, {9, 8, 7}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(SetBytes(key, c.name, c.type, c.data), 0);
    }
    // Read back through this process and, after the cache is dropped, from the file.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            // The names in the table are plain ASCII, so narrowing each char16_t to a char for the
            // trace loses nothing.
            SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
            DWORD type = 0;
            // Starting from -1 means the check for 0 passes only if the query really reported
            // success.
            LONG error = -1;
            EXPECT_EQ(Query(key, c.name, &type, &error), c.data);
            EXPECT_EQ(error, 0);
            EXPECT_EQ(type, c.type);
        }
        // The handle is closed before the registry state is dropped and a new one is opened into
        // the same variable, so the next pass, and the checks after the loop, use a handle made
        // after the reset.
        RegCloseKey(key);
        ResetRegistryForTesting();
        // The path is spelled in another case than at creation, and KEY_READ is enough because
        // nothing is written from here on.
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"software\\TEST", 0, KEY_READ, &key), 0);
    }

    // The size alone, a buffer too small, a missing value.
    DWORD size = 0;
    DWORD type = 0;
    // A null data pointer together with a size pointer asks only for the size, so this succeeds
    // rather than reporting ERROR_MORE_DATA.
    EXPECT_EQ(RegQueryValueExW(key, u"dword", nullptr, &type, nullptr, &size), 0);
    EXPECT_EQ(size, 4u);
    BYTE small[2] = {};
    // The size goes in as the capacity and comes out as the need: 2 goes in, the call fails, and 4
    // comes back. It must be set again before each call that passes a buffer.
    size = sizeof small;
    EXPECT_EQ(RegQueryValueExW(key, u"dword", nullptr, nullptr, small, &size),
              static_cast<LONG>(ERROR_MORE_DATA));
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(RegQueryValueExW(key, u"missing", nullptr, nullptr, nullptr, &size),
              static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    RegCloseKey(key);
}

// Lookups fold case, while the stored spelling is the one given first. The test looks at both
// sides: queries in other spellings, then enumeration and the hive file for the spelling that was
// kept.
TEST_F(RegistryKeysTest, NamesIgnoreCaseAndKeepTheirSpelling) {
    HKEY key = Create(HKEY_CURRENT_USER, u"Software\\MixedCase");
    ASSERT_EQ(SetDword(key, u"Window Width", 1), 0);
    ASSERT_EQ(SetDword(key, u"WINDOW WIDTH", 2), 0);   // replaces, keeps "Window Width"
    // A hex escape takes every hex digit that follows it, so the letters after these escapes
    // matter: t and T are not hex digits and end them.
    ASSERT_EQ(SetDword(key, u"\x00C9t\x00E9", 3), 0);  // non-ASCII letters fold too
    EXPECT_EQ(Query(key, u"window width"), (std::vector<BYTE>{2, 0, 0, 0}));
    EXPECT_EQ(Query(key, u"\x00E9T\x00C9"), (std::vector<BYTE>{3, 0, 0, 0}));

    char16_t name[32];
    DWORD length = 32;
    // Both writes to this name went to one value, so index 0 is still the first name set and shows
    // its first spelling.
    ASSERT_EQ(RegEnumValueW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(std::u16string(name, length), u"Window Width");

    // Existing keys on the path are matched without regard to case and left as they are; only
    // Child is new. If the path were made as written, a second Software or a respelled MixedCase
    // would appear below.
    HKEY again = Create(HKEY_CURRENT_USER, u"SOFTWARE\\mixedcase\\Child");
    RegCloseKey(again);
    HKEY software = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"software", 0, KEY_READ, &software), 0);
    length = 32;
    ASSERT_EQ(RegEnumKeyExW(software, 0, name, &length, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(std::u16string(name, length), u"MixedCase");
    RegCloseKey(software);
    RegCloseKey(key);
    // The section line in the file must join the kept spellings of the parents with the new child,
    // not the spelling of the last create call.
    EXPECT_NE(ReadHiveFile(HKEY_CURRENT_USER).find("[Software\\MixedCase\\Child]"),
              std::string::npos);
}

// Sub-keys come back sorted by folded name, whereas values come back in the order they were first
// set. The second half checks how name and data lengths are counted, which differs between input
// and output.
TEST_F(RegistryKeysTest, EnumerationOrderAndBufferSizes) {
    HKEY key = Create(HKEY_CURRENT_USER, u"List");
    // The creation order differs from the sorted order, so a listing that merely followed creation
    // would fail.
    for (const char16_t* sub : {u"beta", u"Alpha", u"gamma", u"BETA2", u"_x"}) {
        RegCloseKey(Create(key, sub));
    }
    for (const char16_t* value : {u"zeta", u"Eta", u"alpha"}) {
        ASSERT_EQ(SetDword(key, value, 0), 0);
    }
    ASSERT_EQ(SetDword(key, u"ETA", 1), 0);  // replacing keeps the place

    // Every name an enumeration call gives, index by index, until ERROR_NO_MORE_ITEMS.
    auto names = [key](auto enumerate) {
        std::vector<std::u16string> found;
        char16_t name[16];
        // The limit of 100 only keeps the loop finite should the end never be reported; the lists
        // here have five and three names.
        for (DWORD index = 0; index < 100; ++index) {
            // The call overwrites the length with that of the name found, so the full capacity
            // must be given anew for every index. Otherwise a short name would leave too little
            // room for the next one.
            DWORD length = 16;
            // Key and value enumeration differ in the types of their last pointers, but null fits
            // them all, which lets one generic lambda drive both functions.
            const LONG result =
                enumerate(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
            if (result != 0) {
                EXPECT_EQ(result, static_cast<LONG>(ERROR_NO_MORE_ITEMS));
                break;
            }
            found.emplace_back(name, length);
        }
        return found;
    };
    // Names compare folded to lower case, so '_' (U+005F) sorts before the letters.
    EXPECT_EQ(names(RegEnumKeyExW),
              (std::vector<std::u16string>{u"_x", u"Alpha", u"beta", u"BETA2", u"gamma"}));
    // Values are not sorted: zeta stays first because it was set first, and Eta keeps both its
    // place and its spelling after the write to ETA.
    EXPECT_EQ(names(RegEnumValueW), (std::vector<std::u16string>{u"zeta", u"Eta", u"alpha"}));

    // "gamma" needs 6 characters with its terminator.
    char16_t name[16];
    DWORD length = 5;
    EXPECT_EQ(RegEnumKeyExW(key, 4, name, &length, nullptr, nullptr, nullptr, nullptr),
              static_cast<LONG>(ERROR_MORE_DATA));
    // On input the length counts the terminator and on output it does not: 6 goes in for gamma, 5
    // comes back, and name[5] is the NUL.
    length = 6;
    EXPECT_EQ(RegEnumKeyExW(key, 4, name, &length, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(length, 5u);
    EXPECT_EQ(name[5], u'\0');
    // A value's data too small: ERROR_MORE_DATA with the size needed.
    BYTE data[2];
    // The name fits in its 16 characters, so the error can come only from the data: a DWORD needs
    // 4 bytes and 2 are offered.
    DWORD dataSize = sizeof data;
    length = 16;
    EXPECT_EQ(RegEnumValueW(key, 0, name, &length, nullptr, nullptr, data, &dataSize),
              static_cast<LONG>(ERROR_MORE_DATA));
    EXPECT_EQ(dataSize, 4u);

    // This value raises both maxima checked below: its name has 17 characters and its data 300
    // bytes, against names of at most 5 and data of 4 before.
    ASSERT_EQ(SetBytes(key, u"longer value name", REG_BINARY, std::vector<BYTE>(300)), 0);
    DWORD subKeys = 0, maxSubKey = 0, valueCount = 0, maxValueName = 0, maxValue = 0;
    DWORD descriptorLength = 0;
    FILETIME written{};
    // Lengths of names are reported without the terminator, so a caller has to add one when sizing
    // a buffer. The longest of the five sub-keys, such as Alpha and gamma, give 5.
    ASSERT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, &maxSubKey, nullptr,
                               &valueCount, &maxValueName, &maxValue, &descriptorLength, &written),
              0);
    EXPECT_EQ(subKeys, 5u);
    EXPECT_EQ(maxSubKey, 5u);
    EXPECT_EQ(valueCount, 4u);
    EXPECT_EQ(maxValueName, 17u);
    EXPECT_EQ(maxValue, 300u);
    // Twenty bytes is the bare header of a self-relative security descriptor, with no owner, group
    // or lists after it, as this key was given none.
    EXPECT_EQ(descriptorLength, 20u);
    // The high half of a FILETIME steps about every 429 seconds counted from 1601, so any
    // present-day write time has it non-zero.
    EXPECT_NE(written.dwHighDateTime, 0u);
    RegCloseKey(key);
}

TEST_F(RegistryKeysTest, EnumerationGivesTheNameAtEveryIndexInAnyOrderOfCalls) {
    // Listing steps on from the last name a thread found: calls out of order, on two keys
    // in turn, through two handles of one key, and around changes must still give the name
    // at the index asked.
    HKEY first = Create(HKEY_CURRENT_USER, u"First");
    HKEY second = Create(HKEY_CURRENT_USER, u"Second");
    for (const char16_t* sub : {u"a", u"b", u"c", u"d"}) {
        RegCloseKey(Create(first, sub));
    }
    for (const char16_t* sub : {u"w", u"x", u"y"}) {
        RegCloseKey(Create(second, sub));
    }
    // A second handle of the same key lets the table below switch handles without switching keys.
    HKEY firstAgain = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"First", 0, KEY_READ, &firstAgain), 0);
    // A failure is folded into the returned string so that one comparison covers both outcomes: a
    // # followed by the character '0' plus the error code. No key in this test begins with #, so a
    // name cannot be taken for an error.
    auto nameAt = [](HKEY key, DWORD index) -> std::u16string {
        char16_t name[16];
        DWORD length = 16;
        const LONG result =
            RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        return result == 0 ? std::u16string(name, length) : u"#" + std::u16string(1, u'0' + result);
    };
    struct Call {
        HKEY key;
        DWORD index;
        std::u16string expected;
    };
    const std::u16string noMore = u"#" + std::u16string(1, u'0' + ERROR_NO_MORE_ITEMS);
    // The rows form a sequence, since each call starts from whatever position the calls before it
    // left. It repeats an index, jumps straight to the last key of the other list, changes handle,
    // runs past the end and then steps back to 3 and to 0. Reordering the rows changes what is
    // tested.
    const std::vector<Call> calls = {
        {first, 0, u"a"},    {first, 1, u"b"},      {first, 1, u"b"},   {second, 2, u"y"},
        {first, 2, u"c"},    {firstAgain, 3, u"d"}, {first, 4, noMore}, {first, 3, u"d"},
        {first, 0, u"a"},    {second, 0, u"w"},     {second, 1, u"x"},  {firstAgain, 2, u"c"},
        {second, 3, noMore}, {first, 1, u"b"},
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(nameAt(calls[i].key, calls[i].index), calls[i].expected);
    }
    // A key made before the name found last moves the names after it up by one.
    EXPECT_EQ(nameAt(first, 1), u"b");
    // The new name sorts between a and b, so the list is now a, a0, b, c, d, and b moves from
    // index 1 to 2. A position remembered as a bare number would now give the wrong name.
    RegCloseKey(Create(first, u"a0"));
    EXPECT_EQ(nameAt(first, 2), u"b");
    EXPECT_EQ(nameAt(first, 3), u"c");
    // Without c the list is a, a0, b, d: index 3 becomes d and index 4 is past the end. The end is
    // asked first, so the step back to 3 is tested too.
    ASSERT_EQ(RegDeleteKeyW(first, u"c"), 0);
    EXPECT_EQ(nameAt(first, 4), noMore);
    EXPECT_EQ(nameAt(first, 3), u"d");
    for (HKEY key : {first, second, firstAgain}) {
        RegCloseKey(key);
    }
}

TEST_F(RegistryKeysTest, CreateOpenDeleteAndTheirErrors) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    // One call makes all three levels, and the disposition speaks of the last of them, C.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"A\\B\\C", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, &disposition),
              0);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    RegCloseKey(key);
    // The same path in lower case with a trailing backslash must lead to the same key, so the
    // result is an opened key rather than a new one.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"a\\b\\c\\", 0, nullptr, 0, KEY_READ, nullptr,
                              &key, &disposition),
              0);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(key);

    HKEY a = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"A", 0, KEY_READ, &a), 0);
    EXPECT_EQ(RegOpenKeyExW(a, u"missing", 0, KEY_READ, &key),
              static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    // The variable still held the handle closed above, so a null here shows that the failed open
    // cleared its output.
    EXPECT_EQ(key, nullptr);
    // In the string itself this is B, two backslashes and C. An empty part in the middle is a
    // malformed path, unlike the single trailing backslash accepted above, and it differs from a
    // key that is not found.
    EXPECT_EQ(RegOpenKeyExW(a, u"B\\\\C", 0, KEY_READ, &key),
              static_cast<LONG>(ERROR_BAD_PATHNAME));
    // Deleting needs no rights of the parent handle; a key with sub-keys stays.
    EXPECT_EQ(RegDeleteKeyW(a, u"B"), static_cast<LONG>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(RegDeleteKeyW(a, u"missing"), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    // Deletion works from the leaf up: with C gone, B has no sub-keys left and the same call that
    // was refused above succeeds below.
    EXPECT_EQ(RegDeleteKeyW(a, u"b\\c"), 0);
    EXPECT_EQ(RegDeleteKeyW(a, u"B\\C"), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(RegDeleteKeyW(a, u"B"), 0);
    // An empty path names the key of the handle itself, and the root of a hive cannot be deleted.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u""), static_cast<LONG>(ERROR_ACCESS_DENIED));

    // Values: delete, then a missing one.
    HKEY b = Create(HKEY_CURRENT_USER, u"A\\B2");
    // A null name on writing and an empty one on reading and deleting all mean the same default
    // value.
    ASSERT_EQ(SetDword(b, nullptr, 5), 0);  // the default value
    EXPECT_EQ(Query(b, u""), (std::vector<BYTE>{5, 0, 0, 0}));
    EXPECT_EQ(RegDeleteValueW(b, u""), 0);
    EXPECT_EQ(RegDeleteValueW(b, u""), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    RegCloseKey(b);
    RegCloseKey(a);

    // Handles that are not keys; the calls report through their result alone.
    SetLastError(1234);
    // The handle was closed just above. The call must return the error and leave the thread's last
    // error at the 1234 set before, since registry calls do not report through it.
    EXPECT_EQ(RegCloseKey(a), static_cast<LONG>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GetLastError(), 1234u);
    EXPECT_EQ(SetDword(a, u"x", 1), static_cast<LONG>(ERROR_INVALID_HANDLE));
    // A bare number that no create or open call returned must be refused in the same way as a
    // closed handle.
    EXPECT_EQ(SetDword(reinterpret_cast<HKEY>(ULONG_PTR{0x80000005}), u"x", 1),
              static_cast<LONG>(ERROR_INVALID_HANDLE));
    // An event is a live handle of another kind. The registry calls must refuse it and must not
    // close it by mistake, which the successful CloseHandle at the end shows.
    const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(SetDword(reinterpret_cast<HKEY>(event), u"x", 1),
              static_cast<LONG>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(event)), static_cast<LONG>(ERROR_INVALID_HANDLE));
    EXPECT_TRUE(CloseHandle(event));
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), 0);
}

// Two separate handles refer to the child when it is deleted through its parent. Both must notice,
// not just the one opened first, and both must still be closed by their owner.
TEST_F(RegistryKeysTest, HandleOfADeletedKeyReportsIt) {
    HKEY parent = Create(HKEY_CURRENT_USER, u"Parent");
    HKEY child = Create(parent, u"Child");
    HKEY second = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Parent\\Child", 0, KEY_ALL_ACCESS, &second), 0);
    ASSERT_EQ(RegDeleteKeyW(parent, u"Child"), 0);

    const LONG deleted = static_cast<LONG>(ERROR_KEY_DELETED);
    EXPECT_EQ(SetDword(child, u"x", 1), deleted);
    // The helper gives empty data on failure, which looks the same as an empty value, so the query
    // is repeated below to get the error code.
    EXPECT_EQ(Query(second, u"x", nullptr, nullptr), std::vector<BYTE>());
    LONG error = 0;
    Query(second, u"x", nullptr, &error);
    EXPECT_EQ(error, deleted);
    char16_t name[8];
    DWORD length = 8;
    EXPECT_EQ(RegEnumKeyExW(child, 0, name, &length, nullptr, nullptr, nullptr, nullptr), deleted);
    HKEY grandChild = nullptr;
    EXPECT_EQ(
        RegCreateKeyExW(child, u"G", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &grandChild, nullptr),
        deleted);
    // Closing still returns 0: the handle itself stays valid after its key is gone and has to be
    // released.
    EXPECT_EQ(RegCloseKey(child), 0);
    EXPECT_EQ(RegCloseKey(second), 0);
    RegCloseKey(parent);
}

// A key deleted and made again under the same name is a new key: handles of the old one,
// and keys opened below them, stay deleted instead of reaching it.
TEST_F(RegistryKeysTest, KeyMadeAgainIsNotReachedThroughOldHandles) {
    HKEY old = Create(HKEY_CURRENT_USER, u"Again");
    HKEY oldChild = Create(old, u"Child");
    // The child has to go first, because a key that still has sub-keys is not deleted.
    ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Again\\Child"), 0);
    ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"again"), 0);
    // This makes both Again and Child anew under the very paths of the old handles, so a lookup by
    // path alone would succeed wherever the checks below expect ERROR_KEY_DELETED.
    HKEY made = Create(HKEY_CURRENT_USER, u"Again\\Child");

    const LONG deleted = static_cast<LONG>(ERROR_KEY_DELETED);
    EXPECT_EQ(SetDword(old, u"x", 1), deleted);
    EXPECT_EQ(SetDword(oldChild, u"x", 1), deleted);
    HKEY below = nullptr;
    // A Child does exist under the new Again, yet the deleted state of the starting handle decides
    // before the name is looked up.
    EXPECT_EQ(RegOpenKeyExW(old, u"Child", 0, KEY_READ, &below), deleted);
    EXPECT_EQ(
        RegCreateKeyExW(old, u"Other", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &below, nullptr),
        deleted);
    // The empty name means the handle's own key; if it were resolved by path, this would delete
    // the new Child.
    EXPECT_EQ(RegDeleteKeyW(oldChild, u""), deleted);
    // Starting from 1 makes the 0 below a real answer. It also shows that the write through
    // oldChild did not land in the new key of the same path.
    DWORD values = 1;
    ASSERT_EQ(RegQueryInfoKeyW(made, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                               nullptr, nullptr, nullptr, nullptr),
              0);
    EXPECT_EQ(values, 0u);

    // Handles of the new keys work, also after the hive is read again from its file.
    EXPECT_EQ(SetDword(made, u"y", 2), 0);
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Again", 0, KEY_ALL_ACCESS, &below), 0);
    // Appending a comment line from outside changes the file without changing a key, so the next
    // call has to read the hive again. The handles made and below were opened earlier and must
    // find their keys in the tree just read, while old must not.
    WriteHiveFile(HKEY_CURRENT_USER, ReadHiveFile(HKEY_CURRENT_USER) + "; edited\n");
    EXPECT_EQ(SetDword(below, u"z", 3), 0);
    EXPECT_EQ(Query(made, u"y"), (std::vector<BYTE>{2, 0, 0, 0}));
    EXPECT_EQ(SetDword(old, u"x", 1), deleted);
    for (HKEY key : {old, oldChild, made, below}) {
        RegCloseKey(key);
    }
}

// Rights are fixed when a handle is opened, and each call checks the ones it needs. Three handles
// to one key are used: read only, set only, and one asked for with a generic right.
TEST_F(RegistryKeysTest, HandleRightsAreChecked) {
    RegCloseKey(Create(HKEY_CURRENT_USER, u"Rights"));
    HKEY reader = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Rights", 0, KEY_READ, &reader), 0);
    EXPECT_EQ(SetDword(reader, u"x", 1), static_cast<LONG>(ERROR_ACCESS_DENIED));
    // The value x does not exist yet, so access denied instead of file not found shows that the
    // right is checked before the value is looked up.
    EXPECT_EQ(RegDeleteValueW(reader, u"x"), static_cast<LONG>(ERROR_ACCESS_DENIED));
    HKEY sub = nullptr;
    // The right to create is needed on the parent handle, so asking only KEY_READ for the new key
    // does not help.
    EXPECT_EQ(RegCreateKeyExW(reader, u"New", 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr),
              static_cast<LONG>(ERROR_ACCESS_DENIED));
    RegCloseKey(reader);

    HKEY writer = nullptr;
    // Setting does not imply querying: this handle can store x but cannot read it back.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Rights", 0, KEY_SET_VALUE, &writer), 0);
    EXPECT_EQ(SetDword(writer, u"x", 1), 0);
    LONG error = 0;
    Query(writer, u"x", nullptr, &error);
    EXPECT_EQ(error, static_cast<LONG>(ERROR_ACCESS_DENIED));
    RegCloseKey(writer);

    HKEY generic = nullptr;
    // The generic right must be turned into the key's own read rights, or the query below would be
    // denied. It finds the 1 stored through the writer.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Rights", 0, GENERIC_READ, &generic), 0);
    EXPECT_EQ(Query(generic, u"x"), (std::vector<BYTE>{1, 0, 0, 0}));
    RegCloseKey(generic);
}

TEST_F(RegistryKeysTest, ReadOnlyMachineHiveRefusesWritesButOpensForReading) {
    // The key and its value have to exist before the switch, since nothing can be made in the hive
    // afterwards.
    HKEY product = Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Yorlith\\Product");
    ASSERT_EQ(SetDword(product, u"Policy", 1), 0);
    RegCloseKey(product);

    ASSERT_TRUE(SimulateReadOnlyHive(HKEY_LOCAL_MACHINE, true));
    const LONG denied = static_cast<LONG>(ERROR_ACCESS_DENIED);
    HKEY key = nullptr;
    // Each mask holds at least one right that could change the key. The mixed one shows that a
    // request is refused as a whole and not cut down to its reading part, and both create and open
    // must refuse it.
    for (const REGSAM access : {KEY_ALL_ACCESS, KEY_SET_VALUE, KEY_CREATE_SUB_KEY, WRITE_DAC,
                                KEY_READ | KEY_SET_VALUE, static_cast<REGSAM>(GENERIC_WRITE)}) {
        SCOPED_TRACE(access);
        EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Yorlith\\Product", 0, nullptr, 0,
                                  access, nullptr, &key, nullptr),
                  denied);
        EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Yorlith\\Product", 0, access, &key),
                  denied);
    }
    // A missing key cannot be made even when only reading is asked for.
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\New", 0, nullptr, 0, KEY_READ,
                              nullptr, &key, nullptr),
              denied);
    // The predefined root was never opened with any rights, so this refusal comes from the state
    // of the hive at the time of the write.
    EXPECT_EQ(SetDword(HKEY_LOCAL_MACHINE, u"x", 1), denied);
    EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Yorlith\\Product"), denied);

    DWORD disposition = 0;
    // Creating a key that exists amounts to opening it, so with KEY_READ it passes even here.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Yorlith\\Product", 0, nullptr, 0,
                              KEY_READ, nullptr, &key, &disposition),
              0);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(Query(key, u"policy"), (std::vector<BYTE>{1, 0, 0, 0}));
    RegCloseKey(key);

    // Other hives stay writable; undoing the switch makes the machine hive writable again.
    RegCloseKey(Create(HKEY_CURRENT_USER, u"Still"));
    ASSERT_TRUE(SimulateReadOnlyHive(HKEY_LOCAL_MACHINE, false));
    // This is the key refused above, so making it now shows that the switch was really undone.
    RegCloseKey(Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\New"));
    // The switch works on hives, so a handle that stands for none gives false.
    EXPECT_FALSE(SimulateReadOnlyHive(reinterpret_cast<HKEY>(ULONG_PTR{0x1000}), true));
}

// Whether a hive may be changed is decided when a change is asked for, not when the handle
// was opened: a handle opened for writing loses its writes when the hive turns read-only
// and gets them back after, while handles that only read go on reading throughout.
TEST_F(RegistryKeysTest, ReadOnlyIsDecidedWhenAChangeIsAsked) {
    // The writer is opened while the hive is still writable and is kept through both rounds; only
    // the hive's state changes, not the rights of the handle.
    HKEY writer = Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Yorlith\\Product");
    ASSERT_EQ(SetDword(writer, u"Policy", 1), 0);
    RegCloseKey(Create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Yorlith\\Product\\Child"));
    HKEY reader = nullptr;
    ASSERT_EQ(
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Yorlith\\Product", 0, KEY_READ, &reader), 0);

    const LONG denied = static_cast<LONG>(ERROR_ACCESS_DENIED);
    // Read-only comes first on purpose. In that round the value must still be 1, proving that the
    // refused write of 2 left no trace, and in the second round the same handle writes the 2.
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly);
        ASSERT_TRUE(SimulateReadOnlyHive(HKEY_LOCAL_MACHINE, readOnly));
        EXPECT_EQ(SetDword(writer, u"Policy", 2), readOnly ? denied : 0);
        // The key does not exist in either round, so the error tells which check comes first: the
        // read-only state, then the lookup.
        EXPECT_EQ(RegDeleteKeyW(writer, u"Missing"),
                  readOnly ? denied : static_cast<LONG>(ERROR_FILE_NOT_FOUND));
        EXPECT_EQ(Query(reader, u"policy"),
                  (std::vector<BYTE>{readOnly ? BYTE{1} : BYTE{2}, 0, 0, 0}));
        char16_t name[16];
        DWORD length = 16;
        EXPECT_EQ(RegEnumKeyExW(reader, 0, name, &length, nullptr, nullptr, nullptr, nullptr), 0);
        EXPECT_EQ(std::u16string(name, length), u"Child");
    }
    RegCloseKey(reader);
    RegCloseKey(writer);
}

TEST_F(RegistryKeysTest, ReadOnlyFolderMakesTheHiveReadOnly) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "the superuser may write any folder";
    }
    RegCloseKey(Create(HKEY_LOCAL_MACHINE, u"Key"));
    const std::string folder = GetHiveFolderForTesting(HKEY_LOCAL_MACHINE);
    // Mode 0500 leaves the owner listing and searching but takes away writing, so the hive can be
    // read while no file can be made or replaced in its folder.
    ASSERT_EQ(chmod(folder.c_str(), 0500), 0);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Key", 0, KEY_WRITE, &key),
              static_cast<LONG>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Key", 0, KEY_READ, &key), 0);
    RegCloseKey(key);
    // Write permission is given back because entries of a folder cannot be removed without it.
    chmod(folder.c_str(), 0700);
}

// A hive whose folder is not there has no keys; one that another process makes (or
// removes) later is seen at the next read, also by a handle opened before.
TEST_F(RegistryKeysTest, HiveFolderThatComesAndGoesIsSeenAtTheNextRead) {
    HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Kept");
    ASSERT_EQ(SetDword(key, u"x", 7), 0);
    RegCloseKey(key);
    namespace fs = std::filesystem;
    const fs::path folder = GetHiveFolderForTesting(HKEY_CURRENT_USER);
    // The suffix is added to the string, not with the path's slash operator, which would name a
    // place inside the folder being moved. A sibling can be renamed back and forth in one step.
    const fs::path aside = folder.string() + ".aside";
    fs::rename(folder, aside);

    HKEY root = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &root),
              static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    // The second round starts from a hive that was seen, lost and read as empty, so a result
    // remembered from the first round would show up here.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        fs::rename(aside, folder);
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Kept", 0, KEY_READ, &key), 0);
        EXPECT_EQ(Query(key, u"x"), (std::vector<BYTE>{7, 0, 0, 0}));
        // The folder goes away while key is still open. The handle must then find no value, and a
        // new open must find no key, without any reset in between.
        fs::rename(folder, aside);
        EXPECT_EQ(Query(key, u"x"), std::vector<BYTE>{});
        EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Kept", 0, KEY_READ, &root),
                  static_cast<LONG>(ERROR_FILE_NOT_FOUND));
        RegCloseKey(key);
    }
    fs::rename(aside, folder);
}

// A descriptor granting the current user everything, in self-relative form.
std::vector<BYTE> OwnerOnlyDescriptor(DWORD subAuthority) {
    // The authority is six bytes with the most significant first, so this is authority 22. With
    // the two sub-authorities passed below, an argument of 1000 gives S-1-22-1-1000, and different
    // arguments give descriptors that differ.
    SID_IDENTIFIER_AUTHORITY authority = {{0, 0, 0, 0, 0, 22}};
    PSID sid = nullptr;
    EXPECT_TRUE(AllocateAndInitializeSid(&authority, 2, 1, subAuthority, 0, 0, 0, 0, 0, 0, &sid));
    // The list holds DWORD fields and therefore needs 4-byte alignment. 64 bytes are ample: 8 for
    // the list header, 8 for the entry's header and mask, and 16 for a SID with two
    // sub-authorities make 32.
    alignas(4) std::array<BYTE, 64> aclBytes{};
    auto* acl = reinterpret_cast<PACL>(aclBytes.data());
    InitializeAcl(acl, aclBytes.size(), ACL_REVISION);
    AddAccessAllowedAce(acl, ACL_REVISION, KEY_ALL_ACCESS, sid);
    // The absolute form only points at the SID and the list, so both must stay alive until the
    // self-relative copy has been made.
    SECURITY_DESCRIPTOR absolute{};
    InitializeSecurityDescriptor(&absolute, SECURITY_DESCRIPTOR_REVISION);
    SetSecurityDescriptorOwner(&absolute, sid, FALSE);
    SetSecurityDescriptorDacl(&absolute, TRUE, acl, FALSE);
    DWORD length = 0;
    // This first call has no buffer and is expected to fail; it is made only for the length, which
    // then sizes the vector.
    MakeSelfRelativeSD(&absolute, nullptr, &length);
    std::vector<BYTE> bytes(length);
    EXPECT_TRUE(MakeSelfRelativeSD(&absolute, bytes.data(), &length));
    // The SID can go now, since the self-relative bytes carry their own copy of it.
    FreeSid(sid);
    return bytes;
}

// Fetches in two steps: a call with no buffer must fail and give the length, and the second call
// fills a vector of exactly that size. The results can therefore be compared byte for byte.
std::vector<BYTE> KeySecurity(HKEY key, SECURITY_INFORMATION information) {
    DWORD length = 0;
    EXPECT_EQ(RegGetKeySecurity(key, information, nullptr, &length),
              static_cast<LONG>(ERROR_INSUFFICIENT_BUFFER));
    std::vector<BYTE> bytes(length);
    EXPECT_EQ(RegGetKeySecurity(key, information, bytes.data(), &length), 0);
    return bytes;
}

TEST_F(RegistryKeysTest, KeysKeepAndInheritTheirDescriptors) {
    std::vector<BYTE> first = OwnerOnlyDescriptor(1000);
    // The structure only points at the bytes of first, so that vector has to outlive the create
    // call.
    SECURITY_ATTRIBUTES attributes{sizeof attributes, first.data(), FALSE};
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Secured", 0, nullptr, 0, KEY_ALL_ACCESS,
                              &attributes, &key, nullptr),
              0);
    // These are the two parts that the helper fills in, so asking for both must give back the
    // whole descriptor.
    const SECURITY_INFORMATION all = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    EXPECT_EQ(KeySecurity(key, all), first);
    // A part asked for alone: the owner without the DACL.
    const std::vector<BYTE> ownerOnly = KeySecurity(key, OWNER_SECURITY_INFORMATION);
    // The flag starts as TRUE so that the FALSE expected below can come only from the call.
    BOOL present = TRUE, defaulted = FALSE;
    PACL dacl = nullptr;
    ASSERT_TRUE(GetSecurityDescriptorDacl(const_cast<BYTE*>(ownerOnly.data()), &present, &dacl,
                                          &defaulted));
    EXPECT_FALSE(present);

    // A created key inherits the parent's descriptor; the new one survives a reload.
    HKEY child = Create(key, u"Child");
    EXPECT_EQ(KeySecurity(child, all), first);
    // Another sub-authority makes bytes that differ from the inherited ones, so the later
    // comparison cannot pass on the parent's descriptor.
    std::vector<BYTE> second = OwnerOnlyDescriptor(2000);
    ASSERT_EQ(RegSetKeySecurity(child, all, second.data()), 0);
    RegCloseKey(child);
    ResetRegistryForTesting();
    // The child comes back with KEY_READ only, which still allows its descriptor to be read but
    // not, as checked below, to be set.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Secured\\Child", 0, KEY_READ, &child), 0);
    EXPECT_EQ(KeySecurity(child, all), second);
    // Setting needs WRITE_DAC; access is not checked against the stored descriptor.
    EXPECT_EQ(RegSetKeySecurity(child, DACL_SECURITY_INFORMATION, first.data()),
              static_cast<LONG>(ERROR_ACCESS_DENIED));
    RegCloseKey(child);
    RegCloseKey(key);

    // A key without a descriptor gives an empty one.
    HKEY plain = Create(HKEY_CURRENT_USER, u"Plain");
    // Only the 20-byte header is left when neither an owner nor a list is stored.
    EXPECT_EQ(KeySecurity(plain, all).size(), 20u);
    RegCloseKey(plain);
}

TEST_F(RegistryKeysTest, FixtureHiveIsReadAndKeptOnWrite) {
    // The fixture names just the deepest key; its two parents are implied by the path and must
    // exist once it is read.
    WriteHiveFile(HKEY_LOCAL_MACHINE,
                  "ONDREL REGISTRY 1\n"
                  "[SOFTWARE\\Policies\\Yorlith]\n"
                  "\"Disable All Scripting\"=dword:00000001\n"
                  "\"Note\"=sz:\"from a fixture\"\n");
    HKEY key = nullptr;
    ASSERT_EQ(
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"software\\policies\\yorlith", 0, KEY_ALL_ACCESS, &key),
        0);
    EXPECT_EQ(Query(key, u"disable all scripting"), (std::vector<BYTE>{1, 0, 0, 0}));
    EXPECT_EQ(Query(key, u"Note"), Utf16Bytes(u"from a fixture", true));
    ASSERT_EQ(SetDword(key, u"Added", 7), 0);
    RegCloseKey(key);
    // The write adds a line for each implied parent ahead of its child, keeps the fixture's
    // spelling and value order, and puts the new value last. The comparison is exact, so a change
    // in the writer's format shows here.
    EXPECT_EQ(ReadHiveFile(HKEY_LOCAL_MACHINE),
              "ONDREL REGISTRY 1\n"
              "[SOFTWARE]\n"
              "[SOFTWARE\\Policies]\n"
              "[SOFTWARE\\Policies\\Yorlith]\n"
              "\"Disable All Scripting\"=dword:00000001\n"
              "\"Note\"=sz:\"from a fixture\"\n"
              "\"Added\"=dword:00000007\n");
}

TEST_F(RegistryKeysTest, DamagedHiveIsRefusedAndNeverOverwritten) {
    const std::string good = "ONDREL REGISTRY 1\n[Good]\n\"x\"=dword:00000001\n";
    WriteHiveFile(HKEY_CURRENT_USER, good);
    HKEY opened = nullptr;
    // This handle is opened while the file is good and kept through the damage, to show that old
    // handles neither serve remembered data nor stay broken after the repair.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Good", 0, KEY_READ, &opened), 0);
    // The dword has one digit where the good file has eight. The key after it matters too: a
    // reader that kept what it had parsed so far and wrote that back would lose Lost.
    const std::string damaged = "ONDREL REGISTRY 1\n[Good]\n\"x\"=dword:1\n[Lost]\n";
    WriteHiveFile(HKEY_CURRENT_USER, damaged);
    const LONG bad = static_cast<LONG>(ERROR_BADDB);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Good", 0, KEY_READ, &key), bad);
    LONG error = 0;
    Query(opened, u"x", nullptr, &error);
    EXPECT_EQ(error, bad);
    // Creating would normally start from the keys that were read and save them all, so it must
    // fail before anything reaches the file.
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              bad);
    EXPECT_EQ(SetDword(HKEY_CURRENT_USER, u"x", 1), bad);
    // After a refused create and a refused set, the file must be the same byte for byte, leaving
    // it to be mended by hand.
    EXPECT_EQ(ReadHiveFile(HKEY_CURRENT_USER), damaged);

    // Mended, the hive works again without a restart, through old handles too.
    WriteHiveFile(HKEY_CURRENT_USER, good);
    // The repair alone is enough: the test makes no reset, so the changed file has to be noticed
    // by the open call.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Good", 0, KEY_READ, &key), 0);
    RegCloseKey(key);
    EXPECT_EQ(Query(opened, u"x"), (std::vector<BYTE>{1, 0, 0, 0}));
    RegCloseKey(opened);
}

// Sizes and lengths from the caller are checked before anything is read or allocated.
TEST_F(RegistryKeysTest, SizesFromCallersAreCheckedBeforeUse) {
    HKEY key = Create(HKEY_CURRENT_USER, u"Sizes");
    const BYTE small[4] = {1, 2, 3, 4};
    // Both names are one character over their limits, the smallest length that must be refused.
    const std::u16string longValueName(kMaxRegistryValueNameLength + 1, u'v');
    const std::u16string longKeyName(kMaxRegistryKeyNameLength + 1, u'k');
    struct Case {
        const char* what;
        const char16_t* name;
        const BYTE* data;
        DWORD size;
    };
    // Every row must fail on its arguments alone. The first claims 0xFFFFFFFF bytes for a buffer
    // of 4, so touching the data before checking the size would read far past its end.
    const Case cases[] = {
        {"a size far beyond the buffer", u"v", small, 0xFFFFFFFF},
        {"a size beyond any value", u"v", small, static_cast<DWORD>(kMaxRegistryValueSize + 1)},
        {"data without a buffer", u"v", nullptr, 4},
        {"a name too long", longValueName.c_str(), small, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RegSetValueExW(key, c.name, 0, REG_BINARY, c.data, c.size),
                  static_cast<LONG>(ERROR_INVALID_PARAMETER));
    }
    HKEY sub = nullptr;
    EXPECT_EQ(RegCreateKeyExW(key, longKeyName.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &sub, nullptr),
              static_cast<LONG>(ERROR_INVALID_PARAMETER));
    // Dropping one character leaves a name of exactly the permitted length, which must be
    // accepted; the limit is inclusive.
    EXPECT_EQ(RegSetValueExW(key, longValueName.substr(1).c_str(), 0, REG_BINARY, small, 4), 0);
    DWORD values = 0;
    ASSERT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                               nullptr, nullptr, nullptr, nullptr),
              0);
    // Only the accepted value is there, so none of the refused calls left anything behind.
    EXPECT_EQ(values, 1u);
    RegCloseKey(key);
}

// A line can name hundreds of keys, so the number of keys is bounded apart from the file's
// size: a hive at the limit reads, a change beyond it is refused (the hive could not be read
// back), and a file beyond it does not read.
TEST_F(RegistryKeysTest, NumberOfKeysIsBounded) {
    // Exactly as many keys as a hive may hold: "2" up to the limit less one, "0" and "0\k".
    std::string text = "ONDREL REGISTRY 1\n";
    // The loop gives the limit less two keys, and the line after it adds two more. With a limit of
    // 10 it would write 2 to 9, eight keys, and 0 and 0\k make ten.
    for (std::size_t line = 2; line < kMaxRegistryKeyCount; ++line) {
        text += "[" + std::to_string(line) + "]\n";
    }
    // This single line counts as two keys because its parent has no line of its own; counting
    // lines would come out one short.
    text += "[0\\k]\n";
    WriteHiveFile(HKEY_CURRENT_USER, text);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"0\\k", 0, KEY_ALL_ACCESS, &key), 0);
    HKEY more = nullptr;
    EXPECT_EQ(
        RegCreateKeyExW(key, u"one more", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &more, nullptr),
        static_cast<LONG>(ERROR_FILE_TOO_LARGE));
    // The refused key must leave the file untouched, including its form, in which the parent 0
    // still has no line.
    EXPECT_EQ(ReadHiveFile(HKEY_CURRENT_USER), text);
    RegCloseKey(key);

    WriteHiveFile(HKEY_CURRENT_USER, text + "[one more]\n");
    // The key asked for is present in the file, yet the whole hive is refused, not just the key
    // over the limit.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"0", 0, KEY_READ, &key),
              static_cast<LONG>(ERROR_BADDB));
}

TEST_F(RegistryKeysTest, RootFolderIsMadePrivate) {
    // The folders are made by the first change, so a key is created before they are looked at.
    RegCloseKey(Create(HKEY_CLASSES_ROOT, u"ondrel-test"));
    struct stat status {};
    ASSERT_EQ(stat(Root().c_str(), &status), 0);
    // The mask drops the file type bits and leaves the permissions: everything for the owner,
    // nothing for group and others.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(GetHiveFolderForTesting(HKEY_CLASSES_ROOT), Root() + "/HKEY_CLASSES_ROOT");
    // The classes hive is a tree of its own.
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"ondrel-test", 0, KEY_READ, &key),
              static_cast<LONG>(ERROR_FILE_NOT_FOUND));
}

// Without ONDREL_REGISTRY_ROOT the registry lives in the user's configuration folder.
TEST_F(RegistryKeysTest, DefaultRootIsInTheConfigurationFolder) {
    // The folder lies beside the fixture's root, not in it, so anything found there was placed by
    // the configuration setting.
    const std::string config = Root() + "-config";
    ScopedEnvironment noRoot("ONDREL_REGISTRY_ROOT", "");
    ScopedEnvironment configHome("XDG_CONFIG_HOME", config);
    // The root in use has to be forgotten after the environment has changed and before the first
    // registry call, or the old folder would stay in use.
    ResetRegistryForTesting();
    RegCloseKey(Create(HKEY_CURRENT_USER, u"Software"));
    EXPECT_EQ(GetHiveFolderForTesting(HKEY_CURRENT_USER),
              config + "/ondrel-registry/HKEY_CURRENT_USER");
    struct stat status {};
    ASSERT_EQ(stat((config + "/ondrel-registry").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    // The new key has to reach a file on disk under this root, not only give the expected folder
    // name.
    EXPECT_EQ(stat(HiveFile(HKEY_CURRENT_USER).c_str(), &status), 0);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The default value of the key at the path in the classes hive, or "missing".
std::vector<BYTE> ClassesDefault(const char16_t* path) {
    // A key that cannot be opened, a default value that is not there and a read that fails all
    // come back as an empty vector, so callers cannot tell them apart.
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != 0) {
        return {};
    }
    DWORD size = 0;
    // The buffer is fixed at 256 bytes, which is plenty for the short names here. A longer value
    // would fail to read and look like a missing one.
    std::vector<BYTE> data(256);
    size = static_cast<DWORD>(data.size());
    const LONG read = RegQueryValueExW(key, u"", nullptr, nullptr, data.data(), &size);
    RegCloseKey(key);
    // The buffer is cut to the size the call reported, so the unused zero bytes do not spoil an
    // exact comparison.
    data.resize(read == 0 ? size : 0);
    return data;
}

// A fresh classes hive holds the script file types and their engines, as an installation
// leaves them; the first change saves them with the file, and what is changed later stays.
TEST_F(RegistryKeysTest, ClassesHiveHoldsTheScriptFileTypes) {
    EXPECT_EQ(ClassesDefault(u".vbs"), Utf16Bytes(u"VBSFile", true));
    EXPECT_EQ(ClassesDefault(u"vbsfile\\ScriptEngine"), Utf16Bytes(u"VBScript", true));
    EXPECT_EQ(ClassesDefault(u".JS"), Utf16Bytes(u"JSFile", true));
    EXPECT_EQ(ClassesDefault(u"JSFile\\ScriptEngine"), Utf16Bytes(u"JScript", true));
    EXPECT_TRUE(ClassesDefault(u".ondrel-none").empty());
    // This has to come before the first change: the keys above were found although the hive has no
    // file contents yet.
    EXPECT_TRUE(ReadHiveFile(HKEY_CLASSES_ROOT).empty());  // nothing written by reading
    HKEY current = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u".vbs", 0, KEY_READ, &current),
              static_cast<LONG>(ERROR_FILE_NOT_FOUND));

    // The first change is a deletion of a key that no file holds so far. It saves the remaining
    // types with it, which is why .vbs is looked for in the file next.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, u".js"), 0);
    EXPECT_NE(ReadHiveFile(HKEY_CLASSES_ROOT).find("[.vbs]"), std::string::npos);
    ResetRegistryForTesting();
    // After the reload the saved file decides, and the built-in types are not filled in again;
    // otherwise a deleted type would return at the next start.
    EXPECT_TRUE(ClassesDefault(u".js").empty());
    EXPECT_EQ(ClassesDefault(u".vbs"), Utf16Bytes(u"VBSFile", true));
}

}  // namespace
}  // namespace platform
