// The terminal view in the program's main frame, as a window thread puts them together:
// what the view tells its frame reaches the frame's status bar and context menu.
#include <gtest/gtest.h>

#include <optional>

#include "linkdesk/config/global_config.h"
#include "platform/commandbars/command_bars.h"
#include "platform/framework/modal_responder.h"
#include "platform/framework/runtime_class.h"
#include "platform/window/window.h"
#include "platform/window/window_classes.h"
#include "platform/window/window_test_hooks.h"
#include "terminal/document/frame_view_window.h"
#include "terminal/document/main_term_view_frame.h"
#include "terminal/document/tests/document_fixture.h"
#include "terminal/frame/main_frame.h"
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
    view_->SetStatusText(u"Connecting to host.example");
    EXPECT_EQ(Pane(0), u"Connecting to host.example");
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(view_->GetStatusText())),
              u"Connecting to host.example");
    // No text: the frame's idle message again.
    view_->SetStatusText(nullptr);
    EXPECT_EQ(Pane(0), u"Ready");
}

TEST_F(MainTermViewFrameTest, SizePaneShowsTheSessionsRowsAndColumns) {
    ASSERT_EQ(Pane(MainFrame::kSizePane), u"  0 Rows,   0 Cols");
    YUnknownPointer<SessionConfig> config = MakeConfig(u"alpha");
    config->Set(opt::Rows, 30);
    config->Set(opt::Cols, 100);
    OpenFirst(*config.Get());
    PumpUntilIdle();
    ASSERT_NE(view_->GetSession(), nullptr);
    // The view fitted the frame around the session's terminal and told it the size.
    EXPECT_EQ(Pane(MainFrame::kSizePane), u" 30 Rows, 100 Cols");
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
    view_->TrackContextMenu(20, 30);
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(asked->templateId, MainFrame::kContextMenuId);
    EXPECT_EQ(asked->window, frameWindow_);
}

TEST_F(MainTermViewFrameTest, CallsAfterTheWindowIsGoneDoNothing) {
    DestroyWindow(frameWindow_);
    PumpUntilIdle();
    viewFrame_->SetStatusText(u"late");
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(viewFrame_->GetStatusText())), u"");
    EXPECT_FALSE(viewFrame_->GetResizeFlag());
    viewFrame_->TrackContextMenu(0, 0);
}

}  // namespace
