// Options > Global Options in a window, with the application's services played by the test:
// the command is enabled only once they are installed; Cancel rolls the options back (the
// one-shot requests too) and announces nothing; OK applies them here and in the other
// window; a change announced by another window while the dialog runs ends it, says so, and
// opens it again; and the frame's own toggle of a global option announces it like OK.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "frame_test_document.h"
#include "linkdesk/config/global_config.h"
#include "platform/framework/modal_responder.h"
#include "platform/window/window.h"
#include "terminal/frame/main/frame_commands.h"
#include "terminal/frame/main/global_options_command.h"
#include "terminal/frame/main/main_frame.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

namespace {

class GlobalOptionsCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RegisterFrameClass());
        ResetGlobalConfig();
        GetGlobalConfig()->Set(opt::global::AutoSaveOptions, false);
        first_.AddSession(u"alpha");
        second_.AddSession(u"beta");
        one_ = MakeFrame(first_, {}, 0);
        two_ = MakeFrame(second_, {}, 900);
        ASSERT_NE(one_, nullptr);
        ASSERT_NE(two_, nullptr);
        previous_ = SetModalResponder([this](const ModalPrompt& prompt) -> std::optional<int> {
            messages.push_back(prompt.text);
            return IDOK;
        });
        GlobalOptionsServices services;
        services.run = [this](const YUnicodeString&, bool, bool, bool*,
                              GlobalOptionsDialog** live) -> LONG_PTR {
            ++runs;
            // The frame's member holds the running dialog; any non-null token stands for it.
            *live = reinterpret_cast<GlobalOptionsDialog*>(this);
            const LONG_PTR result = dialog ? dialog(runs) : IDOK;
            *live = nullptr;
            return ended != 0 ? std::exchange(ended, 0) : result;
        };
        services.end = [this](GlobalOptionsDialog*, int result) { ended = result; };
        services.applied = [this](bool) { ++applied; };
        SetGlobalOptionsServices(std::move(services));
    }
    void TearDown() override {
        SetGlobalOptionsServices({});
        SetModalResponder(std::move(previous_));
        for (MainFrame* frame : {one_, two_}) {
            if (frame != nullptr && IsWindow(frame->GetSafeHwnd()) != FALSE) {
                DestroyWindow(frame->GetSafeHwnd());
            }
        }
        PumpUntilIdle();
        ResetGlobalConfig();
    }

    void RunCommand(MainFrame& frame, UINT command) {
        SendMessageW(frame.GetSafeHwnd(), WM_COMMAND, command, 0);
        PumpUntilIdle();
    }

    // What the dialog does on its nth run; its result.
    std::function<LONG_PTR(int run)> dialog;
    int runs = 0;
    int ended = 0;
    int applied = 0;
    std::vector<std::u16string> messages;
    FrameTestDocument first_;
    FrameTestDocument second_;
    MainFrame* one_ = nullptr;
    MainFrame* two_ = nullptr;

private:
    ModalResponder previous_;
};

TEST_F(GlobalOptionsCommandTest, CancelRollsBackAndAnnouncesNothing) {
    dialog = [](int) -> LONG_PTR {
        const YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
        config->Set(opt::global::ShowStatusBar, false);
        config->makeDefaultTelnetApplication = true;
        return IDCANCEL;
    };
    RunCommand(*one_, IDM_FRAME_OPTIONS_GLOBAL);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(GetGlobalConfig()->Get(opt::global::ShowStatusBar));
    EXPECT_FALSE(GetGlobalConfig()->makeDefaultTelnetApplication);
    EXPECT_EQ(applied, 0);
    EXPECT_TRUE(two_->GetCommandBars()->GetStatusBar().visible);
}

TEST_F(GlobalOptionsCommandTest, OkAppliesTheOptionsInEveryWindow) {
    dialog = [](int) -> LONG_PTR {
        GetGlobalConfig()->Set(opt::global::ShowStatusBar, false);
        return IDOK;
    };
    RunCommand(*one_, IDM_FRAME_OPTIONS_GLOBAL);
    EXPECT_FALSE(one_->GetCommandBars()->GetStatusBar().visible);
    EXPECT_FALSE(two_->GetCommandBars()->GetStatusBar().visible);
    // The application's steps ran for the window that applied and for the one that followed.
    EXPECT_EQ(applied, 2);
}

TEST_F(GlobalOptionsCommandTest, AChangeFromAnotherWindowEndsTheDialogWhichOpensAgain) {
    dialog = [this](int run) -> LONG_PTR {
        if (run == 1) {
            GetGlobalConfig()->Set(opt::global::ShowStatusBar, false);
            two_->GetGlobalOptions().ApplyGlobalOptions(false);
            PumpUntilIdle();
            return IDOK;  // overridden by the end the frame asked for
        }
        return IDCANCEL;
    };
    RunCommand(*one_, IDM_FRAME_OPTIONS_GLOBAL);
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind(u"The global settings were changed outside of this dialog.", 0),
              0u);
}

TEST_F(GlobalOptionsCommandTest, TheSessionTabsToggleIsAnnouncedToTheOtherWindows) {
    const int before = GetGlobalConfig()->Get(opt::global::ShowSessionTabs);
    RunCommand(*one_, IDM_FRAME_VIEW_SESSION_TABS);
    EXPECT_NE(GetGlobalConfig()->Get(opt::global::ShowSessionTabs), before);
    EXPECT_EQ(applied, 2);
}

}  // namespace
