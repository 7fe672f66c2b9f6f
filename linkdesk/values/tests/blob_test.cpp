// The blob option: its snapshot, its saves, and emptying it.
#include "linkdesk/values/profile_blob.h"
#include "linkdesk/values/tests/value_test_support.h"
#include "profile/profile2.h"

namespace {

// Follows how a blob's live data, its snapshot and its pending-save mark move apart and together
// again. Checkpoint brings the snapshot up to the data and records a difference in the mark, Save
// acts on the mark and clears it on success, and Rollback returns to the snapshot. The write count
// shows whether a save reached the store, and failWrites makes a delete fail.
const unsigned char kToolbar[] = {1, 2, 3, 4, 5};

class BlobTest : public ValueKindTest {
protected:
    // The null buffer asks for the size alone. A missing value gives 0, so the tests use 0 to mean
    // deleted.
    platform::DWORD StoredLength() {
        platform::DWORD size = 0;
        return key.GetBinary(u"FRW Custom Toolbar Data", nullptr, size) ? size : 0;
    }
};

}  // namespace

TEST_F(BlobTest, CheckpointMarksOnlyAChange) {
    ASSERT_TRUE(key.SetBinary(u"FRW Custom Toolbar Data", kToolbar, sizeof kToolbar));
    YProfileBlob blob;
    ASSERT_TRUE(blob.Init(&key, u"FRW Custom Toolbar Data"));
    EXPECT_EQ(blob.GetLength(), 5u);
    EXPECT_FALSE(blob.IsModified());
    blob.Checkpoint();
    EXPECT_FALSE(blob.IsModifiedFlag());
    // The data equals what was loaded, so the save must succeed without a write.
    int writes = Writes();
    ASSERT_TRUE(blob.Save(&key, false));
    EXPECT_EQ(Writes(), writes);

    const unsigned char changed[] = {9, 9};
    ASSERT_TRUE(blob.SetData(sizeof changed, changed));
    EXPECT_TRUE(blob.IsModified());
    // The snapshot now equals the data, which turns IsModified false, while the flag still records
    // that the store is behind. Without it the next save would skip the two new bytes.
    blob.Checkpoint();
    EXPECT_FALSE(blob.IsModified());
    EXPECT_TRUE(blob.IsModifiedFlag());
    ASSERT_TRUE(blob.Save(&key, false));
    EXPECT_EQ(StoredLength(), 2u);
    EXPECT_FALSE(blob.IsModifiedFlag());

    // Rollback goes back to the snapshot and, through Assign, marks the blob.
    ASSERT_TRUE(blob.SetData(sizeof kToolbar, kToolbar));
    blob.Rollback();
    EXPECT_EQ(blob.GetLength(), 2u);
    EXPECT_TRUE(blob.IsModifiedFlag());
}

TEST_F(BlobTest, EmptyBlobsAreNeverWrittenAndEmptyingDeletes) {
    YProfileBlob empty;
    EXPECT_FALSE(empty.Init(&key, u"FRW Custom Toolbar Data"));
    // Neither the mark nor passing true to Save makes an empty blob reach the store.
    empty.SetModified(true);
    int writes = Writes();
    EXPECT_TRUE(empty.Save(&key, true));
    EXPECT_EQ(Writes(), writes);
    EXPECT_EQ(StoredLength(), 0u);

    // A stored blob emptied by the user is deleted, so it does not come back.
    ASSERT_TRUE(key.SetBinary(u"FRW Custom Toolbar Data", kToolbar, sizeof kToolbar));
    YProfileBlob blob;
    ASSERT_TRUE(blob.Init(&key, u"FRW Custom Toolbar Data"));
    ASSERT_TRUE(blob.SetData(0, nullptr));
    EXPECT_TRUE(blob.IsModified());
    ASSERT_TRUE(blob.Save(&key, false));
    EXPECT_EQ(StoredLength(), 0u);
    YProfileBlob reloaded;
    EXPECT_FALSE(reloaded.Init(&key, u"FRW Custom Toolbar Data"));
    EXPECT_EQ(reloaded.GetLength(), 0u);

    // A failed delete keeps the blob marked, so a later save retries.
    ASSERT_TRUE(key.SetBinary(u"FRW Custom Toolbar Data", kToolbar, sizeof kToolbar));
    ASSERT_TRUE(blob.Init(&key, u"FRW Custom Toolbar Data"));
    ASSERT_TRUE(blob.SetData(0, nullptr));
    factory.Tree().failWrites = true;
    EXPECT_FALSE(blob.Save(&key, false));
    EXPECT_TRUE(blob.IsModifiedFlag());
    factory.Tree().failWrites = false;
    EXPECT_TRUE(blob.Save(&key, false));
    EXPECT_EQ(StoredLength(), 0u);
}

// Without a load or checkpoint there is no snapshot to return to, so Rollback leaves no data and a
// null pointer.
TEST_F(BlobTest, RollbackBeforeAnySnapshotEmpties) {
    YProfileBlob blob;
    blob.SetName(u"FRW Custom Toolbar Data");
    ASSERT_TRUE(blob.SetData(sizeof kToolbar, kToolbar));
    EXPECT_TRUE(blob.IsModified());
    blob.Rollback();
    EXPECT_EQ(blob.GetLength(), 0u);
    EXPECT_EQ(blob.GetData(), nullptr);

    // ApplyDelta takes blobs only; LoadIfPresent loads only what is there.
    YProfileBlob source;
    source.SetName(u"FRW Custom Toolbar Data");
    ASSERT_TRUE(source.SetData(3, kToolbar));
    YProfile2<YUnicodeString, YProfileSz> text;
    blob.ApplyDelta(&text);
    EXPECT_EQ(blob.GetLength(), 0u);
    blob.ApplyDelta(&source);
    EXPECT_EQ(blob.GetLength(), 3u);
    EXPECT_TRUE(blob.IsModifiedFlag());
    // The key holds no such value in this test, and a null key has none to give: both calls answer
    // false and leave the three bytes alone.
    EXPECT_FALSE(blob.LoadIfPresent(&key));
    EXPECT_FALSE(blob.LoadIfPresent(nullptr));
    EXPECT_EQ(blob.GetLength(), 3u);
    YProfileBlob copy(blob);
    EXPECT_EQ(copy.GetLength(), 3u);
    EXPECT_EQ(copy.GetData()[2], 3);
}
