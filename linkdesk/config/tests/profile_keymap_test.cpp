// The session key map: its stored form (both string encodings, damaged and hostile values,
// the size limit) through the INI store, and its checkpoint life cycle.
#include "linkdesk/config/profile_keymap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "linkdesk/config/tests/global_config_test_support.h"
#include "profile/profile_store.h"

namespace {

// Builds stored forms: a count, then entries of an index and two strings.
class ProfileKeymapBytes {
public:
    // Writes four bytes, the highest first, whatever the machine's own byte order: Number(4096)
    // gives 00 00 10 00.
    ProfileKeymapBytes& Number(std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes_.push_back(static_cast<char>((value >> shift) & 0xFF));
        }
        return *this;
    }
    // A string with its 0 byte; `utf8` puts the byte-order mark in front.
    ProfileKeymapBytes& String(const std::string& text, bool utf8 = true) {
        // The mark is written even for an empty text, so String("") adds four bytes, EF BB BF 00,
        // and String("", false) adds just the 0 byte.
        bytes_ += (utf8 ? "\xEF\xBB\xBF" : "") + text;
        bytes_.push_back('\0');
        return *this;
    }
    // Adds no mark and no 0 byte, which lets a test append a finished entry or a damaged tail.
    ProfileKeymapBytes& Raw(const std::string& bytes) {
        bytes_ += bytes;
        return *this;
    }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

class ProfileKeymapTest : public ConfigFolderTest {
protected:
    // Opened on first use, hence after SetUp, and then kept, so all reads and writes of a test go
    // through the same store and key.
    YProfileKey& Key() {
        if (key_ == nullptr) {
            store_ = std::make_unique<YProfileStore>();
            key_ = std::make_unique<YProfileKey>(store_->GetRootKey(), u"KeymapSession");
        }
        return *key_;
    }
    // The length is passed along because the data holds 0 bytes and cannot be measured as a C
    // string.
    void Put(const char16_t* name, const std::string& bytes) {
        ASSERT_TRUE(
            Key().SetBinary(name, bytes.data(), static_cast<platform::DWORD>(bytes.size())));
    }
    // `size` goes in as the room in the buffer and comes back as the length of the value, to which
    // the string is then cut. "(absent)" keeps a missing value apart from an empty one.
    std::string Get(const char16_t* name) {
        std::string bytes(40000, '\0');
        platform::DWORD size = static_cast<platform::DWORD>(bytes.size());
        if (!Key().GetBinary(name, bytes.data(), size)) {
            return "(absent)";
        }
        bytes.resize(size);
        return bytes;
    }

