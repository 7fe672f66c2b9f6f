// Every kind through the INI store: defaults written, read back, changed, and saved only
// when changed, compared byte for byte with the committed files in fixtures/ini/.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "foundation/tests/temp_folder_fixture.h"
#include "linkdesk/values/profile_blob.h"
#include "linkdesk/values/profile_dword.h"
#include "linkdesk/values/profile_multi_line.h"
#include "linkdesk/values/profile_records.h"
#include "linkdesk/values/profile_time.h"
#include "linkdesk/values/serial_device_config.h"
#include "linkdesk/values/tests/time_zone_support.h"
#include "linkdesk/values/tests/value_test_support.h"
#include "linkdesk/values/text_states.h"
#include "profile/ini_file_store.h"

namespace {

// One option of every kind, loaded from a key with the first or the second set of
// defaults.
struct AllKinds {
    YProfile<bool> flag;
    YProfile<int> number;
    YProfile<unsigned int> unsignedNumber;
    YProfile<unsigned long> color;
    YProfile<YTriState> tri;
    YProfileString text;
    YProfileLogFont font;
    YProfileWindowPlacement placement;
    YProfileMarginData margins;
    YProfileCustomColors colors;
    YProfileStringList list;
    YProfileMultiLineString description;
    YProfileExplorerFrameState frame;
    YProfileListViewState listView;
    YProfileBlob toolbar;
    YProfileTime syncTime;
    // Held by pointer because it is built with its key and names in the constructor's body, after
    // the defaults of the other options.
    std::unique_ptr<YSerialDeviceConfig> serial;

    // With `second` set, most defaults move by one or change outright. An option that wrongly fell
    // back to its default on reading would then differ from the stored value. The description, the
    // toolbar and the serial settings get the same arguments in both sets.
    AllKinds(YProfileKey& key, bool second) {
        const int d = second ? 1 : 0;
        flag.Init(&key, u"Flag", !second);
        number.Init(&key, u"Number", -7 - d);
        // Above 2147483647, the largest int, so a store that went through a signed number would
        // show here.
        unsignedNumber.Init(&key, u"Unsigned", 3000000000u + d);
        color.Init(&key, u"Log Text Color", 0xFFFFFFFFul - d);
        tri.Init(&key, u"Tri", second ? YTriStateOff : YTriStateUseGlobal);
        text.Init(&key, u"Text", second ? u"other" : u"caf\u00E9 \u2603");
        font.Init(&key, u"Normal Font v2", YLogFont(16 + d, u"Courier New"));
        const platform::WINDOWPLACEMENT window{44,       0,        1,
                                               {-1, -1}, {-8, -8}, {10, 20, 810 + d, 620}};
        placement.Init(&key, u"Window Placement", window);
        margins.Init(&key, u"Page Margins", YMarginData(0.5, 0.5, 0.5, 0.5 + d));
        CustomColors custom;
        for (int i = 0; i < 16; ++i) {
            // Adding d before multiplying shifts the row by one entry: entry 0 is 0 in the first
            // set and 0x00010203 in the second, so all sixteen differ.
            custom.colors[i] = 0x00010203u * static_cast<unsigned>(i + d);
        }
        colors.Init(&key, u"Custom Colors", custom);
        // The empty item in the middle must survive as an item of its own, and the second default
        // is a list with no items.
        list.Init(&key, u"Hosts", second ? ListOf({}) : ListOf({u"alpha", u"", u"beta"}));
        description.Init(&key, u"Description");
        frame.Init(&key, u"Local ExplorerFrame State", second ? u"" : u"1,2,3");
        listView.Init(&key, u"Local ListView State", second ? u"" : u"0,2,5,1,2,150,1,0,90,1,1");
        toolbar.Init(&key, u"FRW Custom Toolbar Data");
        syncTime.Init(&key, u"Last Sync Time V2", FileTimeOf(2009, 3, 7, 14, 5 + d));
        serial = std::make_unique<YSerialDeviceConfig>(&key, u"Printer ", u"Printer Port");
    }

    // The pointers lead into this object, so they are good only while it lives. The frame state is
    // left out because it is saved by a different call, with the key alone; SaveAll takes care of
    // it.
    std::vector<YProfileData*> Options() {
        return {&flag,     &number,    &unsignedNumber, &color,      &tri,  &text,
                &font,     &placement, &margins,        &colors,     &list, &description,
                &listView, &toolbar,   &syncTime,       serial.get()};
    }
    bool SaveAll(YProfileKey& key) {
        bool saved = frame.Save(&key);
        for (YProfileData* option : Options()) {
            // Save stands before `saved` on purpose: the other way round, && would skip the
            // remaining options after the first failure.
            saved = option->Save(&key, false) && saved;
        }
        return saved;
    }
};

class IniRoundTrip : public TempFolderTest {
protected:
    YIniFileStoreFactory factory{Path("config")};

