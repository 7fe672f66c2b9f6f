// The customisation sheet: the categories it offers with scripting and termcap editing on
// and off, and the sheet driven with clicks through the responder: bars shown and hidden
// by their check marks, a bar reset, commands and a whole menu put on toolbars and a
// button taken off, shortcuts given and taken away, the result written to the layout file
// and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "customize_test_frame.h"
#include "foundation_ui/command_bars_layout_key.h"
#include "platform/commandbars/command_bars_state.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/list_box.h"
#include "platform/controls/tab_control.h"
#include "platform/framework/modal_responder.h"
#include "platform/tests/temp_folder.h"
#include "platform/threads.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_styles.h"
#include "platform/window/window_test_hooks.h"
#include "profile/xml_file_store.h"
#include "terminal/frame/customize/customize_commands.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

namespace {

// Resource ids handed to the category builder; the test below pins the names they come out under,
// "All Commands", "Built-in Menus" and "New Menu".
constexpr UINT kAllCommands = 9169;
constexpr UINT kBuiltInMenus = 9174;
constexpr UINT kNewMenu = 9162;

std::vector<std::u16string> NamesOf(const std::vector<CommandCategory>& categories) {
    std::vector<std::u16string> names;
    for (const CommandCategory& category : categories) {
        names.push_back(category.name);
    }
    return names;
}

// Every command id at every depth.
void CollectIds(const std::vector<CustomizeCommand>& commands, std::vector<UINT>& ids) {
    for (const CustomizeCommand& command : commands) {
        // A popup adds only the ids of its items, at whatever depth they sit; its own id is
        // dropped, so a search through this list can find commands but not menus.
        if (command.popup) {
            CollectIds(command.items, ids);
        } else {
            ids.push_back(command.id);
        }
    }
}

// Searches the flattened ids, so a command buried in a sub-popup counts as offered just as one at
// the top level does.
bool Offers(const std::vector<CustomizeCommand>& commands, UINT id) {
    std::vector<UINT> ids;
    CollectIds(commands, ids);
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Looks at the category's top level only and compares the raw caption, ampersand included: the
// popup is "Too&ls" here, while the category of the same menu is found as "Tools". The pointer
// leads into the category's own vector, so it holds only as long as that vector is left alone.
const CustomizeCommand* PopupNamed(const CommandCategory& category, const std::u16string& text) {
    for (const CustomizeCommand& command : category.commands) {
        if (command.popup && command.caption == text) {
            return &command;
        }
    }
    return nullptr;
}

TEST(CommandCategoriesTest, ScriptingAndTermcapEditingDecideWhatIsOffered) {
    CustomizeTestFrame frame;  // registers the test menu
    for (const bool scriptingDisabled : {false, true}) {
        for (const bool termcapEditing : {false, true}) {
            SCOPED_TRACE(std::string(scriptingDisabled ? "scripting disabled" : "scripting") +
                         (termcapEditing ? ", termcap editing" : ""));
            CommandCategories categories(scriptingDisabled, termcapEditing);
            // The names come back in the order of these calls, the menu's popups first, which is
            // why the expected list below can be compared whole.
            categories.AddMenuCategories(kTestMainMenu);
            categories.AddAllCommandsCategory(kAllCommands);
            categories.AddBuiltInMenusCategory(kTestMainMenu, kBuiltInMenus, -1);
            categories.AddNewMenuCategory(kNewMenu);
            std::vector<std::u16string> expected = {u"File",    u"Edit",         u"Tools",
                                                    u"Script",  u"All Commands", u"Built-in Menus",
                                                    u"New Menu"};
            if (scriptingDisabled) {
                // Index 3 is "Script", after "File", "Edit" and "Tools"; the other six names keep
                // their order.
                expected.erase(expected.begin() + 3);
            }
            EXPECT_EQ(NamesOf(categories.Get()), expected);

            const CommandCategory& tools = *categories.Find(u"Tools");
            const CommandCategory& builtIn = *categories.Find(u"Built-in Menus");
            const CommandCategory& all = *categories.Find(u"All Commands");
            // The key wizards must be missing in all four combinations, so neither switch has a
            // say in this check, and each of the three categories built from the menu is asked.
            for (const UINT wizard : kKeyWizardCommands) {
                EXPECT_FALSE(Offers(tools.commands, wizard)) << wizard;
                EXPECT_FALSE(Offers(builtIn.commands, wizard)) << wizard;
                EXPECT_FALSE(Offers(all.commands, wizard)) << wizard;
            }
            // The termcap command follows its own switch alone, in the menu's category here and in
            // the built-in popup below; 35001 sits in the same category and stays whatever the
            // switches are.
            EXPECT_EQ(Offers(tools.commands, IDM_FRAME_TOOLS_TERMCAP), termcapEditing);
            EXPECT_TRUE(Offers(tools.commands, 35001));
            ASSERT_NE(PopupNamed(builtIn, u"Too&ls"), nullptr);
            EXPECT_EQ(Offers(PopupNamed(builtIn, u"Too&ls")->items, IDM_FRAME_TOOLS_TERMCAP),
                      termcapEditing);
            // With scripting disabled the whole popup goes from the built-in menus, and its
            // command 32850 goes from "All Commands" too.
            EXPECT_EQ(PopupNamed(builtIn, u"&Script") != nullptr, !scriptingDisabled);
            EXPECT_EQ(Offers(all.commands, 32850), !scriptingDisabled);
        }
    }

    // "All Commands" holds each command once, by name; a menu that is missing adds nothing.
    CommandCategories categories(false, true);
    categories.AddMenuCategories(kTestMainMenu);
    categories.AddAllCommandsCategory(kAllCommands);
    categories.AddMenuCategories(4242);
    categories.AddBuiltInMenusCategory(4242, kBuiltInMenus, 0);
    const CommandCategory& all = *categories.Find(u"All Commands");
    // The order is checked on the names CategoryName makes of the captions, not on the raw
    // captions, since an ampersand in a caption would sort ahead of the letters.
    std::vector<std::u16string> names;
    for (const CustomizeCommand& command : all.commands) {
        names.push_back(CategoryName(command.caption));
    }
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(names.front(), u"Cancel");
    // Four categories from the test menu (File, Edit, Tools, Script) and "All Commands" make five;
    // the two calls with the missing menu 4242 leave no empty category behind.
    EXPECT_EQ(categories.Get().size(), 5u);
}

// Pumps until idle after the release, so the handlers have run by the time it returns and callers
// can check the result on their next line. The coordinates are relative to the window clicked.
void Click(HWND window, int x, int y) {
    InjectMouseInput(window, WM_LBUTTONDOWN, x, y);
    InjectMouseInput(window, WM_LBUTTONUP, x, y);
    PumpUntilIdle();
}

void ClickButton(HWND sheet, UINT id) {
    const HWND button = FindSheetItem(sheet, id);
    // An ASSERT in a void helper leaves only the helper: the test is marked as failed, but its
    // caller goes on with the next step.
    ASSERT_NE(button, nullptr) << id;
    Click(button, 4, 4);
}

// A click on a list's item, `x` pixels from its left edge.
void ClickListItem(HWND sheet, UINT id, const std::u16string& text, int x = 40) {
    const HWND list = FindSheetItem(sheet, id);
    ASSERT_NE(list, nullptr) << id;
    // Starting from -1 searches the whole list, and the match is on the full text, so "Tools"
    // cannot hit a longer name that starts the same way.
    const LRESULT index = SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(text.c_str()));
    ASSERT_GE(index, 0) << std::string(text.begin(), text.end());
    RECT item{};
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    // Halfway down the item, so the click stays clear of its neighbours. The default of 40 pixels
    // lands on the text, while callers pass 4 to hit the check mark. Nothing here scrolls the
    // list, so the item has to be in view already.
    Click(list, item.left + x, (item.top + item.bottom) / 2);
}

// Tabs count from 0: 1 brings up the commands page and 2 the shortcuts page in the tests below.
void ClickTab(HWND sheet, int index) {
    const HWND tabs = FindSheetItem(sheet, CustomizationDialog::kTabsId);
    ASSERT_NE(tabs, nullptr);
    RECT tab{};
    SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&tab));
    Click(tabs, (tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
}

bool Checked(HWND sheet, const std::u16string& text) {
    const HWND list = FindSheetItem(sheet, 9310);
    const LRESULT index = SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(text.c_str()));
    // The toolbars list keeps each bar's check mark as the item's data, 1 for checked.
    return SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0) == 1;
}

