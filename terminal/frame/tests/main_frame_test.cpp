// The main frame without a display: its bars from the frame's resources, the status panes,
// the tab bar's tabs, marks and alerts (on the virtual clock), tab selection by click, by
// command and by Alt+digit, tabs dragged with injected mouse input inside the strip and onto
// another window, and the closing sequence answered through the responder.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "customize_test_frame.h"
#include "frame_test_document.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/keymap/keymap.h"
#include "main_frame_fixture.h"
#include "platform/controls/button.h"
#include "platform/controls/list_box.h"
#include "platform/controls/tab_control.h"
#include "platform/drawing/rectangles.h"
#include "platform/framework/clipboard_memory.h"
#include "platform/framework/data_object_source.h"
#include "platform/framework/data_object_wrapper.h"
#include "platform/framework/framework_messages.h"
#include "platform/framework/message_box.h"
#include "platform/framework/modal_responder.h"
#include "platform/framework/resource_images.h"
#include "platform/framework/runtime_class.h"
#include "platform/framework/shell_execute.h"
#include "platform/framework/win_thread.h"
#include "platform/process_id.h"
#include "platform/tests/child_test_run.h"
#include "platform/tests/temp_folder.h"
#include "platform/text.h"
#include "platform/window/message_clock.h"
#include "platform/window/top_level_windows.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_classes.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_styles.h"
#include "platform/window/window_test_hooks.h"
#include "terminal/frame/keymap_editor/keymap_editor_dialog.h"
#include "terminal/frame/main/main_frame.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

namespace {

// Runs the thread's messages as its message loop runs them (the windows' pre-translation,
// with the frame's shortcuts, first).
void RunTypedKeys() {
    // AfxPreTranslateMessage returns true when it has used the message up, so that message must
    // not be dispatched as well, or a shortcut would also reach the focused window as a plain key.
    // TranslateMessage posts its character message behind the key message, so a later turn of the
    // same loop picks it up. The loop ends when the queue is empty.
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
        if (!AfxPreTranslateMessage(&message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    PumpUntilIdle();
}

// A key typed, or Alt+key, run as the message loop runs it.
void PressFrameKey(int key) {
    // Down and up are both queued before either is run. The input goes to the calling thread's
    // queue, so this has to be called on the thread that owns the frame.
    const DWORD thread = GetCurrentThreadId();
    InjectKeyInput(thread, key, true);
    InjectKeyInput(thread, key, false);
    RunTypedKeys();
}

// Alt goes down before the key and comes up after it, so the key arrives while Alt is held.
// PressAlt('3') queues Alt down, 3 down, 3 up and Alt up, and then runs the four events together.
void PressAlt(int key) {
    const DWORD thread = GetCurrentThreadId();
    InjectKeyInput(thread, VK_MENU, true);
    InjectKeyInput(thread, key, true);
    InjectKeyInput(thread, key, false);
    InjectKeyInput(thread, VK_MENU, false);
    RunTypedKeys();
}

// Reads the captions in bar order with their "&" marks kept, so a test that compares them checks
// the access keys as well. Invisible controls are not filtered out, and an empty bar gives an
// empty vector.
std::vector<std::u16string> Captions(const CommandBar& bar) {
    std::vector<std::u16string> captions;
    for (int i = 0; i < bar.GetCount(); ++i) {
        captions.push_back(bar.GetAt(i)->caption);
    }
    return captions;
}

// The expected values follow from the resources: nine menus, twelve picture buttons and eight
// status panes. The pointers are asserted before use because a missing bar would otherwise crash
// the run instead of failing this one test.
TEST_F(MainFrameTest, TheBarsComeFromTheFramesResources) {
    MainFrame* frame = Open(document_, {u"alpha"});
    ASSERT_NE(frame, nullptr);
    CommandBars& bars = *frame->GetCommandBars();
    ASSERT_NE(bars.GetMenuBar(), nullptr);
    EXPECT_EQ(Captions(*bars.GetMenuBar()),
              (std::vector<std::u16string>{u"&File", u"&Edit", u"&View", u"&Options", u"&Transfer",
                                           u"&Script", u"Too&ls", u"&Window", u"&Help"}));
    const CommandBar* toolbar = bars.FindCommandBar(MainFrame::kMainToolbarId);
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->GetAt(0)->tooltip, u"Connect");
    // Every button shows its picture, not its text.
    ASSERT_EQ(toolbar->GetCount(), 12);
    for (int i = 0; i < toolbar->GetCount(); ++i) {
        const CommandBarControl& button = *toolbar->GetAt(i);
        // The tooltip names the button in a failure message. Copying it character by character
        // into a narrow string works because the tooltips are plain ASCII.
        SCOPED_TRACE(std::string(button.tooltip.begin(), button.tooltip.end()));
        EXPECT_EQ(button.iconId, button.id);
        EXPECT_EQ(button.caption, u"");
    }
    EXPECT_GT(frame->GetToolbarHeight(), 0);
    const StatusBarPanes& status = bars.GetStatusBar();
    // Eight panes have the indexes 0 to 7, so the NUM indicator at 7 is the last one. Pane 0 is
    // the prompt's, which is why the connection pane is found at 1.
    ASSERT_EQ(status.GetCount(), 8);
    EXPECT_EQ(status.CommandToIndex(IDM_FRAME_PANE_CONNECTION), 1);
    EXPECT_EQ(status.CommandToIndex(IDM_FRAME_PANE_ELAPSED), 5);
    EXPECT_EQ(status.CommandToIndex(ID_INDICATOR_NUM), 7);
    EXPECT_NE(GetWindowLongPtrW(frame->GetSafeHwnd(), GWLP_USERDATA), 0);
    EXPECT_TRUE(frame->GetResizeFlag());
    // The rebar holds the tab bar and, hidden, the flat toolbar 256.
    ASSERT_EQ(frame->GetTabs().GetRebar().GetBandCount(), 2);
    // GetDlgItem searches a window's direct children by control id, so this also shows that the
    // hidden toolbar sits in the rebar itself and not deeper down.
    const HWND hidden =
        GetDlgItem(frame->GetTabs().GetRebar().GetSafeHwnd(), FrameTabs::kHiddenToolbarId);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(IsWindowVisible(hidden), FALSE);
}

// Runs the same steps with the option off and on. Each turn has a document and a frame of its own,
// so the window is created under the option's value and not switched over later.
TEST_F(MainFrameTest, TheWindowShowsItsIconUnlessTheOldIconsAreWanted) {
    for (const bool old : {false, true}) {
        SCOPED_TRACE(old ? "old icons" : "icons");
        // Has to come before Open: the option is tested as it stands while the window is being
        // made.
        Config().Set(opt::global::UseOldIcons, old ? 1 : 0);
        FrameTestDocument document;
        MainFrame* frame = Open(document, {u"alpha"});
        ASSERT_NE(frame, nullptr);
        // WM_GETICON answers 0 when the window has no big icon set, so the old-icons turn expects
        // a null handle and the other turn a real one, whose colour bitmap is then measured.
        const auto icon =
            reinterpret_cast<HICON>(SendMessageW(frame->GetSafeHwnd(), WM_GETICON, ICON_BIG, 0));
        EXPECT_EQ(icon != nullptr, !old);
        if (icon != nullptr) {
            ICONINFO info{};
            ASSERT_NE(GetIconInfo(icon, &info), FALSE);
            BITMAP picture{};
            GetObjectW(info.hbmColor, sizeof(picture), &picture);
            EXPECT_EQ(picture.bmWidth, 48);
            EXPECT_EQ(picture.bmHeight, 48);
        }
        // The document is local to this turn, so its frame is destroyed before the turn ends. The
        // handle stays in the fixture's list, where TearDown skips it because it is no longer a
        // window.
        DestroyWindow(frame->GetSafeHwnd());
        PumpUntilIdle();
    }
}

TEST_F(MainFrameTest, TheIdlePromptTellsTheActiveSessionsFirstState) {
    MainFrame* frame = Open(document_, {u"alpha"});
    ASSERT_NE(frame, nullptr);
    // The rows show an order of precedence: the first flag that is set decides, whatever follows
    // it. With three flags set the prompt is "Hold screen"; clear the first and it is "Suspend
    // output"; clear the second too and it is "Locked". With none set the session's own text
    // appears with its trailing "\r\n" cut off, and with no text either the prompt is "Ready".
    struct Case {
        IFrameDocument::IdleState state;
        const char16_t* prompt;
    };
    const Case cases[] = {
        {{}, u"Ready"},
        {{true, true, true, u"Monitor server connection established\r\n"}, u"Hold screen"},
        {{false, true, true, u"Monitor server ready (127.0.0.1:22)\r\n"}, u"Suspend output"},
        {{false, false, true, u"Monitor server ready (127.0.0.1:22)\r\n"}, u"Locked"},
        {{false, false, false, u"Monitor server ready (127.0.0.1:22)\r\n"},
         u"Monitor server ready (127.0.0.1:22)"},
    };
    for (const Case& c : cases) {
        // Four letters are enough to tell the rows apart in a failure message: Read, Hold, Susp,
        // Lock and Moni.
        SCOPED_TRACE(testing::Message() << std::string(c.prompt, c.prompt + 4));
        document_.idleState = c.state;
        // A menu prompt, then back to the idle message.
        frame->GetStatusBar().SetStatusText(u"Connect to remote host");
        // While a menu prompt is up, an idle update must not overwrite it, even though the
        // session's state has just changed.
        frame->SendMessage(WM_IDLEUPDATECMDUI, 1);
        EXPECT_EQ(frame->GetStatusBar().GetStatusText(), u"Connect to remote host");
        // Passing null ends the menu prompt, and the next idle update then fills in the session's
        // state. Without this step the row would still read "Connect to remote host".
        frame->GetStatusBar().SetStatusText(nullptr);
        frame->SendMessage(WM_IDLEUPDATECMDUI, 1);
        EXPECT_EQ(frame->GetStatusBar().GetStatusText(), c.prompt);
    }
    // Only a change of the prompt brings the idle prompt up again.
    document_.idleState = {};
    // The last row left the server text on the bar, and an empty state would read "Ready". No menu
    // prompt was set and cleared in between this time, so the idle update leaves the old text
    // standing.
    frame->SendMessage(WM_IDLEUPDATECMDUI, 1);
    EXPECT_EQ(frame->GetStatusBar().GetStatusText(), u"Monitor server ready (127.0.0.1:22)");
}

// The status bar tells what the highlighted menu item does, in a submenu too.
TEST_F(MainFrameTest, TheHighlightedMenuItemsPromptShowsOnTheStatusBar) {
    // The prompt is reached with typed keys alone: Alt+F opens the File menu, P its Print submenu,
    // and Down moves the highlight. The keys go through the frame's pre-translation, which the
    // plain dispatch of a message would miss.
    MainFrame* frame = Open(document_, {u"alpha"});
    ASSERT_NE(frame, nullptr);
    PressAlt('F');
    // File > Print opens its submenu on Auto Print; a step down (past the separator) is
    // Screen.
    PressFrameKey('P');
    PressFrameKey(VK_DOWN);
    // The popups are listed from the outermost inward, so with File and Print open there are two
    // entries and back() is the submenu.
    const auto& open = frame->GetCommandBars()->GetOpenPopups();
    ASSERT_EQ(open.size(), 2u);
    // The selection is checked before it serves as an index, since a popup with nothing
    // highlighted would have no item to look up.
    ASSERT_GE(open.back().selected, 0);
    EXPECT_EQ(open.back().bar->GetAt(open.back().selected)->id, 32803u);
    EXPECT_EQ(frame->GetStatusBar().GetStatusText(), u"Print the current screen");
    // Two popups are open above the menu bar, so three Escapes step back out of the menus before
    // the frame is destroyed.
    PressFrameKey(VK_ESCAPE);
    PressFrameKey(VK_ESCAPE);
    PressFrameKey(VK_ESCAPE);
}

// Locking or unlocking the session updates the bars: the prompt tells the new state at once,
// with no menu prompt in between.
TEST_F(MainFrameTest, ALockedOrUnlockedSessionShowsItsStateWithoutAMenuPrompt) {
    // Here the state changes while an idle prompt is already showing. UpdateBars is what makes the
    // next idle update look again; a changed state by itself would leave the old prompt in place.
    MainFrame* frame = Open(document_, {u"alpha"});
    ASSERT_NE(frame, nullptr);
    frame->GetStatusBar().SetStatusText(nullptr);
    frame->SendMessage(WM_IDLEUPDATECMDUI, 1);
    EXPECT_EQ(frame->GetStatusBar().GetStatusText(), u"Ready");
    // Locked comes first because the bar already reads "Ready": both turns then change the prompt.
    // In the other order the first turn would expect "Ready" over "Ready" and prove nothing.
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked" : "unlocked");
        document_.idleState.locked = locked;
        // The state has to be set before this call and the idle message sent after it, since it is
        // the idle message that writes the prompt.
        frame->GetGlobalOptions().UpdateBars();
        frame->SendMessage(WM_IDLEUPDATECMDUI, 1);
        EXPECT_EQ(frame->GetStatusBar().GetStatusText(), locked ? u"Locked" : u"Ready");
    }
    // A menu prompt shown at the time stays.
    document_.idleState.locked = true;
    frame->GetStatusBar().SetStatusText(u"Connect to remote host");
    frame->GetGlobalOptions().UpdateBars();
    frame->SendMessage(WM_IDLEUPDATECMDUI, 1);
    // The session is locked and the bars were updated, yet the text stays, so a menu prompt takes
    // precedence over a refresh too.
    EXPECT_EQ(frame->GetStatusBar().GetStatusText(), u"Connect to remote host");
}

TEST_F(MainFrameTest, TheViewFindsItsFrameAndItsWindowServices) {
    MainFrame* frame = Open(document_, {u"alpha"});
    ASSERT_NE(frame, nullptr);
    // The frame is looked up from two windows at different places in it, the view and the strip
    // inside the tab bar, so the search has to climb through whatever parents lie between.
    EXPECT_EQ(GetTopLevelMainFrame(frame->GetActiveView()->GetSafeHwnd()), frame);
    EXPECT_EQ(GetTopLevelMainFrame(frame->GetTabs().GetTabStrip().GetSafeHwnd()), frame);
    const CommandBar* context = frame->GetMenus().GetContextMenuBar();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->GetAt(0)->caption, u"&Copy");
    EXPECT_NE(context->FindControl(32876), nullptr) << "Open URL";

