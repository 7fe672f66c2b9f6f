// The main frame's own commands run through the frame's command route, headless: the bar
// toggles over the session's three values, the commands' enabling by the tabs' states, the
// tab list, the themes and the items of the system menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_responder.h"
#include "frame_command_fixture.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/terminal_config.h"
#include "platform/commandbars/menus.h"
#include "platform/commandbars/system_menu.h"
#include "platform/framework/cmd_ui.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_test_hooks.h"
#include "terminal/frame/main/frame_commands.h"
#include "terminal/frame/main/main_frame.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

namespace {

// Runs commands through a real frame and compares what they leave behind: option values, the
// visibility and focus of windows, the state a command update reports, and the calls the test
// document has recorded. A test calls Open first, since the helpers here and the fixture's Run and
// Update work on the frame and sessions it makes. Options reach the bars when a command runs or
// UpdateBars is called, so tests set values first and then trigger one of these. TakeCalls empties
// the document's record, which lets a later comparison cover just the steps since the last one.
class FrameCommandsTest : public FrameCommandFixture {
protected:
    // Reads the session at index 0, which is the active one after Open. It stays with that first
    // session when a test activates another tab, so tests that need the second tab's options fetch
    // them by index.
    TerminalConfig& ActiveTerminal() {
        return dynamic_cast<SessionConfig*>(document_.GetSessionConfigAt(0))->GetTerminalConfig();
    }

    // Passing FALSE gets the window's current menu instead of resetting it to the default, which
    // would lose the frame's own items. Items are read by position, because separators have no
    // text or useful id to find them by.
    std::vector<std::u16string> SystemMenuTexts() {
        const HMENU menu = GetSystemMenu(frame_->GetSafeHwnd(), FALSE);
        std::vector<std::u16string> texts;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            // The buffer is cleared for each item, so an item without text leaves it empty and is
            // listed as "-". Captions are cut at 63 characters plus the terminator.
            char16_t text[64]{};
            GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
            texts.emplace_back(text[0] != 0 ? text : u"-");
        }
        return texts;
    }
};

// A session value of On or Off is flipped in the session itself. With YTriStateUseGlobal the
// session keeps that value and the global flag flips instead, which affects the other sessions
// that defer to it.
TEST_F(FrameCommandsTest, ABarToggleFlipsTheGlobalOptionOnlyForASessionThatUsesIt) {
    struct Case {
        UINT command;
        OptionKey<TerminalScope, OptionKind::TriState> session;
        OptionKey<GlobalScope, OptionKind::Flag> global;
        YTriState before;
        YTriState after;  // the session's value afterwards
        bool globalFlips;
    };
    // The first row leaves the session on YTriStateUseGlobal and inverts the global menu bar flag;
    // the second goes from On to Off in the session and must leave that same flag as the first row
    // left it.
    const Case cases[] = {
        {IDM_FRAME_VIEW_MENU_BAR, opt::ShowMenuBar, opt::global::ShowMenuBar, YTriStateUseGlobal,
         YTriStateUseGlobal, true},
        {IDM_FRAME_VIEW_MENU_BAR, opt::ShowMenuBar, opt::global::ShowMenuBar, YTriStateOn,
         YTriStateOff, false},
        {IDM_FRAME_VIEW_STATUS_BAR, opt::ShowStatusBar, opt::global::ShowStatusBar, YTriStateOff,
         YTriStateOn, false},
        {IDM_FRAME_VIEW_CHAT_WINDOW, opt::ShowChatWindow, opt::global::ShowChatWindow,
         YTriStateUseGlobal, YTriStateUseGlobal, true},
        {IDM_FRAME_VIEW_BUTTON_BAR, opt::UserButtonBar, opt::global::UserButtonBar, YTriStateOn,
         YTriStateOff, false},
        {IDM_FRAME_VIEW_TOOLBAR, opt::ShowToolbar, opt::global::ShowToolbar, YTriStateUseGlobal,
         YTriStateUseGlobal, true},
    };
    Open({u"alpha"});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << c.command << " from " << c.before);
        ActiveTerminal().Set(c.session, c.before);
        // Read just before the command, since the rows share one frame and configuration and an
        // earlier row may have flipped this flag.
        const bool global = GetGlobalConfig()->Get(c.global);
        Run(c.command);
        EXPECT_EQ(ActiveTerminal().Get(c.session), c.after);
        EXPECT_EQ(GetGlobalConfig()->Get(c.global), c.globalFlips ? !global : global);
        // The item's check mark follows the bar.
        EXPECT_EQ(Update(c.command).check, ActiveTerminal().GetResolved(c.session) ? 1 : 0);
    }
}

