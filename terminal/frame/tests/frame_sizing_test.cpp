// The main frame's size around the terminal, its placement and its window modes without a
// display: the arithmetic of sizes and stored positions, the window fitted to the terminal
// through every bar change, the resize increments, "Disable Resize", full screen, always on
// top, the opacity, the tray word and the scroll-bar commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame_test_document.h"
#include "linkdesk/config/global_config.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/monitors.h"
#include "platform/framework/runtime_class.h"
#include "platform/framework/view.h"
#include "platform/window/top_level_windows.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_placement.h"
#include "platform/window/window_styles.h"
#include "platform/window/window_test_hooks.h"
#include "terminal/frame/main/frame_commands.h"
#include "terminal/frame/main/frame_geometry.h"
#include "terminal/frame/main/main_frame.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

namespace {

// The right and bottom edges are exclusive, so a rectangle from 100 to 740 is 640 wide with no
// extra pixel to add.
LONG Width(const RECT& rect) {
    return rect.right - rect.left;
}

LONG Height(const RECT& rect) {
    return rect.bottom - rect.top;
}

// --- The arithmetic ------------------------------------------------------------------------

TEST(FrameGeometryTest, StoredPositionsMeasuredFromTheFarEdges) {
    // The first two numbers are the right and bottom edges that far-side positions are measured
    // from. The flag marks a monitor left of the origin, where such positions are negated instead.
    const ScreenEdges single{1920, 1040, false};
    const ScreenEdges leftOfPrimary{3840, 1040, true};
    struct Case {
        const char* name;
        StoredPosition stored;
        ScreenEdges edges;
        POINT expected;
    };
    // For a window of 800 x 400, 30 from the right gives 1920 - 30 - 800 = 1090, and 40 from the
    // bottom gives 1040 - 40 - 400 = 600. In the negated case neither the edges nor the window's
    // size enter the result.
    const Case cases[] = {
        {"from the left and top", {30, 40, true, true}, single, {30, 40}},
        {"from the right", {30, 40, false, true}, single, {1920 - 30 - 800, 40}},
        {"from the bottom", {30, 40, true, false}, single, {30, 1040 - 40 - 400}},
        {"negated beside a monitor left of the origin",
         {30, 40, false, false},
         leftOfPrimary,
         {-30, -40}},
        {"from the left is kept beside it", {30, 40, true, true}, leftOfPrimary, {30, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const POINT at = ConvertStoredPosition(c.stored, SIZE{800, 400}, c.edges);
        EXPECT_EQ(at.x, c.expected.x);
        EXPECT_EQ(at.y, c.expected.y);
    }
}

TEST(FrameGeometryTest, TheFirstPositionOfANewWindow) {
    const ScreenEdges edges{1920, 1040, false};
    // Each possible source of a position has its own numbers: 111, 222 for the saved placement,
    // 10, 20 for the global position and 50, 60 for the session's. The result therefore shows
    // which source was chosen.
    InitialPlacementInput base;
    base.size = SIZE{800, 400};
    base.sessionNormalTopLeft = POINT{111, 222};
    base.globalPosition = StoredPosition{10, 20, true, true};
    base.sessionPosition = StoredPosition{50, 60, false, true};
    struct Case {
        const char* name;
        bool commandLine, saveSessionState, isDefault, usesPosition;
        SIZE size;
        bool hasPosition;
        POINT position;
        bool onWorkArea;
    };
    // The command line comes first: its case gives the global 10, 20 although the session has a
    // fixed position and no size is known. The session's fixed position from the right gives 1920
    // - 50 - 800 = 1070. Only the session's own saved placement is reported as lying on the work
    // area.
    const Case cases[] = {
        {"a session keeping its own state",
         false,
         true,
         false,
         false,
         {800, 400},
         true,
         {111, 222},
         true},
        {"the Default session takes the global position",
         false,
         true,
         true,
         false,
         {800, 400},
         true,
         {10, 20},
         false},
        {"no saved size: where new windows go",
         false,
         false,
         false,
         false,
         {0, 0},
         false,
         {},
         false},
        {"a command-line position over a saved size",
         true,
         true,
         false,
         true,
         {0, 0},
         true,
         {10, 20},
         false},
        {"a session's fixed position from the right",
         false,
         true,
         false,
         true,
         {800, 400},
         true,
         {1920 - 50 - 800, 60},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a fresh copy of the base, so nothing set for one case carries
        // over to the next.
        InitialPlacementInput input = base;
        input.commandLinePosition = c.commandLine;
        input.saveSessionWindowState = c.saveSessionState;
        input.defaultSession = c.isDefault;
        input.sessionUsesPosition = c.usesPosition;
        input.size = c.size;
        const InitialPlacement placed = ChooseInitialPlacement(input, edges);
        EXPECT_EQ(placed.hasPosition, c.hasPosition);
        // Without a position the coordinates mean nothing, so they are compared only when one is
        // expected.
        if (c.hasPosition) {
            EXPECT_EQ(placed.position.x, c.position.x);
            EXPECT_EQ(placed.position.y, c.position.y);
        }
        EXPECT_EQ(placed.onWorkArea, c.onWorkArea);
    }
}

TEST(FrameGeometryTest, TheTerminalIsClampedToTheVirtualScreen) {
    // Only the terminal is limited, not the whole frame. The width of 5000 is cut to 1920 and the
    // 10 around it is added afterwards, giving 1930, more than the screen. The height of 300 fits
    // and becomes 360.
    const SIZE size = FrameSizeForTerminal(SIZE{10, 60}, SIZE{5000, 300}, SIZE{1920, 1080});
    EXPECT_EQ(size.cx, 1930);
    EXPECT_EQ(size.cy, 360);
}

TEST(FrameGeometryTest, ASavedRectangleComesBackWholeOnTheWorkArea) {
    // The work area starts at 24, below a strip at the top, so a result that used 0 for the top
    // edge would be caught.
    const RECT work{0, 24, 1024, 768};
    // A rectangle is moved before it is cut. The one off the right is 400 x 200 and fits, so it
    // slides to 1024 - 400 = 624 and 768 - 200 = 568 at full size. The one 850 high exceeds the
    // 744 available, so it gets the whole height and keeps its horizontal place.
    const struct {
        const char* name;
        RECT saved;
        RECT fitted;
    } cases[] = {
        {"inside stays", {100, 100, 740, 580}, {100, 100, 740, 580}},
        {"saved around a maximised window", {-4, 0, 1028, 790}, {0, 24, 1024, 768}},
        {"taller than the work area", {200, 50, 840, 900}, {200, 24, 840, 768}},
        {"off the right and bottom", {900, 700, 1300, 900}, {624, 568, 1024, 768}},
        {"off the left and top", {-300, -100, 100, 200}, {0, 24, 400, 324}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const RECT fitted = FitIntoWorkArea(test.saved, work);
        EXPECT_EQ(fitted.left, test.fitted.left);
        EXPECT_EQ(fitted.top, test.fitted.top);
        EXPECT_EQ(fitted.right, test.fitted.right);
        EXPECT_EQ(fitted.bottom, test.fitted.bottom);
    }
}

// --- The frame -----------------------------------------------------------------------------

class FrameSizingTest : public ::testing::Test {
protected:
    // The global configuration is shared by the whole process, so it is reset both before and
    // after each test.
    void SetUp() override {
        ASSERT_TRUE(RegisterFrameClass());
        ResetGlobalConfig();
    }
    void TearDown() override {
        if (frame_ != nullptr && IsWindow(frame_->GetSafeHwnd()) != FALSE) {
            DestroyWindow(frame_->GetSafeHwnd());
        }
        PumpUntilIdle();
        ResetGlobalConfig();
        // The monitor layout is also process-wide. Clearing it keeps the screen of one test from
        // deciding positions in the next.
        SetMonitorLayout({});
    }

    // Adds a session for each title before the frame is made, in the given order, so the index
    // passed to ConfigOf follows the list.
    MainFrame& Open(const std::vector<std::u16string>& titles = {u"alpha"}) {
        for (const std::u16string& title : titles) {
            document_.AddSession(title);
        }
        frame_ = MakeFrame(document_);
        EXPECT_NE(frame_, nullptr);
        // The window is shown directly, not through ActivateFrame. Tests that depend on the
        // frame's own first activation call that themselves.
        ShowWindow(frame_->GetSafeHwnd(), SW_SHOWNORMAL);
        PumpUntilIdle();
        return *frame_;
    }

    HWND Window() const { return frame_->GetSafeHwnd(); }
    GlobalConfig& Global() { return *GetGlobalConfig().Get(); }

    // A client rectangle starts at 0, 0, so its width and height are the space the terminal has,
    // with the margin included.
    RECT ViewClient() const {
        RECT client{};
        GetClientRect(frame_->GetActiveView()->GetSafeHwnd(), &client);
        return client;
    }

    // The frame fits a terminal of rows x columns cells of 8 x 16 pixels with a margin of 2.
    void FitTerminal(int rows, int columns) {
        // The two calls take their arguments in opposite order: rows then columns here, width then
        // height below. For 24 rows and 80 columns the terminal is 642 x 384 pixels; the margin of
        // 2 is added to the width only.
        frame_->GetStatusBar().SetStatusWindowSize(rows, columns);
        frame_->GetSizing().ResizeToTerminal(columns * 8 + 2, rows * 16, false);
        PumpUntilIdle();
    }

    // Runs the frame's update handling for a command, as a menu does before it shows the item, and
    // returns whether the item is enabled. The check mark is reported only if the caller passes a
    // pointer.
    bool Updated(UINT command, bool* checked = nullptr) {
        CmdUI ui(command);
        ui.DoUpdate(*frame_, false);
        if (checked != nullptr) {
            *checked = ui.check == 1;
        }
        return ui.enabled;
    }

    // A frame of 24 x 80 cells placed at (100, 120) on a monitor of 1280 x 1024, then put in
    // full screen.
    MainFrame& OpenInFullScreen() {
        // The layout is set before the frame opens. The work area starts at 30, so a full-screen
        // window at the top edge 0 can be told from one that merely fills the work area.
        SetMonitorLayout({{RECT{0, 0, 1280, 1024}, RECT{0, 30, 1280, 1024}}});
        MainFrame& frame = Open();
        FitTerminal(24, 80);
        // The position lies away from the monitor's corner, so returning from full screen to
        // exactly this place cannot be a coincidence.
        MoveWindow(Window(), 100, 120, 700, 500, TRUE);
        PumpUntilIdle();
        Command(IDM_FRAME_VIEW_FULL_SCREEN);
        return frame;
    }

    // The window manager's full-screen state, and the window over the whole monitor.
    void ExpectFullScreenOverTheMonitor(MainFrame& frame) {
        // The state is checked in three places, since they could disagree: the window manager's
        // attributes, the frame's own mode and the actual rectangle. The sizes are those of the
        // monitor set in OpenInFullScreen, so this helper is only of use after it.
        TopLevelAttributes attributes{};
        ASSERT_TRUE(GetTopLevelAttributes(Window(), &attributes));
        EXPECT_TRUE(attributes.fullScreen);
        EXPECT_TRUE(frame.GetModes().IsFullScreen());
        RECT window{};
        GetWindowRect(Window(), &window);
        EXPECT_EQ(window.left, 0);
        // A top of 0, not the 30 where the work area begins: full screen covers the strip above it
        // too.
        EXPECT_EQ(window.top, 0);
        EXPECT_EQ(Width(window), 1280);
        EXPECT_EQ(Height(window), 1024);
    }

    // The command is handled before SendMessageW returns; pumping afterwards lets the layout and
    // focus messages it posted take effect before the test measures anything.
    void Command(UINT command) {
        SendMessageW(Window(), WM_COMMAND, command, 0);
        PumpUntilIdle();
    }

    // The document belongs to the fixture and the window is destroyed in TearDown, so the frame's
    // window never outlives the document it points to.
    FrameTestDocument document_;
    MainFrame* frame_ = nullptr;
};

TEST_F(FrameSizingTest, TheWindowFitsTheTerminalThroughEveryBarChange) {
    MainFrame& frame = Open();
    FitTerminal(24, 80);
    EXPECT_EQ(Width(ViewClient()), 80 * 8 + 2);
    EXPECT_EQ(Height(ViewClient()), 24 * 16);

    // The status bar and the toolbar go: the window shrinks, the terminal keeps its size.
    RECT before{};
    GetWindowRect(Window(), &before);
    // Changing the flags alone resizes nothing. RecalcLayout notices that the bars are gone and
    // fits the window around the terminal again.
    frame.GetCommandBars()->GetStatusBar().visible = false;
    frame.GetCommandBars()->FindCommandBar(MainFrame::kMainToolbarId)->visible = false;
    frame.RecalcLayout();
    PumpUntilIdle();
    RECT after{};
    GetWindowRect(Window(), &after);
    EXPECT_LT(Height(after), Height(before));
    // The view must have exactly its former size. A layout that kept the window's height and gave
    // the freed space to the view would fail here.
    EXPECT_EQ(Width(ViewClient()), 80 * 8 + 2);
    EXPECT_EQ(Height(ViewClient()), 24 * 16);

    // A user's resizing goes in whole cells over what the bars and the margin take.
    TopLevelAttributes attributes{};
    ASSERT_TRUE(GetTopLevelAttributes(Window(), &attributes));
    // One step is one cell, 8 x 16. The base is all the rest: 80 * 8 = 640 pixels of cells plus
    // the base make up the client width, so the terminal's margin of 2 is counted in the base.
    EXPECT_EQ(attributes.resizeStep.cx, 8);
    EXPECT_EQ(attributes.resizeStep.cy, 16);
    RECT client{};
    GetClientRect(Window(), &client);
    EXPECT_EQ(attributes.resizeBase.cx + 80 * 8, Width(client));
    EXPECT_EQ(attributes.resizeBase.cy + 24 * 16, Height(client));

    // Minimized, nothing is computed or moved.
    ShowWindow(Window(), SW_MINIMIZE);
    // A minimized window has no useful client area to calculate from, so the size comes back as 0,
    // 0, and callers have to treat that as no answer.
    const SIZE none = frame.GetSizing().CalcFrameSizeForTerminal(640, 384);
    EXPECT_EQ(none.cx, 0);
    EXPECT_EQ(none.cy, 0);
}

TEST_F(FrameSizingTest, TheButtonBarCountsInTheSizeAroundTheTerminal) {
    MainFrame& frame = Open();
    FitTerminal(24, 80);
    // The command toggles the bar, so the test has to know that it starts hidden.
    ASSERT_FALSE(frame.IsButtonBarVisible());
    RECT before{};
    GetWindowRect(Window(), &before);

    Command(IDM_FRAME_VIEW_BUTTON_BAR);
    ASSERT_TRUE(frame.IsButtonBarVisible());
    RECT shown{};
    GetWindowRect(Window(), &shown);
    RECT bar{};
    GetWindowRect(frame.GetButtonBar().GetSafeHwnd(), &bar);
    EXPECT_GT(Height(bar), 0);
    // The window grows by exactly the bar's height, so the bar takes nothing away from the
    // terminal's rows.
    EXPECT_EQ(Height(shown), Height(before) + Height(bar));
    EXPECT_EQ(Width(ViewClient()), 80 * 8 + 2);
    EXPECT_EQ(Height(ViewClient()), 24 * 16);

    Command(IDM_FRAME_VIEW_BUTTON_BAR);
    EXPECT_FALSE(frame.IsButtonBarVisible());
    RECT hidden{};
    GetWindowRect(Window(), &hidden);
    // Showing and hiding the bar must leave no remainder, or the window would grow a little with
    // every round.
    EXPECT_EQ(Height(hidden), Height(before));
    EXPECT_EQ(Height(ViewClient()), 24 * 16);
}

TEST_F(FrameSizingTest, DisableResizeFixesTheSizeAndRemovesMaximizeAndFullScreen) {
    // The option is set before the frame exists, so this also checks that it is applied while the
    // window is being made, without a separate call.
    Global().Set(opt::global::DisableResize, true);
    MainFrame& frame = Open();
    FitTerminal(24, 80);
    const auto style = static_cast<DWORD>(GetWindowLongW(Window(), GWL_STYLE));
    EXPECT_EQ(style & WS_MAXIMIZEBOX, 0U);
    MINMAXINFO limits{};
    // The maximum is filled with a size far too large, so the equal values below show that the
    // handler really wrote its own limits.
    limits.ptMaxTrackSize = POINT{5000, 5000};
    SendMessageW(Window(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    RECT window{};
    GetWindowRect(Window(), &window);
    // With the minimum and the maximum both equal to the present size, dragging the border has no
    // room to change it.
    EXPECT_EQ(limits.ptMinTrackSize.x, Width(window));
    EXPECT_EQ(limits.ptMaxTrackSize.x, Width(window));
    EXPECT_EQ(limits.ptMinTrackSize.y, Height(window));
    EXPECT_EQ(limits.ptMaxTrackSize.y, Height(window));
    EXPECT_FALSE(Updated(IDM_FRAME_VIEW_FULL_SCREEN));

    // The session's own "off" overrides the global option.
    document_.ConfigOf(0).Set(opt::DisableResize, YTriStateOff);
    // The changed option reaches the window style only through this call. Afterwards the maximize
    // box and the full-screen command must both be back.
    frame.GetModes().ApplyDisableResize();
    EXPECT_NE(static_cast<DWORD>(GetWindowLongW(Window(), GWL_STYLE)) & WS_MAXIMIZEBOX, 0U);
    EXPECT_TRUE(Updated(IDM_FRAME_VIEW_FULL_SCREEN));
}

TEST_F(FrameSizingTest, FullScreenCoversTheMonitorAndComesBack) {
    MainFrame& frame = OpenInFullScreen();
    ExpectFullScreenOverTheMonitor(frame);
    // The mode is written to the session's configuration as it changes, so the session can be
    // opened in the same mode later.
    EXPECT_TRUE(document_.ConfigOf(0).Get(opt::IsFullScreen));
    CommandBars& bars = *frame.GetCommandBars();
    EXPECT_FALSE(bars.GetMenuBar()->visible);
    EXPECT_FALSE(bars.GetStatusBar().visible);
    bool checked = false;
    Updated(IDM_FRAME_VIEW_FULL_SCREEN, &checked);
    EXPECT_TRUE(checked);
    // The bars are hidden by full screen itself. Their toggles are disabled meanwhile, so a user
    // cannot change the visibility that is to be restored on leaving.
    const UINT barToggles[] = {IDM_FRAME_VIEW_MENU_BAR, IDM_FRAME_VIEW_TOOLBAR,
                               IDM_FRAME_VIEW_STATUS_BAR};
    for (UINT toggle : barToggles) {
        EXPECT_FALSE(Updated(toggle)) << toggle;
    }

    // The same command leaves the mode, and every check made above is now expected the other way
    // round.
    Command(IDM_FRAME_VIEW_FULL_SCREEN);
    TopLevelAttributes attributes{};
    ASSERT_TRUE(GetTopLevelAttributes(Window(), &attributes));
    EXPECT_FALSE(attributes.fullScreen);
    EXPECT_FALSE(document_.ConfigOf(0).Get(opt::IsFullScreen));
    EXPECT_TRUE(bars.GetMenuBar()->visible);
    EXPECT_TRUE(bars.GetStatusBar().visible);
    for (UINT toggle : barToggles) {
        EXPECT_TRUE(Updated(toggle)) << toggle;
    }
    RECT window{};
    GetWindowRect(Window(), &window);
    // The place from before full screen, set by OpenInFullScreen, not the monitor's corner.
    EXPECT_EQ(window.left, 100);
    EXPECT_EQ(window.top, 120);
}

TEST_F(FrameSizingTest, AWindowMaximizedBeforeFullScreenIsMaximizedAfter) {
    MainFrame& frame = Open();
    ShowWindow(Window(), SW_SHOWMAXIMIZED);
    // The first toggle enters full screen and the second leaves it. The maximized state has to be
    // remembered in between, or the window would come back at its normal size.
    frame.GetModes().ToggleFullScreen();
    frame.GetModes().ToggleFullScreen();
    EXPECT_NE(IsZoomed(Window()), FALSE);
    EXPECT_FALSE(frame.GetModes().IsFullScreen());
}

TEST_F(FrameSizingTest, AlwaysOnTopFollowsTheCommandAndIsKeptInTheSession) {
    Open();
    Command(IDM_FRAME_VIEW_ALWAYS_ON_TOP);
    // The window's style and the session's option are checked together, because the command has to
    // change both: one for now, the other for the next opening.
    EXPECT_NE(GetWindowLongW(Window(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_TRUE(document_.ConfigOf(0).Get(opt::AlwaysOnTop));
    bool checked = false;
    Updated(IDM_FRAME_VIEW_ALWAYS_ON_TOP, &checked);
    EXPECT_TRUE(checked);
    Command(IDM_FRAME_VIEW_ALWAYS_ON_TOP);
    EXPECT_EQ(GetWindowLongW(Window(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_FALSE(document_.ConfigOf(0).Get(opt::AlwaysOnTop));
}

TEST_F(FrameSizingTest, OpacityByTheAlphaOptionsAndTheFocus) {
    MainFrame& frame = Open();
    struct Case {
        const char* name;
        bool on;
        int active, inactive;
        bool focused;
        int expected;  // -1: not layered
    };
    // With both values at 255 the window stays unlayered even though the option is on. With 200
    // and 100 the focus alone decides which one applies.
    const Case cases[] = {
        {"off", false, 200, 100, true, -1},
        {"always opaque", true, 255, 255, true, -1},
        {"focused", true, 200, 100, true, 200},
        {"not focused", true, 200, 100, false, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Global().Set(opt::global::AlphaTransparency, c.on);
        Global().Set(opt::global::ActiveWindowAlphaTransparency, c.active);
        Global().Set(opt::global::InactiveWindowAlphaTransparency, c.inactive);
        // Focus in the view counts as focus in the frame. Passing null takes it from every window
        // of this thread, which makes the frame inactive for this purpose.
        SetFocus(c.focused ? frame.GetActiveView()->GetSafeHwnd() : nullptr);
        frame.GetModes().ApplyTransparency();
        TopLevelAttributes attributes{};
        ASSERT_TRUE(GetTopLevelAttributes(Window(), &attributes));
        // A window that is not layered reports full opacity, so the -1 in the table is compared as
        // 255 here and the missing style is checked separately.
        EXPECT_EQ(attributes.opacity, c.expected < 0 ? 255 : c.expected);
        EXPECT_EQ((attributes.exStyle & WS_EX_LAYERED) != 0, c.expected >= 0);
    }
}

TEST_F(FrameSizingTest, TheTrayWordFollowsTheFirstSession) {
    // Two sessions with opposite settings are needed: alpha follows the global option, which is
    // on, while beta says off. The mode comes out as on, so beta has no say.
    MainFrame& frame = Open({u"alpha", u"beta"});
    Global().Set(opt::global::MinimizeToTray, true);
    document_.ConfigOf(0).Set(opt::MinimizeToTray, YTriStateUseGlobal);
    document_.ConfigOf(1).Set(opt::MinimizeToTray, YTriStateOff);
    frame.GetModes().UpdateTrayMode();
    // The mode is kept in the window's own extra memory at index 0, so it can be read from the
    // window handle without the frame object.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(Window(), 0)), MainFrame::kTrayModeOn);
    document_.ConfigOf(0).Set(opt::MinimizeToTray, YTriStateOff);
    frame.GetModes().UpdateTrayMode();
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(Window(), 0)), MainFrame::kTrayModeOff);
    // No tray launcher: a minimize in tray mode leaves the window minimized, not hidden.
    document_.ConfigOf(0).Set(opt::MinimizeToTray, YTriStateOn);
    ShowWindow(Window(), SW_MINIMIZE);
    PumpUntilIdle();
    EXPECT_NE(IsWindowVisible(Window()), FALSE);
    EXPECT_NE(IsIconic(Window()), FALSE);
}

TEST_F(FrameSizingTest, TheScrollBarCommandsToggleBySessionAndGlobalRule) {
    Open();
    struct Case {
        YTriState session;
        bool global;
        YTriState sessionAfter;
        bool globalAfter;
    };
    // A session with its own value has that value flipped, and the global one stays. A session
    // that uses the global value keeps doing so, and the global option is flipped instead, which
    // affects every session that follows it.
    const Case cases[] = {
        {YTriStateOff, false, YTriStateOn, false},
        {YTriStateOn, false, YTriStateOff, false},
        {YTriStateUseGlobal, false, YTriStateUseGlobal, true},
        {YTriStateUseGlobal, true, YTriStateUseGlobal, false},
    };
    TerminalConfig& terminal = document_.ConfigOf(0).GetTerminalConfig();
    for (const Case& c : cases) {
        // Numbers the cases in a failure message by both starting values, as the table gives them
        // no names.
        SCOPED_TRACE(static_cast<int>(c.session) * 2 + (c.global ? 1 : 0));
        // Both values are written again in each round, because the command of the round before may
        // have changed either of them.
        terminal.Set(opt::VerticalScrollbar, c.session);
        Global().Set(opt::global::VerticalScrollbar, c.global);
        Command(IDM_FRAME_VIEW_VERT_SCROLL_BAR);
        EXPECT_EQ(terminal.Get(opt::VerticalScrollbar), c.sessionAfter);
        EXPECT_EQ(Global().Get(opt::global::VerticalScrollbar), c.globalAfter);
        bool checked = false;
        Updated(IDM_FRAME_VIEW_VERT_SCROLL_BAR, &checked);
        // The check mark has to follow the value in effect after the toggle, wherever that value
        // comes from.
        EXPECT_EQ(checked, terminal.GetResolved(opt::VerticalScrollbar));
    }
}

TEST_F(FrameSizingTest, MovesAreSavedAndASavedPlacementComesBack) {
    Global().Set(opt::global::SaveSessionWindowState, 1);
    MainFrame& frame = Open();
    frame.ActivateFrame(SW_SHOWNORMAL);
    // The window is 640 wide from 150, so the right edge in the saved placement is 150 + 640 =
    // 790.
    MoveWindow(Window(), 150, 160, 640, 480, TRUE);
    PumpUntilIdle();
    EXPECT_EQ(Global().Get(opt::global::XPosition), 150);
    EXPECT_EQ(Global().Get(opt::global::YPosition), 160);
    const WINDOWPLACEMENT saved = document_.ConfigOf(0).Get(opt::WindowPlacement);
    EXPECT_EQ(saved.rcNormalPosition.left, 150);
    EXPECT_EQ(saved.rcNormalPosition.right, 790);
    EXPECT_EQ(Global().Get(opt::global::WindowPlacement).rcNormalPosition.top, 160);

    // The session's saved placement, at its fixed position, in full screen as it was saved.
    MoveWindow(Window(), 10, 10, 300, 200, TRUE);
    SessionConfig& session = document_.ConfigOf(0);
    session.Set(opt::WindowPlacement, saved);
    // These differ from the 150, 160 inside the placement. The expected result mixes both sources:
    // the position from here and the width of 640 from the placement.
    session.Set(opt::XPosition, 40);
    session.Set(opt::YPosition, 50);
    session.Set(opt::IsFullScreen, true);
    frame.GetSizing().SetWindowPlacementFromConfig(true);
    EXPECT_TRUE(frame.GetModes().IsFullScreen());
    // The restored rectangle is hidden behind full screen, so the mode has to be left before the
    // normal position can be measured.
    frame.GetModes().ToggleFullScreen();
    RECT window{};
    GetWindowRect(Window(), &window);
    EXPECT_EQ(window.left, 40);
    EXPECT_EQ(window.top, 50);
    EXPECT_EQ(Width(window), 640);

    // A session from the command line keeps the command line's position.
    MainFrame::StartOptions options;
    // The window is told that a position was given, and the session is marked as coming from the
    // command line. Together they make the restore leave the window at 10 and ignore the session's
    // fixed 40.
    options.positionGiven = true;
    frame.SetStartOptions(options);
    session.SetCommandLine(true);
    session.Set(opt::IsFullScreen, false);
    MoveWindow(Window(), 10, 10, 300, 200, TRUE);
    frame.GetSizing().SetWindowPlacementFromConfig(true);
    GetWindowRect(Window(), &window);
    EXPECT_EQ(window.left, 10);
}

// A placement saved while the window was maximised on this screen (or on a larger one)
// reopens the window whole on the work area, its status bar above the screen's bottom.
TEST_F(FrameSizingTest, ASavedPlacementTallerThanTheScreenIsFittedToTheWorkArea) {
    SetMonitorLayout({MonitorLayout{RECT{0, 0, 1024, 768}, RECT{0, 24, 1024, 768}}});
    Global().Set(opt::global::SaveSessionWindowState, 1);
    MainFrame& frame = Open();
    frame.ActivateFrame(SW_SHOWNORMAL);
    WINDOWPLACEMENT saved{};
    saved.length = sizeof(saved);
    saved.showCmd = SW_SHOWNORMAL;
    // This is 1032 x 808 and the work area is 1024 x 744, so both directions are too large and
    // moving alone could not make it fit.
    saved.rcNormalPosition = RECT{-4, 4, 1028, 812};
    document_.ConfigOf(0).Set(opt::WindowPlacement, saved);
    frame.GetSizing().SetWindowPlacementFromConfig(false);
    RECT window{};
    GetWindowRect(Window(), &window);
    // Only the limits are checked, not an exact rectangle: each edge has to lie within the work
    // area.
    EXPECT_GE(window.left, 0);
    EXPECT_GE(window.top, 24);
    EXPECT_LE(window.right, 1024);
    EXPECT_LE(window.bottom, 768);
}

// The first showing sends the active session's cursor home, once; a window opened with a
// session moved from another window keeps it where it was.
TEST_F(FrameSizingTest, TheFirstActivationHomesTheCursorUnlessTheWindowKeepsIt) {
    const struct {
        const char* what;
        bool keep;
        long homes;
    } cases[] = {
        {"a window opened for its own session", false, 1},
        {"a window opened with a moved session", true, 0},
    };
    // Other calls recorded by the document are ignored, so the test does not depend on what else
    // happens during opening.
    const auto homesIn = [](const std::vector<std::string>& calls) {
        return std::count(calls.begin(), calls.end(), "home cursor");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own document, so the calls of one do not count for the other. Its
        // window is destroyed before the end of the round, while the document still exists.
        FrameTestDocument document;
        document.AddSession(u"alpha");
        auto* frame = new MainFrame();
        frame->SetTermDoc(&document);
        // The choice is made before LoadFrame, so it is known before the window exists and well
        // before its first activation.
        frame->SetKeepTabs(c.keep);
        CreateContext context;
        context.newViewClass = RuntimeClass::Of<FrameTestView>();
        context.currentDoc = &document;
        ASSERT_TRUE(
            frame->LoadFrame(MainFrame::kResourceId, MainFrame::kFrameStyle, nullptr, &context));
        const HWND window = frame->GetSafeHwnd();
        PumpUntilIdle();
        EXPECT_EQ(homesIn(document.TakeCalls()), 0);  // not before the window shows
        frame->ActivateFrame(SW_SHOWNORMAL);
        PumpUntilIdle();
        // The second activation is part of the test: the count taken below covers both, so an
        // action repeated on every activation would give 2 instead of 1.
        frame->ActivateFrame(SW_SHOWNORMAL);
        PumpUntilIdle();
        EXPECT_EQ(homesIn(document.TakeCalls()), c.homes);
        DestroyWindow(window);
        PumpUntilIdle();
    }
}

TEST_F(FrameSizingTest, APlacementAskedForBeforeTheWindowShowsIsTakenWhenItDoes) {
    Global().Set(opt::global::SaveSessionWindowState, 1);
    // The frame is made step by step here because Open would show the window at once, and the test
    // needs the time between making and showing.
    document_.AddSession(u"alpha");
    WINDOWPLACEMENT saved{};
    saved.length = sizeof(saved);
    saved.showCmd = SW_SHOWNORMAL;
    saved.rcNormalPosition = RECT{200, 210, 840, 690};
    // The first placement must be stored before LoadFrame, which creates the window at it.
    document_.ConfigOf(0).Set(opt::WindowPlacement, saved);
    auto* frame = new MainFrame();
    frame->SetTermDoc(&document_);
    CreateContext context;
    context.newViewClass = RuntimeClass::Of<FrameTestView>();
    context.currentDoc = &document_;
    ASSERT_TRUE(
        frame->LoadFrame(MainFrame::kResourceId, MainFrame::kFrameStyle, nullptr, &context));
    // Stored in the fixture so that Window() works and TearDown destroys the window.
    frame_ = frame;
    // The window was made at the placement saved then; the session opens (with the placement
    // it saved since) before the window shows, and its placement waits for the activation.
    RECT window{};
    GetWindowRect(Window(), &window);
    EXPECT_EQ(window.left, 200);
    saved.rcNormalPosition = RECT{300, 310, 940, 790};
    document_.ConfigOf(0).Set(opt::WindowPlacement, saved);
    frame->GetSizing().SetWindowPlacementFromConfig(false);
    GetWindowRect(Window(), &window);
    // The request made before the window shows must not move it: the left edge is still 200,
    // although the stored placement already says 300.
    EXPECT_EQ(window.left, 200);
    frame->ActivateFrame(SW_SHOWNORMAL);
    PumpUntilIdle();
    GetWindowRect(Window(), &window);
    EXPECT_EQ(window.left, 300);
    EXPECT_EQ(window.top, 310);
    // The size comes from the second placement too: 940 - 300 = 640 wide and 790 - 310 = 480 high.
    EXPECT_EQ(Width(window), 640);
    EXPECT_EQ(Height(window), 480);
}

}  // namespace

TEST_F(FrameSizingTest, TheSystemMenusRestoreKeepsFullScreen) {
    MainFrame& frame = OpenInFullScreen();

    // Restored from the system menu, and restored after a minimize: the window covers its
    // monitor again, full screen, and a minimized one gets the focus back in its view.
    for (const bool minimized : {false, true}) {
        SCOPED_TRACE(minimized ? "minimized" : "shown");
        if (minimized) {
            // The second round relies on the first having left the window in full screen. Here the
            // focus is also taken away, so finding it in the view later shows that the restore put
            // it there.
            ShowWindow(Window(), SW_MINIMIZE);
            SetFocus(nullptr);
            PumpUntilIdle();
        }
        // In the first round the window is not minimized. A plain restore would bring back the
        // normal rectangle, so this checks that full screen takes precedence.
        SendMessageW(Window(), WM_SYSCOMMAND, SC_RESTORE, 0);
        PumpUntilIdle();
        ExpectFullScreenOverTheMonitor(frame);
        // The bars hidden by full screen must stay hidden as well; covering the monitor with the
        // menu bar showing would be only half the mode.
        EXPECT_FALSE(frame.GetCommandBars()->GetMenuBar()->visible);
        if (minimized) {
            EXPECT_EQ(GetFocus(), frame.GetActiveView()->GetSafeHwnd());
        }
    }
}