    // A hidden pointer comes back once the mouse moves to a new place.
    frame->GetModes().ShowMouseCursor(false);
    EXPECT_FALSE(frame->GetModes().IsMouseCursorShown());
    // The move is injected as real input and run with pre-translation, as the program runs it.
    // Calling a handler directly would not show that a moving mouse is enough to bring the pointer
    // back.
    InjectMouseInput(frame->GetActiveView()->GetSafeHwnd(), WM_MOUSEMOVE, 30, 40);
    PumpAsTheProgram();
    EXPECT_TRUE(frame->GetModes().IsMouseCursorShown());

    // Attention is asked for only while another window is active.
    SetForegroundWindow(frame->GetSafeHwnd());
    frame->GetModes().FlashIfEnabled();
    // FlashWindow with FALSE serves as a question here: its return value tells the state before
    // the call. Zero means that the request for attention did nothing, because the frame was in
    // the foreground.
    EXPECT_EQ(FlashWindow(frame->GetSafeHwnd(), FALSE), FALSE);
    FrameTestDocument other;
    // Opened at x = 900 so that it does not lie on top of the first frame. Bringing it to the
    // foreground puts the first frame in the background, and the same call that did nothing before
    // now has to flash it.
    MainFrame* second = Open(other, {u"one"}, 0, {}, 900);
    ASSERT_NE(second, nullptr);
    SetForegroundWindow(second->GetSafeHwnd());
    frame->GetModes().FlashIfEnabled();
    EXPECT_NE(FlashWindow(frame->GetSafeHwnd(), FALSE), FALSE);
}

TEST_F(MainFrameTest, TheLaunchersSelectionShowsTheWindowAndItsTab) {
    MainFrame* frame = Open(document_, {u"alpha", u"beta", u"gamma"});
    ASSERT_NE(frame, nullptr);
    const UINT selection = GlobalConfig::GetKindrowShowSelectionMessage();
    // Minimizing first makes the restoring visible. Opening leaves the last tab selected, so index
    // 1 in the message is a real change of selection, from gamma to beta.
    ShowWindow(frame->GetSafeHwnd(), SW_MINIMIZE);
    EXPECT_EQ(SendMessageW(frame->GetSafeHwnd(), selection, 0, 1), 0);
    EXPECT_FALSE(IsIconic(frame->GetSafeHwnd()) != FALSE);
    EXPECT_EQ(frame->GetTabs().GetTabBar().GetCurSel(), 1);
    // The document hears of the change in this order: the session becomes the active one, then its
    // output counts as seen.
    EXPECT_EQ(document_.TakeCalls(), (std::vector<std::string>{"active tab1", "unseen tab1"}));

    // An index beyond the last tab only shows the window.
    ShowWindow(frame->GetSafeHwnd(), SW_MINIMIZE);
    // With three tabs the valid indexes are 0 to 2, so 3 is the first one too high and -1 the
    // first one too low. Both must leave the selection and the document alone.
    SendMessageW(frame->GetSafeHwnd(), selection, 0, 3);
    SendMessageW(frame->GetSafeHwnd(), selection, 0, -1);
    EXPECT_FALSE(IsIconic(frame->GetSafeHwnd()) != FALSE);
    EXPECT_EQ(frame->GetTabs().GetTabBar().GetCurSel(), 1);
    EXPECT_TRUE(document_.TakeCalls().empty());
}

