// The terminal view in the program's main frame, as a window thread puts them together:
// what the view tells its frame reaches the frame's status bar and context menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "linkdesk/config/global_config.h"
#include "platform/commandbars/command_bars.h"
#include "platform/dialogs/find_dialog.h"
#include "platform/dialogs/install_dialogs.h"
#include "platform/drawing/drawing_backends.h"
#include "platform/framework/clipboard_memory.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/data_object_source.h"
#include "platform/framework/data_object_wrapper.h"
#include "platform/framework/dialog_controls.h"
#include "platform/framework/modal_responder.h"
#include "platform/framework/ole_drop_target.h"
#include "platform/framework/runtime_class.h"
#include "platform/framework/win_thread.h"
#include "platform/process_id.h"
#include "platform/window/message_clock.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_classes.h"
#include "platform/window/window_test_hooks.h"
#include "terminal/document/frame_view_window.h"
#include "terminal/document/main_term_view_frame.h"
#include "terminal/document/tests/document_fixture.h"
#include "terminal/emulation/screen/term_line.h"
#include "terminal/frame/main/main_frame.h"
#include "terminal/frame/terminal_frame_resources.h"
#include "terminal/view/term_view.h"

using namespace platform;

namespace {

bool RegisterMainFrameClass() {
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = &Wnd::Procedure;
        windowClass.cbWndExtra = 4;
        windowClass.lpszClassName = MainFrame::kWindowClassName;
        return RegisterClassW(&windowClass) != 0;
    }();
    return registered;
}

class MainTermViewFrameTest : public DocumentTest {
protected:
    void SetUp() override {
        protocol_ = u"Telnet";
        DocumentTest::SetUp();
        ASSERT_TRUE(RegisterMainFrameClass());
        frame_ = new MainFrame();
        frame_->SetTermDoc(doc_.get());
        CreateContext context;
        context.newViewClass = RuntimeClass::Of<TermView>();
        context.currentDoc = doc_.get();
        ASSERT_TRUE(
            frame_->LoadFrame(MainFrame::kResourceId, MainFrame::kFrameStyle, nullptr, &context));
        frameWindow_ = frame_->GetSafeHwnd();
        programWindow_ = std::make_unique<FrameViewWindow>(*doc_, frameWindow_);
        doc_->SetWindow(programWindow_.get());
        viewFrame_ = std::make_unique<MainTermViewFrame>(frameWindow_);
        view_ = doc_->GetTermView();
        ASSERT_NE(view_, nullptr);
        view_->SetViewFrame(viewFrame_.get());
        frame_->SetActiveView(view_);
        MoveWindow(frameWindow_, 0, 0, 800, 600, TRUE);
        ShowWindow(frameWindow_, SW_SHOWNORMAL);
        PumpUntilIdle();
    }
    void TearDown() override {
        SetModalResponder({});
        doc_->SetWindow(&window_);
        if (IsWindow(frameWindow_) != FALSE) {
            DestroyWindow(frameWindow_);
        }
        PumpUntilIdle();
        DocumentTest::TearDown();
    }

    std::u16string Pane(UINT id) {
        frame_->GetCommandBars()->UpdateCommandUI();
        const StatusBarPanes& status = frame_->GetCommandBars()->GetStatusBar();
        return status.GetShownText(id == 0 ? 0 : status.CommandToIndex(id));
    }

    MainFrame* frame_ = nullptr;
    HWND frameWindow_ = nullptr;
    std::unique_ptr<FrameViewWindow> programWindow_;
    std::unique_ptr<MainTermViewFrame> viewFrame_;
    TermView* view_ = nullptr;
};

TEST_F(MainTermViewFrameTest, StatusMessageReachesThePromptPane) {
    view_->Frame().SetStatusText(u"Connecting to host.example");
    EXPECT_EQ(Pane(0), u"Connecting to host.example");
    EXPECT_EQ(ToU16String(view_->Frame().GetStatusText()), u"Connecting to host.example");
    // No text: the frame's idle message again.
    view_->Frame().SetStatusText(nullptr);
    EXPECT_EQ(Pane(0), u"Ready");
}

TEST_F(MainTermViewFrameTest, SizePaneShowsTheSessionsRowsAndColumns) {
    ASSERT_EQ(Pane(IDM_FRAME_PANE_SIZE), u"  0 Rows,   0 Cols");
    YUnknownPointer<SessionConfig> config = MakeConfig(u"alpha");
    config->Set(opt::Rows, 30);
    config->Set(opt::Cols, 100);
    OpenFirst(*config.Get());
    PumpUntilIdle();
    ASSERT_NE(view_->GetSession(), nullptr);
    // The view fitted the frame around the session's terminal and told it the size.
    EXPECT_EQ(Pane(IDM_FRAME_PANE_SIZE), u" 30 Rows, 100 Cols");
}