    // The store is declared before the key that is opened in it, so the key is destroyed first.
    std::unique_ptr<YProfileStore> store_;
    std::unique_ptr<YProfileKey> key_;
};

TEST_F(ProfileKeymapTest, OlderValueIsReadAndSavedInTheNewForm) {
    // Older versions wrote "Keymap" with strings in the ANSI code page (1252: 0xE9 is é).
    Put(u"Keymap", ProfileKeymapBytes()
                       .Number(2)
                       .Number(0x70)
                       .String("VT_PF1", false)
                       .String("", false)
                       .Number('A')
                       .String("SEND", false)
                       .String("caf\xE9", false)
                       .Bytes());
    ProfileKeymap map;
    // Only "Keymap" exists at this point. Init is asked for "Keymap v2" and falls back to the
    // older value.
    ASSERT_TRUE(map.Init(&Key(), u"Keymap v2"));
    EXPECT_EQ(map.GetKeyCode(0x70), 119);
    EXPECT_EQ(map.GetKeyCode('A'), IKeymap::kFunctionSend);
    EXPECT_EQ(map.GetKeyValue('A'), u"caf\u00E9");
    EXPECT_FALSE(map.IsModified());

    // Reading the older value does not count as a change, so the second argument has to be true to
    // force the write.
    ASSERT_TRUE(map.Save(&Key(), true));
    // Entries are written in ascending order of index, so 'A' (0x41) now comes before 0x70,
    // although the older value had them the other way round. The byte E9 has become C3 A9, and
    // each string carries the mark.
    EXPECT_EQ(Get(u"Keymap v2"), ProfileKeymapBytes()
                                     .Number(2)
                                     .Number('A')
                                     .String("SEND")
                                     .String("caf\xC3\xA9")
                                     .Number(0x70)
                                     .String("VT_PF1")
                                     .String("")
                                     .Bytes());
    // Compares just the leading count, 2.
    EXPECT_EQ(Get(u"Keymap").substr(0, 4), std::string("\0\0\0\2", 4));  // left as it was

    // The new value wins over the older one from now on.
    ProfileKeymap again;
    ASSERT_TRUE(again.Init(&Key(), u"Keymap v2"));
    EXPECT_EQ(again.GetKeyValue('A'), u"caf\u00E9");
}

TEST_F(ProfileKeymapTest, StoredFormsReadAsFarAsTheyAreSound) {
    // One valid entry shared by the cases. Where it follows damaged or dropped entries, its
    // survival shows that reading went on correctly past them.
    const std::string helpEntry =
        ProfileKeymapBytes().Number('H').String("VT_HELP").String("").Bytes();
    const struct {
        const char* what;
        std::string stored;
        bool result;
        bool checkpoint;    // false: the map counts as modified
        std::string saved;  // what the map writes back ("": as stored)
    } cases[] = {
        {"an empty map", ProfileKeymapBytes().Number(0).Bytes(), true, true, ""},
        {"VT_HELP is written back as VT_F15", ProfileKeymapBytes().Number(1).Raw(helpEntry).Bytes(),
         true, true,
         ProfileKeymapBytes().Number(1).Number('H').String("VT_F15").String("").Bytes()},
        {"unknown names, NONE and indexes outside the map are dropped",
         ProfileKeymapBytes()
             .Number(5)
             .Number('A')
             .String("NO_SUCH_KEY")
             .String("a")
             .Number('B')
             .String("NONE")
             .String("b")
             .Number(4096)
             .String("SEND")
             .String("c")
             .Number(0xFFFFFFFF)
             .String("SEND")
             .String("d")
             .Raw(helpEntry)
             .Bytes(),
         true, true,
         ProfileKeymapBytes().Number(1).Number('H').String("VT_F15").String("").Bytes()},
        {"a count larger than the entries", ProfileKeymapBytes().Number(9).Raw(helpEntry).Bytes(),
         true, true,
         ProfileKeymapBytes().Number(1).Number('H').String("VT_F15").String("").Bytes()},
        {"a last string without its 0 byte",
         ProfileKeymapBytes().Number(1).Number('T').String("SEND").Raw("\xEF\xBB\xBFtail").Bytes(),
         true, true,
         ProfileKeymapBytes().Number(1).Number('T').String("SEND").String("tail").Bytes()},
        {"shorter than its count", std::string("\0\0\0", 3), false, false,
         ProfileKeymapBytes().Number(0).Bytes()},
        {"cut inside an index",
         ProfileKeymapBytes().Number(2).Raw(helpEntry).Raw(std::string("\0\0", 2)).Bytes(), true,
         false, ProfileKeymapBytes().Number(1).Number('H').String("VT_F15").String("").Bytes()},
    };
    // Each case goes through Init, an unforced save and a forced one. For example, the value cut
    // inside an index announces two entries but holds one and two stray bytes: Init succeeds and
    // keeps 'H', yet the map counts as modified, so even the unforced save writes the repaired
    // form. Three bytes cannot hold the count at all, so Init fails and an empty map is written.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces what the case before has left under the same name.
        Put(u"Keymap v2", c.stored);
        ProfileKeymap map;
        EXPECT_EQ(map.Init(&Key(), u"Keymap v2"), c.result);
        EXPECT_EQ(map.IsModified(), !c.checkpoint);
        ASSERT_TRUE(map.Save(&Key(), false));  // unchanged: written only without a checkpoint
        EXPECT_EQ(Get(u"Keymap v2"), c.checkpoint ? c.stored : c.saved);
        ASSERT_TRUE(map.Save(&Key(), true));
        // The forced save always gives the normal form; an empty `saved` means that the stored
        // bytes already were in it.
        EXPECT_EQ(Get(u"Keymap v2"), c.saved.empty() ? c.stored : c.saved);
    }
}