TEST_F(FrameCommandsTest, TheBarsFollowTheTogglesAndTheSessionsAreSavedWhenTheStateIsKept) {
    MainFrame& frame = Open({u"alpha"});
    CommandBars& bars = *frame.GetCommandBars();
    // Explicit On values make both toggles go to Off in the session, whatever the global defaults
    // are.
    ActiveTerminal().Set(opt::ShowMenuBar, YTriStateOn);
    ActiveTerminal().Set(opt::ShowStatusBar, YTriStateOn);
    Run(IDM_FRAME_VIEW_MENU_BAR);
    Run(IDM_FRAME_VIEW_STATUS_BAR);
    EXPECT_FALSE(bars.GetMenuBar()->visible);
    EXPECT_FALSE(bars.GetStatusBar().visible);
    EXPECT_TRUE(document_.TakeCalls().empty()) << "nothing saved by default";

    // With this option set, the same toggle also asks the document to save. The menu bar was
    // switched off above, so this run brings it back and must record exactly one save.
    GetGlobalConfig()->Set(opt::global::SaveSessionWindowState, 1);
    Run(IDM_FRAME_VIEW_MENU_BAR);
    EXPECT_TRUE(bars.GetMenuBar()->visible);
    EXPECT_EQ(document_.TakeCalls(), std::vector<std::string>{"save sessions"});
}

TEST_F(FrameCommandsTest, TheChatWindowShowsByItsToggleAndSendsToTheActiveTab) {
    MainFrame& frame = Open({u"alpha", u"beta"});
    EXPECT_FALSE(frame.GetChat().IsChatBarVisible()) << "off by default";
    // Starting from an explicit Off makes the toggle store On in the first session and leave the
    // global flag alone. The second tab therefore does not take its value from this step.
    ActiveTerminal().Set(opt::ShowChatWindow, YTriStateOff);
    Run(IDM_FRAME_VIEW_CHAT_WINDOW);
    ASSERT_TRUE(frame.GetChat().IsChatBarVisible());
    EXPECT_EQ(Update(IDM_FRAME_VIEW_CHAT_WINDOW).check, 1);

    // The focus moves to the chat window and back to the view.
    frame.GetChat().SetFocusToSessionOrChat();
    EXPECT_EQ(GetFocus(), frame.GetChat().GetChatBar().GetEditWindow());
    frame.GetChat().SetFocusToSessionOrChat();
    EXPECT_EQ(GetFocus(), frame.GetActiveView()->GetSafeHwnd());

    document_.SetActiveSession(document_.Token(1));
    // Drops whatever the change of session recorded, so the comparison below holds the calls of
    // the send alone.
    document_.TakeCalls();
    SetWindowTextW(frame.GetChat().GetChatBar().GetEditWindow(), u"ls");
    frame.GetChat().GetChatBar().Send();
    // One line gives two calls in this order: the text with a line end for the session, then the
    // bare text for the history. Both must name tab1, the tab activated after the chat window was
    // opened.
    EXPECT_EQ(document_.TakeCalls(),
              (std::vector<std::string>{"chat tab1 ls\r\n", "history tab1 ls"}));

    // A session still sending keeps the line in the chat window, and the user is told.
    DialogResponder responder;
    document_.busy = true;
    SetWindowTextW(frame.GetChat().GetChatBar().GetEditWindow(), u"pwd");
    frame.GetChat().GetChatBar().Send();
    char16_t text[16]{};
    // The edit window must still hold the unsent text, so that the user can send it again. The
    // responder answers the message box with OK and its list shows that there was exactly one.
    GetWindowTextW(frame.GetChat().GetChatBar().GetEditWindow(), text, 16);
    EXPECT_EQ(std::u16string(text), u"pwd");
    EXPECT_EQ(responder.boxes.size(), 1u);

    // Hidden again from the first tab, whose own setting showed it.
    document_.SetActiveSession(document_.Token(0));
    // The first session holds On from the earlier toggle, so this run takes it to Off.
    Run(IDM_FRAME_VIEW_CHAT_WINDOW);
    EXPECT_FALSE(frame.GetChat().IsChatBarVisible());
}

