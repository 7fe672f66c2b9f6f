// The command bars of a frame built from resources and driven as a user drives them: menus
// by keys and clicks, toolbar buttons, shortcuts, update handlers, context menus.
#include <gtest/gtest.h>

#include "platform/window/window_paint.h"

#include "bars_test_support.h"
#include "platform/framework/modal_responder.h"
#include "platform/window/virtual_keys.h"

namespace platform {
namespace {

using test::BarsFixture;

// Cuts each UTF-16 unit down to a char, which is enough for the ASCII captions used here.
std::string Narrowed(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

// The bar as "caption|caption" with "-" before a control that begins a group and the
// popups' contents in brackets.
std::string BarOutline(const CommandBar& bar) {
    // Built by recursion: a popup adds its own outline in brackets after its caption, so a grouped
    // Recent popup with one item gives "-Recent[Recent Session]".
    std::string outline;
    for (int at = 0; at < bar.GetCount(); ++at) {
        const CommandBarControl& control = *bar.GetAt(at);
        // The std::string around the group mark is needed: without it the expression would add two
        // character pointers, which doesn't compile.
        outline += (at > 0 ? "|" : "") + std::string(control.beginGroup ? "-" : "") +
                   Narrowed(DisplayCaption(control.caption));
        if (control.GetCommandBar() != nullptr) {
            outline += "[" + BarOutline(*control.GetCommandBar()) + "]";
        }
    }
    return outline;
}

TEST(CommandBarsModel, MenusAndToolbarsAreBuiltFromResources) {
    BarsFixture fixture;
    CommandBars& bars = *fixture.bars;
    EXPECT_EQ(BarOutline(*bars.GetMenuBar()),
              "File[Connect...|Quick Connect...|-Recent[Recent Session]|-Exit]|"
              "Edit[Copy|Paste|-Select All]|View[Toolbar|Status Bar]|Help[About]");
    EXPECT_EQ(BarOutline(*bars.FindContextMenu(IDR_TERMINAL_CONTEXT)), "Copy|Paste|-Select All");
    // The outline can't show shortcuts, since DisplayCaption drops what follows the tab, so the
    // shortcut's text is read separately. The search starts at the menu bar and reaches Copy
    // inside the Edit popup.
    EXPECT_EQ(ShortcutText(bars.GetMenuBar()->FindControl(ID_EDIT_COPY)->caption), u"Ctrl+Ins");

    // The nested control is found from the frame's bars, with its popup chain.
    CommandBarControl* recent = bars.FindControl(ID_RECENT_FIRST);
    ASSERT_NE(recent, nullptr);
    // The way up from a nested item: its parent is the popup's bar, and that bar's owner is the
    // control which opens it.
    EXPECT_EQ(recent->GetParent()->GetOwnerControl()->caption, u"&Recent");
    EXPECT_EQ(recent->GetIndex(), 0);

    CommandBar* toolbar = bars.FindCommandBar(133);
    ASSERT_NE(toolbar, nullptr);
    ASSERT_EQ(toolbar->GetCount(), 5);
    EXPECT_EQ(toolbar->GetAt(0)->iconId, static_cast<UINT>(ID_CONNECT));
    EXPECT_EQ(toolbar->GetAt(0)->tooltip, u"Connect");
    EXPECT_EQ(toolbar->GetAt(0)->description, u"Connect to a host");
    EXPECT_EQ(toolbar->GetAt(1)->iconId, 0u);
    EXPECT_TRUE(toolbar->GetAt(2)->beginGroup);
    EXPECT_TRUE(toolbar->GetAt(4)->beginGroup);
}

// File starts with four entries, Connect, Quick Connect, Recent and Exit, and the positions below
// follow from the step before. Adding puts Second at 1, the move brings it to 0, and Recent then
// stands at 3.
TEST(CommandBarsModel, ControlsAreAddedRemovedAndMovedAtRunTime) {
    BarsFixture fixture;
    CommandBar& file = *fixture.bars->GetMenuBar()->GetAt(0)->GetCommandBar();
    // Positions outside the bar are refused with null and add nothing: 6 is past the end of four
    // entries, and -2 is negative.
    EXPECT_EQ(file.Add(BarControlType::Button, 1, u"x", 6), nullptr);
    EXPECT_EQ(file.Add(BarControlType::Button, 1, u"x", -2), nullptr);
    CommandBarControl* added = file.Add(BarControlType::Button, 32900, u"&Second", 1);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetIndex(), 1);
    EXPECT_EQ(fixture.bars->FindControl(32900), added);
    EXPECT_TRUE(file.Move(1, 0));
    EXPECT_FALSE(file.Move(0, 6));
    EXPECT_TRUE(file.Remove(3));  // the Recent popup with its item
    EXPECT_EQ(fixture.bars->FindControl(ID_RECENT_FIRST), nullptr);
    // Four entries are left, at 0 to 3, so 4 is just past the end.
    EXPECT_FALSE(file.Remove(4));
    EXPECT_EQ(BarOutline(file), "Second|Connect...|Quick Connect...|-Exit");
}

TEST(CommandBarsModel, CaptionMarksAreReadAsAUserSeesThem) {
    struct Case {
        std::u16string caption;
        std::u16string shown;
        char16_t mnemonic;
    };
    // A single & marks the next character as the mnemonic, reported in upper case, and && stands
    // for a plain &. A tab ends the shown caption, so the &N behind it is no mnemonic. An & with
    // nothing after it vanishes and marks nothing.
    const Case cases[] = {
        {u"&File", u"File", u'F'},
        {u"Select &all", u"Select all", u'A'},
        {u"Fish && &Chips", u"Fish & Chips", u'C'},
        {u"&1 /home/a&&b", u"1 /home/a&b", u'1'},
        {u"1&0 x", u"10 x", u'0'},
        {u"No mark\tCtrl+&N", u"No mark", 0},
        {u"Trailing&", u"Trailing", 0},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(Narrowed(entry.caption));
        EXPECT_EQ(DisplayCaption(entry.caption), entry.shown);
        EXPECT_EQ(MnemonicOf(entry.caption), entry.mnemonic);
    }
}

// A key: pressed and released, or held down (+) or let go (-).
struct BarsKeyStep {
    // A virtual key code; for letters and digits that is the upper-case character itself, such as
    // 'E'.
    int key;
    int hold;  // 0 press, 1 down only, -1 up only
};

// One run of keys with the commands it must send, in order, and whether the bars are still in menu
// mode when it ends.
struct MenuKeysCase {
    const char* name;
    std::vector<BarsKeyStep> keys;
    std::vector<UINT> commands;
    bool menuModeAfter;
};

TEST(CommandBarsKeyboard, MenusFollowTheKeys) {
    // Alt pressed and let go with no key between enters menu mode with the first menu, File,
    // selected but not yet open.
    const BarsKeyStep alt{VK_MENU, 0};
    // The first Down opens File with its first item selected, and the second moves to Quick
    // Connect. Enter on a closed menu opens it the same way, which is why the Right case needs
    // Enter twice: once to open Edit, once to run Copy. After Left closes the Recent submenu,
    // Recent itself is selected, so Up lands on Quick Connect.
    const MenuKeysCase cases[] = {
        {"Alt alone, Down, Down, Enter runs the second item",
         {alt, {VK_DOWN, 0}, {VK_DOWN, 0}, {VK_RETURN, 0}},
         {ID_QUICK_CONNECT},
         false},
        {"Right moves to the next menu",
         {alt, {VK_RIGHT, 0}, {VK_RETURN, 0}, {VK_RETURN, 0}},
         {ID_EDIT_COPY},
         false},
        {"Left from the first menu wraps to the last",
         {alt, {VK_DOWN, 0}, {VK_LEFT, 0}, {VK_RETURN, 0}},
         {ID_APP_ABOUT},
         false},
        {"Up wraps to the last item over the group lines",
         {alt, {VK_DOWN, 0}, {VK_UP, 0}, {VK_RETURN, 0}},
         {ID_APP_EXIT},
         false},
        {"Alt+E opens Edit, then a mnemonic runs its item",
         {{VK_MENU, 1}, {'E', 0}, {VK_MENU, -1}, {'P', 0}},
         {ID_EDIT_PASTE},
         false},
        {"A mnemonic opens a submenu, Enter runs its item",
         {alt, {'F', 0}, {'R', 0}, {VK_RETURN, 0}},
         {ID_RECENT_FIRST},
         false},
        {"Left closes the submenu only",
         {alt, {'F', 0}, {'R', 0}, {VK_LEFT, 0}, {VK_UP, 0}, {VK_RETURN, 0}},
         {ID_QUICK_CONNECT},
         false},
        {"Escape closes the popup, then menu mode", {alt, {VK_DOWN, 0}, {VK_ESCAPE, 0}}, {}, true},
        {"A second Escape leaves menu mode",
         {alt, {VK_DOWN, 0}, {VK_ESCAPE, 0}, {VK_ESCAPE, 0}},
         {},
         false},
        {"A second Alt leaves menu mode", {alt, alt}, {}, false},
        {"A shortcut wins over a menu mnemonic",
         {{VK_MENU, 1}, {'C', 0}, {VK_MENU, -1}},
         {ID_CONNECT},
         false},
        {"Ctrl+Insert is a shortcut",
         {{VK_CONTROL, 1}, {VK_INSERT, 0}, {VK_CONTROL, -1}},
         {ID_EDIT_COPY},
         false},
        {"Shortcuts are off in menu mode", {alt, {VK_CONTROL, 1}, {VK_INSERT, 0}}, {}, true},
    };
    for (const MenuKeysCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        // A fresh fixture for each case, so that no open popup or pending command carries over
        // into the next.
        BarsFixture fixture;
        for (const BarsKeyStep& step : entry.keys) {
            // A hold of 0 passes both tests and gives a full press, down then up; 1 passes the
            // first alone and -1 the second alone.
            if (step.hold >= 0) {
                fixture.Key(step.key, true);
            }
            if (step.hold <= 0) {
                fixture.Key(step.key, false);
            }
        }
        EXPECT_EQ(fixture.TakeCommands(), entry.commands);
        EXPECT_EQ(fixture.bars->IsInMenuMode(), entry.menuModeAfter);
        // The last case ends with Ctrl still held. Letting it go keeps later keys from being read
        // as combined with Ctrl; for the other cases this changes nothing.
        fixture.Key(VK_CONTROL, false);
    }
}

TEST(CommandBarsKeyboard, ADisabledItemIsReachedButDoesNotRun) {
    BarsFixture fixture;
    // Set before the menu opens, because a popup asks the update handlers for its items' state
    // while opening.
    fixture.frame.states[ID_QUICK_CONNECT].enabled = false;
    fixture.Press(VK_MENU);
    fixture.Press(VK_DOWN);
    fixture.Press(VK_DOWN);
    fixture.Press(VK_RETURN);
    EXPECT_TRUE(fixture.TakeCommands().empty());
    // Enter on the disabled item leaves the popup open with position 1, Quick Connect, still
    // selected. The letter key below must not run it either.
    ASSERT_EQ(fixture.bars->GetOpenPopups().size(), 1u);
    EXPECT_EQ(fixture.bars->GetOpenPopups()[0].selected, 1);
    fixture.Press('Q');
    EXPECT_TRUE(fixture.TakeCommands().empty());
}

// Controls are removed while their popups are open, first a submenu's and then the menu's own. The
// open popups must be brought in line at the next key or layout, so that none stays open for a
// control that is gone.
TEST(CommandBarsKeyboard, AnOpenSubmenuWhoseControlWasRemovedCloses) {
    BarsFixture fixture;
    fixture.Press(VK_MENU);
    fixture.Press('F');
    fixture.Press('R');
    ASSERT_EQ(fixture.bars->GetOpenPopups().size(), 2u);
    // Position 2 of File is Recent, whose submenu is the second open popup. The Down that follows
    // is what makes the bars notice.
    fixture.bars->GetMenuBar()->GetAt(0)->GetCommandBar()->Remove(2);
    fixture.Press(VK_DOWN);
    ASSERT_EQ(fixture.bars->GetOpenPopups().size(), 1u);
    fixture.bars->GetMenuBar()->Remove(0);
    // Here a new layout, not a key, closes the popup of the removed File menu. Enter afterwards
    // finds nothing to run.
    fixture.bars->RecalcLayout(RECT{0, 0, 480, 300});
    EXPECT_TRUE(fixture.bars->GetOpenPopups().empty());
    fixture.Press(VK_RETURN);
    EXPECT_TRUE(fixture.TakeCommands().empty());
}

TEST(CommandBarsUpdate, AnOpeningPopupTakesItsStateFromTheUpdateHandlers) {
    BarsFixture fixture;
    // The fields are enabled, check and text, in that order.
    fixture.frame.states[ID_VIEW_TOOLBAR] = {true, 1, u""};
    fixture.frame.states[ID_VIEW_STATUS_BAR] = {false, 0, u"&Status Bar (hidden)"};
    // Alt is held across the V, so this opens View directly as Alt+V, without the stop in menu
    // mode that Alt alone makes.
    fixture.Key(VK_MENU, true);
    fixture.Press('V');
    fixture.Key(VK_MENU, false);
    const CommandBarControl* toolbar = fixture.bars->FindControl(ID_VIEW_TOOLBAR);
    const CommandBarControl* status = fixture.bars->FindControl(ID_VIEW_STATUS_BAR);
    EXPECT_TRUE(toolbar->checked);
    EXPECT_TRUE(toolbar->enabled);
    EXPECT_FALSE(status->enabled);
    EXPECT_EQ(status->caption, u"&Status Bar (hidden)");

    // The handler changes its mind: the next opening shows it.
    fixture.frame.states[ID_VIEW_TOOLBAR].check = 0;
    // Escape closes the popup but stays in menu mode on View, so Down opens it again and the
    // handlers are asked anew. The same control is updated in place, which is why the pointer
    // taken earlier still serves.
    fixture.Press(VK_ESCAPE);
    fixture.Press(VK_DOWN);
    EXPECT_FALSE(toolbar->checked);
}

TEST(CommandBarsUpdate, IdleUpdatesReachToolbarsAndStatusPanes) {
    BarsFixture fixture;
    fixture.frame.states[ID_EDIT_PASTE].enabled = false;
    fixture.frame.states[ID_PANE_EMULATION].text = u"VT100";
    fixture.frame.states[ID_PANE_CAPS].enabled = false;
    // Toolbars and panes don't open as popups do, so they take their state from this call.
    fixture.bars->UpdateCommandUI();
    CommandBar& toolbar = *fixture.bars->FindCommandBar(133);
    EXPECT_TRUE(toolbar.GetAt(0)->enabled);
    EXPECT_FALSE(toolbar.GetAt(3)->enabled);
    EXPECT_FALSE(toolbar.GetAt(4)->enabled) << "a command nobody handles looks unavailable";
    const StatusBarPanes& status = fixture.bars->GetStatusBar();
    EXPECT_EQ(status.GetShownText(1), u"VT100");
    // A disabled pane shows an empty text, while pane 3, whose state was left alone, shows its
    // own.
    EXPECT_EQ(status.GetShownText(2), u"");
    EXPECT_EQ(status.GetShownText(3), u"NUM");
}

TEST(CommandBarsUpdate, AnIdleUpdateThatChangesWhatTheBarsShowRepaintsThem) {
    BarsFixture fixture;
    const HWND owner = fixture.frame.GetSafeHwnd();
    // The first update settles the state the bars start with, and validating then empties the
    // update area. Without both, the check that a second update paints nothing would see leftovers
    // from the start.
    fixture.bars->UpdateCommandUI();
    ValidateRect(owner, nullptr);
    RECT dirty{};
    fixture.bars->UpdateCommandUI();
    EXPECT_EQ(GetUpdateRect(owner, &dirty, FALSE), FALSE) << "nothing changed, nothing to paint";

    fixture.frame.states[ID_PANE_EMULATION].text = u"VT220";
    fixture.bars->UpdateCommandUI();
    ASSERT_NE(GetUpdateRect(owner, &dirty, FALSE), FALSE);
    const RECT& pane = fixture.bars->GetStatusBar().GetPane(1)->rect;
    // The area to repaint must cover the whole pane. The comparisons run the other way in the next
    // test, which sets the limit on how far it may reach beyond.
    EXPECT_LE(dirty.top, pane.top);
    EXPECT_GE(dirty.bottom, pane.bottom);
    EXPECT_LE(dirty.left, pane.left);
    EXPECT_GE(dirty.right, pane.right);

    // Emptied again, since the pane's area would otherwise still be pending and the last check
    // would pass even if the button caused no repaint.
    ValidateRect(owner, nullptr);
    fixture.frame.states[ID_EDIT_PASTE].enabled = false;
    fixture.bars->UpdateCommandUI();
    EXPECT_NE(GetUpdateRect(owner, &dirty, FALSE), FALSE) << "a button that greys out";
}

// A status pane changes on nearly every idle turn (the cursor's place): such a change
// repaints that pane alone, not the other panes nor the bars above them.
TEST(CommandBarsUpdate, AStatusPaneChangeRepaintsThatPaneAlone) {
    BarsFixture fixture;
    const HWND owner = fixture.frame.GetSafeHwnd();
    fixture.bars->UpdateCommandUI();
    ValidateRect(owner, nullptr);
    fixture.frame.states[ID_PANE_EMULATION].text = u"VT220";
    fixture.bars->UpdateCommandUI();
    RECT dirty{};
    ASSERT_NE(GetUpdateRect(owner, &dirty, FALSE), FALSE);
    const RECT& pane = fixture.bars->GetStatusBar().GetPane(1)->rect;
    // The toolbar's bottom edge is the limit above, and the pane's own left and right edges the
    // limits at the sides, so neither the bars nor the neighbouring panes are drawn again.
    EXPECT_GE(dirty.top, fixture.bars->FindCommandBar(133)->rect.bottom);
    EXPECT_GE(dirty.top, pane.top);
    EXPECT_GE(dirty.left, pane.left);
    EXPECT_LE(dirty.right, pane.right);
}

TEST(CommandBarsMouse, ClicksOpenMenusAndRunItemsAndButtons) {
    BarsFixture fixture;
    CommandBars& bars = *fixture.bars;
    fixture.frame.states[ID_EDIT_PASTE].enabled = false;
    fixture.Click(bars.GetMenuBar()->GetAt(0)->rect);
    ASSERT_EQ(bars.GetOpenPopups().size(), 1u);
    // Read once File is open and kept as a copy, in the owner's client coordinates that Click
    // takes.
    const RECT quick = bars.FindControl(ID_QUICK_CONNECT)->rect;
    // The same as top >= bottom in whole pixels: with a menu bar ending at 20, an item starting at
    // 20 passes and one at 19 would overlap it.
    EXPECT_GT(quick.top, bars.GetMenuBar()->rect.bottom - 1);
    fixture.Click(quick);
    EXPECT_EQ(fixture.TakeCommands(), std::vector<UINT>{ID_QUICK_CONNECT});
    EXPECT_TRUE(bars.GetOpenPopups().empty());

    // A second press on an open menu closes it; a press elsewhere closes it too.
    fixture.Click(bars.GetMenuBar()->GetAt(1)->rect);
    // Were the second press to close the menu and open it again, the popup list would not be empty
    // here.
    fixture.Click(bars.GetMenuBar()->GetAt(1)->rect);
    EXPECT_TRUE(bars.GetOpenPopups().empty());
    fixture.Click(bars.GetMenuBar()->GetAt(1)->rect);
    fixture.Click(RECT{300, 200, 302, 202});
    EXPECT_FALSE(bars.IsInMenuMode());
    EXPECT_TRUE(fixture.TakeCommands().empty());

    // Opening Edit updated the items of its popup, but the toolbar's Paste button is a separate
    // control and is greyed by this update. Without it the click on position 3 could run the
    // command.
    bars.UpdateCommandUI();
    const CommandBar& toolbar = *bars.FindCommandBar(133);
    fixture.Click(toolbar.GetAt(2)->rect);
    fixture.Click(toolbar.GetAt(3)->rect);  // disabled
    // Pressed on one button and released on another runs neither.
    fixture.Mouse(WM_LBUTTONDOWN, toolbar.GetAt(0)->rect);
    fixture.Mouse(WM_LBUTTONUP, toolbar.GetAt(1)->rect);
    // Of the three attempts on the toolbar just the first, Copy, leaves a command behind.
    EXPECT_EQ(fixture.TakeCommands(), std::vector<UINT>{ID_EDIT_COPY});
}

TEST(CommandBarsContextMenu, TheResponderPicksTheCommand) {
    BarsFixture fixture;
    CommandBar* context = fixture.bars->FindContextMenu(IDR_TERMINAL_CONTEXT);
    fixture.frame.states[ID_SELECT_ALL].enabled = false;
    std::vector<ModalPrompt> prompts;
    // The responder holds this by reference, so assigning a new value later changes its next
    // answer without installing it again.
    int answer = ID_EDIT_PASTE;
    ModalResponder previous = SetModalResponder([&](const ModalPrompt& prompt) {
        prompts.push_back(prompt);
        return std::optional<int>(answer);
    });
    // With TPM_RETURNCMD the chosen id is the result and no command is sent. Without the flag, as
    // in the call further down, the result is TRUE and the command goes to the frame.
    EXPECT_EQ(fixture.bars->TrackPopupMenu(context, TPM_RETURNCMD | TPM_RIGHTBUTTON, 40, 50),
              ID_EDIT_PASTE);
    EXPECT_TRUE(fixture.TakeCommands().empty()) << "TPM_RETURNCMD sends nothing";
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].kind, ModalPrompt::Kind::PopupMenu);
    EXPECT_EQ(prompts[0].window, fixture.frame.GetSafeHwnd());
    // One line for each item, its id and its shown caption. Select All is listed although it is
    // disabled; choosing it is what gets refused.
    EXPECT_EQ(prompts[0].text, u"57634 Copy\n57637 Paste\n32825 Select All\n");
    EXPECT_EQ(context->rect.left, 40);
    EXPECT_EQ(context->rect.top, 50);