std::vector<std::u16string> ListTexts(HWND list) {
    std::vector<std::u16string> texts;
    const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT index = 0; index < count; ++index) {
        const auto length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
        // LB_GETTEXT also writes a terminating null that LB_GETTEXTLEN does not count, so the
        // buffer is one longer and is cut back afterwards: "Copy" needs 5 units and ends up as 4.
        std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(length));
        texts.push_back(text);
    }
    return texts;
}

class CustomizationSheetTest : public ::testing::Test {
protected:
    // The responders capture the test's locals by reference, so an empty one takes their place
    // before a later test can open a dialog and call into a finished frame.
    void TearDown() override { SetModalResponder({}); }
};

TEST_F(CustomizationSheetTest, ChangesShowAtOnceAndLandInTheSavedLayout) {
    CustomizeTestFrame frame;
    // Keys pressed in the "Map Key" dialog, one shortcut per dialog; they are let go once
    // the dialog took them.
    std::vector<std::pair<int, int>> held;
    // The click opens the "Map Key" dialog, and the responder presses the keys while the click is
    // still being handled; control comes back here when that is over. Only then are the keys
    // released. A Ctrl left down would still be held when Shift+Ins is pressed for the next
    // shortcut.
    auto pressNewKey = [&held](HWND sheet) {
        ClickButton(sheet, 9333);
        for (const auto& [key, scan] : held) {
            InjectKeyInput(GetCurrentThreadId(), key, false, false, scan);
        }
        held.clear();
        PumpUntilIdle();
    };
    std::vector<std::vector<std::pair<int, int>>> pressed = {
        {{VK_CONTROL, 0x1D}, {VK_F5, 0x3F}},
        {{VK_CONTROL, 0x1D}, {VK_F5, 0x3F}},
        {{VK_SHIFT, 0x2A}, {VK_INSERT, 0x52}},
    };
    // One responder serves both dialogs. It is entered first for the sheet and then again, nested,
    // each time the sheet opens "Map Key", so it tells them apart by template id before it checks
    // anything about the sheet.
    SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
        if (prompt.templateId == 11448) {
            EXPECT_FALSE(pressed.empty());
            // Keys go down in list order, the modifier first, so that Ctrl is already held when F5
            // arrives.
            for (const auto& [key, scan] : pressed.front()) {
                InjectKeyInput(GetCurrentThreadId(), key, true, false, scan);
            }
            // Copied before the erase, which destroys the entry; pressNewKey needs the same keys
            // to release them.
            held = pressed.front();
            pressed.erase(pressed.begin());
            // No result is given, so the dialog is not closed from here and is left to take the
            // keys just injected.
            return std::nullopt;
        }
        EXPECT_EQ(prompt.kind, ModalPrompt::Kind::Dialog);
        EXPECT_EQ(prompt.caption, u"Customize");
        const HWND sheet = prompt.window;
        const HWND toolbars = FindSheetItem(sheet, 9310);
        EXPECT_EQ(ListTexts(toolbars),
                  (std::vector<std::u16string>{u"Menu Bar", u"Main Toolbar", u"Tools"}));
        EXPECT_EQ(WindowText(FindSheetItem(sheet, 9311)), u"Reset to Default");
        // A click on a text selects; a click on the check mark turns it over.
        ClickListItem(sheet, 9310, u"Main Toolbar");
        EXPECT_TRUE(frame.commands.empty());
        ClickListItem(sheet, 9310, u"Main Toolbar", 4);
        // The main toolbar's mark runs the frame's own toggle command, 32912, instead of only
        // hiding the bar, so that the option behind it stays in step.
        EXPECT_EQ(frame.commands, std::vector<UINT>{32912});
        EXPECT_FALSE(Checked(sheet, u"Main Toolbar"));
        ClickListItem(sheet, 9310, u"Tools", 4);
        // "Tools" has no toggle command: its mark goes off and the bar is hidden, as the outline
        // at the end shows, but the list of commands stays as it was.
        EXPECT_EQ(frame.commands, std::vector<UINT>{32912});
        EXPECT_FALSE(Checked(sheet, u"Tools"));
        ClickListItem(sheet, 9310, u"Menu Bar", 4);
        // The second click undoes the first, so the menu bar ends up shown, with 32911 run once
        // for each click.
        ClickListItem(sheet, 9310, u"Menu Bar", 4);
        EXPECT_EQ(frame.commands, (std::vector<UINT>{32912, 32911, 32911}));
        EXPECT_TRUE(Checked(sheet, u"Menu Bar"));
        ClickButton(sheet, 9311);
        // The reset applies to the bar selected in the list, and the clicks on its check mark left
        // "Menu Bar" selected.
        EXPECT_EQ(frame.resets, std::vector<std::u16string>{u"Menu Bar"});

        ClickTab(sheet, 1);
        const HWND commands = FindSheetItem(sheet, 9313);
        EXPECT_TRUE(IsWindowVisible(commands));
        EXPECT_FALSE(IsWindowVisible(toolbars));
        // "Script" is missing because the sheet is opened below with scripting disabled.
        EXPECT_EQ(ListTexts(FindSheetItem(sheet, 9312)),
                  (std::vector<std::u16string>{u"File", u"Edit", u"Tools", u"All Commands",
                                               u"Built-in Menus", u"New Menu"}));
        // The button list starts with the main toolbar. The 0 among that toolbar's ids gets no
        // line of its own.
        EXPECT_EQ(ListTexts(FindSheetItem(sheet, 9315)),
                  (std::vector<std::u16string>{u"Connect", u"Copy", u"Paste"}));
        // "Paste" at the end of the main toolbar; its "Copy" taken off.
        ClickListItem(sheet, 9312, u"Edit");
        EXPECT_EQ(ListTexts(commands), (std::vector<std::u16string>{u"Copy", u"Paste"}));
        ClickListItem(sheet, 9313, u"Paste");
        ClickButton(sheet, 9316);
        ClickListItem(sheet, 9315, u"Copy");
        ClickButton(sheet, 9317);
        // After the add the bar held Connect, Copy, Paste, Paste; taking "Copy" off leaves two
        // "Paste" buttons. A command already on the bar is added again, not moved.
        EXPECT_EQ(ListTexts(FindSheetItem(sheet, 9315)),
                  (std::vector<std::u16string>{u"Connect", u"Paste", u"Paste"}));
        // The whole "Tools" menu, without what it never offers, on the "Tools" toolbar.
        const HWND toolbarBox = FindSheetItem(sheet, 9314);
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the notification is sent by hand to the box's
        // parent, the page; without it the page would go on working on the main toolbar. Index 1
        // is the "Tools" toolbar.
        SendMessageW(toolbarBox, CB_SETCURSEL, 1, 0);
        SendMessageW(GetParent(toolbarBox), WM_COMMAND, MAKEWPARAM(9314, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(toolbarBox));
        ClickListItem(sheet, 9312, u"Built-in Menus");
        ClickListItem(sheet, 9313, u"Tools");
        ClickButton(sheet, 9316);

        // Ctrl+F5 for "Copy", then for "Paste", which takes it; Shift+Ins for "Paste" too,
        // and Ctrl+F5 taken away again.
        ClickTab(sheet, 2);
        const HWND category = FindSheetItem(sheet, 9330);
        EXPECT_TRUE(IsWindowVisible(category));
        SendMessageW(category, CB_SETCURSEL, 1, 0);
        SendMessageW(GetParent(category), WM_COMMAND, MAKEWPARAM(9330, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(category));
        const HWND keys = FindSheetItem(sheet, 9332);
        ClickListItem(sheet, 9331, u"Copy");
        pressNewKey(sheet);
        // The key list shows the shortcuts of the command selected beside it, so each later change
        // of command is also a check that a shortcut moved.
        EXPECT_EQ(ListTexts(keys), std::vector<std::u16string>{u"Ctrl+F5"});
        ClickListItem(sheet, 9331, u"Paste");
        EXPECT_TRUE(ListTexts(keys).empty());
        pressNewKey(sheet);
        pressNewKey(sheet);
        EXPECT_EQ(ListTexts(keys), (std::vector<std::u16string>{u"Ctrl+F5", u"Shift+INSERT"}));
        ClickListItem(sheet, 9331, u"Copy");
        // Giving Ctrl+F5 to "Paste" took it from "Copy", as a shortcut belongs to one command at a
        // time.
        EXPECT_TRUE(ListTexts(keys).empty());
        ClickListItem(sheet, 9331, u"Paste");
        ClickListItem(sheet, 9332, u"Ctrl+F5");
        ClickButton(sheet, 9334);
        EXPECT_EQ(ListTexts(keys), std::vector<std::u16string>{u"Shift+INSERT"});
        // The sheet is closed with OK by this return value, which is also what
        // ShowCustomizationSheet hands back below.
        return IDOK;
    });
    EXPECT_EQ(ShowCustomizationSheet(frame, kTestMainMenu, true, false), IDOK);
    // Toolbar 140 reads as its own button 32849, then the added "Tools" menu as a popup with id 0.
    // Inside it are 32849, a sub-popup left empty, and 35001; the termcap command is missing
    // because termcap editing is off.
    const std::string expected =
        "menu\n"
        "133 hidden: 32816 57637 57637\n"
        "140 hidden: 32849 0 [ 32849 0 [ ] 35001 ]\n";
    EXPECT_EQ(BarsOutline(frame.GetCommandBars()), expected);
    ASSERT_EQ(frame.GetCommandBars().GetAccelerators().size(), 1u);
    const ACCEL paste = frame.GetCommandBars().GetAccelerators()[0];
    EXPECT_EQ(paste.fVirt, FVIRTKEY | FSHIFT);
    EXPECT_EQ(paste.key, VK_INSERT);
    EXPECT_EQ(paste.cmd, 57637);
    // A floor and not an exact count, so the test does not depend on how many notifications a
    // single change sends.
    EXPECT_GE(frame.customized, 7);

    // The layout the frame writes holds the changes; fresh bars read it back.
    TempFolder folder("customize_layout");
    YXmlFileStoreFactory factory(YUnicodeString(folder.Path().c_str()), u"Settings", u"1.0");
    {
        // The block ends this store before another is opened on the same factory, so the layout
        // checked below is read through a new one.
        YProfileStore store(&factory);
        ASSERT_TRUE(SaveCommandBarsState(frame.GetCommandBars(), *OpenCommandBarsLayoutKey(store)));
    }
    CommandBars fresh(nullptr);
    // The default bars are built first, and they differ from the expected outline, so a match
    // after loading can only come from the saved layout.
    CustomizeTestFrame::BuildDefaultBars(fresh);
    YProfileStore store(&factory);
    ASSERT_TRUE(LoadCommandBarsState(fresh, *OpenCommandBarsLayoutKey(store)));
    EXPECT_EQ(BarsOutline(fresh), expected);
    ASSERT_EQ(fresh.GetAccelerators().size(), 1u);
    EXPECT_EQ(fresh.GetAccelerators()[0].cmd, 57637);
}

