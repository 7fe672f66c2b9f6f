// The install folder record: loading, forced saving, the member table's operations and
// the reference count.
#include <gtest/gtest.h>

#include "profile/install_config.h"
#include "profile/tests/memory_key.h"

using memory_store::MemoryStoreFactory;

namespace {

// Members are built in declaration order and destroyed in reverse. store_ takes the address of
// factory_, and install_ is opened from the store's root key, so the three must stay in this
// order.
class InstallConfigTest : public ::testing::Test {
protected:
    MemoryStoreFactory factory_;
    YProfileStore store_{&factory_};
    YProfileKey install_{store_.GetRootKey(), u"Install"};
};

TEST_F(InstallConfigTest, AnAbsentFolderIsEmptyAndUnchangedUntilAForcedSave) {
    YUnknownPointer<InstallConfig> config(new InstallConfig(&install_), true);
    EXPECT_EQ(config->MainDirectory.GetValue(), u"");
    EXPECT_FALSE(config->IsModified());
    EXPECT_EQ(config->MainDirectory.GetName(), u"Main Directory");

    // A freshly loaded, unchanged member is skipped by the unforced save, so the value is still
    // absent afterwards. Only the forced save stores it, even though its text is empty.
    ASSERT_TRUE(config->Save(&install_, false));
    YUnicodeString stored;
    EXPECT_FALSE(install_.GetString(u"Main Directory", stored));
    ASSERT_TRUE(config->Save(&install_, true));
    ASSERT_TRUE(install_.GetString(u"Main Directory", stored));
    EXPECT_EQ(stored, u"");
}

TEST_F(InstallConfigTest, LoadsChecksPointsAndRollsBackItsMembers) {
    ASSERT_TRUE(install_.SetString(u"Main Directory", u"/opt/ondrel"));
    YUnknownPointer<InstallConfig> config(new InstallConfig(&install_), true);
    EXPECT_EQ(config->MainDirectory.GetValue(), u"/opt/ondrel");
    EXPECT_FALSE(config->IsModified());

    // The rollback must return to the loaded text, so the value is changed once and undone, then
    // changed again and kept by the checkpoint.
    config->MainDirectory.SetValue(u"/srv/ondrel");
    EXPECT_TRUE(config->IsModified());
    config->Rollback();
    EXPECT_EQ(config->MainDirectory.GetValue(), u"/opt/ondrel");
    config->MainDirectory.SetValue(u"/srv/ondrel");
    config->Checkpoint();
    EXPECT_FALSE(config->IsModified());
    // The checkpoint remembers the change: an unforced save still writes it.
    ASSERT_TRUE(config->Save(&install_, false));
    YUnicodeString stored;
    ASSERT_TRUE(install_.GetString(u"Main Directory", stored));
    EXPECT_EQ(stored, u"/srv/ondrel");
    EXPECT_EQ(config->Lookup(0), nullptr);
    EXPECT_FALSE(config->Parse("x", nullptr, nullptr));
}

TEST_F(InstallConfigTest, TheLastReleaseDeletesIt) {
    // The leak checker of the sanitizer build sees an object the count failed to delete.
    auto* config = new InstallConfig(nullptr);
    YUnknownPointer<InstallConfig> first(config, true);
    YUnknownPointer<InstallConfig> second(first);
    // Each of the two smart pointers accounts for one reference, so the explicit AddRef makes
    // three and the matching Release returns to two. Leaving out that Release would keep the
    // object alive after both pointers are gone.
    EXPECT_EQ(config->AddRef(), 3u);
    EXPECT_EQ(config->Release(), 2u);
    void* object = nullptr;
    EXPECT_EQ(config->QueryInterface(platform::IID{}, &object), platform::E_NOINTERFACE);
}

}  // namespace