TEST_F(MainFrameTest, CommandLineAndScriptingSettingsTakeBarsAway) {
    // The scripting setting and the start options have to be in place before Open, because the
    // bars are built while the frame is created. The fixture resets the global options afterwards,
    // so the setting does not reach other tests.
    Config().SetDisableAllScripting(true);
    MainFrame::StartOptions options;
    options.noMenu = true;
    options.noToolbar = true;
    MainFrame* frame = Open(document_, {u"alpha"}, 0, options);
    ASSERT_NE(frame, nullptr);
    // The menu bar still exists with noMenu; it is just not visible. Its captions can therefore be
    // read, and they show that the Script menu was taken out altogether and not merely hidden.
    const CommandBar* menuBar = frame->GetCommandBars()->GetMenuBar();
    const std::vector<std::u16string> captions = Captions(*menuBar);
    EXPECT_EQ(std::count(captions.begin(), captions.end(), u"&Script"), 0);
    EXPECT_FALSE(menuBar->visible);
    // A toolbar that is not shown takes no room, so its height has to be zero for the layout below
    // it.
    EXPECT_EQ(frame->GetToolbarHeight(), 0);
}

// The tabs, the chat, the window modes, the status bar's panes and the Global Options command
// are parts of their own: the frame routes their commands and update requests to them, and its own
// map holds none of them (an entry there would take them first).
TEST_F(MainFrameTest, ThePartsTakeTheirOwnCommands) {
    MainFrame* frame = Open(document_, {u"alpha"});
    ASSERT_NE(frame, nullptr);
    // Which entries the part has: a command (run), an update handler, or both.
    enum Entries { kCommand = 1, kUpdate = 2, kBoth = 3 };
    // The rows hold references to the frame's own parts, so the table is good only while the frame
    // lives. The flags tell which lookups a row goes through: kBoth is 3, that is kCommand (1) and
    // kUpdate (2) together.
    const struct {
        const char* name;
        CmdTarget& part;
        UINT id;
        int entries;
    } cases[] = {
        {"tab 1", frame->GetTabs(), IDM_FRAME_TAB_SELECT_1, kBoth},
        {"tab 10", frame->GetTabs(), IDM_FRAME_TAB_SELECT_10, kBoth},
        {"go to chat", frame->GetChat(), IDM_FRAME_EDIT_GO_TO_CHAT, kCommand},
        {"full screen", frame->GetModes(), IDM_FRAME_VIEW_FULL_SCREEN, kBoth},
        {"always on top", frame->GetModes(), IDM_FRAME_VIEW_ALWAYS_ON_TOP, kBoth},
        {"next window", frame->GetModes(), IDM_FRAME_WINDOW_NEXT, kCommand},
        {"previous window", frame->GetModes(), IDM_FRAME_WINDOW_PREVIOUS, kCommand},
        {"vertical scroll bar", frame->GetModes(), IDM_FRAME_VIEW_VERT_SCROLL_BAR, kBoth},
        {"horizontal scroll bar", frame->GetModes(), IDM_FRAME_VIEW_HORZ_SCROLL_BAR, kBoth},
        {"size pane", frame->GetStatusBar(), IDM_FRAME_PANE_SIZE, kUpdate},
        {"cursor pane", frame->GetStatusBar(), IDM_FRAME_PANE_CURSOR, kUpdate},
        {"connection pane", frame->GetStatusBar(), IDM_FRAME_PANE_CONNECTION, kUpdate},
        {"global options", frame->GetGlobalOptions(), IDM_FRAME_OPTIONS_GLOBAL, kBoth},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ties each flag to the kind of map entry and the kind of request that belong to it. A
        // kUpdate row such as the size pane skips the first tuple, since 2 & 1 is 0, and is tested
        // with the second.
        for (const auto& [bit, kind, request] :
             {std::tuple{kCommand, MapEntryKind::Command, CommandRequest::Kind::Command},
              std::tuple{kUpdate, MapEntryKind::UpdateCommand,
                         CommandRequest::Kind::UpdateCommand}}) {
            if ((c.entries & bit) == 0) {
                continue;
            }
            // The entry must be in the part's map and missing from the frame's. An entry left in
            // both would still work from outside, but the frame would answer first and the part's
            // handler would not be reached.
            EXPECT_NE(c.part.FindEntry(kind, 0, 0, c.id), nullptr);
            EXPECT_EQ(frame->FindEntry(kind, 0, 0, c.id), nullptr);
            // The request goes to the frame, not to the part. Its own map has just been shown to
            // lack the id, so a true answer means that the routing found the part.
            CommandRequest probe;
            probe.kind = request;
            probe.id = c.id;
            probe.probe = true;
            EXPECT_TRUE(frame->OnCmdMsg(probe));
        }
    }
}

TEST_F(MainFrameTest, StatusPanesShowTheirFieldsWhileTheirIndicatorsAreOn) {
    // The cursor position comes in counted from zero and is shown counted from one, while the
    // window size is shown as given. Numbers are padded to three places: row 4 and column 9 read "
    // 5,  10", and 100 rows fill the field with no blank before them.
    EXPECT_EQ(FrameStatusBar::FormatCursorPosition(0, 0), u"  1,   1");
    EXPECT_EQ(FrameStatusBar::FormatWindowSize(24, 80), u" 24 Rows,  80 Cols");
    EXPECT_EQ(FrameStatusBar::FormatWindowSize(100, 132), u"100 Rows, 132 Cols");

    MainFrame* frame = Open(document_, {u"alpha"});
    ASSERT_NE(frame, nullptr);
    frame->GetStatusBar().SetStatusWindowSize(24, 80);
    frame->GetStatusBar().SetStatusCursorPosition(4, 9);
    frame->GetStatusBar().SetStatusPaneText(IDM_FRAME_PANE_EMULATION, u"VT100");
    frame->GetStatusBar().SetStatusPaneText(IDM_FRAME_PANE_ELAPSED, u"   02:03:04");
    // The setters above hand over the values; the panes are read after this update has gone over
    // them. A test that leaves it out would compare texts from before the values were set.
    frame->GetCommandBars()->UpdateCommandUI();
    const StatusBarPanes& status = frame->GetCommandBars()->GetStatusBar();
    // Goes from the command id to the pane's index and then to the text on show, which is empty
    // for a pane whose indicator is off even when a text has been set for it.
    auto shown = [&](UINT id) { return status.GetShownText(status.CommandToIndex(id)); };
    EXPECT_EQ(shown(IDM_FRAME_PANE_SIZE), u" 24 Rows,  80 Cols");
    EXPECT_EQ(shown(IDM_FRAME_PANE_CURSOR), u"  5,  10");
    EXPECT_EQ(shown(IDM_FRAME_PANE_EMULATION), u"VT100");
    EXPECT_EQ(status.GetShownText(0), u"Ready");
    // "Show Elapsed Time" is off by default.
    EXPECT_EQ(shown(IDM_FRAME_PANE_ELAPSED), u"");

    // The elapsed time is not set again after the option is switched on. That it appears shows
    // that the status bar kept the text while the pane was hidden.
    Config().Set(opt::global::ShowElapsedTime, true);
    Config().Set(opt::global::ShowWindowSizeIndicator, 0);
    frame->GetCommandBars()->UpdateCommandUI();
    EXPECT_EQ(shown(IDM_FRAME_PANE_ELAPSED), u"   02:03:04");
    EXPECT_EQ(shown(IDM_FRAME_PANE_SIZE), u"");
}

