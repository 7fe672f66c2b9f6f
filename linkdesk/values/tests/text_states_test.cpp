// The frame and list layout texts.
#include <string>

#include "linkdesk/values/tests/value_test_support.h"
#include "linkdesk/values/text_states.h"

namespace {}  // namespace

// Each stored text goes through Init and a forced Save, so the text written back shows how it was
// read. The layout is four numbers, a column count, then the columns. Two columns may come as two
// single numbers or as six tokens forming number, flag, index triples; a single number gets flag 1
// and its own position as index. Three tokens fit neither form, so the whole text is given up and
// the defaults 1,1,1,0 with no columns are saved.
TEST_F(ValueKindTest, ListViewStateForms) {
    struct Case {
        const char* title;
        std::u16string stored;
        std::u16string formatted;  // written back by Save
    };
    // The count asks for 100 columns, but the 300 sevens are one unbroken token.
    const std::u16string longColumns = u"1,2,3,4,100," + std::u16string(300, u'7');
    const Case cases[] = {
        {"triples", u"1,2,3,4,2,100,1,0,120,0,1", u"1,2,3,4,2,100,1,0,120,0,1"},
        {"single numbers", u"1,2,3,4,2,100,120", u"1,2,3,4,2,100,1,0,120,1,1"},
        {"runs of commas are one separator", u"1,2,3,4,2,,100,,,120,",
         u"1,2,3,4,2,100,1,0,120,1,1"},
        {"n3 is unsigned", u"-1,2,4294967295,4,1,9", u"-1,2,4294967295,4,1,9,1,0"},
        {"three tokens for two columns", u"1,2,3,4,2,100,120,130", u"1,1,1,0,0"},
        {"empty", u"", u"1,1,1,0,0"},
        {"no columns", u"5,6,7,8,0", u"1,1,1,0,0"},
        {"column text stops at white space", u"1,2,3,4,2,100 120", u"1,1,1,0,0"},
        {"a count the bounded column text cannot reach", longColumns, u"1,1,1,0,0"},
        {"negative count", u"1,2,3,4,-1,5", u"1,1,1,0,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(key.SetString(u"Local ListView State", c.stored.c_str()));
        YProfileListViewState state;
        // Init succeeds even for a text that does not parse; such a text shows only in the default
        // fields.
        ASSERT_TRUE(state.Init(&key, u"Local ListView State", u""));
        ASSERT_TRUE(state.Save(&key, true));
        YUnicodeString stored;
        ASSERT_TRUE(key.GetString(u"Local ListView State", stored));
        EXPECT_EQ(ToU16String(stored), c.formatted);
    }

    YProfileListViewState state;
    ASSERT_TRUE(key.SetString(u"State", u"1,2,3,4,2,100,1,0,120,0,1"));
    ASSERT_TRUE(state.Init(&key, u"State", u""));
    ASSERT_EQ(state.columns.GetSize(), 2);
    EXPECT_EQ(state.columns[1].number, 120);
    EXPECT_FALSE(state.columns[1].flag);
    EXPECT_EQ(state.columns[1].index, 1);
    YProfileListViewState copy(state);
    ASSERT_EQ(copy.columns.GetSize(), 2);
    EXPECT_EQ(copy.columns[0].number, 100);
    // A state saved through the base's pointer is formatted first too.
    copy.number1 = 9;
    YProfileData* option = &copy;
    // This save is not forced, so the change to number1 is what must get the new text written.
    ASSERT_TRUE(option->Save(&key, false));
    YUnicodeString stored;
    ASSERT_TRUE(key.GetString(u"State", stored));
    EXPECT_EQ(ToU16String(stored), u"9,2,3,4,2,100,1,0,120,0,1");
}

TEST_F(ValueKindTest, ExplorerFrameStateKeepsNumbersTheTextLacks) {
    YProfileExplorerFrameState state;
    ASSERT_TRUE(key.SetString(u"Local ExplorerFrame State", u"10,20,30"));
    state.Init(&key, u"Local ExplorerFrame State", u"");
    EXPECT_EQ(state.numbers[0], 10);
    EXPECT_EQ(state.numbers[2], 30);
    // The new text holds two numbers, so ParseText replaces the first two and the third keeps 30
    // from the earlier text.
    state.SetValue(u"7, 8");
    state.ParseText();
    EXPECT_EQ(state.numbers[0], 7);
    EXPECT_EQ(state.numbers[1], 8);
    EXPECT_EQ(state.numbers[2], 30);

    // The member Save formats the numbers; the virtual one writes the text as it stands.
    state.numbers[1] = -5;
    YProfileData* option = &state;
    ASSERT_TRUE(option->Save(&key, true));
    YUnicodeString stored;
    ASSERT_TRUE(key.GetString(u"Local ExplorerFrame State", stored));
    EXPECT_EQ(ToU16String(stored), u"7, 8");
    ASSERT_TRUE(state.Save(&key));
    ASSERT_TRUE(key.GetString(u"Local ExplorerFrame State", stored));
    EXPECT_EQ(ToU16String(stored), u"7,-5,30");

    // Without an Init before it, Load fails and the numbers stay zero.
    YProfileExplorerFrameState absent;
    EXPECT_FALSE(absent.Load(&key));
    EXPECT_EQ(absent.numbers[0], 0);
}
