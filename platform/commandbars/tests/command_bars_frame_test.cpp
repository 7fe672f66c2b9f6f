// A frame hosting its bars: the command bars (a menu bar, two toolbars, the status bar) and
// control bars (a rebar holding a dialog bar and a hidden toolbar at the top, a dialog bar
// at the bottom) laid out around the view, again after a resize and when a bar is hidden;
// the frame's idle update reaching both kinds of bars; keys for the menus passing the
// frame; and the status bar's lock-key indicators.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bars_test_support.h"
#include "platform/controls/common_controls.h"
#include "platform/controls/dialog_bar.h"
#include "platform/controls/rebar.h"
#include "platform/controls/toolbar_bar.h"
#include "platform/drawing/drawing_backends.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/view.h"
#include "platform/framework/win_thread.h"
#include "platform/window/virtual_keys.h"

namespace platform {
namespace {

// Runs Alt+digit itself, as a terminal view switching tabs does: the bars never see the
// digit go down.
class HostView : public View {
public:
    bool PreTranslateMessage(MSG* message) override {
        const bool digit = message->wParam >= '0' && message->wParam <= '9';
        if (message->message == WM_SYSKEYDOWN && digit) {
            PostMessageW(GetParentFrame()->GetSafeHwnd(), WM_COMMAND, 32900 + message->wParam - '0',
                         0);
            return true;
        }
        return View::PreTranslateMessage(message);
    }
};

// A frame with the test commands: those of 32800-32999 run and are noted; ID_CHAT_CLEAR has
// no handler at all.
class HostFrame : public FrameWnd {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    void OnCommandSeen(UINT id) { commands.push_back(id); }
    void OnUpdateSend(CmdUI* ui) { ui->Enable(sendEnabled); }
    void OnUpdateSelectAll(CmdUI* ui) { ui->Enable(selectAllEnabled); }
    void OnUpdateEmulation(CmdUI* ui) { ui->SetText(emulation); }
    std::vector<UINT> commands;
    bool sendEnabled = true;
    bool selectAllEnabled = true;
    std::u16string emulation = u"VT100";
};

const MessageMap* HostFrame::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapCommandRange<&HostFrame::OnCommandSeen>(32800, 32959),
        MapCommand<&HostFrame::OnCommandSeen>(ID_CHAT_SEND),
        MapUpdateCommand<&HostFrame::OnUpdateSend>(ID_CHAT_SEND),
        MapUpdateCommand<&HostFrame::OnUpdateSelectAll>(ID_SELECT_ALL),
        MapUpdateCommand<&HostFrame::OnUpdateEmulation>(ID_PANE_EMULATION),
    };
    static const MessageMap map = MessageMap::Of<FrameWnd>(entries);
    return &map;
}

RECT RectIn(HWND window, HWND frame) {
    RECT rect{};
    GetWindowRect(window, &rect);
    POINT corner{rect.left, rect.top};
    ScreenToClient(frame, &corner);
    return RECT{corner.x, corner.y, corner.x + (rect.right - rect.left),
                corner.y + (rect.bottom - rect.top)};
}

class FrameBarsTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitCommonControls();
        static const bool registered = [] {
            RegisterResources(nullptr, &kBarsTestResources);
            return true;
        }();
        (void)registered;
        frame_ = new HostFrame;
        CreateContext context{RuntimeClass::Of<HostView>(), nullptr, nullptr};
        ASSERT_TRUE(frame_->LoadFrame(0, WS_OVERLAPPED | WS_VISIBLE, nullptr, &context));
        hwnd_ = frame_->GetSafeHwnd();

        bars_ = std::make_unique<CommandBars>(hwnd_);
        bars_->SetMenu(u"Menu Bar", IDR_BARS);
        const UINT mainButtons[] = {ID_CONNECT, ID_QUICK_CONNECT, 0, ID_EDIT_COPY};
        bars_->LoadToolbar(bars_->AddToolbar(u"Main Toolbar", 133), mainButtons, 4);
        const UINT otherButtons[] = {ID_EDIT_PASTE, ID_SELECT_ALL};
        bars_->LoadToolbar(bars_->AddToolbar(u"Edit Toolbar", 134), otherButtons, 2);
        const UINT panes[] = {0, ID_PANE_EMULATION, ID_INDICATOR_CAPS, ID_INDICATOR_NUM};
        bars_->GetStatusBar().SetIndicators(panes, 4);

        ASSERT_TRUE(tabBar_.Create(frame_, IDD_TAB_BAR, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE801));
        ASSERT_TRUE(hiddenToolbar_.CreateEx(frame_, TBSTYLE_FLAT, WS_CHILD | CBRS_TOP, 0xE802));
        ASSERT_TRUE(rebar_.Create(frame_));
        rebar_.AddBar(&tabBar_);
        rebar_.AddBar(&hiddenToolbar_);
        ASSERT_TRUE(chatBar_.Create(frame_, IDD_CHAT_BAR, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                                    AFX_IDW_DIALOGBAR));
        frame_->SetFrameBars(bars_.get());
        MoveWindow(hwnd_, 0, 0, 640, 480, TRUE);
        PumpUntilIdle();
    }
    void TearDown() override {
        frame_->SetFrameBars(nullptr);
        frame_->DestroyWindow();  // the frame deletes itself
        bars_.reset();
        PumpUntilIdle();
    }
    RECT View() const { return RectIn(frame_->GetDlgItem(AFX_IDW_PANE_FIRST), hwnd_); }
    // Dispatches what is queued as a user-interface thread does, pre-translation first.
    void Pump() {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
            if (!AfxPreTranslateMessage(&message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
    }
    void Key(int key, bool down) {
        InjectKeyInput(GetCurrentThreadId(), key, down);
        Pump();
    }
    void Press(int key) {
        Key(key, true);
        Key(key, false);
    }

    HostFrame* frame_ = nullptr;
    HWND hwnd_ = nullptr;
    std::unique_ptr<CommandBars> bars_;
    DialogBar tabBar_;
    ToolBar hiddenToolbar_;
    ReBar rebar_;
    DialogBar chatBar_;
};

TEST_F(FrameBarsTest, BarsAndViewShareTheClientAreaAndFollowItsSize) {
    for (const SIZE size : {SIZE{640, 480}, SIZE{500, 300}}) {
        SCOPED_TRACE(std::to_string(size.cx) + "x" + std::to_string(size.cy));
        MoveWindow(hwnd_, 0, 0, size.cx, size.cy, TRUE);
        const RECT menu = bars_->GetMenuBar()->rect;
        const RECT main = bars_->FindCommandBar(133)->rect;
        const RECT edit = bars_->FindCommandBar(134)->rect;
        const RECT status = bars_->GetStatusBar().rect;
        const RECT rebar = RectIn(rebar_.GetSafeHwnd(), hwnd_);
        const RECT chat = RectIn(chatBar_.GetSafeHwnd(), hwnd_);
        const RECT view = View();
        // Top to bottom: the menu bar, the toolbars, the rebar, the view, the chat bar and
        // the status bar, each as wide as the frame.
        EXPECT_EQ(menu.top, 0);
        EXPECT_EQ(main.top, menu.bottom);
        EXPECT_EQ(edit.top, main.bottom);
        EXPECT_EQ(rebar.top, edit.bottom);
        EXPECT_EQ(view.top, rebar.bottom);
        EXPECT_EQ(chat.top, view.bottom);
        EXPECT_EQ(status.top, chat.bottom);
        EXPECT_EQ(status.bottom, size.cy);
        for (const RECT& across : {menu, main, edit, rebar, view, chat, status}) {
            EXPECT_EQ(across.left, 0);
            EXPECT_EQ(across.right, size.cx);
        }
        // The rebar is as high as its one visible band, the tab bar, which fills it.
        const RECT tabs = RectIn(tabBar_.GetSafeHwnd(), hwnd_);
        EXPECT_EQ(tabs.top, rebar.top);
        EXPECT_EQ(tabs.bottom, rebar.bottom);
        EXPECT_EQ(tabs.right, size.cx);
        EXPECT_GT(rebar.bottom - rebar.top, 0);
        EXPECT_GT(chat.bottom - chat.top, 0);
    }
}

TEST_F(FrameBarsTest, HiddenBarsGiveTheirRoomToTheView) {
    const RECT before = View();
    frame_->ShowControlBar(&chatBar_, false, false);
    bars_->FindCommandBar(134)->visible = false;
    frame_->RecalcLayout();
    const RECT after = View();
    EXPECT_EQ(after.bottom, bars_->GetStatusBar().rect.top);
    EXPECT_LT(after.top, before.top);
    // A band shown again makes the rebar higher when it is higher than the row.
    hiddenToolbar_.SetSizes(SIZE{24, 40}, SIZE{16, 15});
    const UINT ids[] = {ID_CONNECT};
    hiddenToolbar_.SetButtons(ids, 1);
    ShowWindow(hiddenToolbar_.GetSafeHwnd(), SW_SHOWNA);
    frame_->RecalcLayout();
    const RECT rebar = RectIn(rebar_.GetSafeHwnd(), hwnd_);
    EXPECT_EQ(rebar.bottom - rebar.top, 40);
    EXPECT_EQ(RectIn(hiddenToolbar_.GetSafeHwnd(), hwnd_).right, 640);  // the last band fills
}

TEST_F(FrameBarsTest, IdleTimeUpdatesCommandBarsAndControlBars) {
    WinThread thread;
    thread.SetMainWnd(frame_);
    frame_->sendEnabled = false;
    thread.OnIdle(0);
    EXPECT_FALSE(IsWindowEnabled(chatBar_.GetDlgItem(ID_CHAT_SEND)));
    EXPECT_FALSE(IsWindowEnabled(chatBar_.GetDlgItem(ID_CHAT_CLEAR)));  // nobody runs it
    EXPECT_TRUE(IsWindowEnabled(chatBar_.GetDlgItem(IDC_CHAT_TEXT)));   // not a button
    EXPECT_TRUE(bars_->FindCommandBar(133)->GetAt(0)->enabled);         // ID_CONNECT runs
    frame_->sendEnabled = true;
    thread.OnIdle(0);
    EXPECT_TRUE(IsWindowEnabled(chatBar_.GetDlgItem(ID_CHAT_SEND)));
    // The dialog bar's button reaches the frame's command route.
    InjectMouseInput(chatBar_.GetDlgItem(ID_CHAT_SEND), WM_LBUTTONDOWN, 5, 5);
    InjectMouseInput(chatBar_.GetDlgItem(ID_CHAT_SEND), WM_LBUTTONUP, 5, 5);
    Pump();
    EXPECT_EQ(frame_->commands, (std::vector<UINT>{ID_CHAT_SEND}));
    thread.SetMainWnd(nullptr);
}

// The frame asks its bars at every idle turn, many a time per frame while output streams:
// turns that change nothing paint nothing, and a change repaints the one toolbar or status
// pane it touched, however many turns follow it before the paint.
TEST_F(FrameBarsTest, IdleTurnsRepaintOnlyTheToolbarOrPaneTheyChanged) {
    struct Turn {
        const char* name;
        std::function<void()> change;
        std::function<RECT()> repainted;  // null: nothing
    };
    const Turn turns[] = {
        {"nothing changed", [] {}, nullptr},
        {"a button of the second toolbar greys", [this] { frame_->selectAllEnabled = false; },
         [this] { return bars_->FindCommandBar(134)->rect; }},
        {"the emulation pane's text", [this] { frame_->emulation = u"VT220"; },
         [this] { return bars_->GetStatusBar().GetPane(1)->rect; }},
        {"the same texts and states again", [] {}, nullptr},
    };
    auto log = std::make_shared<DrawingLog>();
    const DeviceContextFactory previous = SetDeviceContextFactory(RecordingContextFactory(log));
    WinThread thread;
    thread.SetMainWnd(frame_);
    thread.OnIdle(0);
    PumpUntilIdle();
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.name);
        log->lines.clear();
        turn.change();
        for (int idle = 0; idle < 5; ++idle) {
            thread.OnIdle(0);
        }
        RECT dirty{};
        const bool waiting = GetUpdateRect(hwnd_, &dirty, FALSE) != FALSE;
        PumpUntilIdle();
        if (!turn.repainted) {
            EXPECT_FALSE(waiting);
            EXPECT_EQ(log->lines, std::vector<std::string>{});
            continue;
        }
        const RECT expected = turn.repainted();
        ASSERT_TRUE(waiting);
        EXPECT_EQ(dirty.left, expected.left);
        EXPECT_EQ(dirty.top, expected.top);
        EXPECT_EQ(dirty.right, expected.right);
        EXPECT_EQ(dirty.bottom, expected.bottom);
        EXPECT_FALSE(log->lines.empty()) << "painted";
    }
    thread.SetMainWnd(nullptr);
    SetDeviceContextFactory(previous);
}