TEST_F(FrameCommandsTest, GoToChatSwitchesTheFocusAndTheChatGetsItBackOnActivation) {
    MainFrame& frame = Open({u"alpha"});
    ActiveTerminal().Set(opt::ShowChatWindow, YTriStateOn);
    // Setting the option changes the configuration alone; this call applies it to the windows, as
    // no command is run here to do so.
    frame.GetGlobalOptions().UpdateBars();
    ASSERT_TRUE(frame.GetChat().IsChatBarVisible());
    const HWND edit = frame.GetChat().GetChatBar().GetEditWindow();
    const HWND view = frame.GetActiveView()->GetSafeHwnd();
    SetFocus(view);

    // Alt+G's command, from the view to the chat window and back.
    Run(IDM_FRAME_EDIT_GO_TO_CHAT);
    EXPECT_EQ(GetFocus(), edit);
    Run(IDM_FRAME_EDIT_GO_TO_CHAT);
    EXPECT_EQ(GetFocus(), view);

    // Another window took the focus while the chat window had it: activating this one again
    // gives the focus back to the chat window, not to the view.
    const HWND other = CreateWindowExW(0, u"STATIC", u"other", WS_OVERLAPPED | WS_VISIBLE, 0, 0,
                                       100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    // Plays one loss and return of activation. The focus goes to the other window and the queue is
    // drained first, so that the frame has dealt with the loss before it is activated. The check
    // in between makes sure that a chat focus seen afterwards was really given back and not just
    // left in place.
    const auto activateAgain = [&] {
        SetFocus(other);
        PumpUntilIdle();
        EXPECT_NE(GetFocus(), edit);
        // The activation message is sent straight to the frame, naming the other window as the one
        // that was active before, so the test does not depend on the desktop to activate anything.
        SendMessageW(window_, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(other));
        PumpUntilIdle();
    };
    Run(IDM_FRAME_EDIT_GO_TO_CHAT);
    ASSERT_EQ(GetFocus(), edit);
    activateAgain();
    EXPECT_EQ(GetFocus(), edit);

    // After the view had the focus the chat window leaves the focus alone.
    SetFocus(view);
    activateAgain();
    // This rules out the chat window and leaves open which window has the focus instead.
    EXPECT_NE(GetFocus(), edit);
    // The window was created without a parent or owner, so destroying the frame would not remove
    // it.
    DestroyWindow(other);
}

TEST_F(FrameCommandsTest, TheButtonBarShowsByTheActiveSessionsOptionAndItsToggle) {
    struct Case {
        YTriState session;
        bool global;
        bool shown;  // after the options are applied
    };
    // The first two rows set the global flag against the session's own value, which must win. The
    // last two defer to the global flag and must follow it both ways.
    const Case cases[] = {
        {YTriStateOn, false, true},
        {YTriStateOff, true, false},
        {YTriStateUseGlobal, true, true},
        {YTriStateUseGlobal, false, false},
    };
    MainFrame& frame = Open({u"alpha", u"beta"});
    const HWND bar = frame.GetButtonBar().GetSafeHwnd();
    document_.SetActiveSession(document_.Token(1));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "session " << c.session << " global " << c.global);
        // The first tab says the opposite: the active one decides.
        dynamic_cast<SessionConfig*>(document_.GetSessionConfigAt(0))
            ->GetTerminalConfig()
            .Set(opt::UserButtonBar, c.shown ? YTriStateOff : YTriStateOn);
        // All three values are written anew in each row, so what the toggle at the end of the
        // previous row changed does not carry over. In the second row, for example, the first tab
        // says On, the active one Off and the global flag is 1: the bar must be hidden, and the
        // toggle then shows it.
        dynamic_cast<SessionConfig*>(document_.GetSessionConfigAt(1))
            ->GetTerminalConfig()
            .Set(opt::UserButtonBar, c.session);
        GetGlobalConfig()->Set(opt::global::UserButtonBar, c.global ? 1 : 0);
        frame.GetGlobalOptions().UpdateBars();
        EXPECT_EQ(frame.IsButtonBarVisible(), c.shown);
        // The window is asked as well as the frame, so that the frame's answer and what is on
        // screen cannot drift apart unnoticed.
        EXPECT_EQ(IsWindowVisible(bar) != FALSE, c.shown);
        EXPECT_EQ(Update(IDM_FRAME_VIEW_BUTTON_BAR).check, c.shown ? 1 : 0);
        // The toggle shows or hides the bar at once.
        Run(IDM_FRAME_VIEW_BUTTON_BAR);
        // For a row that uses the global value it is the global flag that flips, yet the bar must
        // react just as it does to a change of the session's own value.
        EXPECT_EQ(frame.IsButtonBarVisible(), !c.shown);
        EXPECT_EQ(Update(IDM_FRAME_VIEW_BUTTON_BAR).check, c.shown ? 0 : 1);
    }
}