TEST_F(MainTermViewFrameTest, ContextMenuIsTheFramesMenu) {
    std::optional<ModalPrompt> asked;
    SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
        if (prompt.kind != ModalPrompt::Kind::PopupMenu) {
            return std::nullopt;
        }
        asked = prompt;
        return 0;
    });
    view_->Frame().TrackContextMenu(20, 30);
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(asked->templateId, MainFrame::kContextMenuId);
    EXPECT_EQ(asked->window, frameWindow_);
}

TEST_F(MainTermViewFrameTest, CallsAfterTheWindowIsGoneDoNothing) {
    DestroyWindow(frameWindow_);
    PumpUntilIdle();
    viewFrame_->SetStatusText(u"late");
    EXPECT_EQ(ToU16String(viewFrame_->GetStatusText()), u"");
    EXPECT_FALSE(viewFrame_->GetResizeFlag());
    viewFrame_->TrackContextMenu(0, 0);
}

class ShownSessionTest : public MainTermViewFrameTest {
protected:
    void SetUp() override {
        MainTermViewFrameTest::SetUp();
        config_ = MakeConfig(u"shown");
        OpenFirst(*config_.Get());
        PumpUntilIdle();
        ASSERT_NE(view_->GetSession(), nullptr);
    }
    void TearDown() override {
        if (drawing_) {
            SetDeviceContextFactory(drawnBefore_);
        }
        MainTermViewFrameTest::TearDown();
    }
    // The bytes arrive from the host and the window shows them.
    void Receive(const std::string& bytes) {
        doc_->Modes().InjectReceivedData(bytes.data(), static_cast<int>(bytes.size()));
        while (doc_->ProcessPendingInput()) {
        }
        PumpUntilIdle();
    }
    // Records what the window draws from now on, for Drawn.
    void RecordDrawing() {
        drawing_ = std::make_shared<DrawingLog>();
        drawnBefore_ = SetDeviceContextFactory(RecordingContextFactory(drawing_));
    }
    // Whether the window drew text holding `text` since the last look.
    bool Drawn(const std::string& text) {
        const bool found = std::any_of(
            drawing_->lines.begin(), drawing_->lines.end(),
            [&text](const std::string& line) { return line.find(text) != std::string::npos; });
        drawing_->lines.clear();
        return found;
    }

    YUnknownPointer<SessionConfig> config_;
    std::shared_ptr<DrawingLog> drawing_;
    DeviceContextFactory drawnBefore_;
};

// The pane shows where the shown frame has the cursor: output that waits for the next frame
// moves it with that frame, not at each receive pass (a stream would repaint the pane at
// every pass otherwise).
TEST_F(ShownSessionTest, CursorPaneFollowsTheShownSessionsCursor) {
    VirtualClock clock;
    clock.Advance(1000);
    Receive("\x1b[5;12H");
    EXPECT_EQ(Pane(IDM_FRAME_PANE_CURSOR), u"  5,  12");
    clock.Advance(1000);
    Receive("abc");
    EXPECT_EQ(Pane(IDM_FRAME_PANE_CURSOR), u"  5,  15");
    // More output within the same frame moves the pane with the next frame.
    Receive("de");
    EXPECT_EQ(Pane(IDM_FRAME_PANE_CURSOR), u"  5,  15");
    clock.Advance(TermView::kOutputFrameMilliseconds);
    PumpUntilIdle();
    EXPECT_EQ(Pane(IDM_FRAME_PANE_CURSOR), u"  5,  17");
}

TEST_F(ShownSessionTest, FindSelectsTheMatchAndGoesOnPastIt) {
    Receive("alpha beta\r\nbeta gamma\r\n");
    int row = RoleOf<IFindDocument>().GetFirstLineIndex();
    int column = 0;
    ASSERT_TRUE(RoleOf<IFindDocument>().Find(u"beta", TERM_FIND_FORWARD, row, column));
    EXPECT_EQ(row, 0);
    EXPECT_TRUE(view_->GetEventHandler().Selection().HasSelection());
    // The next search starts past the first match.
    ASSERT_TRUE(RoleOf<IFindDocument>().Find(u"beta", TERM_FIND_FORWARD, row, column));
    EXPECT_EQ(row, 1);
    EXPECT_FALSE(RoleOf<IFindDocument>().Find(u"delta", TERM_FIND_FORWARD, row, column));
}

