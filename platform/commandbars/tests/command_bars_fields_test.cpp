// Typing into a toolbar's edit and combo boxes through injected clicks and keys: the caret,
// the editing keys, Enter running the command with the text, Escape bringing the old text
// back, and a combo box's entries and dropped list.
#include <gtest/gtest.h>

#include "bars_test_support.h"
#include "platform/commandbars/bar_metrics.h"
#include "platform/window/virtual_keys.h"

namespace platform {
namespace {

using test::BarsFixture;

// Both ids lie in 32800-32999, the range BarsFrame handles, so running either field's command is
// recorded in frame.commands.
constexpr UINT kHostField = 32950;
constexpr UINT kBarList = 32951;

// The main toolbar with an edit box holding "host" and a combo box of three bar names.
class FieldsFixture : public BarsFixture {
public:
    // The base constructor has already filled and laid out the toolbar, so the two fields added
    // here have no place until the second RecalcLayout. The clicks aim at their rects and depend
    // on that call.
    FieldsFixture() {
        CommandBar& toolbar = *bars->FindCommandBar(133);
        edit = toolbar.Add(BarControlType::Edit, kHostField);
        edit->text = u"host";
        combo = toolbar.Add(BarControlType::ComboBox, kBarList);
        combo->items = {u"Default", u"Work", u"Lab"};
        combo->text = u"Default";
        // Text and selection are set separately and have to agree: entry 0 is "Default".
        combo->selection = 0;
        bars->RecalcLayout(RECT{0, 0, 480, 300});
    }
    // Mouse presses at the centre of the rect it gets, so this hits 4 pixels inside the right edge
    // at mid-height: with right at 200 the rect spans 195 to 197 and the press lands at 196.
    void ClickArrow(const CommandBarControl& control) {
        Click(RECT{control.rect.right - 5, control.rect.top, control.rect.right - 3,
                   control.rect.bottom});
    }
    // The list must be dropped already. The 1 skips the pixel above the first entry, so entry 2
    // starts at list.top + 1 + 2 * ListEntryHeight() and the press lands half an entry below that.
    void ClickEntry(int index) {
        const RECT list = bars->GetListRect();
        const int top = list.top + 1 + index * ListEntryHeight();
        Click(RECT{list.left + 2, top, list.right - 2, top + ListEntryHeight()});
    }