TEST_F(FrameCommandsTest, TheBarsFollowTheirSessionsAndFullScreenKeepsThemHidden) {
    MainFrame& frame = Open({u"alpha", u"beta"});
    CommandBars& bars = *frame.GetCommandBars();
    // Gives the options of a session by its index, as this test sets opposite values on its two
    // tabs.
    auto terminal = [&](int index) -> TerminalConfig& {
        return dynamic_cast<SessionConfig*>(document_.GetSessionConfigAt(index))
            ->GetTerminalConfig();
    };
    terminal(0).Set(opt::ShowStatusBar, YTriStateOff);
    terminal(1).Set(opt::ShowStatusBar, YTriStateOn);
    terminal(0).Set(opt::ShowChatWindow, YTriStateOff);
    terminal(1).Set(opt::ShowChatWindow, YTriStateOn);

    // The status bar goes by the first tab, whichever tab is active.
    frame.GetTabs().SelectTabAt(1);
    // The second tab has the status bar on and is now selected, yet the first tab's Off decides.
    EXPECT_FALSE(bars.GetStatusBar().visible);
    // The chat window follows the newly selected tab, there and back.
    EXPECT_TRUE(frame.GetChat().IsChatBarVisible());
    // Moves the focus into the chat window, so that hiding it on the next tab change has a focus
    // to hand over. Without this step the check on the view would pass even if nothing were handed
    // over.
    frame.GetChat().SetFocusToSessionOrChat();
    ASSERT_EQ(GetFocus(), frame.GetChat().GetChatBar().GetEditWindow());
    frame.GetTabs().SelectTabAt(0);
    EXPECT_FALSE(frame.GetChat().IsChatBarVisible());
    EXPECT_EQ(GetFocus(), frame.GetActiveView()->GetSafeHwnd()) << "the keys go to the view";

    // Bars that full screen took away stay away when the options are applied meanwhile (the
    // transparency toggle applies them), and come back as the options say when it ends.
    terminal(0).Set(opt::ShowStatusBar, YTriStateOn);
    GetGlobalConfig()->Set(opt::global::ActiveWindowAlphaTransparency, 200);
    // Confirms that the command used in full screen below is available with an alpha of 200, so
    // that the step there is a real one.
    ASSERT_TRUE(Update(IDM_FRAME_VIEW_TRANSPARENCY).enabled);
    ASSERT_TRUE(bars.GetMenuBar()->visible);
    frame.GetModes().ToggleFullScreen();
    // Applies the options while full screen is on. They ask for both bars by now, so a bar shown
    // after this would mean that full screen had been overruled.
    Run(IDM_FRAME_VIEW_TRANSPARENCY);
    EXPECT_FALSE(bars.GetMenuBar()->visible);
    EXPECT_FALSE(bars.GetStatusBar().visible);
    frame.GetModes().ToggleFullScreen();
    EXPECT_TRUE(bars.GetMenuBar()->visible);
    // The status bar was last seen hidden, and its option was turned on after that. Its return
    // therefore shows that leaving full screen reads the options instead of restoring an earlier
    // state.
    EXPECT_TRUE(bars.GetStatusBar().visible);
}