TEST_F(MainFrameTest, TabsShowTheirSessionsMarks) {
    MainFrame* frame = Open(document_, {u"alpha", u"beta", u"gamma"});
    ASSERT_NE(frame, nullptr);
    // The image numbers read here are 0 for a session that is not connected, 1 for a connected
    // one, 2 for new output and -1 for no mark at all.
    TabDialogBar& bar = frame->GetTabs().GetTabBar();
    ASSERT_EQ(bar.GetTabCount(), 3);
    EXPECT_TRUE(frame->GetTabs().IsTabBarVisible());
    EXPECT_EQ(bar.GetTabText(1), u"beta");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bar.GetTabImage(i), 0) << "a new tab is not connected";
    }
    // The last tab added is selected.
    EXPECT_EQ(bar.GetCurSel(), 2);

    // The two calls change the marks directly: the document's own state for these sessions has not
    // been touched yet. Later steps depend on that difference between a mark and the state behind
    // it.
    frame->GetTabs().MarkTabConnected(document_.Token(0));
    frame->GetTabs().MarkTabActivity(document_.Token(1));
    EXPECT_EQ(bar.GetTabImage(0), 1);
    EXPECT_EQ(bar.GetTabImage(1), 2);
    // Selecting a connected tab takes its new-output mark away.
    document_.StateOf(1).connected = true;
    // The session was set to connected first, because selecting the tab works its mark out from
    // the document: from 2, new output, to 1, connected.
    frame->GetTabs().SelectTab(document_.Token(1));
    EXPECT_EQ(bar.GetTabImage(1), 1);
    EXPECT_EQ(bar.GetCurSel(), 1);

    // Indicators switched on again recompute every tab: the active connected tab, a
    // connected background tab with new output, a disconnected one.
    document_.SetActiveSession(document_.Token(0));
    document_.StateOf(0).connected = true;
    document_.StateOf(1).newOutput = true;
    // Switching the indicators off wipes the images to -1, so what appears once they are on again
    // cannot be left over from before.
    Config().Set(opt::global::ShowStatusIndicators, false);
    bar.ApplyOptions(Config());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bar.GetTabImage(i), -1);
    }
    // The mark made while the indicators are off is not remembered either. Session 2 is still
    // unconnected in the document, so its tab comes back as 0 and not as 1.
    frame->GetTabs().MarkTabConnected(document_.Token(2));
    EXPECT_EQ(bar.GetTabImage(2), -1) << "no mark while the indicators are off";
    Config().Set(opt::global::ShowStatusIndicators, true);
    bar.ApplyOptions(Config());
    EXPECT_EQ(bar.GetTabImage(0), 1);
    EXPECT_EQ(bar.GetTabImage(1), 2);
    EXPECT_EQ(bar.GetTabImage(2), 0);

    // A renamed session shows its new title; "&" shows as itself; a removed tab selects
    // the first.
    document_.StateOf(2).title = u"R&D";
    frame->GetTabs().GetTabBar().SetTabText(&document_.Token(2), u"R&D");
    // In a label a single "&" would mark an access key and disappear, so the bar doubles it. The
    // document keeps the plain "R&D", and code that compares titles with GetTabText has to allow
    // for the difference.
    EXPECT_EQ(bar.GetTabText(2), u"R&&D");
    frame->GetTabs().RemoveTab(document_.Token(1));
    EXPECT_EQ(bar.GetTabCount(), 2);
    EXPECT_EQ(bar.GetCurSel(), 0);
    // With the middle tab gone, the former third tab has moved to index 1 and kept its label.
    EXPECT_EQ(bar.GetTabText(1), u"R&&D");
}

TEST_F(MainFrameTest, TheTabBarShowsByTheTabOptions) {
    Config().Set(opt::global::ShowMultipleTabsOnly, true);
    MainFrame* frame = Open(document_, {u"alpha"});
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->GetTabs().IsTabBarVisible()) << "one tab and \"Show Multiple Tabs Only\"";
    // The lambda is called on the spot so that the rectangle can be const. Both rectangles are
    // screen coordinates of the same view in a window that does not move, so their tops can be
    // compared directly.
    const RECT before = [&] {
        RECT rect{};
        GetWindowRect(frame->GetActiveView()->GetSafeHwnd(), &rect);
        return rect;
    }();
    document_.AddSession(u"beta");
    // The session has to be in the document before its tab is added, both because the tab is added
    // by the session's token and because the bar's visibility follows the document's count of
    // sessions.
    frame->GetTabs().AddTab(document_.Token(1), u"beta");
    EXPECT_TRUE(frame->GetTabs().IsTabBarVisible());
    RECT after{};
    GetWindowRect(frame->GetActiveView()->GetSafeHwnd(), &after);
    EXPECT_GT(after.top, before.top) << "the view makes room for the bar";
    // Removing the tab does not remove the session. The strip is down to one tab, but the document
    // still has two sessions, and that is the number which decides about the bar.
    frame->GetTabs().RemoveTab(document_.Token(1));
    EXPECT_EQ(frame->GetTabs().GetTabBar().GetTabCount(), 1);
    EXPECT_TRUE(frame->GetTabs().IsTabBarVisible()) << "the document still counts two sessions";

    // "Show Session Tabs" off hides the bar whatever the document needs.
    Config().Set(opt::global::ShowSessionTabs, 0);
    // Changing the option alone does not touch an open window; this call makes the bar look at it
    // again.
    frame->GetTabs().UpdateTabBarVisibility();
    EXPECT_FALSE(frame->GetTabs().IsTabBarVisible());
}

TEST_F(MainFrameTest, LongTitlesShareTheStripWhileShortOnesStayWhole) {
    std::vector<std::u16string> titles;
    // Even places get short titles such as "db0", odd ones a long title that differs from the
    // other long ones just in its last digit.
    for (int i = 0; i < 8; ++i) {
        titles.push_back(i % 2 == 0 ? u"db" + std::u16string(1, static_cast<char16_t>(u'0' + i))
                                    : u"a very long session title number " +
                                          std::u16string(1, static_cast<char16_t>(u'0' + i)));
    }
    MainFrame* frame = Open(document_, titles);
    ASSERT_NE(frame, nullptr);
    TabDialogBar& bar = frame->GetTabs().GetTabBar();
    RECT strip{};
    GetClientRect(frame->GetTabs().GetTabStrip().GetSafeHwnd(), &strip);
    // The test depends on a narrow strip: if it were wide enough for four long titles and four
    // short ones, nothing would be cut and the checks below would mean nothing.
    ASSERT_LT(strip.right, 1000);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const std::u16string label = bar.GetTabText(i);
        if (i % 2 == 0) {
            EXPECT_EQ(label, titles[static_cast<std::size_t>(i)]);
        } else {
            ASSERT_GE(label.size(), 3u);
            EXPECT_EQ(label.substr(label.size() - 3), u"...");
            // The long titles differ at the very end, which is the part that gets cut. Numbers 1
            // and 3 therefore have to end up with the same label, and a differing one would mean
            // that the room was shared unevenly.
            EXPECT_EQ(label, bar.GetTabText(1)) << "the long titles are cut to one width";
        }
    }
    // A wider window shows them whole.
    MoveWindow(frame->GetSafeHwnd(), 0, 0, 4000, 400, TRUE);
    PumpUntilIdle();
    // The full title comes back, so the bar must keep it apart from the shortened label. Cutting
    // the stored title itself would lose its end for good.
    EXPECT_EQ(bar.GetTabText(1), titles[1]);
}

TEST_F(MainFrameTest, AnAlertBlinksFiveTimesAndEndsAtTheTenthTick) {
    // Made before the frame, so that the frame's timers run on the virtual clock from the start
    // and the test does not wait in real time.
    VirtualClock clock;
    MainFrame* frame = Open(document_, {u"alpha", u"beta", u"gamma"});
    ASSERT_NE(frame, nullptr);
    TabDialogBar& bar = frame->GetTabs().GetTabBar();
    frame->GetTabs().AlertTab(document_.Token(1));
    EXPECT_EQ(beeps_, 1);
    std::vector<int> lit;
    for (int tick = 1; tick <= 12; ++tick) {
        // One period passes for each turn, and the pump then delivers the timer message that has
        // come due. Advancing twelve periods at once would not let the highlight be read between
        // ticks.
        clock.Advance(TabDialogBar::kAlertPeriod);
        PumpUntilIdle();
        if (bar.IsTabHighlighted(1)) {
            lit.push_back(tick);
        }
        if (tick == 9) {
            EXPECT_TRUE(bar.IsTabAlerting(&document_.Token(1)));
        }
    }
    // Odd ticks light the tab and even ones put it out, which makes five blinks. The alert is
    // still running at tick 9 and ends at tick 10; ticks 11 and 12 are there to show that it does
    // not start again.
    EXPECT_EQ(lit, (std::vector<int>{1, 3, 5, 7, 9}));
    EXPECT_FALSE(bar.IsTabAlerting(&document_.Token(1)));
    EXPECT_EQ(document_.TakeCalls(), (std::vector<std::string>{"unseen tab1"}));

    // Two alerts share the timer; selecting a blinking tab ends its alert at once.
    frame->GetTabs().AlertTab(document_.Token(0));
    clock.Advance(TabDialogBar::kAlertPeriod);
    PumpUntilIdle();
    frame->GetTabs().AlertTab(document_.Token(2));
    // One beep from the first alert and one from each of the two new ones. A second alert beeps
    // even though another tab is blinking already.
    EXPECT_EQ(beeps_, 3);
    frame->GetTabs().SelectTab(document_.Token(0));
    EXPECT_FALSE(bar.IsTabAlerting(&document_.Token(0)));
    EXPECT_FALSE(bar.IsTabHighlighted(0));
    EXPECT_TRUE(bar.IsTabAlerting(&document_.Token(2)));
    // Tab 2 is still blinking and has no entry here, so the document is told when an alert ends
    // and not when it starts.
    EXPECT_EQ(document_.TakeCalls(), (std::vector<std::string>{"unseen tab0"}));

    // A removed tab's alert ends with it.
    frame->GetTabs().RemoveTab(document_.Token(2));
    // The question is put by session and not by tab index, so it still makes sense once the tab is
    // gone.
    EXPECT_FALSE(bar.IsTabAlerting(&document_.Token(2)));
}