    std::string Stored() { return ReadBytes("config/Default.ini"); }
    // Read in binary so that line ends reach the comparison unchanged. A file that cannot be
    // opened gives an empty string, not an error.
    static std::string Fixture(const std::string& name) {
        std::ifstream in(ValuesFixture("ini/" + name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A file that is replaced by a new one gets another inode, which tells a rewrite with equal
    // bytes from no rewrite. A write in place would keep the number, so the test compares the
    // bytes as well. The result is 0 when the file is absent.
    ino_t Inode() {
        struct stat status {};
        return ::stat(Native("config/Default.ini").c_str(), &status) == 0 ? status.st_ino : 0;
    }
};

}  // namespace

// Four blocks work on the same INI file in turn, and each relies on what the one before left
// there: write the defaults, read them back, change them, then empty the blob. Each block opens
// its own store, key and options, and these are gone before the file is looked at, so the
// comparisons see what really reached the disk.
TEST_F(IniRoundTrip, EveryKindThroughTheIniStore) {
    {
        YProfileStore store(&factory);
        YProfileKey key(store.GetRootKey(), u"Default");
        AllKinds options(key, false);
        // Absent options take their defaults and are marked for saving; an empty blob is
        // never written.
        for (YProfileData* option : options.Options()) {
            // The serial settings are a group of options, so the flags are checked on its members,
            // found by index, and not on the group.
            if (option == options.serial.get()) {
                for (int i = 0; i < YSerialDeviceConfig::kMemberCount; ++i) {
                    EXPECT_TRUE(option->Lookup(i)->IsModifiedFlag()) << i;
                }
            } else {
                EXPECT_EQ(option->IsModifiedFlag(), option != &options.toolbar);
            }
        }
        EXPECT_TRUE(options.SaveAll(key));
    }
    EXPECT_EQ(Stored(), Fixture("defaults.ini"));

    // Read back with other defaults: the stored values win, and nothing is written.
    const ino_t written = Inode();
    {
        YProfileStore store(&factory);
        YProfileKey key(store.GetRootKey(), u"Default");
        AllKinds options(key, true);
        // The default given here is false, so true can only have come from the file; likewise the
        // color below would be 0xFFFFFFFE by default.
        EXPECT_TRUE(options.flag.GetValue());
        EXPECT_EQ(options.color.GetValue(), 0xFFFFFFFFul);
        EXPECT_EQ(options.tri.GetValue(), YTriStateUseGlobal);
        EXPECT_EQ(options.frame.numbers[2], 3);
        EXPECT_EQ(options.listView.columns.GetSize(), 2);
        for (YProfileData* option : options.Options()) {
            EXPECT_FALSE(option->IsModifiedFlag());
            EXPECT_FALSE(option->IsModified());
        }
        EXPECT_TRUE(options.SaveAll(key));
    }
    EXPECT_EQ(Inode(), written);
    EXPECT_EQ(Stored(), Fixture("defaults.ini"));

    // One change of every kind.
    {
        YProfileStore store(&factory);
        YProfileKey key(store.GetRootKey(), u"Default");
        AllKinds options(key, true);
        // This equals the default given to this block, yet it must be written, because the file
        // still holds true.
        options.flag = false;
        options.number = 2147483647;
        options.unsignedNumber = 7u;
        options.color = 0x00FF8000ul;
        options.tri = YTriStateOn;
        options.text = YUnicodeString(u"changed");
        options.font = YLogFont(13, u"Lucida Console");
        options.margins = YMarginData(1, 0.25, 0.75, 1.5);
        options.list = ListOf({u"gamma"});
        // Three kinds of line end in one text, so the fixture also fixes how each of them is
        // stored.
        options.description.SetText(u"first\r\nsecond\rthird\n");
        options.frame.numbers[0] = -1;
        options.listView.number4 = 9;
        const unsigned char data[] = {0xDE, 0xAD, 0xBE, 0xEF};
        // The blob now has four bytes and is written for the first time; the last block needs this
        // value in order to delete it.
        options.toolbar.SetData(sizeof data, data);
        options.syncTime = FileTimeOf(2030, 12, 31, 23, 59);
        options.serial->baudRate = 115200;
        options.serial->port = YUnicodeString(u"/dev/ttyS0");
        EXPECT_TRUE(options.SaveAll(key));
    }
    EXPECT_EQ(Stored(), Fixture("changed.ini"));

    // Emptying the blob deletes its value.
    {
        YProfileStore store(&factory);
        YProfileKey key(store.GetRootKey(), u"Default");
        YProfileBlob toolbar;
        ASSERT_TRUE(toolbar.Init(&key, u"FRW Custom Toolbar Data"));
        toolbar.SetData(0, nullptr);
        EXPECT_TRUE(toolbar.Save(&key, false));
    }
    // The search is for the name alone, so an entry left behind with an empty value would fail as
    // well.
    EXPECT_EQ(Stored().find("FRW Custom Toolbar Data"), std::string::npos);
}