TEST_F(FrameCommandsTest, TheButtonBarIsLockedWhileTheActiveSessionIs) {
    MainFrame& frame = Open({u"alpha", u"beta"});
    UserDefinedButtonBar& bar = frame.GetButtonBar();
    document_.StateOf(1).locked = true;
    // Called for its effect: updating a button's command is what brings the bar's lock in line
    // with the active session, so the returned state is not needed here.
    Update(IDM_FRAME_BUTTON_FIRST);
    EXPECT_FALSE(bar.IsLocked()) << "the locked session is not the active one";

    document_.SetActiveSession(document_.Token(1));
    EXPECT_FALSE(Update(IDM_FRAME_BUTTON_LAST).enabled);
    EXPECT_TRUE(bar.IsLocked());
    // The lock must reach the list window too, which is disabled so that it takes no mouse or
    // keyboard input.
    EXPECT_FALSE(IsWindowEnabled(bar.GetList()));

    // Clearing the flag changes nothing on the bar until the next update, here of a different
    // button's command than the one that locked it.
    document_.StateOf(1).locked = false;
    Update(IDM_FRAME_BUTTON_FIRST);
    EXPECT_FALSE(bar.IsLocked());
    EXPECT_TRUE(IsWindowEnabled(bar.GetList()));
}

TEST_F(FrameCommandsTest, NoMenuAndNoToolbarKeepTheirBarsHiddenAndTheirItemsDisabled) {
    MainFrame::StartOptions options;
    options.noMenu = true;
    options.noToolbar = true;
    MainFrame& frame = Open({u"alpha"}, 0, options);
    ActiveTerminal().Set(opt::ShowStatusBar, YTriStateOn);
    // Toggles a bar that the start options do not touch, to see that updating the bars does not
    // bring the two suppressed ones back.
    Run(IDM_FRAME_VIEW_STATUS_BAR);
    EXPECT_FALSE(frame.GetCommandBars()->GetMenuBar()->visible);
    EXPECT_FALSE(frame.GetCommandBars()->FindCommandBar(MainFrame::kMainToolbarId)->visible);
    EXPECT_FALSE(Update(IDM_FRAME_VIEW_MENU_BAR).enabled);
    EXPECT_FALSE(Update(IDM_FRAME_VIEW_TOOLBAR).enabled);
    // The status bar's item stays enabled, which shows that the start options disable particular
    // items and not the bar commands as a group.
    EXPECT_TRUE(Update(IDM_FRAME_VIEW_STATUS_BAR).enabled);
}

TEST_F(FrameCommandsTest, EveryTabCommandsAreEnabledByTheTabsStates) {
    // The first tab is connected and the second is not, so there is something to reconnect and
    // something to disconnect at the same time.
    Open({u"alpha", u"beta"}, 1);
    EXPECT_TRUE(Update(IDM_FRAME_FILE_RECONNECT_ALL).enabled);
    EXPECT_TRUE(Update(IDM_FRAME_FILE_DISCONNECT_ALL).enabled);
    EXPECT_TRUE(Update(IDM_FRAME_TAB_CLOSE_ACTIVE).enabled);
    Run(IDM_FRAME_FILE_RECONNECT_ALL);
    Run(IDM_FRAME_FILE_DISCONNECT_ALL);
    Run(IDM_FRAME_TAB_CLOSE_ACTIVE);
    // The test document records the close as a call and keeps both sessions, which is why their
    // states can still be changed below.
    EXPECT_EQ(document_.TakeCalls(),
              (std::vector<std::string>{"reconnect all", "disconnect all", "close tab0"}));

    // Every tab connected: nothing to reconnect; "Disable Close" keeps a connected tab open.
    document_.StateOf(1).connected = true;
    // The active tab is the connected one, so the option applies to it. Clearing the option again
    // must enable the command with nothing else changed.
    GetGlobalConfig()->Set(opt::global::DisableClose, 1);
    EXPECT_FALSE(Update(IDM_FRAME_FILE_RECONNECT_ALL).enabled);
    EXPECT_FALSE(Update(IDM_FRAME_TAB_CLOSE_ACTIVE).enabled);
    GetGlobalConfig()->Set(opt::global::DisableClose, 0);
    EXPECT_TRUE(Update(IDM_FRAME_TAB_CLOSE_ACTIVE).enabled);

    // None connected: nothing to disconnect; a locked active tab cannot be closed.
    document_.StateOf(0).connected = false;
    document_.StateOf(1).connected = false;
    // The tab is disconnected and the close option is off by now, which leaves the lock as the
    // reason for the disabled command.
    document_.StateOf(0).locked = true;
    EXPECT_FALSE(Update(IDM_FRAME_FILE_DISCONNECT_ALL).enabled);
    EXPECT_FALSE(Update(IDM_FRAME_TAB_CLOSE_ACTIVE).enabled);
}