TEST_F(ProfileKeymapTest, AMissingValueIsAnEmptyMap) {
    ProfileKeymap map;
    ASSERT_TRUE(map.Init(&Key(), u"Keymap v2"));
    EXPECT_FALSE(map.IsModified());
    // A key without an entry reads as code 0.
    EXPECT_EQ(map.GetKeyCode('A'), 0);
    ASSERT_TRUE(map.Save(&Key(), false));
    EXPECT_EQ(Get(u"Keymap v2"), "(absent)");  // nothing changed, nothing written
    // Forced, even an empty map is written: four 0 bytes, its count.
    ASSERT_TRUE(map.Save(&Key(), true));
    EXPECT_EQ(Get(u"Keymap v2"), std::string(4, '\0'));
    // A session key map is never read from a ".key" file.
    EXPECT_TRUE(map.Load(u"/no/such/file.key", nullptr));
}

TEST_F(ProfileKeymapTest, CheckpointRollbackAndDelta) {
    ProfileKeymap map;
    // With no key to read from, the map starts empty, and changes are measured from there.
    ASSERT_TRUE(map.Init(nullptr, u"Keymap v2"));
    map.SetKeyCode('A', IKeymap::kFunctionSend);
    map.SetKeyValue('A', u"a");
    EXPECT_TRUE(map.IsModified());
    // Two different states are checked here. IsModified compares with the last checkpoint and so
    // turns false, while the flag records that the checkpoint took over a change and stays set
    // until SetModified(false).
    map.Checkpoint();
    EXPECT_TRUE(map.IsModifiedFlag());
    EXPECT_FALSE(map.IsModified());
    // A second checkpoint without a change leaves the flag as it is.
    map.SetModified(false);
    map.Checkpoint();
    EXPECT_FALSE(map.IsModifiedFlag());

    map.SetKeyValue('A', u"changed");
    map.SetKeyCode('B', 37);
    EXPECT_TRUE(map.IsModified());
    // Returns to the checkpoint as a whole: the changed text of 'A' is restored and 'B', added
    // since, is gone.
    map.Rollback();
    EXPECT_FALSE(map.IsModified());
    EXPECT_EQ(map.GetKeyValue('A'), u"a");
    EXPECT_EQ(map.GetKeyCode('B'), 0);

    ProfileKeymap other;
    other.SetKeyCode('C', 38);
    // The other map replaces this one and is not merged into it: 'A' is lost because `other` has
    // no entry for it.
    map.ApplyDelta(&other);
    EXPECT_EQ(map.GetKeyCode('A'), 0);
    EXPECT_EQ(map.GetKeyCode('C'), 38);
    EXPECT_TRUE(map.IsModified());

    // A copy has no checkpoint and no parent.
    map.SetParent(std::make_unique<Keymap>());
    const ProfileKeymap copy(map);
    EXPECT_TRUE(copy.IsModified());
    EXPECT_EQ(copy.GetParent(), nullptr);
    EXPECT_EQ(copy.GetKeyCode('C'), 38);
}

TEST_F(ProfileKeymapTest, AMapLongerThanTheLimitIsNotSaved) {
    Put(u"Keymap v2", ProfileKeymapBytes().Number(0).Bytes());
    ProfileKeymap map;
    ASSERT_TRUE(map.Init(&Key(), u"Keymap v2"));
    const std::u16string text(200, u'x');
    // Each entry takes 216 bytes: 4 for the index, 8 for "SEND" with mark and 0 byte, 204 for the
    // text. With the count, 200 entries come to 43204 bytes, over the limit.
    for (int i = 0; i < 200; ++i) {
        map.SetKeyCode(i, IKeymap::kFunctionSend);
        map.SetKeyValue(i, text);
    }
    ASSERT_GT(ProfileKeymap::Encode(map).size(), ProfileKeymap::kMaxStoredSize);
    EXPECT_FALSE(map.Save(&Key(), true));
    EXPECT_EQ(Get(u"Keymap v2"), std::string(4, '\0'));  // the stored value is kept whole
    // A map within the limit is written whole.
    for (int i = 140; i < 200; ++i) {
        map.SetKeyCode(i, 0);
    }
    ASSERT_LE(ProfileKeymap::Encode(map).size(), ProfileKeymap::kMaxStoredSize);
    EXPECT_TRUE(map.Save(&Key(), true));
    ProfileKeymap read;
    ASSERT_TRUE(read.Init(&Key(), u"Keymap v2"));
    // 139 is the last index kept and 140 the first one cleared, so a map cut short or written too
    // far would show here.
    EXPECT_EQ(read.GetKeyValue(139), text);
    EXPECT_EQ(read.GetKeyCode(140), 0);
    EXPECT_FALSE(read.IsModified());
}

}  // namespace