    // Both point at controls obtained from the toolbar, not owned here. Once a control is removed
    // from the bar its pointer must not be used again.
    CommandBarControl* edit = nullptr;
    CommandBarControl* combo = nullptr;
};

enum class FieldInput { Click, ClickArrow, ClickEntry, ClickElsewhere, Key, CtrlKey };

struct FieldStep {
    FieldInput input;
    // Read for ClickEntry, Key and CtrlKey; the other inputs ignore it.
    int value = 0;  // the key or the entry
};

struct FieldCase {
    const char* name;
    // Chooses the field the steps act on: the combo box when true, the edit box when false.
    bool combo;
    std::vector<FieldStep> steps;
    std::u16string text;
    std::vector<UINT> commands;
    // Whether the field still has the typing focus after the last step.
    bool focused;
    int selection;  // combo boxes only
};

TEST(CommandBarsFields, TypingFollowsTheKeys) {
    const FieldStep click{FieldInput::Click};
    auto key = [](int virtualKey) { return FieldStep{FieldInput::Key, virtualKey}; };
    // Two traces. Home, Right, Delete, Backspace on "host": the caret goes to 0, then 1, Delete
    // takes the "o" (leaving "hst") and Backspace the "h", leaving "st". Three Downs and an Up
    // from entry 0: 1, 2, still 2 at the end, then 1, "Work".
    const FieldCase cases[] = {
        {"characters go in at the caret, at the end at first",
         false,
         {click, key('2'), key(VK_LEFT), key('7')},
         u"host72",
         {},
         true,
         0},
        {"Home, Right, Delete and Backspace",
         false,
         {click, key(VK_HOME), key(VK_RIGHT), key(VK_DELETE), key(VK_BACK)},
         u"st",
         {},
         true,
         0},
        {"the caret stops at both ends",
         false,
         {click, key(VK_HOME), key(VK_LEFT), key(VK_BACK), key(VK_END), key(VK_RIGHT),
          key(VK_DELETE)},
         u"host",
         {},
         true,
         0},
        {"Enter runs the command with the text",
         false,
         {click, key(VK_BACK), key('2'), key(VK_RETURN)},
         u"hos2",
         {kHostField},
         false,
         0},
        {"Escape brings the old text back",
         false,
         {click, key(VK_BACK), key(VK_BACK), key(VK_ESCAPE)},
         u"host",
         {},
         false,
         0},
        {"a press elsewhere ends the typing and keeps the text",
         false,
         {click, key(VK_BACK), {FieldInput::ClickElsewhere}, key('2')},
         u"hos",
         {},
         false,
         0},
        {"shortcuts still work while typing",
         false,
         {click, {FieldInput::CtrlKey, VK_INSERT}, key('2')},
         u"host2",
         {ID_EDIT_COPY},
         true,
         0},
        {"Down and Up take the next and previous entries, up to the ends",
         true,
         {click, key(VK_DOWN), key(VK_DOWN), key(VK_DOWN), key(VK_UP)},
         u"Work",
         {},
         true,
         1},
        {"typed text that is no entry selects none",
         true,
         {click, key(VK_BACK)},
         u"Defaul",
         {},
         true,
         -1},
        {"the arrow drops the list; Down and Enter pick an entry and run the command",
         true,
         {{FieldInput::ClickArrow}, key(VK_DOWN), key(VK_RETURN)},
         u"Work",
         {kBarList},
         false,
         1},
        {"a press on an entry picks it",
         true,
         {{FieldInput::ClickArrow}, {FieldInput::ClickEntry, 2}},
         u"Lab",
         {kBarList},
         false,
         2},
        {"Escape lifts the list first, then brings the old text back",
         true,
         {click, key(VK_DOWN), key(VK_F4), key(VK_DOWN), key(VK_ESCAPE)},
         u"Work",
         {},
         true,
         1},
        {"a second Escape restores",
         true,
         {click, key(VK_DOWN), key(VK_F4), key(VK_ESCAPE), key(VK_ESCAPE)},
         u"Default",
         {},
         false,
         0},
    };
    for (const FieldCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        // A new fixture for each case, so every one starts from "host" or "Default" with no focus
        // and no commands left by the case before.
        FieldsFixture fixture;
        CommandBarControl& field = entry.combo ? *fixture.combo : *fixture.edit;
        for (const FieldStep& step : entry.steps) {
            switch (step.input) {
                case FieldInput::Click:
                    fixture.Click(field.rect);
                    break;
                case FieldInput::ClickArrow:
                    fixture.ClickArrow(field);
                    break;
                case FieldInput::ClickEntry:
                    fixture.ClickEntry(step.value);
                    break;
                case FieldInput::ClickElsewhere:
                    fixture.Click(RECT{300, 200, 302, 202});
                    break;
                case FieldInput::Key:
                    fixture.Press(step.value);
                    break;
                case FieldInput::CtrlKey:
                    // Control stays down around the whole press and is released after it, so a key
                    // in a later step, such as the '2' after Ctrl+Insert, types as a plain
                    // character.
                    fixture.Key(VK_CONTROL, true);
                    fixture.Press(step.value);
                    fixture.Key(VK_CONTROL, false);
                    break;
            }
        }
        EXPECT_EQ(field.text, entry.text);
        EXPECT_EQ(fixture.TakeCommands(), entry.commands);
        // Comparing the two booleans covers both outcomes: with focused false, the focus may be
        // null or on another field.
        EXPECT_EQ(fixture.bars->GetFocusedField() == &field, entry.focused);
        if (entry.combo) {
            EXPECT_EQ(field.selection, entry.selection);
        }
    }
}

TEST(CommandBarsFields, TheArrowDropsTheListAndLiftsItAgain) {
    FieldsFixture fixture;
    fixture.ClickArrow(*fixture.combo);
    ASSERT_TRUE(fixture.bars->IsListDropped());
    const RECT list = fixture.bars->GetListRect();
    EXPECT_EQ(list.top, fixture.combo->rect.bottom);
    // Three entries plus one pixel above and one below, the same layout ClickEntry counts on.
    EXPECT_EQ(list.bottom - list.top, 3 * ListEntryHeight() + 2);
    EXPECT_EQ(fixture.bars->GetListHot(), 0) << "the selected entry";
    // The pointer lands 3 pixels above the list's bottom, inside the last entry. It moves without
    // a press, so entry 2 becomes hot but is not picked, and the text checked at the end is still
    // "Default".
    fixture.Mouse(WM_MOUSEMOVE,
                  RECT{list.left + 2, list.bottom - 4, list.left + 4, list.bottom - 2});
    EXPECT_EQ(fixture.bars->GetListHot(), 2) << "the entry under the pointer";
    fixture.ClickArrow(*fixture.combo);
    EXPECT_FALSE(fixture.bars->IsListDropped());
    EXPECT_EQ(fixture.bars->GetFocusedField(), fixture.combo);
    EXPECT_EQ(fixture.combo->text, u"Default");
}

TEST(CommandBarsFields, ADisabledOrRemovedFieldTakesNoKeys) {
    FieldsFixture fixture;
    fixture.edit->enabled = false;
    fixture.Click(fixture.edit->rect);
    EXPECT_EQ(fixture.bars->GetFocusedField(), nullptr);

    fixture.Click(fixture.combo->rect);
    ASSERT_EQ(fixture.bars->GetFocusedField(), fixture.combo);
    CommandBar& toolbar = *fixture.bars->FindCommandBar(133);
    // The combo box is removed while it has the focus. Its index is read before the call, and the
    // test does not touch the pointer afterwards.
    toolbar.Remove(fixture.combo->GetIndex());
    // With the field still focused, '2' would change its text and Enter would run kBarList.
    // Neither may happen now: the focus has to be null and no command recorded.
    fixture.Press('2');
    fixture.Press(VK_RETURN);
    EXPECT_EQ(fixture.bars->GetFocusedField(), nullptr);
    EXPECT_TRUE(fixture.TakeCommands().empty());
}

}  // namespace
}  // namespace platform