    // The alignment flags make the point the menu's lower right corner instead of its upper left
    // one, so its right edge is at 300 and its bottom at 200.
    EXPECT_EQ(fixture.bars->TrackPopupMenu(context, TPM_RIGHTALIGN | TPM_BOTTOMALIGN, 300, 200),
              TRUE);
    EXPECT_EQ(fixture.TakeCommands(), std::vector<UINT>{ID_EDIT_PASTE});
    EXPECT_EQ(context->rect.right, 300);
    EXPECT_EQ(context->rect.bottom, 200);

    // A disabled item, an item of another menu and 0 all cancel.
    for (const int refused : {static_cast<int>(ID_SELECT_ALL), static_cast<int>(ID_APP_EXIT), 0}) {
        answer = refused;
        // Both ways of asking report a cancelled menu as zero: no id with TPM_RETURNCMD, FALSE
        // without it.
        EXPECT_EQ(fixture.bars->TrackPopupMenu(context, TPM_RETURNCMD, 0, 0), 0) << refused;
        EXPECT_EQ(fixture.bars->TrackPopupMenu(context, 0, 0, 0), FALSE) << refused;
    }
    EXPECT_TRUE(fixture.TakeCommands().empty());
    // The responder outlives this test unless replaced, and it refers to the local `prompts` and
    // `answer`, so the previous one must be put back before they go.
    SetModalResponder(previous);
}

