// User button bars: the button line both ways (escapes, line breaks, field counts), the
// key-function names it uses, and a bar through the INI store (ten buttons, lines beyond
// the tenth, SetItem's range, names that cannot be stored).
#include "linkdesk/config/user_button_map.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "linkdesk/config/tests/global_config_test_support.h"
#include "linkdesk/keymap/keymap_code_table.h"

namespace {

using ButtonItem = ProfileUserButtonMap::Item;

// Checks button lines, key-function names and whole bars against each other. The line tests send a
// button through ItemToString and StringToItem and compare every field; the name tests look codes
// up in both directions. The bar tests write an INI file, open it through Bars, and follow a
// ProfileUserButtonMap through reading, SetItem and Save. MakeButton leaves runText empty because
// that field is worked out when a line is read.
ButtonItem MakeButton(int code, const char16_t* edit, const char16_t* label,
                      const char16_t* reserved = u"") {
    ButtonItem item;
    item.functionCode = code;
    item.editText = edit;
    item.label = label;
    item.reserved = reserved;
    return item;
}

TEST(UserButtonLineTest, ButtonsRoundTripThroughTheirLines) {
    // The third case holds both a real CR LF and the literal characters \r\n in one text. The real
    // break is written with single backslashes and the literal one with doubled backslashes, so
    // reading can tell them apart, and runText loses only the real break.
    const struct {
        const char* what;
        ButtonItem item;
        const char16_t* line;
        const char16_t* runText;
    } cases[] = {
        {"a SEND button with a line break", MakeButton(1, u"ls\r\ncd", u"List"),
         u"SEND,ls\\r\\ncd,List,,", u"lscd"},
        {"a label with ',' and '\\'", MakeButton(2, u"/s.js", u"a,b\\c"), u"RUN,/s.js,a\\,b\\\\c,,",
         u"/s.js"},
        {"escapes beside a line break", MakeButton(1, u"\\\r\n,\\r\\n", u"", u"r,"),
         u"SEND,\\\\\\r\\n\\,\\\\r\\\\n,,r\\,,", u"\\,\\r\\n"},
        {"an empty button", ButtonItem(), u"NONE,,,,", u""},
        {"another key function", MakeButton(164, u"", u"Next"), u"VT_NEXT_SCREEN,,Next,,", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const YUnicodeString line = ProfileUserButtonMap::ItemToString(c.item);
        EXPECT_EQ(line, YUnicodeString(c.line));
        ButtonItem read;
        ASSERT_TRUE(ProfileUserButtonMap::StringToItem(line, read));
        EXPECT_EQ(read.functionCode, c.item.functionCode);
        EXPECT_EQ(read.editText, c.item.editText);
        EXPECT_EQ(read.runText, YUnicodeString(c.runText));
        EXPECT_EQ(read.label, c.item.label);
        EXPECT_EQ(read.reserved, c.item.reserved);
    }
}

TEST(UserButtonLineTest, LinesThatAreNotFourFieldsLeaveTheButtonAlone) {
    const ButtonItem kept = MakeButton(3, u"/usr/bin/top", u"Top");
    // The field counts are three, five, three and none. In the third line the escaped comma
    // belongs to the second field and ends nothing.
    for (const char16_t* line : {u"SEND,a,b,", u"SEND,a,b,c,d,", u"SEND,a\\,b,c,", u""}) {
        ButtonItem item = kept;
        // The line's length is printed on failure; it differs for the four lines (9, 13, 12 and 0)
        // and so tells which one failed.
        EXPECT_FALSE(ProfileUserButtonMap::StringToItem(line, item)) << YString(line).GetLength();
        EXPECT_EQ(item.label, kept.label);
        EXPECT_EQ(item.functionCode, 3);
    }
    // Blanks around the line are trimmed; text after the fourth "," is dropped; an unknown
    // name reads as -1.
    ButtonItem item;
    ASSERT_TRUE(ProfileUserButtonMap::StringToItem(u"  LAUNCH,prog,P,x,tail  ", item));
    EXPECT_EQ(item.functionCode, 3);
    EXPECT_EQ(item.reserved, YUnicodeString(u"x"));
    ASSERT_TRUE(ProfileUserButtonMap::StringToItem(u"NO_SUCH_FUNCTION,,,,", item));
    EXPECT_EQ(item.functionCode, -1);
    // Code -1 has no name, so the name field is written empty and the unknown name is lost. An
    // empty name reads as code 0, so such a button would come back as NONE.
    EXPECT_EQ(ProfileUserButtonMap::ItemToString(item), YUnicodeString(u",,,,"));
}

TEST(KeymapCodeTableTest, NamesAndCodes) {
    const auto table = KeymapCodeTable();
    ASSERT_EQ(table.size(), 166u);
    // The last row, with the empty name, is left out, so i runs from 0 to 164. Code and index must
    // agree, and finding each name at its own index rules out duplicate names.
    for (std::size_t i = 0; i + 1 < table.size(); ++i) {
        EXPECT_EQ(table[i].code, static_cast<int>(i));
        EXPECT_EQ(KeymapLookupCodeByName(table[i].name), static_cast<int>(i)) << i;
    }
    EXPECT_EQ(std::u16string(table.back().name), u"");
    const struct {
        int code;
        const char16_t* name;
    } rows[] = {{0, u"NONE"},     {80, u"MENU_TAB_10"}, {106, u"MENU_WINDOW_0"}, {119, u"VT_PF1"},
                {153, u"VT_F15"}, {158, u"VT_F20"},     {164, u"VT_NEXT_SCREEN"}};
    for (const auto& row : rows) {
        EXPECT_EQ(std::u16string(KeymapLookupNameByCode(row.code)), row.name);
    }
    // VT_HELP and VT_DO are further names for codes that have a row already: 153 is written as
    // VT_F15, so these names are understood on reading but do not come back on writing.
    EXPECT_EQ(KeymapLookupCodeByName(u"VT_HELP"), 153);
    EXPECT_EQ(KeymapLookupCodeByName(u"VT_DO"), 154);
    EXPECT_EQ(KeymapLookupCodeByName(u"send"), -1);  // names compare with case
    EXPECT_EQ(KeymapLookupCodeByName(u""), 0);
    EXPECT_EQ(std::u16string(KeymapLookupNameByCode(165)), u"");
}

class UserButtonMapTest : public ConfigFolderTest {
protected:
    // The store is kept in a member so that it outlives the returned key. Each call replaces it,
    // so a key from an earlier call has to be gone by then, as the inner block of the first bar
    // test ensures.
    std::unique_ptr<YProfileKey> Bars() {
        store_ = std::make_unique<YProfileStore>();
        return std::make_unique<YProfileKey>(store_->GetRootKey(), u"ButtonBar");
    }
    std::unique_ptr<YProfileStore> store_;
};

TEST_F(UserButtonMapTest, ABarReadsTenButtonsAndWritesTenLines) {
    // The count 0000000c is 12: the two lines here and the ten that the loop adds, numbered 2 to
    // 11.
    std::string stored = "Z:\"Tools\"=0000000c\r\n SEND,ls\\r\\ncd,List,,\r\n RUN,a,b,\r\n";
    for (int i = 2; i < 12; ++i) {
        stored += " SEND,line " + std::to_string(i) + ",L" + std::to_string(i) + ",,\r\n";
    }
    Store("ButtonBar.ini", stored);
    {
        auto key = Bars();
        YUnknownPointer<ProfileUserButtonMap> bar(new ProfileUserButtonMap(key.get(), u"Tools"),
                                                  true);
        ASSERT_EQ(bar->GetCount(), 10);
        EXPECT_EQ(bar->GetAt(0).runText, YUnicodeString(u"lscd"));
        EXPECT_EQ(bar->operator[](1).functionCode, 0);  // three fields: an empty button
        EXPECT_EQ(bar->GetAt(9).label, YUnicodeString(u"L9"));
        EXPECT_THROW(bar->GetAt(10), YArray<ButtonItem>::OutOfRange);
        // Reading never writes.
        EXPECT_FALSE(bar->IsModified());
        EXPECT_TRUE(bar->Save(key.get(), false));
    }
    // The file is unchanged down to the line with too few fields and the two lines beyond the
    // tenth, since the unforced save found nothing modified.
    EXPECT_EQ(Stored("ButtonBar.ini"), stored);

    auto key = Bars();
    YUnknownPointer<ProfileUserButtonMap> bar(new ProfileUserButtonMap(key.get(), u"Tools"), true);
    EXPECT_FALSE(bar->SetItem(10, MakeButton(1, u"x", u"X")));
    EXPECT_FALSE(bar->SetItem(-1, MakeButton(1, u"x", u"X")));
    EXPECT_FALSE(bar->IsModified());
    // One change writes all ten lines anew, so the malformed second line is replaced and the count
    // drops from 0c to 0a.
    ASSERT_TRUE(bar->SetItem(1, MakeButton(2, u"/s,1.js", u"Script")));
    EXPECT_TRUE(bar->IsModified());
    EXPECT_TRUE(bar->Save(key.get(), false));
    key.reset();

    const std::string saved = Stored("ButtonBar.ini");
    EXPECT_NE(saved.find(
                  "Z:\"Tools\"=0000000a\r\n SEND,ls\\r\\ncd,List,,\r\n RUN,/s\\,1.js,Script,,\r\n"),
              std::string::npos)
        << saved;
    // This was the twelfth stored line; lines beyond the tenth last only until the first
    // successful SetItem.
    EXPECT_EQ(saved.find("line 11"), std::string::npos) << saved;
}

TEST_F(UserButtonMapTest, ANewBarHoldsTenLinesAfterOneButton) {
    auto key = Bars();
    YUnknownPointer<ProfileUserButtonMap> bar(new ProfileUserButtonMap(key.get(), u"New"), true);
    ASSERT_TRUE(bar->SetItem(0, MakeButton(1, u"date", u"Date")));
    // The bar was not stored before, yet one SetItem gives a value of ten lines, the untouched
    // buttons being written with the name of code 0.
    ASSERT_EQ(bar->GetValue().GetSize(), 10);
    EXPECT_EQ(bar->GetValue()[0], YUnicodeString(u"SEND,date,Date,,"));
    for (int i = 1; i < 10; ++i) {
        EXPECT_EQ(bar->GetValue()[i], YUnicodeString(u"NONE,,,,"));
    }
}

TEST_F(UserButtonMapTest, ABarWhoseNameCannotBeStoredIsNotWritten) {
    for (const char16_t* name : {u"", u"a\"b", u"x/y", u"..", u"two\r\nlines"}) {
        auto key = Bars();
        YUnknownPointer<ProfileUserButtonMap> bar(new ProfileUserButtonMap(key.get(), name), true);
        ASSERT_TRUE(bar->SetItem(0, MakeButton(1, u"date", u"Date")));
        // The save is forced and the bar has a change, so only the name can be the reason for the
        // refusal.
        EXPECT_FALSE(bar->Save(key.get(), true));
    }
    EXPECT_FALSE(std::filesystem::exists(Native("config/ButtonBar.ini")));
}

}  // namespace
