// Tests of YMap: lookup before and after insertion, collisions, iteration order, removal
// and the key hashes.
#include "foundation/map.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Tests YMap as a table of chained buckets, mainly with small integer keys whose bucket is the key
// modulo the bucket count, so a test can choose which keys collide. Lookup gives a pointer to the
// entry or null, or copies the value out and reports success, while SetAt and the index operator
// add entries. KeysInOrder collects the keys as iteration meets them, which makes the order inside
// a chain visible. Further tests pin down the hash values on which the choice of bucket rests.
template <class K, class V>
std::vector<K> KeysInOrder(const YMap<K, V>& map) {
    std::vector<K> keys;
    for (const auto& entry : map) {
        keys.push_back(entry.key);
    }
    return keys;
}

TEST(YMap, EmptyMapAnswersNothing) {
    YMap<int, int> map(25);
    EXPECT_EQ(map.Lookup(3), nullptr);
    int value = 42;
    EXPECT_FALSE(map.Lookup(3, value));
    // A failed lookup must leave the caller's variable as it was.
    EXPECT_EQ(value, 42);
    EXPECT_FALSE(map.RemoveKey(3));
    EXPECT_TRUE(KeysInOrder(map).empty());
    EXPECT_EQ(map.GetCount(), 0);
    map.RemoveAll();
    EXPECT_EQ(map.GetCount(), 0);
}

TEST(YMap, SetAtAddsOrReplaces) {
    YMap<int, std::string> map(25);
    map.SetAt(1, "one");
    map.SetAt(2, "two");
    map.SetAt(1, "uno");
    EXPECT_EQ(map.GetCount(), 2);
    ASSERT_NE(map.Lookup(1), nullptr);
    EXPECT_EQ(map.Lookup(1)->value, "uno");
    std::string value;
    EXPECT_TRUE(map.Lookup(2, value));
    EXPECT_EQ(value, "two");
    EXPECT_EQ(map.Lookup(3), nullptr);
}

TEST(YMap, IndexOperatorInsertsAnEmptyValue) {
    YMap<int, int> counts(25);
    // Merely reading through the index operator adds the key, so Lookup is the way to test for a
    // key without changing the map.
    EXPECT_EQ(counts[5], 0);
    EXPECT_EQ(counts.GetCount(), 1);
    ++counts[5];
    ++counts[5];
    // 30 and 5 both fall in bucket 5 of 25, so the two values must be kept apart by comparing
    // keys.
    counts[30] = 7;
    EXPECT_EQ(counts.GetCount(), 2);
    EXPECT_EQ(counts.Lookup(5)->value, 2);
    EXPECT_EQ(counts.Lookup(30)->value, 7);
}

// Keys of one bucket share a chain; every one of them stays reachable.
TEST(YMap, CollidingKeysAreAllFound) {
    YMap<int, int> map(25);
    // Each of these leaves the remainder 3 when divided by 25.
    const int keys[] = {3, 28, 53, 78};
    for (int key : keys) {
        map.SetAt(key, key * 10);
    }
    for (int key : keys) {
        SCOPED_TRACE(key);
        ASSERT_NE(map.Lookup(key), nullptr);
        EXPECT_EQ(map.Lookup(key)->value, key * 10);
    }
    // 103 also belongs to bucket 3, so the whole chain is searched before the answer is null.
    EXPECT_EQ(map.Lookup(103), nullptr);

    // Removing from the middle, the front and the end of the chain.
    for (int key : {53, 78, 3}) {
        // New entries go to the front, so the chain starts as 78, 53, 28, 3. Taking out 53, 78 and
        // 3 in turn leaves 28.
        EXPECT_TRUE(map.RemoveKey(key));
        EXPECT_FALSE(map.RemoveKey(key));
        EXPECT_EQ(map.Lookup(key), nullptr);
    }
    EXPECT_EQ(map.GetCount(), 1);
    EXPECT_EQ(map.Lookup(28)->value, 280);
}

TEST(YMap, IteratesBucketsAscendingNewestFirst) {
    YMap<int, int> map(25);
    for (int key : {30, 5, 1, 26, 0, 24}) {
        map.SetAt(key, 0);
    }
    // Bucket 1 holds 26 before 1 and bucket 5 holds 5 before 30, because the later insertion comes
    // first in its chain.
    EXPECT_EQ(KeysInOrder(map), (std::vector<int>{0, 26, 1, 5, 30, 24}));

    for (auto& entry : map) {
        entry.value = entry.key + 1;
    }
    EXPECT_EQ(map.Lookup(26)->value, 27);

    map.RemoveAll();
    EXPECT_EQ(map.GetCount(), 0);
    EXPECT_TRUE(KeysInOrder(map).empty());
    map.SetAt(9, 9);
    EXPECT_EQ(KeysInOrder(map), (std::vector<int>{9}));
}