TEST(CommandBarsContextMenu, WithoutAnAnswerTheMenuTakesTheKeys) {
    BarsFixture fixture;
    CommandBar* context = fixture.bars->FindContextMenu(IDR_TERMINAL_CONTEXT);
    // An empty responder gives no answer, so the menu stays open and reads keys from the thread's
    // input.
    ModalResponder previous = SetModalResponder({});
    // The keys are queued beforehand because TrackPopupMenu returns only once the menu has closed.
    // The first Down selects Copy, the second Paste, and Enter picks it.
    for (int key : {VK_DOWN, VK_DOWN, VK_RETURN}) {
        InjectKeyInput(GetCurrentThreadId(), key, true);
        InjectKeyInput(GetCurrentThreadId(), key, false);
    }
    EXPECT_EQ(fixture.bars->TrackPopupMenu(context, TPM_RETURNCMD, 10, 10), ID_EDIT_PASTE);
    // One Escape is enough to end a context menu, as there is no menu bar mode behind it to leave.
    // The call then returns FALSE and sends nothing.
    InjectKeyInput(GetCurrentThreadId(), VK_ESCAPE, true);
    InjectKeyInput(GetCurrentThreadId(), VK_ESCAPE, false);
    EXPECT_EQ(fixture.bars->TrackPopupMenu(context, 0, 10, 10), FALSE);
    EXPECT_TRUE(fixture.bars->GetOpenPopups().empty());
    EXPECT_TRUE(fixture.TakeCommands().empty());
    SetModalResponder(previous);
}

}  // namespace
}  // namespace platform