TEST_F(MainFrameTest, TabsAreChosenByClickCommandAndAltDigit) {
    MainFrame* frame = Open(document_, {u"alpha", u"beta", u"gamma"});
    ASSERT_NE(frame, nullptr);
    const HWND strip = frame->GetTabs().GetTabStrip().GetSafeHwnd();
    // The rectangle is in the strip's client coordinates, which is also what the injected clicks
    // take. Five pixels in from the corner is inside the tab. Gamma is selected after opening, so
    // clicking alpha is a real change.
    const RECT first = TabRect(*frame, 0);
    InjectMouseInput(strip, WM_LBUTTONDOWN, first.left + 5, first.top + 5);
    InjectMouseInput(strip, WM_LBUTTONUP, first.left + 5, first.top + 5);
    PumpUntilIdle();
    // The chosen tab's session is told that the user looks at it.
    EXPECT_EQ(document_.TakeCalls(), (std::vector<std::string>{"active tab0", "unseen tab0"}));
    EXPECT_EQ(frame->GetTabs().GetTabBar().GetCurSel(), 0);

    // The tab commands are numbered consecutively, so the first one plus 1 selects the second tab.
    // Ids put in between them would break this.
    SendMessageW(frame->GetSafeHwnd(), WM_COMMAND, IDM_FRAME_TAB_SELECT_1 + 1, 0);
    EXPECT_EQ(document_.TakeCalls(), (std::vector<std::string>{"active tab1", "unseen tab1"}));
    EXPECT_EQ(frame->GetTabs().GetTabBar().GetCurSel(), 1);

    // Typed keys go to the window with the focus. Giving it to the view shows that Alt+3 reaches
    // the tabs even while the user is typing in the session.
    SetFocus(frame->GetActiveView()->GetSafeHwnd());
    PressAlt('3');
    EXPECT_EQ(document_.TakeCalls(), (std::vector<std::string>{"active tab2", "unseen tab2"}));
    EXPECT_EQ(frame->GetTabs().GetTabBar().GetCurSel(), 2);

    // There is no tenth tab: Alt+0 does nothing.
    PressAlt('0');
    EXPECT_TRUE(document_.TakeCalls().empty());
}

TEST_F(MainFrameTest, ATabsMenuActsOnTheTabUnderThePointer) {
    MainFrame* frame = Open(document_, {u"alpha", u"beta"});
    ASSERT_NE(frame, nullptr);
    document_.StateOf(1).locked = true;
    std::vector<std::u16string> menus;
    UINT answer = 0;
    // Stands in for the menu: the text lists the items offered, and the returned number is the
    // command picked. The answer is captured by reference, so the steps below change the pick
    // without installing a new responder. Other prompts are left unanswered by returning nullopt.
    SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
        if (prompt.kind != ModalPrompt::Kind::PopupMenu) {
            return std::nullopt;
        }
        menus.push_back(prompt.text);
        return static_cast<int>(answer);
    });
    const HWND strip = frame->GetTabs().GetTabStrip().GetSafeHwnd();
    // WM_CONTEXTMENU carries screen coordinates, so the strip's point is converted first. It is
    // taken by value, which leaves the caller's point as it was for the next use.
    auto rightClick = [&](POINT point) {
        ClientToScreen(strip, &point);
        SendMessageW(frame->GetTabs().GetTabBar().GetSafeHwnd(), WM_CONTEXTMENU,
                     reinterpret_cast<WPARAM>(strip), MAKELPARAM(point.x, point.y));
    };
    const RECT second = TabRect(*frame, 1);
    const POINT onSecond{second.left + 4, (second.top + second.bottom) / 2};

    // The first tab is active; the menu of the second acts on the second, named for it.
    answer = 33019;
    rightClick(onSecond);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_NE(menus[0].find(u"33019 Unlock Session..."), std::u16string::npos);
    EXPECT_NE(menus[0].find(u"32963 Session Options..."), std::u16string::npos);
    // The menu remembers the tab it was opened over, and the command is run on that one. The
    // record "run 33019 on tab1" below shows the same from the document's side.
    EXPECT_EQ(frame->GetTabs().GetTabBar().GetMenuTabIndex(), 1);
    EXPECT_EQ(document_.TakeCalls(), (std::vector<std::string>{"run 33019 on tab1"}));

    // Over the empty part of the strip no menu opens.
    const RECT last = TabRect(*frame, 1);
    rightClick(POINT{last.right + 60, onSecond.y});
    EXPECT_EQ(menus.size(), 1u);

    // A double click runs the "Double Click Action" on its tab.
    for (const auto& [action, expected] :
         {std::pair{1, std::vector<std::string>{"run 32953 on tab1"}},
          {2, std::vector<std::string>{"run 32962 on tab1"}},
          {0, std::vector<std::string>{}}}) {
        Config().Set(opt::global::DoubleClickAction, action);
        // The bar takes the double-click action from the options when they are applied, so setting
        // the option alone would leave the previous row's action in force.
        frame->GetTabs().GetTabBar().ApplyOptions(Config());
        SendMessageW(strip, WM_LBUTTONDBLCLK, 0, MAKELPARAM(onSecond.x, onSecond.y));
        EXPECT_EQ(document_.TakeCalls(), expected) << "action " << action;
    }

    // Close is refused in a window with one tab, even when picked.
    FrameTestDocument single;
    MainFrame* alone = Open(single, {u"solo"}, 0, {}, 900);
    ASSERT_NE(alone, nullptr);
    answer = 32953;
    const RECT solo = TabRect(*alone, 0);
    POINT point{solo.left + 4, (solo.top + solo.bottom) / 2};
    ClientToScreen(alone->GetTabs().GetTabStrip().GetSafeHwnd(), &point);
    SendMessageW(alone->GetTabs().GetTabBar().GetSafeHwnd(), WM_CONTEXTMENU, 0,
                 MAKELPARAM(point.x, point.y));
    // The count went from one to two, so the menu did open over the lone tab and Close was picked.
    // What stops it comes after the pick: the document receives no command.
    EXPECT_EQ(menus.size(), 2u);
    EXPECT_TRUE(single.TakeCalls().empty());
}

TEST_F(MainFrameTest, RenamingATabAsksForItsLabelAndKeepsItOnOk) {
    MainFrame* frame = Open(document_, {u"alpha", u"beta"});
    ASSERT_NE(frame, nullptr);
    std::vector<std::string> prompts;
    // An empty text makes the responder cancel, so the first rename is refused and the later ones
    // go through once the text is filled in.
    std::u16string typed;
    // Answers just the label dialog, recording its caption, its instruction and the text it opens
    // with, joined by bars. The opening text has to be read before the new one is written over it.
    SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
        if (prompt.kind != ModalPrompt::Kind::Dialog || prompt.templateId != 191) {
            return std::nullopt;
        }
        char16_t shown[64]{};
        GetWindowTextW(GetDlgItem(prompt.window, 1239), shown, 64);
        char16_t label[128]{};
        GetWindowTextW(GetDlgItem(prompt.window, 1240), label, 128);
        prompts.push_back(FromUtf16(prompt.caption, CP_UTF8) + "|" + FromUtf16(label, CP_UTF8) +
                          "|" + FromUtf16(shown, CP_UTF8));
        if (typed.empty()) {
            return IDCANCEL;
        }
        // The text goes into the edit field before IDOK is returned, since the dialog reads the
        // field when it is accepted.
        SetWindowTextW(GetDlgItem(prompt.window, 1239), typed.c_str());
        return IDOK;
    });
    // Cancel leaves the tab as it was; OK gives the tab and its session the new label.
    frame->GetTabs().RenameTab(1);
    typed = u"Build & test";
    frame->GetTabs().RenameTab(1);
    frame->GetTabs().RenameTab(5);  // no such tab: nothing is asked
    // Three renames were asked for and two prompts appeared: index 5 lies beyond the two tabs and
    // is turned away before any dialog opens.
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0], "Rename Label|Please enter a new label for the current connection.|beta");
    EXPECT_EQ(document_.TakeCalls(), (std::vector<std::string>{"user title tab1 Build & test"}));
    // The session got "Build & test" as typed; the doubled "&" belongs to the tab's label alone.
    EXPECT_EQ(FromUtf16(frame->GetTabs().GetTabBar().GetTabText(1), CP_UTF8), "Build && test");

    // The tab menu's Rename acts on the tab under the pointer.
    SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
        if (prompt.kind == ModalPrompt::Kind::PopupMenu) {
            return 32948;
        }
        if (prompt.kind == ModalPrompt::Kind::Dialog) {
            SetWindowTextW(GetDlgItem(prompt.window, 1239), u"first");
            return IDOK;
        }
        return std::nullopt;
    });
    const RECT tab = TabRect(*frame, 0);
    POINT point{tab.left + 4, (tab.top + tab.bottom) / 2};
    ClientToScreen(frame->GetTabs().GetTabStrip().GetSafeHwnd(), &point);
    SendMessageW(frame->GetTabs().GetTabBar().GetSafeHwnd(), WM_CONTEXTMENU, 0,
                 MAKELPARAM(point.x, point.y));
    EXPECT_EQ(document_.TakeCalls(), (std::vector<std::string>{"user title tab0 first"}));

    // A tab that closes while its prompt is open keeps nothing of the answer.
    SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
        if (prompt.kind != ModalPrompt::Kind::Dialog) {
            return std::nullopt;
        }
        // This runs inside RenameTab, while it is waiting for the dialog. Whatever it noted about
        // tab 1 beforehand is out of date when IDOK comes back, so it has to make sure that the
        // tab still exists before it uses the text.
        frame->GetTabs().RemoveTab(*document_.GetSessionAt(1));
        SetWindowTextW(GetDlgItem(prompt.window, 1239), u"gone");
        return IDOK;
    });
    frame->GetTabs().RenameTab(1);
    // Looks just for a title change and lets other records pass, because removing the tab may
    // leave calls of its own in the list.
    for (const std::string& call : document_.TakeCalls()) {
        EXPECT_EQ(call.find("user title"), std::string::npos) << call;
    }
}

