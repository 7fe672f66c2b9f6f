// A record's life cycle over the members it lists: a copy runs it over its own members, a
// delta comes only from another record of the same class, and a record saved as a whole
// writes nothing when one member cannot be written, then writes every member next time.
#include <gtest/gtest.h>

#include "profile/profile2.h"
#include "profile/profile_record.h"
#include "profile/profile_store.h"
#include "profile/tests/memory_key.h"

namespace {

using StringOption = YProfile2<YUnicodeString, YProfileSz>;

// Two stored texts, "First" and "Second".
class PairRecord : public YProfileRecord {
public:
    explicit PairRecord(YProfileKey* key, ProfileRecordSave save = ProfileRecordSave::Whole)
        : YProfileRecord(save) {
        first.Init(key, u"First", u"one");
        second.Init(key, u"Second", u"two");
        ListMembers({&first, &second});
    }
    PairRecord(const PairRecord& other)
        : YProfileRecord(other), first(other.first), second(other.second) {
        ListMembers({&first, &second});
    }

    StringOption first;
    StringOption second;
};

// The same members under another class.
class OtherPairRecord : public PairRecord {
public:
    using PairRecord::PairRecord;
};

class ProfileRecordTest : public ::testing::Test {
protected:
    memory_store::MemoryStoreFactory factory;
    YProfileStore store{&factory};
    YProfileKey key{store.GetRootKey(), u"Record"};
};

TEST_F(ProfileRecordTest, ACopyRunsTheLifeCycleOverItsOwnMembers) {
    PairRecord record(&key);
    PairRecord copy(record);
    ASSERT_EQ(copy.Lookup(0), &copy.first);
    ASSERT_EQ(copy.Lookup(1), &copy.second);
    EXPECT_EQ(copy.Lookup(2), nullptr);
    EXPECT_EQ(copy.Lookup(-1), nullptr);

    copy.first = YUnicodeString(u"changed");
    EXPECT_TRUE(copy.IsModified());
    EXPECT_FALSE(record.IsModified());
    copy.Checkpoint();
    copy.second = YUnicodeString(u"again");
    copy.Rollback();
    EXPECT_EQ(copy.first.GetValue(), u"changed");
    EXPECT_EQ(copy.second.GetValue(), u"two");
    EXPECT_EQ(record.first.GetValue(), u"one");
    EXPECT_FALSE(record.IsModified());
}

TEST_F(ProfileRecordTest, ADeltaComesOnlyFromAnotherRecordOfTheSameClass) {
    struct Case {
        const char* title;
        bool sameClass;
        const char16_t* expected;
    };
    const Case cases[] = {
        {"same class", true, u"changed"},
        {"another class", false, u"one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        PairRecord target(&key);
        PairRecord same(&key);
        OtherPairRecord other(&key);
        PairRecord& source = c.sameClass ? same : other;
        source.first = YUnicodeString(u"changed");
        target.ApplyDelta(&source);
        EXPECT_EQ(target.first.GetValue(), c.expected);
        // An unmodified member of the source is not taken.
        EXPECT_EQ(target.second.GetValue(), u"two");
    }
}

TEST_F(ProfileRecordTest, AWholeSaveThatFailsWritesNothingAndTheNextWritesEveryMember) {
    PairRecord record(&key);
    record.first = YUnicodeString(u"changed");
    factory.Tree().failWrites = true;
    EXPECT_FALSE(record.Save(&key, false));
    factory.Tree().failWrites = false;
    YUnicodeString text;
    EXPECT_FALSE(key.GetString(u"First", text));
    EXPECT_TRUE(record.IsModifiedFlag());

    EXPECT_TRUE(record.Save(&key, false));
    ASSERT_TRUE(key.GetString(u"First", text));
    EXPECT_EQ(text, u"changed");
    // The unchanged member is written too: the failed save left the record marked.
    ASSERT_TRUE(key.GetString(u"Second", text));
    EXPECT_EQ(text, u"two");
    EXPECT_FALSE(record.IsModifiedFlag());
}

}  // namespace