TEST_F(FrameBarsTest, KeysReachTheMenusThroughTheFrame) {
    SetFocus(frame_->GetDlgItem(AFX_IDW_PANE_FIRST));
    Press(VK_MENU);  // Alt alone: menu mode, from a key bound for the view
    EXPECT_TRUE(bars_->IsInMenuMode());
    Press(VK_ESCAPE);
    Press(VK_ESCAPE);
    EXPECT_FALSE(bars_->IsInMenuMode());
}

TEST_F(FrameBarsTest, AKeyTheViewTookWhileAltWasDownKeepsTheMenusClosed) {
    struct Step {
        int key;
        bool down;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<UINT> commands;
    } const cases[] = {
        {"Alt+1, the digit released first",
         {{VK_MENU, true}, {'1', true}, {'1', false}, {VK_MENU, false}},
         {32901}},
        {"Alt+1, Alt released first",
         {{VK_MENU, true}, {'1', true}, {VK_MENU, false}, {'1', false}},
         {32901}},
        {"Alt+2 pressed twice",
         {{VK_MENU, true}, {'2', true}, {'2', false}, {'2', true}, {'2', false}, {VK_MENU, false}},
         {32902, 32902}},
    };
    SetFocus(frame_->GetDlgItem(AFX_IDW_PANE_FIRST));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Step& step : c.steps) {
            Key(step.key, step.down);
        }
        EXPECT_FALSE(bars_->IsInMenuMode());
        EXPECT_EQ(frame_->commands, c.commands);
        frame_->commands.clear();
    }
    // Alt alone still opens menu mode.
    Press(VK_MENU);
    EXPECT_TRUE(bars_->IsInMenuMode());
    Press(VK_ESCAPE);
    Press(VK_ESCAPE);
}

TEST_F(FrameBarsTest, LockKeyIndicatorsShowTheKeysState) {
    WinThread thread;
    thread.SetMainWnd(frame_);
    const bool capsOn = (GetKeyState(VK_CAPITAL) & 1) != 0;
    Press(VK_CAPITAL);
    thread.OnIdle(0);
    const StatusBarPanes& panes = bars_->GetStatusBar();
    EXPECT_EQ(panes.GetPane(2)->enabled, !capsOn);
    Press(VK_CAPITAL);
    thread.OnIdle(0);
    EXPECT_EQ(panes.GetPane(2)->enabled, capsOn);
    thread.SetMainWnd(nullptr);
}

}  // namespace
}  // namespace platform