TEST_F(MainFrameTest, TheInsertPositionFollowsTheHalvesOfTheTabs) {
    MainFrame* frame = Open(document_, {u"alpha", u"beta", u"gamma"});
    ASSERT_NE(frame, nullptr);
    TabStrip& strip = frame->GetTabs().GetTabStrip();
    const RECT second = TabRect(*frame, 1);
    const RECT last = TabRect(*frame, 2);
    // The middle decides: left of it the tab goes before the second tab, position 1, and from it
    // onward behind, position 2. For a tab from 100 to 150 that is 125. The table's own middle row
    // counts back from the right edge, so for an odd width, 100 to 151, it gives 126 and still
    // lies in the right half.
    const int middle = (second.left + second.right) / 2;
    struct Case {
        const char* name;
        int x;
        int position;
        int markerX;
    };
    const Case cases[] = {
        {"left half of the second tab", second.left + 2, 1, second.left},
        {"right half of the second tab", second.right - 2, 2, second.right},
        {"at the middle counts as the right half", second.right - (second.right - second.left) / 2,
         2, second.right},
        {"just left of the middle", middle - 2, 1, second.left},
        {"right of the last tab appends", last.right + 40, 3, last.right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The point is 30 pixels below the tabs, which shows that the position depends on x alone
        // once the strip is asked.
        strip.DrawInsertMarker(c.x, second.bottom + 30);
        EXPECT_EQ(strip.GetInsertPosition(), c.position);
        // The marker is two pixels wide and centred on the edge between two tabs, one pixel to
        // either side.
        EXPECT_EQ(strip.GetInsertMarker().left, c.markerX - 1);
        EXPECT_EQ(strip.GetInsertMarker().right, c.markerX + 1);
    }
}

TEST_F(MainFrameTest, MovingATabInsideTheStripKeepsTheSelectionOnItsTab) {
    // A position names a gap in the order before the move, from 0 up to the number of tabs. A tab
    // going right leaves its own place, so it lands one lower: from 0 to gap 3 ends at index 2.
    // Going left it lands on the gap's number itself.
    struct Case {
        const char* name;
        int from;
        int position;
        int selected;
        std::vector<std::u16string> order;
        int expectedSelection;
    };
    // The selection stays with its tab, not with its index. Moving tab 0 to gap 3 shifts the tabs
    // between down by one, so a selection at 2 becomes 1; moving tab 3 to gap 1 shifts them up, so
    // 1 becomes 2. A selection outside the stretch keeps its index.
    const Case cases[] = {
        {"the selected tab moves right", 0, 3, 0, {u"b", u"c", u"a", u"d"}, 2},
        {"the selected tab moves left", 3, 0, 3, {u"d", u"a", u"b", u"c"}, 0},
        {"a tab moves right across the selection", 0, 3, 2, {u"b", u"c", u"a", u"d"}, 1},
        {"a tab moves left across the selection", 3, 1, 1, {u"a", u"d", u"b", u"c"}, 2},
        {"a tab moves left onto the selection's place", 3, 1, 1, {u"a", u"d", u"b", u"c"}, 2},
        {"the selection outside the move stays", 1, 3, 0, {u"a", u"c", u"b", u"d"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameTestDocument document;
        MainFrame* frame = Open(document, {u"a", u"b", u"c", u"d"});
        ASSERT_NE(frame, nullptr);
        TabDialogBar& bar = frame->GetTabs().GetTabBar();
        bar.SelectTabAt(c.selected);
        // Empties the record of what the setup caused.
        document.TakeCalls();
        EXPECT_TRUE(frame->GetTabs().GetTabStrip().MoveTabInStrip(c.from, c.position));
        std::vector<std::u16string> order;
        for (int i = 0; i < bar.GetTabCount(); ++i) {
            order.push_back(document.GetSessionTitle(*bar.GetTabSession(i)));
        }
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(bar.GetCurSel(), c.expectedSelection);
        // The document took the same order.
        for (int i = 0; i < bar.GetTabCount(); ++i) {
            // Strip and document have to agree on the order after a move, because tabs and
            // sessions are matched by index elsewhere. The tokens themselves are compared here,
            // not the titles.
            EXPECT_EQ(document.GetSessionAt(i), bar.GetTabSession(i));
        }
        DestroyWindow(frame->GetSafeHwnd());
        PumpUntilIdle();
    }
    // No move: onto its own place, just right of itself, or out of range.
    FrameTestDocument document;
    MainFrame* frame = Open(document, {u"a", u"b", u"c"});
    ASSERT_NE(frame, nullptr);
    // Tab 1 dropped in gap 1 or gap 2 stays where it is. No tab has the index -1, and with three
    // tabs the last gap is 3, so 4 is out of range. The document must not hear of any of them.
    for (const auto& [from, position] : {std::pair{1, 1}, {1, 2}, {-1, 0}, {0, 4}}) {
        EXPECT_FALSE(frame->GetTabs().GetTabStrip().MoveTabInStrip(from, position));
    }
    EXPECT_TRUE(document.TakeCalls().empty());
}

TEST_F(MainFrameTest, ATabDraggedWithTheMouseReordersTheStrip) {
    MainFrame* frame = Open(document_, {u"alpha", u"beta", u"gamma"});
    ASSERT_NE(frame, nullptr);
    const HWND strip = frame->GetTabs().GetTabStrip().GetSafeHwnd();
    const RECT first = TabRect(*frame, 0);
    const RECT last = TabRect(*frame, 2);
    const int y = (first.top + first.bottom) / 2;
    // The whole gesture is queued before anything is run. A drag that keeps reading messages until
    // the button comes up then finds its moves and its release waiting.
    InjectMouseInput(strip, WM_LBUTTONDOWN, first.left + 5, y);
    InjectMouseInput(strip, WM_MOUSEMOVE, first.left + 20, y);
    // Three pixels inside the right edge is the right half of the last tab, so the drop is in gap
    // 3. With the dragged tab gone from the left, that is index 2, as the recorded "move 0 to 2"
    // says.
    InjectMouseInput(strip, WM_MOUSEMOVE, last.right - 3, y);
    InjectMouseInput(strip, WM_LBUTTONUP, last.right - 3, y);
    PumpUntilIdle();
    EXPECT_EQ(document_.TakeCalls(),
              (std::vector<std::string>{"active tab0", "unseen tab0", "move 0 to 2"}));
    TabDialogBar& bar = frame->GetTabs().GetTabBar();
    EXPECT_EQ(bar.GetTabText(0), u"beta");
    EXPECT_EQ(bar.GetTabText(2), u"alpha");
    // The press selected alpha before the drag began, and the selection went along with it to the
    // end of the strip.
    EXPECT_EQ(bar.GetCurSel(), 2);
    EXPECT_TRUE(IsRectEmpty(&frame->GetTabs().GetTabStrip().GetInsertMarker()) != FALSE);

    // A press released without moving only selects.
    const RECT second = TabRect(*frame, 1);
    // Without a move between press and release there is no drag, so the record holds the selection
    // and no "move" entry.
    InjectMouseInput(strip, WM_LBUTTONDOWN, second.left + 5, y);
    InjectMouseInput(strip, WM_LBUTTONUP, second.left + 5, y);
    PumpUntilIdle();
    EXPECT_EQ(document_.TakeCalls(), (std::vector<std::string>{"active tab1", "unseen tab1"}));
}

TEST_F(MainFrameTest, ATabDroppedOnAnotherWindowIsHandedToItsOwnDocument) {
    MainFrame* source = Open(document_, {u"alpha", u"beta"});
    FrameTestDocument other;
    MainFrame* destination = Open(other, {u"one", u"two", u"three"}, 0, {}, 900);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(destination, nullptr);
    const RECT second = TabRect(*source, 1);
    const int y = (second.top + second.bottom) / 2;
    // The point over the other window's first tab, in the source strip's coordinates.
    const RECT target = TabRect(*destination, 0);
    POINT over{target.left + 3, (target.top + target.bottom) / 2};
    // The input is injected into the source strip, so its points must be in that strip's
    // coordinates even when they lie over the other window. The way there leads through the
    // screen.
    ClientToScreen(destination->GetTabs().GetTabStrip().GetSafeHwnd(), &over);
    ScreenToClient(source->GetTabs().GetTabStrip().GetSafeHwnd(), &over);
    const HWND strip = source->GetTabs().GetTabStrip().GetSafeHwnd();
    InjectMouseInput(strip, WM_LBUTTONDOWN, second.left + 5, y);
    InjectMouseInput(strip, WM_MOUSEMOVE, second.left + 30, y);
    InjectMouseInput(strip, WM_MOUSEMOVE, over.x, over.y);
    InjectMouseInput(strip, WM_LBUTTONUP, over.x, over.y);
    PumpUntilIdle();
    // The drop point is three pixels into the other window's first tab, in its left half, hence
    // "before 0". There is no "active" record, because beta was the last tab opened and so was
    // selected already when it was pressed.
    EXPECT_EQ(document_.TakeCalls(),
              (std::vector<std::string>{"dropped tab1 before 0 on this thread"}));
    EXPECT_TRUE(other.TakeCalls().empty()) << "the source's document moves the session";
    EXPECT_EQ(destination->GetTabs().GetTabBar().GetTabCount(), 3);

    // A move record for a tab that closed since the drop moves nothing.
    auto stale = std::make_unique<TabMoveRecord>();
    // The index is a valid one for the source, but the session belongs to the other document.
    // Going by the index alone would move the wrong tab, so the record's session has to be matched
    // as well.
    stale->tabIndex = 0;
    stale->session = &other.Token(0);
    // The record's ownership goes along with the message: release() gives it up here, and the
    // frame's handler has to free it, also when it moves nothing.
    SendMessageW(source->GetSafeHwnd(), kTabDroppedMessage, 0,
                 reinterpret_cast<LPARAM>(stale.release()));
    EXPECT_TRUE(document_.TakeCalls().empty());
}

TEST_F(MainFrameTest, OnlyTabsOfThisProcessAreTaken) {
    MainFrame* frame = Open(document_, {u"alpha", u"beta"});
    FrameTestDocument other;
    MainFrame* second = Open(other, {u"one"}, 0, {}, 900);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(second, nullptr);
    TabStrip& strip = frame->GetTabs().GetTabStrip();
    const HWND view = frame->GetActiveView()->GetSafeHwnd();
    // Builds the data a dragged tab offers: the strip it comes from and the process it belongs to,
    // stored as plain bytes under the tab format. A window handle means something in its own
    // process alone, which is why the process id travels with it.
    auto offer = [](HWND source, DWORD processId) {
        auto data = std::make_unique<OleDataSource>();
        const TabInfo info{source, processId};
        data->CacheGlobalData(TabStrip::TabClipboardFormat(), GlobalFromBytes(&info, sizeof info));
        return data;
    };
    struct Case {
        const char* name;
        HWND source;
        DWORD processId;
        HWND target;
        bool accepted;
    };
    // The first row names a real strip but a foreign process id, and the id alone has to refuse
    // it. A tab may be dropped on its own strip, where it is reordered, but not on its own view,
    // where it would go nowhere; another window's tab may land on the view.
    const Case cases[] = {
        {"another process", second->GetTabs().GetTabStrip().GetSafeHwnd(),
         GetCurrentProcessId() + 1, strip.GetSafeHwnd(), false},
        {"its own tab on the strip", strip.GetSafeHwnd(), GetCurrentProcessId(),
         strip.GetSafeHwnd(), true},
        {"its own tab on its own view", strip.GetSafeHwnd(), GetCurrentProcessId(), view, false},
        {"another window's tab on the view", second->GetTabs().GetTabStrip().GetSafeHwnd(),
         GetCurrentProcessId(), view, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = offer(c.source, c.processId);
        OleDataObject data;
        // Passing false keeps the wrapper from releasing the object, which belongs to the source
        // above. It is detached again at the end of the turn, before that source is destroyed.
        data.Attach(source->GetDataObject(), false);
        EXPECT_EQ(strip.CanAcceptTab(&data, c.target), c.accepted);
        data.Detach();
    }
    OleDataObject nothing;
    // A wrapper with nothing attached has no tab format to read and is refused like a foreign
    // drop.
    EXPECT_FALSE(strip.CanAcceptTab(&nothing, strip.GetSafeHwnd()));
}

TEST_F(MainFrameTest, ClosingAsksTheDocumentOnceAndARefusalLeavesTheWindowOpen) {
    MainFrame* frame = Open(document_, {u"alpha", u"beta"}, 1);
    ASSERT_NE(frame, nullptr);
    const HWND window = frame->GetSafeHwnd();
    std::vector<std::u16string> asked;
    // The responder holds the answer and the list by reference, so one responder serves the whole
    // sequence and the number of questions can be compared from step to step.
    std::optional<int> answer = IDNO;
    SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
        asked.push_back(prompt.text);
        return answer;
    });

    // Refused by the user: the window stays and is not left closing.
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(window) != FALSE);
    // A refusal has to clear the closing state as well. If it were left set, the next close would
    // be taken for one already under way and ignored.
    EXPECT_FALSE(document_.IsClosing());
    EXPECT_EQ(asked.size(), 1u);

    // "Disable Close" with a connected tab: refused without a question.
    document_.disableClose = true;
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(window) != FALSE);
    EXPECT_FALSE(document_.IsClosing());
    EXPECT_EQ(asked.size(), 1u);

    // While the document is closing already, a close does nothing.
    document_.SetClosing(true);
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(window) != FALSE);
    // Two entries for three closes: the document was asked about the first two, and the third
    // ended before asking because it was closing already.
    EXPECT_EQ(document_.TakeCalls(), (std::vector<std::string>{"can close", "can close"}));
    document_.SetClosing(false);

    // Confirmed: the window closes, keeping the toolbar's state in the global options.
    document_.disableClose = false;
    answer = IDYES;
    // Hidden before the close so that there is a difference to store: the option read at the end
    // has to be off.
    frame->GetCommandBars()->FindCommandBar(MainFrame::kMainToolbarId)->visible = false;
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window) != FALSE);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_FALSE(Config().Get(opt::global::ShowToolbar));
}