TEST_F(FrameCommandsTest, CloseIsDisabledInAWindowWithOneTab) {
    Open({u"alpha"});
    // The tab is neither connected nor locked, so it is the number of tabs that disables the
    // command. With two tabs the same command is enabled.
    EXPECT_FALSE(Update(IDM_FRAME_TAB_CLOSE_ACTIVE).enabled);
}

TEST_F(FrameCommandsTest, TheTabListNamesTheFirstTenTabsWithTheirDigits) {
    std::vector<std::u16string> titles;
    for (int i = 1; i <= 12; ++i) {
        // Gives "taba" for 1 up to "tabl" for 12. The titles end in letters, so a digit in an
        // item's text can come just from the numbering.
        titles.push_back(u"tab" + std::u16string(1, static_cast<char16_t>(u'a' + i - 1)));
    }
    MainFrame& frame = Open(titles);
    frame.GetTabs().GetTabBar().SelectTabAt(2);
    const CmdUI first = Update(IDM_FRAME_WINDOW_TAB_LIST);
    EXPECT_EQ(first.text, u"&1 taba");
    EXPECT_EQ(first.check, 0);
    EXPECT_EQ(Update(IDM_FRAME_WINDOW_TAB_LIST + 2).check, 1);
    EXPECT_EQ(Update(IDM_FRAME_WINDOW_TAB_LIST + 8).text, u"&9 tabi");
    // The last item stands for the tenth tab and takes the digit 0, so that each item keeps a
    // single key. The eleventh and twelfth tabs have no item.
    EXPECT_EQ(Update(IDM_FRAME_WINDOW_TAB_LIST_LAST).text, u"&0 tabj");

    // Offsets count from zero, so 9 picks the tenth tab. The tab bar's selection and the
    // document's active session must both move to it.
    Run(IDM_FRAME_WINDOW_TAB_LIST + 9);
    EXPECT_EQ(frame.GetTabs().GetTabBar().GetCurSel(), 9);
    EXPECT_EQ(document_.GetActiveSession(), &document_.Token(9));
}