TEST_F(ShownSessionTest, TheIdleServicePaintsTheShownSessionsOutputAFrameAtATime) {
    VirtualClock clock;
    RecordDrawing();
    clock.Advance(1000);
    Receive("first line\r\n");
    EXPECT_TRUE(Drawn("first line"));
    // More output within the same frame is painted with the next frame.
    Receive("second line\r\n");
    EXPECT_FALSE(Drawn("second line"));
    clock.Advance(TermView::kOutputFrameMilliseconds);
    PumpUntilIdle();
    EXPECT_TRUE(Drawn("second line"));
}

// A typed key's echo is painted at once, however soon after the last frame: keys typed
// faster than frames are answered one by one. Output that no key asked for in that frame
// still waits for the next one, and a key's echo is taken once.
TEST_F(ShownSessionTest, ATypedKeysEchoIsPaintedAtOnceWithinAFrame) {
    VirtualClock clock;
    RecordDrawing();
    TermSession* session = view_->GetSession();
    clock.Advance(1000);
    Receive("prompt\r\n");
    EXPECT_TRUE(Drawn("prompt"));
    for (const char* echo : {"first-echo", "second-echo"}) {
        session->Keys().OnChar(u'k', 1, 0, 0);
        Receive(echo);
        EXPECT_TRUE(Drawn(echo)) << echo;
    }
    Receive("unasked");
    EXPECT_FALSE(Drawn("unasked"));
    clock.Advance(TermView::kOutputFrameMilliseconds);
    PumpUntilIdle();
    EXPECT_TRUE(Drawn("unasked"));
}

// The frame's find dialog, used as a person does: the Find command opens it, Enter finds
// the next match, Escape closes it.
class FindDialogTest : public ShownSessionTest {
protected:
    using Dialog = platform::dialogs::FindDialog;