// Negative keys hash as unsigned numbers, so their bucket is never negative.
TEST(YMap, NegativeAndWideKeys) {
    YMap<int, int> map(25);
    // As an unsigned number -1 is 4294967295, which falls in bucket 20 of 25. A signed remainder
    // would give -1, an index outside the table.
    for (int key : {-1, INT_MIN, -25}) {
        map.SetAt(key, key);
        EXPECT_EQ(map.Lookup(key)->value, key);
    }
    EXPECT_EQ(map.GetCount(), 3);

    YMap<std::int64_t, int> wide(7);
    wide.SetAt(-1, 1);
    wide.SetAt(std::int64_t{1} << 40, 2);
    EXPECT_EQ(wide.Lookup(-1)->value, 1);
    EXPECT_EQ(wide.Lookup(std::int64_t{1} << 40)->value, 2);
    EXPECT_EQ(wide.Lookup(0), nullptr);
}

TEST(YMap, KeyHashes) {
    EXPECT_EQ(HashKey(7), 7u);
    EXPECT_EQ(HashKey(-1), 0xFFFFFFFFu);
    EXPECT_EQ(HashKey('a'), 97u);
    // Where ULONG_PTR has 64 bits, the upper half is folded into the lower: halves of 1 and 2 give
    // 3. Without this, keys that differ only in their upper half would all collide.
    if constexpr (sizeof(platform::ULONG_PTR) == 8) {
        EXPECT_EQ(HashUnsigned(0x0000000100000002u), 3u);
        EXPECT_EQ(HashUnsigned(0xFFFFFFFF00000000u), 0xFFFFFFFFu);
        EXPECT_EQ(HashKey(std::uint64_t{0x1234567800000001u}), 0x12345679u);
    }
    int object = 0;
    EXPECT_EQ(HashKey(&object), HashUnsigned(reinterpret_cast<platform::ULONG_PTR>(&object)));
}

TEST(YMap, PointerKeys) {
    int objects[3] = {};
    YMap<const int*, int> map(25);
    for (int i = 0; i < 3; ++i) {
        map[&objects[i]] = i;
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(map.Lookup(&objects[i])->value, i);
    }
    EXPECT_EQ(map.Lookup(nullptr), nullptr);
}

TEST(YMap, StringKeyHashes) {
    struct Case {
        const char* text;
        platform::DWORD hash;
    };
    // The hash is the sum of the characters, kept to 32 bits: "ab" gives 97 + 98 = 195. Narrow
    // characters count as signed, so \xff is -1 and cancels \x01, and \x80 is -128, or 0xFFFFFF80.
    for (const Case c : {Case{"", 0}, Case{"ab", 195}, Case{"\xff\x01", 0},
                         Case{"\x80", 0xFFFFFF80u}, Case{"\xff\xff", 0xFFFFFFFEu}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HashKey(YString(c.text)), c.hash);
    }
    // The embedded zero adds nothing, but stopping at it would give 97.
    EXPECT_EQ(HashKey(YString("a\0b", 3)), 195u);  // the whole length counts
    EXPECT_EQ(HashKey(YUnicodeString(u"ab")), 195u);
    // Wide characters count as unsigned, so 0xFFFF + 1 gives 0x10000 and not 0.
    EXPECT_EQ(HashKey(YUnicodeString(u"\xffff\x0001")), 0x10000u);
}

// "ab" and "ba" share a bucket; keys compare case-sensitively.
TEST(YMap, StringKeys) {
    YMap<YUnicodeString, YUnicodeString> map(25);
    map.SetAt(u"ab", u"first");
    map[u"ba"] = u"second";
    EXPECT_EQ(map.GetCount(), 2);
    YUnicodeString value;
    EXPECT_TRUE(map.Lookup(u"ab", value));
    EXPECT_EQ(value, u"first");
    EXPECT_TRUE(map.Lookup(u"ba", value));
    EXPECT_EQ(value, u"second");
    EXPECT_EQ(map.Lookup(u"AB"), nullptr);
    // The index operator inserts the unknown key with an empty string, which raises the count to
    // 3.
    EXPECT_TRUE(map[u"new"].IsEmpty());
    EXPECT_EQ(map.GetCount(), 3);
    EXPECT_TRUE(map.RemoveKey(u"ab"));
    EXPECT_FALSE(map.RemoveKey(u"ab"));
    EXPECT_EQ(map.Lookup(u"ba")->value, u"second");

    YMap<YString, int> narrow(25);
    narrow[YString("Key")] = 1;
    narrow[YString("key")] = 2;
    EXPECT_EQ(narrow.GetCount(), 2);
    EXPECT_EQ(narrow.Lookup(YString("Key"))->value, 1);
}

TEST(YMap, NeedsAtLeastOneBucket) {
    EXPECT_THROW((YMap<int, int>(0)), std::invalid_argument);
    EXPECT_THROW((YMap<int, int>(-5)), std::invalid_argument);
    YMap<int, int> single(1);
    // With a single bucket every key collides, so iteration is simply newest first.
    single.SetAt(1, 1);
    single.SetAt(2, 2);
    EXPECT_EQ(KeysInOrder(single), (std::vector<int>{2, 1}));
}

}  // namespace