TEST_F(FrameCommandsTest, TheWindowMenuMakesTheTabListsItemsAndHidesTheUnused) {
    std::vector<std::u16string> titles;
    for (int i = 1; i <= 12; ++i) {
        titles.push_back(u"tab" + std::u16string(1, static_cast<char16_t>(u'a' + i - 1)));
    }
    MainFrame& frame = Open(titles);
    // The shown items of the tab list, as the Window menu shows them.
    auto shownItems = [&] {
        // The menu is opened before its controls are looked up, so the items are read in the state
        // they have while it is showing.
        TypeFrameKey('W', true);
        std::vector<std::u16string> shown;
        const CommandBarControl* first =
            frame.GetCommandBars()->FindControl(IDM_FRAME_WINDOW_TAB_LIST);
        const CommandBar& popup = *first->GetParent();
        // Starts at the list's first item and stops at the first id outside its range, so the
        // menu's other items are left out. Hidden items are skipped without ending the walk.
        for (int at = popup.IndexOf(first); at < popup.GetCount(); ++at) {
            const CommandBarControl& item = *popup.GetAt(at);
            if (item.id < IDM_FRAME_WINDOW_TAB_LIST || item.id > IDM_FRAME_WINDOW_TAB_LIST_LAST) {
                break;
            }
            if (item.visible) {
                shown.push_back(item.caption);
            }
        }
        // One Escape closes the popup and the next leaves the menu bar, so the second call can
        // open the menu afresh.
        TypeFrameKey(VK_ESCAPE);
        TypeFrameKey(VK_ESCAPE);
        return shown;
    };
    EXPECT_EQ(shownItems(), (std::vector<std::u16string>{
                                u"&1 taba", u"&2 tabb", u"&3 tabc", u"&4 tabd", u"&5 tabe",
                                u"&6 tabf", u"&7 tabg", u"&8 tabh", u"&9 tabi", u"&0 tabj"}));
    // Removes the tabs with indexes 11 down to 2, which leaves the first two. The sessions stay in
    // the document, so their tokens can still be used.
    for (int i = 11; i >= 2; --i) {
        frame.GetTabs().RemoveTab(document_.Token(i));
    }
    EXPECT_EQ(shownItems(), (std::vector<std::u16string>{u"&1 taba", u"&2 tabb"}));
}

TEST_F(FrameCommandsTest, TheThemesCarryTheirNumbersAndCheckMarks) {
    MainFrame& frame = Open({u"alpha"});
    // Theme numbers in the order of the command ids, which do not follow the numbers: the first
    // command sets theme 4, the next one 0. The loops rely on the four ids being consecutive.
    const int themes[] = {4, 0, 2, 5};
    for (UINT command = IDM_FRAME_VIEW_THEME_SHADED; command <= IDM_FRAME_VIEW_THEME_2003;
         ++command) {
        Run(command);
        EXPECT_EQ(frame.GetTheme(), themes[command - IDM_FRAME_VIEW_THEME_SHADED]);
        EXPECT_EQ(frame.GetCommandBars()->GetTheme(), frame.GetTheme()) << "the bars' look";
        for (UINT other = IDM_FRAME_VIEW_THEME_SHADED; other <= IDM_FRAME_VIEW_THEME_2003;
             ++other) {
            // The items act as one group: after each command its own item is checked and the other
            // three are not.
            EXPECT_EQ(Update(other).check, other == command ? 1 : 0) << command << " " << other;
        }
    }
    // The theme is kept when the window closes.
    frame.SendMessage(WM_CLOSE);
    PumpUntilIdle();
    EXPECT_EQ(GetGlobalConfig()->Get(opt::global::QuellternToolbarTheme), 5);
}

TEST_F(FrameCommandsTest, TheSystemMenuCarriesTheFramesItemsBeforeCloseAndRunsThem) {
    MainFrame& frame = Open({u"alpha"});
    const std::vector<std::u16string> expected{
        u"&Restore",         u"&Move", u"&Size",          u"Mi&nimize",
        u"Ma&ximize",        u"-",     u"&Always on Top", u"Save Settings No&w",
        u"&Toggle Menu Bar", u"-",     u"&Close\tAlt+F4"};
    EXPECT_EQ(SystemMenuTexts(), expected);
    // Added again, once, after a tab is added.
    document_.AddSession(u"beta");
    // Adding a tab must leave the list as it was. Items appended a second time would show up here
    // as extra entries.
    frame.GetTabs().AddTab(document_.Token(1), u"beta");
    EXPECT_EQ(SystemMenuTexts(), expected);

    ActiveTerminal().Set(opt::ShowMenuBar, YTriStateOn);
    // The id of the ordinary toggle arrives as a system command and must have the same effect as
    // when a bar sends it: the session's On becomes Off and the menu bar goes.
    frame.SendMessage(WM_SYSCOMMAND, IDM_FRAME_VIEW_MENU_BAR);
    PumpUntilIdle();
    EXPECT_EQ(ActiveTerminal().Get(opt::ShowMenuBar), YTriStateOff);
    EXPECT_FALSE(frame.GetCommandBars()->GetMenuBar()->visible);
}