// Cancel takes every change of the sheet back: the bars shown, their controls, and the
// options behind the menu bar's and the main toolbar's marks (their toggles run again).
TEST_F(CustomizationSheetTest, CancelGivesTheBarsBackAsTheyWere) {
    CustomizeTestFrame frame;
    // Outline and shortcut count are taken before the sheet opens, as the state that Cancel has to
    // restore.
    const std::string before = BarsOutline(frame.GetCommandBars());
    const std::size_t shortcuts = frame.GetCommandBars().GetAccelerators().size();
    SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
        const HWND sheet = prompt.window;
        ClickListItem(sheet, 9310, u"Main Toolbar", 4);
        ClickListItem(sheet, 9310, u"Tools", 4);
        ClickTab(sheet, 1);
        ClickListItem(sheet, 9312, u"Edit");
        ClickListItem(sheet, 9313, u"Paste");
        ClickButton(sheet, 9316);
        ClickListItem(sheet, 9315, u"Connect");
        ClickButton(sheet, 9317);
        // Shows that the changes had reached the live bars; otherwise the check after Cancel would
        // pass with nothing to undo.
        EXPECT_NE(BarsOutline(frame.GetCommandBars()), before);
        return IDCANCEL;
    });
    EXPECT_EQ(ShowCustomizationSheet(frame, kTestMainMenu, true, false), IDCANCEL);
    EXPECT_EQ(BarsOutline(frame.GetCommandBars()), before);
    EXPECT_EQ(frame.GetCommandBars().GetAccelerators().size(), shortcuts);
    // One run from the click and one from Cancel, which puts the toolbar back by toggling it
    // again. Hiding "Tools" and showing it again leaves no command here.
    EXPECT_EQ(frame.commands, (std::vector<UINT>{32912, 32912}));
}

}  // namespace
