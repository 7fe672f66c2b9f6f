// A main frame over a FrameTestDocument driven through its command route, headless: opened
// with tabs of the given titles (the first ones connected, the first one active), commands
// sent as the bars send them and items updated as the bars update them. The frame goes with
// its window after each test, and the global options start fresh and are dropped again.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame_test_document.h"
#include "linkdesk/config/global_config.h"
#include "platform/framework/cmd_ui.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "terminal/frame/main/main_frame.h"

class FrameCommandFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RegisterFrameClass());
        ResetGlobalConfig();
    }
    void TearDown() override {
        // The frame deletes itself with its window.
        if (window_ != nullptr && platform::IsWindow(window_) != FALSE) {
            platform::DestroyWindow(window_);
        }
        PumpUntilIdle();
        ResetGlobalConfig();
    }

    // A frame whose tabs have the titles; the first `connected` are connected. The calls
    // the opening made of the document are dropped.
    MainFrame& Open(const std::vector<std::u16string>& titles, int connected = 0,
                    const MainFrame::StartOptions& options = {}) {
        for (std::size_t i = 0; i < titles.size(); ++i) {
            document_.AddSession(titles[i], static_cast<int>(i) < connected);
        }
        frame_ = MakeFrame(document_, options);
        EXPECT_NE(frame_, nullptr);
        window_ = frame_->GetSafeHwnd();
        for (int i = 0; i < static_cast<int>(titles.size()); ++i) {
            frame_->GetTabs().AddTab(document_.Token(i), titles[static_cast<std::size_t>(i)]);
        }
        if (!titles.empty()) {
            document_.SetActiveSession(document_.Token(0));
        }
        PumpUntilIdle();
        document_.TakeCalls();
        return *frame_;
    }

    void Run(platform::UINT command) {
        frame_->SendMessage(platform::WM_COMMAND, command);
        PumpUntilIdle();
    }
    platform::CmdUI Update(platform::UINT command) {
        platform::CmdUI ui(command);
        ui.DoUpdate(*frame_, true);
        return ui;
    }

    FrameTestDocument document_;
    MainFrame* frame_ = nullptr;
    platform::HWND window_ = nullptr;
};