TEST_F(FrameCommandsTest, SizeIsGreyedInTheSystemMenuWhileResizingIsDisabled) {
    for (const bool disabled : {false, true}) {
        SCOPED_TRACE(disabled ? "Disable Resize" : "resizable");
        // Set before the frame is made, so the option is in force from the start in both rounds.
        GetGlobalConfig()->Set(opt::global::DisableResize, disabled ? 1 : 0);
        MainFrame& frame = Open({u"alpha"});
        const HMENU menu = GetSystemMenu(frame.GetSafeHwnd(), FALSE);
        // Enables the item by hand first, so that a greyed item afterwards is the work of the
        // message below and not a leftover from when the frame was made.
        EnableMenuItem(menu, static_cast<UINT>(SC_SIZE), MF_BYCOMMAND | MF_ENABLED);
        // As the system menu is about to show.
        frame.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, TRUE));
        EXPECT_EQ((GetMenuState(menu, static_cast<UINT>(SC_SIZE), MF_BYCOMMAND) & MF_GRAYED) != 0,
                  disabled);
        // Each round has its own frame, so this one goes before the next is opened. After the last
        // round the fixture finds the window already gone and skips it.
        DestroyWindow(frame.GetSafeHwnd());
        PumpUntilIdle();
    }
}

}  // namespace

TEST_F(FrameCommandsTest, NextAndPreviousWindowStepThroughTheWindowsByCreationTime) {
    MainFrame& first = Open({u"alpha"});
    // Each further frame gets a document of its own. These are local, so their frames have to be
    // destroyed before the test returns.
    FrameTestDocument secondDocument;
    FrameTestDocument thirdDocument;
    MainFrame* second = MakeFrame(secondDocument, {});
    MainFrame* third = MakeFrame(thirdDocument, {});
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    const HWND windows[] = {first.GetSafeHwnd(), second->GetSafeHwnd(), third->GetSafeHwnd()};
    // Made in this order (the stacking order says otherwise once one is raised).
    for (int i = 0; i < 3; ++i) {
        // Gives the windows the rising values 1000, 1001 and 1002, so that their order is certain
        // even if they were created within the same clock tick.
        SetWindowLongPtrW(windows[i], GWLP_USERDATA, 1000 + i);
        ShowWindow(windows[i], SW_SHOW);
    }
    PumpUntilIdle();

    struct Step {
        int from;
        UINT command;
        int to;
    };
    // The steps form one chain, each starting at the window the last one raised: 0, 1, 2, 0, 2, 1.
    const Step steps[] = {
        {0, IDM_FRAME_WINDOW_NEXT, 1},     {1, IDM_FRAME_WINDOW_NEXT, 2},
        {2, IDM_FRAME_WINDOW_NEXT, 0},      // wraps at the end
        {0, IDM_FRAME_WINDOW_PREVIOUS, 2},  // and at the start
        {2, IDM_FRAME_WINDOW_PREVIOUS, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.from << " " << step.command);
        // Sent to the window the step starts from, since the fixture's Run would send it to the
        // first frame each time.
        SendMessageW(windows[step.from], WM_COMMAND, step.command, 0);
        PumpUntilIdle();
        // Asks for the topmost window, so the step must have raised its target above the other two
        // and not just given it the focus.
        EXPECT_EQ(GetWindow(windows[0], GW_HWNDFIRST), windows[step.to]);
    }

    // A minimized window is restored.
    ShowWindow(windows[1], SW_MINIMIZE);
    PumpUntilIdle();
    // The next window after the first is the minimized one, so it must keep its place in the order
    // and not be passed over for the third.
    SendMessageW(windows[0], WM_COMMAND, IDM_FRAME_WINDOW_NEXT, 0);
    PumpUntilIdle();
    EXPECT_EQ(IsIconic(windows[1]), FALSE);

    // The first window is left to the fixture, which destroys it after the test.
    DestroyWindow(windows[1]);
    DestroyWindow(windows[2]);
    PumpUntilIdle();
}