TEST_F(MainFrameTest, TheBarsLayoutIsWrittenWhenItChanged) {
    TempFolder folder;
    MainFrame::StartOptions options;
    options.configFolder = std::u16string(folder.Path().begin(), folder.Path().end());
    const std::filesystem::path layout =
        std::filesystem::path(folder.Path()) / "OndrelMenuToolbar.xml";

    MainFrame* unchanged = Open(document_, {u"alpha"}, 0, options);
    ASSERT_NE(unchanged, nullptr);
    // Nothing was changed in this window, so closing it must not create the file, even though a
    // folder for it was given.
    SendMessageW(unchanged->GetSafeHwnd(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(std::filesystem::exists(layout));

    // A button the user took off the toolbar stays off in the next window.
    FrameTestDocument next;
    MainFrame* changed = Open(next, {u"alpha"}, 0, options);
    ASSERT_NE(changed, nullptr);
    changed->GetCommandBars()->FindCommandBar(MainFrame::kMainToolbarId)->Remove(0);
    // The button was taken off by code and not through the Customize sheet, so the test marks the
    // layout as changed itself. The mark is what the close goes by when it decides whether to
    // write.
    changed->MarkBarLayoutChanged();
    SendMessageW(changed->GetSafeHwnd(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(std::filesystem::exists(layout));

    // A third window with the same folder reads the file back. Its first button is no longer
    // Connect, which was at place 0 and had been removed.
    FrameTestDocument third;
    MainFrame* restored = Open(third, {u"alpha"}, 0, options);
    ASSERT_NE(restored, nullptr);
    // Quick Connect comes first.
    EXPECT_EQ(restored->GetCommandBars()->FindCommandBar(MainFrame::kMainToolbarId)->GetAt(0)->id,
              32897u);
}

bool XmlLibraryLoaded() {
    // RTLD_NOLOAD gives a handle just for a library that is loaded already and does not load it,
    // so the question does not change its own answer. A handle obtained this way still counts as a
    // reference and has to be closed.
    void* handle = dlopen("libxml2.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (handle != nullptr) {
        dlclose(handle);
    }
    return handle != nullptr;
}

// Run only as a child of the test below: a process that has loaded nothing before, as the
// program has when it opens its first window.
TEST_F(MainFrameTest, DISABLED_DefaultBarsOpenWithoutTheXmlLibrary) {
    // Checked first, because the later check proves nothing in a process where something else has
    // loaded the library before. That is also why the test needs a process to itself.
    ASSERT_FALSE(XmlLibraryLoaded());
    TempFolder folder;
    MainFrame::StartOptions options;
    options.configFolder = std::u16string(folder.Path().begin(), folder.Path().end());
    MainFrame* frame = Open(document_, {u"alpha"}, 0, options);
    ASSERT_NE(frame, nullptr);
    // Asked while the window is open and before it is closed, so the answer covers the opening
    // alone.
    EXPECT_FALSE(XmlLibraryLoaded());
    SendMessageW(frame->GetSafeHwnd(), WM_CLOSE, 0, 0);
    // A failed ASSERT above returns early and does not get here, so the parent can tell a run that
    // finished from one that stopped on the way or did not run the test at all.
    child_test::MarkPassed();
}

// A window whose bars keep their defaults (no saved layout) opens without loading the XML
// library.
TEST(MainFrameStartTest, DefaultBarsOpenWithoutTheXmlLibrary) {
    // The DISABLED_ prefix keeps the test out of an ordinary run; the child is started with its
    // full name. This one is a plain TEST, so no frame of the fixture is made in the parent.
    EXPECT_TRUE(child_test::Passes("MainFrameTest.DISABLED_DefaultBarsOpenWithoutTheXmlLibrary"));
}

TEST_F(MainFrameTest, KeymapEditorOpensOnTheActiveSessionsKeymap) {
    TempFolder folder;
    const std::string keymapPath = (std::filesystem::path(folder.Path()) / "mine.key").string();
    const std::u16string keymapFile(keymapPath.begin(), keymapPath.end());
    // Writes a real keymap file first, since the custom row's editor has to have something to
    // open.
    Keymap saved;
    saved.LoadVT220(false);
    ASSERT_TRUE(saved.Save(keymapFile, true));
    const struct {
        const char* what;
        std::u16string name;
        bool customFile;
        bool opens;
    } cases[] = {
        {"built-in map", u"VT220", false, true},
        // The session reads its file again, so that the edits take effect.
        {"custom map", u"Custom", true, true},
        {"locked session or none", u"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FrameTestDocument document;
        document.keymapName = c.name;
        document.keymapFile = c.customFile ? keymapFile : std::u16string();
        MainFrame* frame = Open(document, {u"alpha"});
        ASSERT_NE(frame, nullptr);
        int editors = 0;
        // Cancels the editor as soon as it appears. Any other prompt, such as a message about an
        // unreadable file, counts as a failure, but is still answered so that the run does not
        // hang.
        SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
            if (prompt.kind == ModalPrompt::Kind::Dialog &&
                prompt.templateId == KeymapEditorDialog::kTemplateId) {
                ++editors;
                return IDCANCEL;
            }
            ADD_FAILURE() << "unexpected prompt "
                          << std::string(prompt.text.begin(), prompt.text.end());
            return IDCANCEL;
        });
        SendMessageW(frame->GetSafeHwnd(), WM_COMMAND, IDM_FRAME_TOOLS_KEYMAP_EDITOR, 0);
        // The responder refers to the counter, which is local to this turn, so it is dropped
        // before the turn ends.
        SetModalResponder({});
        EXPECT_EQ(editors, c.opens ? 1 : 0);
        // The custom map is loaded again although the editor was cancelled, so the reload does not
        // depend on how the dialog ended. The built-in map has no file, and without a keymap the
        // command stops before the editor.
        EXPECT_EQ(document.TakeCalls(), c.customFile
                                            ? std::vector<std::string>{"load-keymap " + keymapPath}
                                            : std::vector<std::string>{});
        DestroyWindow(frame->GetSafeHwnd());
        PumpUntilIdle();
    }
}

TEST_F(MainFrameTest, TheToolbarsCustomizeDropDownRunsTheChosenCommand) {
    MainFrame* frame = Open(document_, {u"alpha"});
    ASSERT_NE(frame, nullptr);
    CommandBars& bars = *frame->GetCommandBars();
    CommandBar* toolbar = bars.FindCommandBar(MainFrame::kMainToolbarId);
    ASSERT_NE(toolbar, nullptr);
    // The rectangles are in the frame's coordinates, those of the drop-down's items too, so the
    // clicks go to the frame. They are run with pre-translation because that is where the bars get
    // to see the mouse before the windows do.
    auto click = [&](const RECT& place) {
        const int x = (place.left + place.right) / 2;
        const int y = (place.top + place.bottom) / 2;
        InjectMouseInput(frame->GetSafeHwnd(), WM_LBUTTONDOWN, x, y);
        InjectMouseInput(frame->GetSafeHwnd(), WM_LBUTTONUP, x, y);
        PumpAsTheProgram();
    };
    // The item that opens the sheet, then the one that hides the toolbar.
    int sheets = 0;
    SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
        sheets += prompt.caption == u"Customize" ? 1 : 0;
        return IDCANCEL;
    });
    // The order matters: the second choice hides the toolbar, and the drop-down is opened from the
    // toolbar's own corner. The other way round there would be nothing left to click in the second
    // turn.
    for (const UINT chosen : {IDM_FRAME_TOOLS_CUSTOMIZE, IDM_FRAME_VIEW_TOOLBAR}) {
        click(toolbar->customizeRect);
        ASSERT_EQ(bars.GetOpenPopups().size(), 1u);
        const CommandBar& dropDown = *bars.GetOpenPopups().front().bar;
        ASSERT_EQ(dropDown.GetCount(), 3);
        EXPECT_EQ(dropDown.GetAt(1)->caption, u"Main Toolbar");
        const CommandBarControl* item = dropDown.FindControl(chosen);
        ASSERT_NE(item, nullptr);
        click(item->rect);
        // The choice has to close the drop-down, or the next turn would find two popups open, or
        // close the old one with its click.
        EXPECT_TRUE(bars.GetOpenPopups().empty());
    }
    SetModalResponder({});
    EXPECT_EQ(sheets, 1);
    EXPECT_FALSE(toolbar->visible);
}

TEST_F(MainFrameTest, CustomizeShowsTheSheetAndKeepsWhatItChanged) {
    const struct {
        const char* what;
        bool resetToolbar;
        bool layoutWritten;
    } cases[] = {
        {"toolbar reset in the sheet", true, true},
        {"sheet closed untouched", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        MainFrame::StartOptions options;
        options.configFolder = std::u16string(folder.Path().begin(), folder.Path().end());
        FrameTestDocument document;
        MainFrame* frame = Open(document, {u"alpha"}, 0, options);
        ASSERT_NE(frame, nullptr);
        CommandBar* toolbar = frame->GetCommandBars()->FindCommandBar(MainFrame::kMainToolbarId);
        // The number of buttons is noted before they are removed, as the measure for a complete
        // reset.
        const int buttons = toolbar->GetCount();
        // Empties the toolbar behind the sheet's back, without marking the layout as changed. A
        // reset then has something to restore, and the untouched case shows that the sheet leaves
        // the bar empty and that closing writes no file.
        toolbar->RemoveAll();
        int sheets = 0;
        SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
            if (prompt.kind != ModalPrompt::Kind::Dialog || prompt.caption != u"Customize") {
                ADD_FAILURE() << "unexpected prompt " << prompt.templateId;
                return IDCANCEL;
            }
            ++sheets;
            if (!c.resetToolbar) {
                return IDCANCEL;
            }
            // Works the sheet's own controls while the dialog is open, so the reset takes the same
            // way as the user's.
            ResetSheetBar(prompt.window, u"Main Toolbar");
            return IDOK;
        });
        SendMessageW(frame->GetSafeHwnd(), WM_COMMAND, IDM_FRAME_TOOLS_CUSTOMIZE, 0);
        SetModalResponder({});
        EXPECT_EQ(sheets, 1);
        EXPECT_EQ(toolbar->GetCount(), c.resetToolbar ? buttons : 0);
        SendMessageW(frame->GetSafeHwnd(), WM_CLOSE, 0, 0);
        // The file appears with the close and just for the case in which the sheet changed
        // something; opening the sheet and cancelling it does not count as a change.
        EXPECT_EQ(
            std::filesystem::exists(std::filesystem::path(folder.Path()) / "OndrelMenuToolbar.xml"),
            c.layoutWritten);
    }
}

}  // namespace