    void SetUp() override {
        ShownSessionTest::SetUp();
        InstallStandardDialogs();
        SetModalResponder([this](const ModalPrompt& prompt) -> std::optional<int> {
            if (prompt.kind != ModalPrompt::Kind::MessageBox) {
                return std::nullopt;
            }
            boxes_.push_back(prompt.text);
            return IDOK;
        });
        Receive("alpha beta\r\nbeta gamma\r\n");
    }
    HWND Open() {
        SendMessageW(frameWindow_, WM_COMMAND, 57636, 0);
        PumpUntilIdle();
        return frame_->GetFindDialog();
    }
    // The key goes through the thread's message loop, as the program's loop runs it: the
    // dialog takes its Enter and Escape.
    void Press(int key) {
        InjectKeyInput(GetCurrentThreadId(), key, true);
        InjectKeyInput(GetCurrentThreadId(), key, false);
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (!AfxPreTranslateMessage(&message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        PumpUntilIdle();
    }
    bool Checked(HWND dialog, UINT id) {
        return SendMessageW(GetDlgItem(dialog, static_cast<int>(id)), BM_GETCHECK, 0, 0) ==
               BST_CHECKED;
    }
    bool InputPaused() { return static_cast<ITermSession&>(*view_->GetSession()).IsInputPaused(); }
    // The row of the shown match, or -1 without one.
    int MatchRow() {
        int firstRow = 0;
        int firstColumn = 0;
        int lastRow = 0;
        int lastColumn = 0;
        return view_->GetEventHandler().Selection().GetSelectionCells(firstRow, firstColumn,
                                                                      lastRow, lastColumn)
                   ? firstRow
                   : -1;
    }

    std::vector<std::u16string> boxes_;
};

TEST_F(FindDialogTest, FindNextGoesFromMatchToMatchWhileTheInputWaits) {
    const HWND dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(InputPaused());
    // The command again brings the open dialog up instead of a second one.
    EXPECT_EQ(Open(), dialog);
    SetWindowTextW(GetDlgItem(dialog, static_cast<int>(Dialog::kFindWhatId)), u"beta");
    Press(VK_RETURN);
    EXPECT_EQ(MatchRow(), 0);
    Press(VK_RETURN);
    EXPECT_EQ(MatchRow(), 1);
    EXPECT_TRUE(boxes_.empty());
    Press(VK_RETURN);
    EXPECT_EQ(boxes_, std::vector<std::u16string>{u"End of buffer reached"});
    Press(VK_ESCAPE);
    EXPECT_EQ(IsWindow(dialog), FALSE);
    EXPECT_EQ(frame_->GetFindDialog(), nullptr);
    EXPECT_FALSE(InputPaused());
}

TEST_F(FindDialogTest, TheNextOpeningKeepsTheTextAndOptionsAndSearchesAnew) {
    HWND dialog = Open();
    ASSERT_NE(dialog, nullptr);
    SetWindowTextW(GetDlgItem(dialog, static_cast<int>(Dialog::kFindWhatId)), u"beta");
    Press(VK_RETURN);
    ASSERT_EQ(MatchRow(), 0);
    SendMessageW(GetDlgItem(dialog, static_cast<int>(Dialog::kUpId)), BM_CLICK, 0, 0);
    SendMessageW(GetDlgItem(dialog, static_cast<int>(Dialog::kMatchCaseId)), BM_CLICK, 0, 0);
    Press(VK_ESCAPE);
    dialog = Open();
    ASSERT_NE(dialog, nullptr);
    char16_t text[16] = {};
    GetWindowTextW(GetDlgItem(dialog, static_cast<int>(Dialog::kFindWhatId)), text, 16);
    EXPECT_EQ(std::u16string(text), u"beta");
    EXPECT_TRUE(Checked(dialog, Dialog::kUpId));
    EXPECT_TRUE(Checked(dialog, Dialog::kMatchCaseId));
    // Upwards a new search starts at the end of the screen: the lower match first.
    Press(VK_RETURN);
    EXPECT_EQ(MatchRow(), 1);
    Press(VK_RETURN);
    EXPECT_EQ(MatchRow(), 0);
    Press(VK_ESCAPE);
}

TEST_F(ShownSessionTest, TheFramesShortcutsAreTheSessionsCopyAndPasteKeys) {
    const auto runs = [this](BYTE modifiers, WORD key) {
        const std::vector<ACCEL>& table = frame_->GetCommandBars()->GetAccelerators();
        const auto found = std::find_if(table.begin(), table.end(), [&](const ACCEL& entry) {
            return entry.fVirt == (FVIRTKEY | modifiers) && entry.key == key;
        });
        return found != table.end() ? found->cmd : 0;
    };
    EXPECT_EQ(runs(FCONTROL, VK_INSERT), 57634);
    EXPECT_EQ(runs(FCONTROL, 'C'), 0);
    config_->Set(opt::CuaCopyPaste, true);
    doc_->Settings().ReloadDefaultAccelerator();
    EXPECT_EQ(runs(FCONTROL, VK_INSERT), 0);
    EXPECT_EQ(runs(FCONTROL, 'C'), 57634);
    EXPECT_EQ(runs(FCONTROL, 'V'), 57637);
}

TEST_F(ShownSessionTest, TheViewTakesTabsOfOtherWindowsOfTheProcessOnly) {
    const HWND ownStrip = frame_->GetTabs().GetTabStrip().GetSafeHwnd();
    struct Case {
        const char* name;
        HWND strip;
        DWORD processId;
        DROPEFFECT effect;
    } const cases[] = {
        {"a tab of another window", frameWindow_, GetCurrentProcessId(), DROPEFFECT_MOVE},
        {"a tab of its own window", ownStrip, GetCurrentProcessId(), DROPEFFECT_NONE},
        {"a tab of another process", frameWindow_, GetCurrentProcessId() + 1, DROPEFFECT_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OleDataSource source;
        const TabInfo info{c.strip, c.processId};
        source.CacheGlobalData(TabStrip::TabClipboardFormat(), GlobalFromBytes(&info, sizeof info));
        OleDataObject data;
        data.Attach(source.GetDataObject(), false);
        EXPECT_EQ(view_->OnDragEnter(&data, 0, POINT{10, 10}), c.effect);
        EXPECT_EQ(view_->OnDragOver(&data, 0, POINT{10, 10}), c.effect);
        if (c.effect == DROPEFFECT_NONE) {
            EXPECT_FALSE(view_->OnDrop(&data, DROPEFFECT_MOVE, POINT{10, 10}));
        }
        data.Detach();
    }
    // Data that holds no tab at all.
    OleDataObject nothing;
    EXPECT_EQ(view_->OnDragOver(&nothing, 0, POINT{10, 10}), DROPEFFECT_NONE);
    // The view's window has its drop target: no other can take its place.
    OleDropTarget another;
    EXPECT_FALSE(another.Register(view_));
}

}  // namespace
